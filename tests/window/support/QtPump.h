#pragma once
// Keeps an in-process QApplication answering while a test waits.
#include <chrono>
#include <functional>

namespace framlet::test {

// Handles pending Qt events (nothing when there is no QApplication).
void pumpQt();
// Runs Qt's events for a while.
void pumpQtFor(std::chrono::milliseconds duration);
// Waits with Qt running until `done` holds; false on timeout.
bool waitWithQt(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace framlet::test
