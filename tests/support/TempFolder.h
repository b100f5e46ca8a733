#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with
// everything in it, so that two runs at once never meet.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace framlet::testing {

inline std::string TempRoot() {
    const char* root = getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

inline std::string MakePrivateFolder(const std::string& prefix) {
    std::string pattern = TempRoot() + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under " + TempRoot());
    return pattern;
}

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "framlet-test") : path_(MakePrivateFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the semicolon, flushing the bytes before the path is
        // returned.
        std::ofstream(file(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file(name);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Where a failing test leaves its pictures to be looked at: one private
// folder for the whole test program, made when first asked for and kept
// unless RemoveKeptFolder drops it.
inline std::string& KeptFolderPath() {
    static std::string path;
    return path;
}
inline const std::string& KeptFolder() {
    if (KeptFolderPath().empty()) KeptFolderPath() = MakePrivateFolder("framlet-kept");
    return KeptFolderPath();
}
// For a test program that passed: some tests keep a picture whatever the
// outcome, to name it in a failure message.
inline void RemoveKeptFolder() {
    if (KeptFolderPath().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(KeptFolderPath(), ignored);
    KeptFolderPath().clear();
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace framlet::testing
