#include "app/MainWindow.h"

#include <stdexcept>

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

void openShapeFileAtStart(Form& window, const std::string& path) { designer(window).openFile(path); }

void keepRecovery(Form& window, RecoveryFolder& folder) { designer(window).keepRecovery(folder); }

void offerRecoveredWorkAtStart(Form& window) { designer(window).offerRecoveredWork(); }

void saveWorkNow(Form& window) { designer(window).saveRecoveryNow(); }

}  // namespace framlet
