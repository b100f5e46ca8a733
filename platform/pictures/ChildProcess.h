#pragma once
// Runs a piece of work in a forked child process and hands back the bytes it
// produced. The metafile libraries are old C code that can crash or loop on
// a damaged file; in a child, a crash or a hang costs only the child.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace framlet::pictures {

struct ChildLimits {
    std::chrono::milliseconds time{15000};
    size_t outputBytes = size_t(256) << 20;
    size_t extraMemoryBytes = size_t(1) << 30;  // beyond what the parent already maps
};

// work fills its output and returns true on success. The child must only
// call code that is safe after fork (no Qt, no locks the parent may hold).
// Gives nothing when the work fails, crashes, runs out of time or memory, or
// produces more than the output limit.
std::optional<std::string> RunInChild(const std::function<bool(std::string& output)>& work,
                                      const ChildLimits& limits = {});

}  // namespace framlet::pictures
