/*
 * Declares a label whose caption and style settings sit together in one State, so that the design
 * copy is a single assignment each way.
 */
#pragma once
#include "platform/Control.h"

namespace framlet {

// Raises Click and MouseMove (x, y in twips of the label) from the host.
class Label : public Control {
public:
    // setAlignment checks the range from LeftJustify to Center, so these values must stay
    // contiguous with those two at the ends.
    enum Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}
    const std::string& Caption() const { return s_.caption; }
    void setCaption(const std::string& c);
    int alignment() const { return s_.alignment; }
    void setAlignment(int a);
    bool transparent() const { return s_.transparent; }  // BackStyle 0
    void setTransparent(bool t);
    bool wordWrap() const { return s_.wordWrap; }
    void setWordWrap(bool w);
    bool border() const { return s_.border; }  // fixed single
    void setBorder(bool b);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    // A field added here is saved and restored with the rest, but restoreDesign must also compare
    // it to notify of its change.
    struct State {
        std::string caption;
        int alignment = LeftJustify;
        bool transparent = false;
        bool wordWrap = false;
        bool border = false;
    };
    State s_;
    // Empty until the first saveDesign.
    std::optional<State> design_;
};

}  // namespace framlet
