#pragma once
// The files the benchmark rows write, in one private folder of this run,
// removed at exit.
#include "tests/support/TempFolder.h"

namespace framlet::bench {

inline const framlet::testing::TempFolder& BenchFolder() {
    static const framlet::testing::TempFolder folder("framlet-bench");
    return folder;
}

}  // namespace framlet::bench
