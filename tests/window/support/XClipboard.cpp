/*
 * Polls the clipboard with a fresh xclip process until the exit code is 0 and the whole output
 * matches.
 */
#include "support/XClipboard.h"

#include <chrono>

#include "support/WindowTest.h"

namespace framlet::test {

using namespace std::chrono_literals;

::testing::AssertionResult clipboardBecomes(const std::string& expected) {
    // Lives outside the lambda so that the last attempt is still there for the failure message.
    CommandResult read;
    const bool arrived = waitUntil(
        [&] {
            read = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
            return read.exitCode == 0 && read.output == expected;
        },
        10s);
    if (arrived) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xclip read (exit " << read.exitCode << "):\n"
                                         << read.output << "\nexpected:\n"
                                         << expected;
}

}  // namespace framlet::test
