#include "app/MainWindow.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "designer/Form1.h"

namespace framlet {

namespace {

Form1& designer(Form& window) {
    auto* designer = dynamic_cast<Form1*>(&window);
    if (!designer) throw std::logic_error("not the designer window");
    return *designer;
}

}  // namespace

std::unique_ptr<Form> createMainWindow(Host& host) { return std::make_unique<Form1>(host); }

void openShapeFileAtStart(Form& window, const std::string& path) {
    // A picture's path goes into the files Build writes, which are opened
    // from anywhere: it is named from the root, as the open dialog names it.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    designer(window).openFile(error || path.empty() ? path : absolute.lexically_normal().string());
}

void keepRecovery(Form& window, RecoveryFolder& folder) { designer(window).keepRecovery(folder); }

void offerRecoveredWorkAtStart(Form& window) { designer(window).offerRecoveredWork(); }

void saveWorkNow(Form& window) { designer(window).saveRecoveryNow(); }

}  // namespace framlet
