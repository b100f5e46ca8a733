#pragma once
// Masks for the tracing rows: blobs with holes and islands from thresholded
// value noise, thousands of parts at 12 megapixels, the same every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tracer/Tracer.h"

namespace framlet::bench {

inline tracer::Mask BusyMask(int width, int height, int cell = 16, uint32_t seed = 7) {
    const int gw = width / cell + 2, gh = height / cell + 2;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(0, 1);
    std::vector<float> grid(static_cast<size_t>(gw) * gh);
    for (float& v : grid) v = value(rng);
    tracer::Mask mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const int gy = y / cell;
        const float fy = float(y % cell) / cell;
        for (int x = 0; x < width; ++x) {
            const int gx = x / cell;
            const float fx = float(x % cell) / cell;
            const float* top = &grid[static_cast<size_t>(gy) * gw + gx];
            const float* bottom = top + gw;
            const float v = (top[0] * (1 - fx) + top[1] * fx) * (1 - fy) + (bottom[0] * (1 - fx) + bottom[1] * fx) * fy;
            mask.inside[static_cast<size_t>(y) * width + x] = v > 0.5f;
        }
    }
    return mask;
}

}  // namespace framlet::bench
