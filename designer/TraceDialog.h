#pragma once
// The dialog that traces the outline of the background picture: which pixels
// belong to the shape (by their alpha, or by differing from a key colour),
// the tolerance of the simplification, and the outline previewed live on the
// designer's canvas with its vertex and part counts. Modal; while it is up, a
// click on the canvas picks the key colour from the picture there. OK hands
// the outline over, Cancel (also Esc and closing from the frame) leaves the
// canvas and the designer as they were.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designer/OutlinePreview.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "tracer/Tracer.h"

namespace framlet {

class CommandButton;
class CommonDialog;
class Frame;
class Label;
class OptionButton;
class ScrollBar;
class SpinButton;
class TextBox;
class Timer;

class TraceDialog : public Form {
public:
    // accept: makes the outline (canvas pixels) the designer's shape; false
    // when the user kept the work on the canvas instead, and the dialog stays.
    TraceDialog(Host& host, std::function<bool(std::vector<POINTAPI>)> accept);

    // Shows the dialog modally for the picture placed on the canvas of
    // `canvasForm`, which shows the preview; returns once it has closed.
    void open(const Picture& picture, const tracer::Placement& placement, Form& canvasForm);

    Frame* Frame1 = nullptr;           // the source of the mask
    OptionButton* Option1 = nullptr;   // alpha
    ScrollBar* HScroll1 = nullptr;     // alpha threshold, 1 to 255
    TextBox* Text1 = nullptr;          // the threshold typed
    Label* Label1 = nullptr;
    OptionButton* Option2 = nullptr;   // key colour
    TextBox* Text2 = nullptr;          // the key colour as RRGGBB
    CommandButton* Command3 = nullptr; // opens the colour dialog
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    TextBox* Text3 = nullptr;          // tolerance, 0 to 10 pixels
    SpinButton* UpDown1 = nullptr;     // attached to Text3
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;           // vertex and part counts
    CommandButton* Command1 = nullptr; // OK (Enter)
    CommandButton* Command2 = nullptr; // Cancel (Esc)
    Timer* Timer1 = nullptr;           // gathers quick changes into one trace
    CommonDialog* CommonDialog1 = nullptr;

    void Form_Load();
    void Form_Unload();
    void Option1_Click();
    void Option2_Click();
    void HScroll1_Change();
    void Text1_Change();
    void Text1_LostFocus();
    void Text2_Change();
    void Command3_Click();
    void Text3_Change();
    void Text3_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
    void Form_CanvasPick(float x, float y);

    // The outline on the canvas now, in canvas pixels, and its parts.
    const std::vector<POINTAPI>& previewOutline() const { return preview_.outline(); }
    int previewParts() const { return parts_; }

    // RRGGBB, upper case, of a 0x00BBGGRR colour; and back (nullopt unless
    // exactly six hexadecimal digits).

private:
    struct Settings {
        bool valid = false;  // a key colour that reads
        tracer::MaskSource::Kind kind = tracer::MaskSource::Kind::Alpha;
        int threshold = 0;
        Color key = 0;
        int tolerance = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings currentSettings() const;
    int tolerance() const;
    void showSource(bool alpha);
    void settingsChanged();
    void refresh();
    void finishPendingTrace();

    std::function<bool(std::vector<POINTAPI>)> accept_;
    const Picture* picture_ = nullptr;
    tracer::Placement placement_;
    Form* canvasForm_ = nullptr;
    OutlinePreview preview_;
    std::optional<Settings> shown_;  // what the preview was traced with
    int parts_ = 0;
    bool loading_ = false;
};

}  // namespace framlet
