#pragma once
#include <memory>
#include <string>

namespace framlet {

class Form;
class Host;

// The program's start-up window.
std::unique_ptr<Form> createMainWindow(Host& host);

// Opens the form file at path in the window createMainWindow made, once the
// designer has started; may be called right after the window's Show. A file
// that cannot be opened is said so in a message, and the designer stays empty.
void openShapeFileAtStart(Form& window, const std::string& path);

}  // namespace framlet
