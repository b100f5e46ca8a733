/*
 * Shows a CommandButton as a Qt push button: clicks go to the model's press(), and its caption,
 * picture and text colour come back through apply().
 */
#include "platform/qt/QtCommandButtonView.h"

#include <QIcon>
#include <QPixmap>

#include "platform/qt/QtConvert.h"

namespace framlet {

QtCommandButtonView::QtCommandButtonView(QtHost& host, CommandButton& model, QWidget* parent)
    : QPushButton(parent), QtControlView(host, model, *this) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this,
            [this] { deliver([](Control& c) { static_cast<CommandButton&>(c).press(); }); });
}

void QtCommandButtonView::apply(Property what) {
    CommandButton* button = model();
    if (!button) return;
    switch (what) {
        case Property::Text:
            setText(qs(button->Caption()));
            break;
        case Property::Picture: {
            const Picture& picture = button->picture();
            if (picture.isEmpty()) {
                setIcon(QIcon());
            } else {
                // At its own size, never scaled to the button.
                setIcon(QIcon(QPixmap::fromImage(toQImage(picture))));
                // Qt would otherwise shrink a larger pixmap to the style's icon size; a 48 x 32
                // picture gets a 48 x 32 icon area.
                setIconSize(QSize(picture.width(), picture.height()));
            }
            break;
        }
        case Property::Colors:
            // With no background passed, automatic filling is turned off and the style paints the
            // button face.
            applyColors(*this, button->ForeColor(), std::nullopt);
            break;
        default:
            break;
    }
}

}  // namespace framlet
