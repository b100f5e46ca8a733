#pragma once
// A top-level window model: design properties, its controls, its canvas and
// events. Window operations go to the host that shows it. The host must
// outlive every form made on it.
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
class CommandButton;

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };
enum class OleDropMode { None = 0, Manual = 1 };

// What changed on a form. Showing, hiding and unloading reach the host as
// Host calls, not as Visible; changes the host reports itself
// (hostStateChanged, hostGeometryChanged) are not echoed back. Canvas: the
// canvas was resized or drawn on (take its dirty rectangle).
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
    // False for a window that never takes the keyboard: showing it or
    // clicking it leaves the active window active.
    bool acceptsFocus = true;
    // True for a window the pointer passes through, as a tooltip: clicks
    // and moves go to the window beneath it, and the window manager gives it
    // no frame, no focus and no taskbar button.
    bool passesPointer = false;
    StartUpPosition startUpPosition = StartUpPosition::Manual;
    // Manual: files dragged from another program may be dropped on the
    // window, and OnOLEDragDrop receives them; None: the window takes no drops.
    OleDropMode oleDropMode = OleDropMode::None;
    Picture icon;
    // The same icon drawn at other sizes, for the window manager's larger and
    // smaller places (a host scales `icon` for the sizes not drawn).
    std::vector<Picture> iconSizes;
    WindowState initialState = WindowState::Normal;
    // The caption changed while the window is shown.
    void setCaption(const std::string& c);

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

    // Client-area drawing surface (pixels); AutoRedraw: it is the window's
    // image. It takes the client size in pixels when the form loads and
    // shows and whenever the client size changes (not while minimised),
    // keeping what it holds.
    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    void canvasChanged();  // tell the host to repaint what takes changed
    Color BackColor() const { return canvas_.BackColor; }
    // As in the runtime, a new background colour erases the persistent image.
    void setBackColor(Color c);
    Color ForeColor() const { return canvas_.ForeColor; }
    void setForeColor(Color c) { canvas_.ForeColor = c; }
    const MousePointer& mousePointer() const { return pointer_; }
    void setMousePointer(const MousePointer& p);

    // Window geometry in twips (outer frame). While maximised or minimised a
    // Move changes the position and size the window restores to.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void setLeft(int left) { Move(left, top_, width_, height_); }
    void setTop(int top) { Move(left_, top, width_, height_); }
    void setWidth(int width) { Move(left_, top_, width, height_); }
    void setHeight(int height) { Move(left_, top_, width_, height); }
    // Client size in twips, as designed; the outer size adds the frame of the
    // border style (frameWidthTwips, frameHeightTwips), also when the border
    // style is set afterwards, before the form loads.
    void setClientSize(int widthTwips, int heightTwips);
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    // Frame sizes in twips for the border style: both side borders together,
    // and top border + caption + bottom border together.
    int frameWidthTwips() const;
    int frameHeightTwips() const;
    // The client area's top-left corner relative to the window's, in pixels
    // (where a window region meets the client area).
    int clientOffsetXPixels() const;
    int clientOffsetYPixels() const;

    // Window operations.
    bool loaded() const { return loaded_; }
    void Load();                  // loads once: raises Load
    // Loads if needed, then shows; a modal show waits until the form is hidden
    // or unloaded. Showing a shown form brings it to the front. The first show
    // after Load raises Resize: after the host has shown the window, or for a
    // modal show just before the host waits.
    void Show(bool modal = false);
    void Hide();                  // a form that is not loaded stays unloaded
    // Raises Unload, stops the timers, hides, forgets region, flash, topmost
    // and focus, erases the canvas, and returns every control and the form
    // (geometry, caption, colours, window state) to its design state, which is
    // the state they had just before the first Load, without raising events.
    // Load runs again on next Show.
    void Unload();
    bool Visible() const { return visible_; }
    void setVisible(bool v) { v ? Show() : Hide(); }
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);
    // The state a minimised window returns to when the user restores it.
    WindowState restoreState() const { return restoreState_; }
    // The region is in pixels relative to the window's top-left corner; no
    // region means the whole window.
    void SetWindowRgn(std::optional<Region> region);
    const std::optional<Region>& windowRegion() const { return region_; }
    // FlashWindow(true) inverts the flash state (caption and taskbar
    // highlight) on each call; FlashWindow(false) returns it to normal.
    void FlashWindow(bool invert);
    bool flashState() const { return flash_; }
    // Topmost and shown at (x, y, cx, cy) pixels.
    void SetTopmost(int x, int y, int cx, int cy);
    bool topmost() const { return topmost_; }
    Control* focused() const { return focused_; }
    // Records where focus is and raises LostFocus on the control it left,
    // then GotFocus on the new one. Unload forgets the focus silently.
    void setFocus(Control* c);

    // Events.
    std::function<void()> OnLoad, OnUnload, OnResize, OnClick, OnDblClick;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
    // A close request from the window manager; by default the form unloads.
    std::function<void()> OnCloseRequest;
    // Files dropped on the window: their local paths (UTF-8), in the order
    // the drag gave them, the modifier state and where, in client pixels.
    std::function<void(const std::vector<std::string>& files, int shift, float x, float y)> OnOLEDragDrop;
    // While this form is shown modally, a left press on the canvas of
    // canvasPickSource reaches OnCanvasPick, in that form's client pixels,
    // and that form itself still takes no input: a modal dialog that picks
    // a point or a colour from the canvas. Set before the modal show.
    Form* canvasPickSource = nullptr;
    std::function<void(float x, float y)> OnCanvasPick;

    // Hosts deliver real input through these.
    // Keys: with keyPreview the form's KeyDown sees the key first and may
    // swallow it by setting the code to 0; then the focused control's KeyDown
    // (or, without key preview and without a focused control, the form's);
    // then Enter presses the focused command button or else the Default
    // button, Esc the Cancel button (visible and enabled ones only).
    void dispatchKeyDown(int keyCode, int shift);
    void dispatchMouseDown(int button, int shift, float x, float y);
    void dispatchMouseMove(int button, int shift, float x, float y);
    void dispatchMouseUp(int button, int shift, float x, float y);
    void dispatchClick();
    void dispatchDblClick();
    void dispatchResize();
    void dispatchCloseRequest();
    // Raised only on a loaded form whose oleDropMode is Manual.
    void dispatchOLEDragDrop(const std::vector<std::string>& files, int shift, float x, float y);
    // Raised only on a loaded, shown form.
    void dispatchCanvasPick(float x, float y);
    // The host reports a change of size or state made by the user or the
    // window manager (observers are not told: the host knows). Every change
    // of state raises Resize; a change of size raises it unless minimised.
    void hostStateChanged(WindowState s);
    void hostGeometryChanged(int left, int top, int width, int height);

    void setObserver(FormObserver* o) { observer_ = o; }
    FormObserver* observer() const { return observer_; }
    void notify(FormProperty what);

    // False once the program has ended: events no longer run.
    bool live() const;

