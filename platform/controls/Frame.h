#pragma once
#include "platform/Control.h"

namespace framlet {

// A captioned group box; option buttons inside form one group.
class Frame : public Control {
public:
    explicit Frame(std::string name) : Control(ControlKind::Frame, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    std::string caption_;
    std::optional<std::string> design_;
};

}  // namespace framlet
