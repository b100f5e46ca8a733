#pragma once
// The start-up window until the designer takes its place: borderless over
// the whole screen, a white canvas to draw on with the inverting pen while
// the left button is held, Ctrl+X to quit.
#include "platform/Form.h"

namespace framlet {

class BootstrapWindow : public Form {
public:
    explicit BootstrapWindow(Host& host);

private:
    bool drawing_ = false;
};

}  // namespace framlet
