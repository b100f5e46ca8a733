#pragma once
#include "platform/Control.h"

namespace framlet {

class Image : public Control {
public:
    explicit Image(std::string name) : Control(ControlKind::Image, std::move(name)) {}
    const framlet::Picture& picture() const { return picture_; }
    void setPicture(const framlet::Picture& p);
    bool stretch() const { return stretch_; }
    void setStretch(bool s);

private:
    framlet::Picture picture_;
    bool stretch_ = false;
};

}  // namespace framlet
