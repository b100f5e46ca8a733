#pragma once
#include <map>

#include "platform/Control.h"

namespace framlet {

// Keyed images for toolbars. Adding a key that exists replaces its image.
class ImageList : public Control {
public:
    explicit ImageList(std::string name) : Control(ControlKind::ImageList, std::move(name)) {}
    void add(const std::string& key, const framlet::Picture& p) {
        images_[key] = p;
        notify(Property::Picture);
    }
    const framlet::Picture* find(const std::string& key) const {
        auto it = images_.find(key);
        return it == images_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, framlet::Picture>& images() const { return images_; }
    Color MaskColor = 0xC0C0C0;  // pixels of this colour are transparent
    int imageWidth = 24, imageHeight = 23;

private:
    std::map<std::string, framlet::Picture> images_;
};

}  // namespace framlet
