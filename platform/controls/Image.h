#pragma once
#include "platform/Control.h"

namespace framlet {

// A picture on the form. Without stretch it takes its picture's size in
// twips (twips per pixel of the form's host screen), as the runtime does.
class Image : public Control {
public:
    explicit Image(std::string name) : Control(ControlKind::Image, std::move(name)) {}
    const framlet::Picture& picture() const { return s_.picture; }
    void setPicture(const framlet::Picture& p);
    bool stretch() const { return s_.stretch; }
    void setStretch(bool s);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    void fitPicture();
    struct State {
        framlet::Picture picture;
        bool stretch = false;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
