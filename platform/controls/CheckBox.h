#pragma once
#include "platform/Control.h"

namespace framlet {

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name) : Control(ControlKind::CheckBox, std::move(name)) {}
    const std::string& Caption() const { return s_.caption; }
    void setCaption(const std::string& c);
    int Value() const { return s_.value; }
    // 0 unchecked, 1 checked, 2 greyed; other values are refused with
    // RuntimeError InvalidProperty (380). Raises Click on every change of the
    // value, by code or by the user, at once: a Click handler that sets the
    // value again re-enters Click before it returns.
    void setValue(int v);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct State {
        std::string caption;
        int value = 0;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
