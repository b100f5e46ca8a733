#pragma once
#include "platform/Control.h"

namespace framlet {

// A container that clips its children; with AutoSize it takes its picture's size.
// With a border its client area, where its picture and its children stand and
// to which they are clipped, lies inside the border: children's Left and Top
// count from there.
class PictureBox : public Control {
public:
    // The sunken 3D border's width on every side, pixels.
    static constexpr int kBorderPixels = 2;

    explicit PictureBox(std::string name) : Control(ControlKind::PictureBox, std::move(name)) {}
    const framlet::Picture& picture() const { return s_.picture; }
    // With AutoSize the box's Width and Height become the picture's size in
    // twips (twips per pixel of the form's host screen). An empty picture
    // leaves the size alone.
    void setPicture(const framlet::Picture& p);
    // Takes a freshly loaded picture over without copying its pixels.
    void setPicture(framlet::Picture&& p);
    bool AutoSize() const { return s_.autoSize; }
    void setAutoSize(bool a);
    bool border() const { return s_.border; }
    void setBorder(bool b);
    // Pixels from the box's outer corner to its client area, on each side.
    int clientInsetPixels() const { return s_.border ? kBorderPixels : 0; }

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    void fitPicture();
    struct State {
        framlet::Picture picture;
        bool autoSize = false;
        bool border = false;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
