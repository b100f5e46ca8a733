#include "app/MainWindow.h"

#include "designer/Form1.h"

namespace framlet {

std::unique_ptr<Form> createMainWindow(Host& host) { return std::make_unique<Form1>(host); }

}  // namespace framlet
