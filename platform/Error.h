#pragma once
// Runtime errors raised by platform services; callers catch them the way the
// forms runtime's error handlers would.
#include <stdexcept>
#include <string>

namespace framlet {

namespace ErrorNumber {
constexpr int InvalidPicture = 481;     // LoadPicture: the file is no picture
constexpr int FileNotFound = 53;
constexpr int PathNotFound = 76;
constexpr int DeviceIO = 57;
constexpr int PermissionDenied = 70;
constexpr int BadFileName = 52;
constexpr int DiskFull = 61;
constexpr int PathFileAccess = 75;      // e.g. a folder where a file was expected
constexpr int Overflow = 6;
constexpr int InvalidProperty = 380;
constexpr int DialogCancelled = 32755;  // a common dialog closed with Cancel
constexpr int IndexOutOfBounds = 35600; // a collection index with no such element
}  // namespace ErrorNumber

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

}  // namespace framlet
