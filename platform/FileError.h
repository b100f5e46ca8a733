#pragma once
// A file operation that failed: the runtime's error number, the path and the
// system's own reason, so a message can name both.
#include <string>

#include "platform/Error.h"

namespace framlet {

class FileError : public RuntimeError {
public:
    // systemError is an errno value; the description reads "path: reason".
    FileError(const std::string& path, int systemError);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    int systemError() const { return systemError_; }

    // The runtime's error number for an errno value of a file operation.
    static int NumberFor(int systemError);

private:
    std::string path_;
    std::string reason_;
    int systemError_;
};

}  // namespace framlet
