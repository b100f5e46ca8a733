#pragma once
// A whole file read into memory, for files the program opens by name (a
// form file to reopen).
#include <cstddef>
#include <string>

namespace framlet {

// The bytes of the regular file at path. Throws FileError: the system's error
// of the open or the read, EISDIR for a folder, EINVAL for anything else that
// is no regular file (a pipe, a device), EFBIG beyond maxBytes.
std::string ReadFileBytes(const std::string& path, size_t maxBytes);

}  // namespace framlet
