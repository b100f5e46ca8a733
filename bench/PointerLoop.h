#pragma once
// A pointer path for drags that go round and round and stay in one place.
#include <cmath>
#include <utility>
#include <vector>

namespace framlet::bench {

// `n` whole-pixel points round a circle of `radius` pixels about (cx, cy).
inline std::vector<std::pair<float, float>> PointerLoop(double cx, double cy, double radius, int n) {
    const double pi = 3.14159265358979323846;
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        out.emplace_back(static_cast<float>(std::lround(cx + radius * std::cos(a))),
                         static_cast<float>(std::lround(cy + radius * std::sin(a))));
    }
    return out;
}

}  // namespace framlet::bench
