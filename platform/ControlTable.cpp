/*
 * Builds a form's controls from table rows. For each row buildControls resolves the container by
 * name, has create make the control with the settings peculiar to its kind, then applies what the
 * kinds share, such as geometry, font and colours. Toolbar buttons come from a table of their own
 * through addButtons, once the toolbar exists.
 */
#include "platform/ControlTable.h"

#include "platform/Error.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Image.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineControl.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"

namespace framlet {

namespace {

template <class C>
C& addCaptioned(Form& form, Control* container, const ControlSpec& row) {
    auto& c = form.add<C>(container, row.name);
    c.setCaption(row.text);
    return c;
}

// Text reaches captioned kinds and TextBox; for the others row.text is ignored.
Control& create(Form& form, Control* container, const ControlSpec& row) {
    switch (row.kind) {
    case ControlKind::Toolbar: return form.add<Toolbar>(container, row.name);
    case ControlKind::CheckBox: return addCaptioned<CheckBox>(form, container, row);
    case ControlKind::TextBox: {
        auto& c = form.add<TextBox>(container, row.name);
        // The limit goes in before the text, so setText already runs under it.
        c.setMaxLength(row.maxLength);
        c.setText(row.text);
        return c;
    }
    case ControlKind::OptionButton: return addCaptioned<OptionButton>(form, container, row);
    case ControlKind::CommandButton: return addCaptioned<CommandButton>(form, container, row);
    case ControlKind::Label: {
        auto& c = addCaptioned<Label>(form, container, row);
        c.setTransparent(row.transparent);
        return c;
    }
    case ControlKind::Frame: return addCaptioned<Frame>(form, container, row);
    case ControlKind::Image: return form.add<Image>(container, row.name);
    case ControlKind::Line: return form.add<LineControl>(container, row.name);
    case ControlKind::PictureBox: {
        auto& c = form.add<PictureBox>(container, row.name);
        c.setAutoSize(row.autoSize);
        return c;
    }
    // The last argument tells the two kinds apart: false for horizontal, true for vertical.
    case ControlKind::HScrollBar: return form.add<ScrollBar>(container, row.name, false);
    case ControlKind::VScrollBar: return form.add<ScrollBar>(container, row.name, true);
    case ControlKind::SpinButton: return form.add<SpinButton>(container, row.name);
    case ControlKind::Timer: return form.add<Timer>(container, row.name);
    case ControlKind::CommonDialog: return form.add<CommonDialog>(container, row.name);
    case ControlKind::ImageList: return form.add<ImageList>(container, row.name);
    }
    // Each enumerator returns above, so this is reached just by a value outside the enumeration.
    throw RuntimeError(ErrorNumber::InvalidProperty, "unknown control kind for " + row.name);
}

}  // namespace

ControlSpec controlRow(ControlKind kind, std::string name, std::string container, int left, int top, int width,
                       int height, std::string text) {
    // Fields without a parameter here, such as font or maxLength, keep the defaults of
    // ControlSpec.
    ControlSpec s;
    s.kind = kind;
    s.name = std::move(name);
    s.container = std::move(container);
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.text = std::move(text);
    return s;
}

// Entry i of the result belongs to row i. A throw part way does not take back the controls already
// added.
std::vector<Control*> buildControls(Form& form, const std::vector<ControlSpec>& rows) {
    std::vector<Control*> made;
    made.reserve(rows.size());
    for (const ControlSpec& row : rows) {
        Control* container = nullptr;
        if (!row.container.empty()) {
            // The container must be on the form by now, so a frame's row has to precede the rows
            // placed inside it.
            container = form.find(row.container);
            if (!container) throw RuntimeError(ErrorNumber::InvalidProperty, "no container " + row.container);
        }
        Control& c = create(form, container, row);
        // Throws InvalidProperty when the row has a negative width or height.
        c.Move(row.left, row.top, row.width, row.height);
        if (!row.toolTip.empty()) c.setToolTipText(row.toolTip);
        // An unset optional leaves the value the control was created with.
        if (row.font) c.setFont(*row.font);
        if (row.foreColor) c.setForeColor(*row.foreColor);
        if (row.backColor) c.setBackColor(*row.backColor);
        c.setVisible(row.visible);
        made.push_back(&c);
    }
    return made;
}

// Enabled and value are not arguments of add, so they are set through the reference it returns.
void addButtons(Toolbar& toolbar, const std::vector<ToolbarButtonSpec>& rows) {
    for (const ToolbarButtonSpec& row : rows) {
        ToolbarButton& b = toolbar.add(row.style, row.imageKey, row.toolTip, row.placeholderWidth);
        b.setEnabled(row.enabled);
        b.setValue(row.value);
    }
}

}  // namespace framlet
