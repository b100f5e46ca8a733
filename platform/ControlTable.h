#pragma once
// A window's controls as data: one row per control, in creation order (a
// container comes before what it holds). The window builds its control models
// from the rows; a host builds its widgets from those models.
#include <optional>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/controls/Toolbar.h"

namespace framlet {

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string container;  // empty: the form's client area
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
    std::string text;       // caption, or a text box's text
    std::string toolTip;
    std::optional<Font> font;
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    bool visible = true;
    int maxLength = 0;      // text boxes
    bool autoSize = false;  // picture boxes
    bool transparent = false;  // labels
};

struct ToolbarButtonSpec {
    ButtonStyle style;
    std::string imageKey;
    std::string toolTip;
    int placeholderWidth = 0;  // pixels
    bool enabled = true;
    int value = 0;
};

// A row with its kind, name, container, place and size (twips) and text; the
// rest at their defaults.
ControlSpec controlRow(ControlKind kind, std::string name, std::string container, int left, int top, int width,
                       int height, std::string text = {});

// Creates the controls of the rows on the form; returns them in row order.
std::vector<Control*> buildControls(Form& form, const std::vector<ControlSpec>& rows);
void addButtons(Toolbar& toolbar, const std::vector<ToolbarButtonSpec>& rows);

// A control the rows built, as its own kind; the caller knows the kind its
// row gave it.
template <class T>
T* named(Form& form, const char* name) {
    return static_cast<T*>(form.find(name));
}

}  // namespace framlet
