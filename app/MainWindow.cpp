#include "app/MainWindow.h"

#include "app/BootstrapWindow.h"

namespace framlet {

std::unique_ptr<Form> createMainWindow(Host& host) { return std::make_unique<BootstrapWindow>(host); }

}  // namespace framlet
