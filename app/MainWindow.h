#pragma once
#include <memory>

namespace framlet {

class Form;
class Host;

// The program's start-up window.
std::unique_ptr<Form> createMainWindow(Host& host);

}  // namespace framlet
