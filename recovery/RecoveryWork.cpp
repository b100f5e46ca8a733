/*
 * Compares work seen through spans with a stored copy, and makes such a copy with vectors of its
 * own.
 */
#include "recovery/RecoveryWork.h"

#include <algorithm>
#include <cstring>

namespace framlet {

bool RecoveryView::sameAs(const RecoveryWork& work) const {
    // The fields first: they differ after most changes, and cost nothing.
    if (!(fields == work.fields) || vertices.size() != work.vertices.size() ||
        strokeStarts.size() != work.strokeStarts.size())
        return false;
    // The sizes match by now, so neither comparison runs past the end. An empty span may hold a
    // null pointer, which memcmp must not get.
    return std::equal(strokeStarts.begin(), strokeStarts.end(), work.strokeStarts.begin()) &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), work.vertices.data(), vertices.size() * sizeof(POINTAPI)) == 0);
}

RecoveryWork RecoveryView::copy() const {
    return RecoveryWork{fields, std::vector<POINTAPI>(vertices.begin(), vertices.end()),
                        std::vector<int32_t>(strokeStarts.begin(), strokeStarts.end())};
}

}  // namespace framlet
