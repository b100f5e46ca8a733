#pragma once
// Runs a program to its end with its standard output and error kept apart,
// for the checks of what the program and the desktop tools print.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace framlet::test {

struct ProgramRun {
    int exitStatus = -1;  // 128 + the signal when one ended it
    std::string out, err;
};

struct RunOptions {
    // Variables to set; nullopt removes one from the inherited environment.
    std::map<std::string, std::optional<std::string>> env;
    std::string stdoutPath;  // a file for the standard output instead of a pipe
};

ProgramRun runProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

}  // namespace framlet::test
