#pragma once
// Buffer sizes to reserve before generating, so that a large polygon is
// written without the buffer being copied as it grows.
#include <cstddef>
#include <cstdint>

namespace framlet {

// Fixed lines of either text, with room for a long picture path.
constexpr size_t kFixedTextBytes = 4096;

// An upper bound for both lines of one vertex: "    Points(i).X = x \r\n".
constexpr size_t vertexLinesBytes(int32_t vertexCount) {
    size_t indexDigits = 1;
    for (int64_t n = vertexCount; n >= 10; n /= 10) ++indexDigits;
    // indent, "Points(", ").X =", sign, up to 11 digits, blank, CR LF
    return 2 * (4 + 7 + indexDigits + 5 + 1 + 11 + 1 + 2);
}

constexpr size_t generatedTextBytes(int32_t vertexCount) {
    return kFixedTextBytes + static_cast<size_t>(vertexCount < 0 ? 0 : vertexCount) * vertexLinesBytes(vertexCount);
}

}  // namespace framlet
