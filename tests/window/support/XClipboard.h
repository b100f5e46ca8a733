#pragma once
// The X clipboard as a second program reads it: through xclip, on the test
// session's display.
#include <gtest/gtest.h>

#include <string>

namespace framlet::test {

// Succeeds once xclip reads exactly `expected` (within ten seconds); the
// failure shows what it read last.
::testing::AssertionResult clipboardBecomes(const std::string& expected);

}  // namespace framlet::test
