#include "app/MainWindow.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "designer/Form1.h"

namespace framlet {

std::unique_ptr<Form> createMainWindow(Host& host) { return std::make_unique<Form1>(host); }

void openShapeFileAtStart(Form& window, const std::string& path) {
    auto* designer = dynamic_cast<Form1*>(&window);
    if (!designer) throw std::logic_error("openShapeFileAtStart: not the designer window");
    // A picture's path goes into the files Build writes, which are opened
    // from anywhere: it is named from the root, as the open dialog names it.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    designer->openFile(error || path.empty() ? path : absolute.lexically_normal().string());
}

}  // namespace framlet
