#pragma once
// A top-level window model: design properties, its controls, its canvas and
// events. Window operations go to the host that shows it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Region.h"

namespace framlet {

class Host;

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

enum class FormProperty { Geometry, Caption, State, Region, Topmost, Visible, Colors, MousePointer, Focus, Flash, Canvas };

class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void formChanged(class Form& form, FormProperty what) = 0;
};

class Form {
public:
    Form(Host& host, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Host& host() const { return host_; }
    const std::string& name() const { return name_; }

    // Design properties: set before the form is first shown.
    std::string caption;
    BorderStyle borderStyle = BorderStyle::Sizable;
    bool controlBox = true, minButton = true, maxButton = true;
    bool showInTaskbar = true;
    bool keyPreview = false;
    StartUpPosition startUpPosition = StartUpPosition::Manual;
    Picture icon;
    WindowState initialState = WindowState::Normal;

    // Controls. The form owns them; `container` nests a control in a frame,
    // picture box or toolbar (its geometry is then relative to that).
    template <class T, class... Args>
    T& add(Control* container, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned), container);
        return ref;
    }
    Control* find(const std::string& name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // Top-level controls in stacking order, bottom first.
    const std::vector<Control*>& children() const { return children_; }

    // Client-area drawing surface (pixels); AutoRedraw: it is the window's image.
    Canvas& canvas() { return canvas_; }
    void canvasChanged();  // tell the host to repaint what takes changed
    Color BackColor() const { return canvas_.BackColor; }
    void setBackColor(Color c);
    Color ForeColor() const { return canvas_.ForeColor; }
    void setForeColor(Color c) { canvas_.ForeColor = c; }
    const MousePointer& mousePointer() const { return pointer_; }
    void setMousePointer(const MousePointer& p);

    // Window geometry in twips (outer frame).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void setTop(int top) { Move(left_, top, width_, height_); }
    // Client size in twips, as designed (the host derives the outer size).
    void setClientSize(int widthTwips, int heightTwips);
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }

    // Window operations.
    bool loaded() const { return loaded_; }
    void Load();                  // loads once: raises Load
    void Show(bool modal = false);  // loads if needed, then shows (modal waits until hidden or unloaded)
    void Hide();
    void Unload();                // raises Unload, hides, forgets the region; Load runs again on next Show
    bool Visible() const { return visible_; }
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);
    // The region is in pixels relative to the window's top-left corner; no
    // region means the whole window.
    void SetWindowRgn(std::optional<Region> region);
    const std::optional<Region>& windowRegion() const { return region_; }
    // Each call inverts the flash state (caption and taskbar highlight).
    void FlashWindow(bool invert);
    bool flashState() const { return flash_; }
    // Topmost and shown at (x, y, cx, cy) pixels.
    void SetTopmost(int x, int y, int cx, int cy);
    bool topmost() const { return topmost_; }
    Control* focused() const { return focused_; }
    void setFocus(Control* c);

    // Events.
    std::function<void()> OnLoad, OnUnload, OnResize, OnClick, OnDblClick;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
    // A close request from the window manager; by default the form unloads.
    std::function<void()> OnCloseRequest;

    // Hosts deliver real input through these.
    // Keys: with keyPreview the form's KeyDown sees the key first; then the
    // focused control; Enter presses the Default button, Esc the Cancel button.
    void dispatchKeyDown(int keyCode, int shift);
    void dispatchMouseDown(int button, int shift, float x, float y);
    void dispatchMouseMove(int button, int shift, float x, float y);
    void dispatchMouseUp(int button, int shift, float x, float y);
    void dispatchClick();
    void dispatchDblClick();
    void dispatchResize();
    void dispatchCloseRequest();
    // The host reports a change of size or state made by the user or the
    // window manager; raises Resize on every change between minimised and
    // restored, and when the size changes.
    void hostStateChanged(WindowState s);
    void hostGeometryChanged(int left, int top, int width, int height);

    void setObserver(FormObserver* o) { observer_ = o; }
    FormObserver* observer() const { return observer_; }
    void notify(FormProperty what);

private:
    void adopt(std::unique_ptr<Control> c, Control* container);
    Host& host_;
    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> children_;
    Canvas canvas_;
    MousePointer pointer_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    int clientWidth_ = 4680, clientHeight_ = 3195;
    bool loaded_ = false, visible_ = false, flash_ = false, topmost_ = false;
    bool resizedOnce_ = false;
    WindowState state_ = WindowState::Normal;
    std::optional<Region> region_;
    Control* focused_ = nullptr;
    FormObserver* observer_ = nullptr;
};

}  // namespace framlet
