/*
 * Turns an errno value into a runtime error that carries both the runtime's number and the
 * system's text. The errno value is kept as well, because several share one number: ENOENT and
 * ENOTDIR both become 76.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

namespace framlet {

namespace {

// Returned as a std::string so that the text is copied before buffer goes out of scope.
std::string ReasonFor(int systemError) {
    char buffer[256];
    // GNU strerror_r: thread-safe, returns the text (maybe not in buffer).
    return strerror_r(systemError, buffer, sizeof buffer);
}

}  // namespace

FileError::FileError(const std::string& path, int systemError)
    : RuntimeError(NumberFor(systemError), path + ": " + ReasonFor(systemError)),
      path_(path),
      reason_(ReasonFor(systemError)),
      systemError_(systemError) {}

int FileError::NumberFor(int systemError) {
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EISDIR:
    case ELOOP:
        return ErrorNumber::PathFileAccess;
    case ENAMETOOLONG:
    case EINVAL:
        return ErrorNumber::BadFileName;
    default:
        return ErrorNumber::DeviceIO;
    }
}

}  // namespace framlet
