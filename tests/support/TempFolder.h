#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace framlet::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "framlet-test") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under /tmp");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file(name);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a failing test leaves what it shows (screenshots, masks) for a
// person to look at: one fresh folder a run, kept, so that two runs at once
// never write over each other's files.
inline std::string KeptFile(const std::string& name) {
    static const std::string folder = [] {
        std::string pattern = "/tmp/framlet-kept-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under /tmp");
        return pattern;
    }();
    return folder + "/" + name;
}

}  // namespace framlet::testing
