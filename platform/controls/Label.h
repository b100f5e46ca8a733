#pragma once
#include "platform/Control.h"

namespace framlet {

class Label : public Control {
public:
    enum Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    bool transparent() const { return transparent_; }  // BackStyle 0
    void setTransparent(bool t);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    bool border() const { return border_; }  // fixed single
    void setBorder(bool b);

private:
    std::string caption_;
    int alignment_ = LeftJustify;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool border_ = false;
};

}  // namespace framlet
