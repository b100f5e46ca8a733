#include "app/MainWindow.h"

#include <stdexcept>

#include "designer/Form1.h"

namespace framlet {

std::unique_ptr<Form> createMainWindow(Host& host) { return std::make_unique<Form1>(host); }

void openShapeFileAtStart(Form& window, const std::string& path) {
    auto* designer = dynamic_cast<Form1*>(&window);
    if (!designer) throw std::logic_error("openShapeFileAtStart: not the designer window");
    designer->openFile(path);
}

}  // namespace framlet
