/*
 * Keeps a frame's caption and puts the design caption back, notifying only when it differs from
 * the current one.
 */
#include "platform/controls/Frame.h"

namespace framlet {

void Frame::setCaption(const std::string& c) { assign(caption_, c, Property::Text); }

void Frame::saveDesign() {
    Control::saveDesign();
    design_ = caption_;
}

void Frame::restoreDesign() {
    Control::restoreDesign();
    if (!design_ || *design_ == caption_) return;
    caption_ = *design_;
    notify(Property::Text);
}

}  // namespace framlet
