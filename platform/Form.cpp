#include "platform/Form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/controls/CommandButton.h"

namespace framlet {

namespace {
// Frame metrics of the classic window frame, in pixels.
constexpr int kCaptionPixels = 19;
constexpr int kSizableBorderPixels = 4;
constexpr int kFixedBorderPixels = 3;

// Rounds to the nearest pixel. With 15 twips per pixel half is 7, so 22 twips give 29 / 15 = 1 and
// 23 give 30 / 15 = 2. Negative values are rounded as positive ones and negated, because integer
// division cuts towards zero.
int toPixels(int twips, int twipsPerPixel) {
    const int half = twipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / twipsPerPixel : -((-twips + half) / twipsPerPixel);
}
}  // namespace

Form::Form(Host& host, std::string name) : host_(host), name_(std::move(name)) {}

Form::~Form() {
    // Noted before the flags are cleared, since a form that was neither loaded nor visible is not
    // reported to the host as unloaded.
    const bool hostKnowsIt = loaded_ || visible_;
    loaded_ = false;
    visible_ = false;
    // Timers report themselves stopped before the host forgets the form, so
    // the host keeps no pointer into what is destroyed below.
    tellControlsLoadChanged();
    if (hostKnowsIt) host_.unloadForm(*this);
    // Controls are destroyed in reverse order of adoption. adopt demands a container that is
    // already on the form, so contents go before what holds them.
    focused_ = nullptr;
    while (!controls_.empty()) controls_.pop_back();
}

bool Form::live() const { return !host_.ended(); }

template <class F, class... Args>
void Form::raise(const F& handler, Args&&... args) {
    // Arguments are forwarded, so a handler that takes a reference works on the caller's variable;
    // dispatchKeyDown relies on this to see a key code set to 0.
    if (!handler || !live()) return;
    F run = handler;  // a handler may replace itself while it runs
    run(std::forward<Args>(args)...);
}

void Form::notify(FormProperty what) {
    if (observer_) observer_->formChanged(*this, what);
}

void Form::setCaption(const std::string& c) {
    if (c == caption) return;
    caption = c;
    notify(FormProperty::Caption);
}

void Form::adopt(std::unique_ptr<Control> c, Control* container) {
    // Checked before anything is linked, so a refused control leaves the form unchanged and is
    // destroyed with c.
    if (container && container->form_ != this)
        throw std::invalid_argument("container " + container->name() + " is not on form " + name_);
    Control* raw = c.get();
    raw->form_ = this;
    raw->container_ = container;
    (container ? container->children_ : children_).push_back(raw);
    controls_.push_back(std::move(c));
    // A control added after the form's snapshot needs its own, taken now, for restoreDesign to
    // return to.
    if (design_) raw->saveDesign();
    raw->formStateChanged();
}

Control* Form::find(const std::string& name) const {
    for (const auto& c : controls_)
        if (c->name() == name) return c.get();
    return nullptr;
}

void Form::canvasChanged() { notify(FormProperty::Canvas); }

void Form::setBackColor(Color c) {
    if (c == canvas_.BackColor) return;
    canvas_.BackColor = c;
    canvas_.Cls();
    notify(FormProperty::Colors);
    notify(FormProperty::Canvas);
}

void Form::setMousePointer(const MousePointer& p) {
    if (p == pointer_) return;
    pointer_ = p;
    notify(FormProperty::MousePointer);
}

// Frame ---------------------------------------------------------------------

namespace {
int borderPixels(BorderStyle s) {
    switch (s) {
    case BorderStyle::None:
        return 0;
    case BorderStyle::Sizable:
        return kSizableBorderPixels;
    default:
        return kFixedBorderPixels;
    }
}
}  // namespace

// The runtime drops the title bar of a bordered window that has no caption
// text and no caption buttons.
static bool hasCaptionBar(const Form& f) {
    if (f.borderStyle == BorderStyle::None) return false;
    // The caption bar changes the frame height: a fixed border gives a client offset of 3 pixels
    // without it and 3 + 19 = 22 with it.
    return !(f.caption.empty() && !f.controlBox && !f.minButton && !f.maxButton);
}

int Form::clientOffsetXPixels() const { return borderPixels(borderStyle); }

int Form::clientOffsetYPixels() const {
    return borderPixels(borderStyle) + (hasCaptionBar(*this) ? kCaptionPixels : 0);
}

int Form::frameWidthTwips() const { return 2 * borderPixels(borderStyle) * host_.screen().twipsPerPixelX; }

// For a sizable window with a caption bar this is 2 * 4 + 19 = 27 pixels, at 15 twips per pixel
// 405 twips; an outer height of 3600 then leaves 3195 for the client area.
int Form::frameHeightTwips() const {
    const int pixels = 2 * borderPixels(borderStyle) + (hasCaptionBar(*this) ? kCaptionPixels : 0);
    return pixels * host_.screen().twipsPerPixelY;
}

void Form::setClientFromOuter() {
    clientWidth_ = std::max(0, width_ - frameWidthTwips());
    clientHeight_ = std::max(0, height_ - frameHeightTwips());
}

// Geometry and state ----------------------------------------------------------

void Form::applyStateGeometry() {
    // Each border is pushed out by its own thickness, so the client width equals the screen width
    // and the client height is the screen height less the caption bar. The normal values stay
    // untouched for the way back. A minimised window takes the other branch and keeps its normal
    // geometry.
    if (state_ == WindowState::Maximized) {
        // The frame's side and bottom borders lie off screen; the caption stays.
        const ScreenMetrics m = host_.screen();
        const int bx = borderPixels(borderStyle) * m.twipsPerPixelX;
        const int by = borderPixels(borderStyle) * m.twipsPerPixelY;
        left_ = -bx;
        top_ = -by;
        width_ = m.widthTwips + 2 * bx;
        height_ = m.heightTwips + 2 * by;
    } else {
        left_ = normalLeft_;
        top_ = normalTop_;
        width_ = normalWidth_;
        height_ = normalHeight_;
    }
    setClientFromOuter();
}

void Form::Move(int left, int top, int width, int height) {
    if (width < 0 || height < 0) throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    // An outer size given here replaces an earlier client size, which Load would otherwise use to
    // work out the outer size again.
    clientDesigned_ = false;
    normalLeft_ = left;
    normalTop_ = top;
    normalWidth_ = width;
    normalHeight_ = height;
    if (state_ == WindowState::Maximized) return;  // takes effect on restore
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Compared before applyStateGeometry overwrites the current size. A pure change of position is
    // notified but neither resizes the canvas nor raises Resize.
    const bool sized = width != width_ || height != height_;
    applyStateGeometry();
    notify(FormProperty::Geometry);
    if (!sized) return;
    sizeCanvas();
    if (loaded_ && state_ == WindowState::Normal) raiseResize();
}

void Form::setClientSize(int widthTwips, int heightTwips) {
    if (widthTwips < 0 || heightTwips < 0)
        throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    // Move clears clientDesigned_, so the flag can only be set after this call.
    Move(left_, top_, widthTwips + frameWidthTwips(), heightTwips + frameHeightTwips());
    // Kept as designed even if the border style is set afterwards (see Load).
    clientDesigned_ = true;
    designClientWidth_ = widthTwips;
    designClientHeight_ = heightTwips;
}

void Form::sizeCanvas() {
    if (state_ == WindowState::Minimized) return;  // a minimised window keeps its image
    const ScreenMetrics m = host_.screen();
    const int w = std::max(0, toPixels(clientWidth_, m.twipsPerPixelX));
    const int h = std::max(0, toPixels(clientHeight_, m.twipsPerPixelY));
    // Compared in pixels: a change in twips that rounds to the same pixel size neither resizes the
    // canvas nor causes a repaint.
    if (w == canvas_.width() && h == canvas_.height()) return;
    canvas_.resize(w, h);
    notify(FormProperty::Canvas);
}

void Form::enterState(WindowState s) {
    state_ = s;
    // Minimising leaves restoreState_ alone, so a window minimised from maximised still returns to
    // maximised.
    if (s != WindowState::Minimized) restoreState_ = s;
    applyStateGeometry();
    sizeCanvas();
}

void Form::setWindowState(WindowState s) {
    if (s == state_) return;
    if (!loaded_) {
        // Before the form exists this is the state it will show in.
        initialState = s;
        // Only recorded here; Load works out geometry and canvas when it enters initialState.
        state_ = s;
        return;
    }
    enterState(s);
    notify(FormProperty::State);
    notify(FormProperty::Geometry);
    raiseResize();
}

void Form::hostStateChanged(WindowState s) {
    if (s == state_) return;
    enterState(s);
    if (loaded_) raiseResize();
}

void Form::hostGeometryChanged(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool sized = width != width_ || height != height_;
    if (state_ == WindowState::Minimized) {
        // The window manager's icon geometry says nothing about the window.
        return;
    }
    // Only a normal window's geometry becomes the geometry to restore. A size reported while
    // maximised changes just the current values, or restoring would keep the maximised size.
    if (state_ == WindowState::Normal) {
        normalLeft_ = left;
        normalTop_ = top;
        normalWidth_ = width;
        normalHeight_ = height;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    setClientFromOuter();
    if (!sized) return;
    sizeCanvas();
    if (loaded_) raiseResize();
}

void Form::placeAtStart() {
    if (startUpPosition != StartUpPosition::CenterScreen && startUpPosition != StartUpPosition::CenterOwner) return;
    const ScreenMetrics m = host_.screen();
    // Only the normal position is set; enterState carries it over afterwards. A screen 15360 twips
    // wide and a form of 4800 give (15360 - 4800) / 2 = 5280. A form larger than the screen gets a
    // negative position.
    normalLeft_ = (m.widthTwips - normalWidth_) / 2;
    normalTop_ = (m.heightTwips - normalHeight_) / 2;
}

// Design state ----------------------------------------------------------------

void Form::saveDesign() {
    // The values must stand in the order in which DesignState declares its members.
    design_ = DesignState{normalLeft_,       normalTop_,        normalWidth_,       normalHeight_,
                          caption,           canvas_.ForeColor, canvas_.BackColor,  canvas_.DrawMode,
                          canvas_.DrawStyle, canvas_.font,      pointer_,           children_};
    for (auto& c : controls_) c->saveDesign();
}

void Form::restoreDesign() {
    if (!design_) return;
    const DesignState& d = *design_;
    normalLeft_ = d.left;
    normalTop_ = d.top;
    normalWidth_ = d.width;
    normalHeight_ = d.height;
    caption = d.caption;
    canvas_.ForeColor = d.foreColor;
    canvas_.BackColor = d.backColor;
    canvas_.DrawMode = d.drawMode;
    canvas_.DrawStyle = d.drawStyle;
    canvas_.font = d.font;
    pointer_ = d.pointer;
    // Controls added since the snapshot are missing from the saved order. They are appended, which
    // puts them on top of the designed ones, so that none drops out of children_.
    std::vector<Control*> order = d.childOrder;
    for (Control* c : children_)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    children_ = std::move(order);
    for (auto& c : controls_) c->restoreDesign();
}

void Form::tellControlsLoadChanged() {
    // By index: a control's report may not add controls, but stay safe.
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->formStateChanged();
}

// Window operations -------------------------------------------------------------

void Form::Load() {
    if (loaded_ || !live()) return;
    // Must come before saveDesign, so that the first snapshot holds the outer size that fits the
    // final border style.
    if (clientDesigned_) {
        // The border style may have been set after the client size.
        normalWidth_ = designClientWidth_ + frameWidthTwips();
        normalHeight_ = designClientHeight_ + frameHeightTwips();
    }
    // Taken only on the first Load and before centring, so the snapshot keeps the designed
    // position and placeAtStart centres afresh on every Load.
    if (!design_) saveDesign();
    placeAtStart();
    // Set before any handler runs, so a Load called from OnLoad returns at once.
    loaded_ = true;
    resizedOnce_ = false;
    enterState(initialState);
    // enterState does not touch restoreState_ for a form that starts minimised, so a value from an
    // earlier load could remain; here it becomes Normal.
    restoreState_ = initialState == WindowState::Maximized ? WindowState::Maximized : WindowState::Normal;
    tellControlsLoadChanged();
    raise(OnLoad);
}

void Form::Show(bool modal) {
    if (!live() || unloading_) return;
    if (!loaded_) {
        Load();
        if (!loaded_ || !live()) return;  // Load unloaded the form or ended the program
    }
    if (!visible_) {
        visible_ = true;
        sizeCanvas();
    }
    // The runtime raises Resize when a window first appears, whatever its
    // state: a window shown minimised gets it too. It comes once the window
    // is up, so a handler that brings another window forward wins; a modal
    // show gets it before the host waits for the user.
    const bool first = !resizedOnce_;
    // Set before Resize is raised, so a handler that calls Show again does not raise a second
    // first Resize.
    resizedOnce_ = true;
    if (modal) {
        if (first) {
            raiseResize();
            // The Resize handler may have hidden or unloaded the form or ended the program; the
            // host must then not start waiting on it.
            if (!visible_ || !loaded_ || !live()) return;
        }
        host_.showForm(*this, true);
        return;
    }
    host_.showForm(*this, false);
    if (first) raiseResize();
}

void Form::Hide() {
    if (!loaded_ || !visible_) return;
    visible_ = false;
    host_.hideForm(*this);
}

void Form::Unload() {
    if (!loaded_ || unloading_) return;
    // Makes a Show or Unload called from the OnUnload handler return at once. The handler still
    // sees a loaded form, as loaded_ is cleared only after it.
    unloading_ = true;
    raise(OnUnload);
    loaded_ = false;
    visible_ = false;
    resizedOnce_ = false;
    region_.reset();
    flash_ = false;
    topmost_ = false;
    focused_ = nullptr;
    // Restores the normal geometry and the colours first: applyStateGeometry reads the one, and
    // the canvas is cleared with the design colours already in place.
    restoreDesign();
    state_ = initialState;
    applyStateGeometry();
    canvas_.Cls();
    tellControlsLoadChanged();
    host_.unloadForm(*this);
    unloading_ = false;
}

void Form::SetWindowRgn(std::optional<Region> region) {
    region_ = std::move(region);
    notify(FormProperty::Region);
}

void Form::FlashWindow(bool invert) {
    // Two calls with true bring the window back to its normal look; false on a window that is not
    // flashing changes nothing and notifies nobody.
    const bool next = invert ? !flash_ : false;
    if (next == flash_) return;
    flash_ = next;
    notify(FormProperty::Flash);
}

void Form::SetTopmost(int x, int y, int cx, int cy) {
    const ScreenMetrics m = host_.screen();
    // Sizes are outer ones here. A negative cx or cy makes Move throw before topmost_ is set.
    Move(x * m.twipsPerPixelX, y * m.twipsPerPixelY, cx * m.twipsPerPixelX, cy * m.twipsPerPixelY);
    topmost_ = true;
    notify(FormProperty::Topmost);  // on every call: the host raises it again
    if (!visible_) Show();
}

void Form::setFocus(Control* c) {
    if (c == focused_) return;
    // A control of another form is ignored, whereas null takes the focus from every control.
    // focused_ changes before LostFocus runs, so that handler already sees the new owner.
    if (c && c->form_ != this) return;
    Control* left = focused_;
    focused_ = c;
    notify(FormProperty::Focus);
    if (left) left->raise(left->LostFocus);
    // LostFocus may have moved the focus on; then this GotFocus is stale.
    if (c && focused_ == c) c->raise(c->GotFocus);
}

// Input -----------------------------------------------------------------------

CommandButton* Form::roleButton(bool cancelRole) const {
    // The first match in creation order wins. Hidden or disabled buttons are passed over, so a
    // later button with the same role can take the key.
    for (const auto& c : controls_) {
        if (c->kind() != ControlKind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c.get());
        if ((cancelRole ? b->Cancel() : b->Default()) && b->effectivelyVisible() && b->effectivelyEnabled())
            return b;
    }
    return nullptr;
}

void Form::dispatchKeyDown(int keyCode, int shift) {
    if (!live() || !loaded_) return;
    // Handlers get this copy by reference and may change it. Setting it to 0 ends the dispatch,
    // and another code counts for the Enter and Esc tests below.
    int code = keyCode;
    if (keyPreview) {
        raise(OnKeyDown, code, shift);
        if (code == 0 || !live() || !loaded_) return;
    }
    // Read only after the form's own handler, which may have moved the focus.
    Control* f = focused_;
    if (f && f->effectivelyVisible() && f->effectivelyEnabled()) {
        f->raise(f->KeyDown, code, shift);
        if (code == 0 || !live() || !loaded_) return;
    } else if (!keyPreview) {
        // Also reached when the focused control is hidden or disabled. With keyPreview on, the
        // form has already had the key and does not get it twice.
        raise(OnKeyDown, code, shift);
        if (code == 0 || !live() || !loaded_) return;
    }
    if (code == Key::Return) {
        // A focused command button takes Enter itself, as in any dialog.
        CommandButton* b = nullptr;
        // Read again because the control's KeyDown may have moved the focus; Enter goes to the
        // button that has it now.
        f = focused_;
        if (f && f->kind() == ControlKind::CommandButton && f->effectivelyVisible() && f->effectivelyEnabled())
            b = static_cast<CommandButton*>(f);
        if (!b) b = roleButton(false);
        if (b) b->press();
    } else if (code == Key::Escape) {
        if (CommandButton* b = roleButton(true)) b->press();
    }
}

void Form::dispatchMouseDown(int button, int shift, float x, float y) {
    if (loaded_) raise(OnMouseDown, button, shift, x, y);
}

void Form::dispatchMouseMove(int button, int shift, float x, float y) {
    if (loaded_) raise(OnMouseMove, button, shift, x, y);
}

void Form::dispatchMouseUp(int button, int shift, float x, float y) {
    if (loaded_) raise(OnMouseUp, button, shift, x, y);
}

void Form::dispatchClick() {
    if (loaded_) raise(OnClick);
}

void Form::dispatchDblClick() {
    if (loaded_) raise(OnDblClick);
}

void Form::dispatchResize() {
    if (loaded_) raiseResize();
}

void Form::raiseResize() { raise(OnResize); }

void Form::dispatchOLEDragDrop(const std::vector<std::string>& files, int shift, float x, float y) {
    if (loaded_ && oleDropMode == OleDropMode::Manual && !files.empty()) raise(OnOLEDragDrop, files, shift, x, y);
}

void Form::dispatchCanvasPick(float x, float y) {
    if (loaded_ && visible_) raise(OnCanvasPick, x, y);
}

void Form::dispatchCloseRequest() {
    if (!live() || !loaded_) return;
    // A handler replaces the default entirely: the form stays loaded unless the handler unloads
    // it.
    if (OnCloseRequest)
        raise(OnCloseRequest);
    else
        Unload();
}

}  // namespace framlet
