#pragma once
#include <memory>
#include <string>

namespace framlet {

class Form;
class Host;
class RecoveryFolder;

// The program's start-up window.
std::unique_ptr<Form> createMainWindow(Host& host);

// Opens the form file at path in the window createMainWindow made, once the
// designer has started; may be called right after the window's Show. A file
// that cannot be opened is said so in a message, and the designer stays empty.
void openShapeFileAtStart(Form& window, const std::string& path);

// Unexported work of the window is kept in `folder` (before its Show); once
// started, the work of programs now gone is offered; saveWorkNow writes the
// work at once, for a program about to die.
void keepRecovery(Form& window, RecoveryFolder& folder);
void offerRecoveredWorkAtStart(Form& window);
void saveWorkNow(Form& window);

}  // namespace framlet
