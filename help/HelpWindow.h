#pragma once
// The help window frmAbout: a shaped window (a rectangle with an arrow that
// points at the demo beside it) holding a scrolling help page, a shortcut
// panel that slides in sideways and a contact panel. Sweeping the pointer
// straight from one credit label to the other starts a tour through it all.
//
// Our host cannot shape a window manager's frame, so the window is frameless
// and draws its own frame and title bar; the designed client area is the
// picture box Client. Closing it, whatever the cause, hands back to the
// designer.
#include <array>
#include <functional>

#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/Types.h"

namespace framlet {

class CommandButton;
class Image;
class Label;
class LineControl;
class PictureBox;
class ScrollBar;
class Timer;

class HelpWindow : public Form {
public:
    // What closing the window asks of the designer, in this order.
    struct Designer {
        std::function<void()> showDesigner;
        std::function<void()> unloadDemo;
    };

    HelpWindow(Host& host, Designer designer);

    // The two halves of the designer's toolbar as it is built (388 x 33 and
    // 388 x 34 pixels), shown on the help page; kept for every opening.
    void setToolbarPictures(const Picture& left, const Picture& right);

    // The window's outline in pixels of the whole window, frame and title bar
    // included: 407 x 548 with an arrow on the right whose tip is at (463, 274).
    static constexpr std::array<POINTAPI, 11> HelpOutline = {{
        {407, 229}, {407, 0}, {0, 0}, {0, 548}, {407, 548}, {407, 317},
        {440, 318}, {440, 331}, {463, 274}, {440, 214}, {439, 229},
    }};

    // The credit labels' colour at rest, taken from Label24 at Load.
    Color CreditColor = 0;

    // Our own frame.
    PictureBox* TitleBar = nullptr;
    Image* TitleIcon = nullptr;
    Label* TitleCaption = nullptr;
    CommandButton* CloseBox = nullptr;
    PictureBox* Client = nullptr;  // the designed client area

    // The heading, the demo's caption in the arrow, the credits and the button.
    Label* Label3 = nullptr;
    Label* Label2 = nullptr;
    Image* Image1 = nullptr;
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    Label* Label41 = nullptr;
    Label* Label24 = nullptr;  // author credit
    Label* Label25 = nullptr;  // maker credit
    CommandButton* Command1 = nullptr;  // Default and Cancel
    Timer* Timer1 = nullptr;            // the tour, 50 ms

    // The viewport and what scrolls in it.
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;  // the help page
    PictureBox* Picture3 = nullptr;  // the shortcut panel
    PictureBox* Picture4 = nullptr;  // the contact panel
    ScrollBar* VScroll1 = nullptr;
    ScrollBar* HScroll1 = nullptr;
    Image* Image2 = nullptr;  // left half of the designer's toolbar
    Image* Image3 = nullptr;  // right half
    Label* Label21 = nullptr;  // the author link
    Label* Label22 = nullptr;  // version
    Label* Label23 = nullptr;  // maker's name
    Label* Label29 = nullptr;
    Label* Label30 = nullptr;  // the shortcuts

    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_MouseMove(int button, int shift, float x, float y);
    void VScroll1_Change();
    void HScroll1_Change();
    void Label24_MouseMove(int button, int shift, float x, float y);
    void Label25_MouseMove(int button, int shift, float x, float y);
    void Picture2_MouseMove(int button, int shift, float x, float y);
    void Label21_Click();
    void Command1_Click();
    void Timer1_Timer();
    // The title bar drags the window; x and y in twips of the control pressed.
    void TitleBar_MouseDown(int button, int shift, float x, float y);
    void TitleBar_MouseMove(int button, int shift, float x, float y);
    void TitleBar_MouseUp(int button, int shift, float x, float y);
    void CloseBox_Click();

private:
    void lightCredit(Label* touched, Label* other);
    void setCreditColors(Color c);
    void drawFrame();

    Designer designer_;
    Picture toolbarLeft_, toolbarRight_;
    bool dragging_ = false;
    float dragX_ = 0, dragY_ = 0;  // where the title bar was pressed, twips
};

}  // namespace framlet
