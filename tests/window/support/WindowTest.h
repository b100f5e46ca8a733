#pragma once
// What every windowed test has: the private X session of this test program
// (started by its main before any QApplication), probes and input on it,
// and the real program to run on it.
#include <gtest/gtest.h>

#include <string>

#include "support/Process.h"
#include "support/ProgramSession.h"
#include "support/QtPump.h"
#include "support/XInput.h"
#include "support/XProbe.h"
#include "support/XSession.h"

namespace framlet::test {

XSession& session();

// Sets an environment variable before the QApplication is made, from a
// namespace-scope initialiser of a test file: QT_SCALE_FACTOR for one.
bool setBeforeQApplication(const char* name, const char* value);

// Saves a screenshot for a failing check and returns where it went.
std::string keepScreenshot(const Screenshot& shot, const std::string& name);

}  // namespace framlet::test
