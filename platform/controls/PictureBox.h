#pragma once
#include "platform/Control.h"

namespace framlet {

// A container that clips its children; with AutoSize it takes its picture's size.
class PictureBox : public Control {
public:
    explicit PictureBox(std::string name) : Control(ControlKind::PictureBox, std::move(name)) {}
    const framlet::Picture& picture() const { return picture_; }
    // With AutoSize the box's Width and Height become the picture's size in
    // twips (twips per pixel of the form's host screen).
    void setPicture(const framlet::Picture& p);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    bool border() const { return border_; }
    void setBorder(bool b);

private:
    framlet::Picture picture_;
    bool autoSize_ = false;
    bool border_ = false;
};

}  // namespace framlet