private:
    friend class Control;  // restacks the form's top-level controls
    struct DesignState {
        int left, top, width, height;
        std::string caption;
        Color foreColor, backColor;
        int drawMode, drawStyle;
        Font font;
        MousePointer pointer;
        std::vector<Control*> childOrder;
    };
    void adopt(std::unique_ptr<Control> c, Control* container);
    template <class F, class... Args>
    void raise(const F& handler, Args&&... args);
    void raiseResize();
    void saveDesign();
    void restoreDesign();
    void sizeCanvas();
    void placeAtStart();
    void setClientFromOuter();
    void applyStateGeometry();
    void enterState(WindowState s);
    void tellControlsLoadChanged();
    CommandButton* roleButton(bool cancelRole) const;

    Host& host_;
    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> children_;
    Canvas canvas_;
    MousePointer pointer_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    int clientWidth_ = 4680, clientHeight_ = 3195;
    // Position and size to return to from maximised (twips).
    int normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 4800, normalHeight_ = 3600;
    bool loaded_ = false, visible_ = false, flash_ = false, topmost_ = false;
    bool resizedOnce_ = false;  // the first show since Load raised Resize
    bool unloading_ = false;
    bool clientDesigned_ = false;  // the last size given was a client size
    int designClientWidth_ = 4680, designClientHeight_ = 3195;
    WindowState state_ = WindowState::Normal;
    WindowState restoreState_ = WindowState::Normal;
    std::optional<Region> region_;
    Control* focused_ = nullptr;
    FormObserver* observer_ = nullptr;
    std::optional<DesignState> design_;
};

}  // namespace framlet
