// Tracing the background picture in the designer: key T and its message
// without a picture, the dialog's defaults for pictures with and without
// transparency, the live preview on the canvas, OK making the outline the
// closed shape (its region is the picture's mask where the picture shows),
// Cancel giving everything back, the question about unexported work, the key
// colour picked on the canvas or in the colour dialog, and T kept for the
// offset fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "designer/TraceDialog.h"
#include "designer/VertexEditor.h"
#include "platform/Numeric.h"
#include "platform/Region.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "support/DesignerHarness.h"
#include "tracer/KeyColourText.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

const char* const kNoPicture = "请先装入图像，再描出轮廓！";
const char* const kQuestion = "是否放弃当前作业而使用描出的轮廓？";
constexpr int kQuestionStyle = MsgBoxStyle::YesNo + MsgBoxStyle::Question;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kInk = 0xFF2040A0u;
constexpr uint32_t kPaper = 0xFFF0E0C0u;
constexpr int kGatherMs = 15;

// 64 x 48 artwork on a background (magenta, or transparent): a ring with an
// island in its hole, two pixels touching at a corner, a 1-pixel line, and a
// half-transparent block that the alpha threshold decides about.
Picture artwork(bool transparent) {
    const uint32_t back = transparent ? 0x00000000u : kMagenta;
    std::vector<uint32_t> px(64 * 48, back);
    auto set = [&](int x, int y, uint32_t c) { px[static_cast<size_t>(y) * 64 + x] = c; };
    for (int y = 4; y < 30; ++y)
        for (int x = 4; x < 30; ++x) {
            const bool hole = x >= 10 && x < 24 && y >= 10 && y < 24;
            const bool island = x >= 14 && x < 20 && y >= 14 && y < 20;
            if (!hole || island) set(x, y, island ? kPaper : kInk);
        }
    set(40, 6, kInk);
    set(41, 7, kInk);
    for (int x = 36; x < 60; ++x) set(x, 40, kPaper);
    for (int y = 20; y < 30; ++y)
        for (int x = 40; x < 52; ++x) set(x, y, transparent ? 0x80FF8000u : 0xFFFF8000u);
    return Picture(64, 48, std::move(px));
}

Color bgr(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The pixels of the canvas below the toolbars where the placed picture has a
// shape pixel, worked out here pixel by pixel.
Region expectedMask(const DesignerHarness& d, const Picture& p, int px, int py,
                    const std::function<bool(uint32_t)>& inside) {
    std::vector<Span> spans;
    const int top = d.form.state.CanvasTop;
    for (int y = top; y < d.form.canvas().height(); ++y)
        for (int x = 0; x < d.form.canvas().width(); ++x) {
            const int sx = x - px, sy = y - py;
            if (sx < 0 || sy < 0 || sx >= p.width() || sy >= p.height() || !inside(p.pixel(sx, sy))) continue;
            spans.push_back({y, x, x + 1});
        }
    return Region::FromSpans(std::move(spans));
}

Region regionOf(const std::vector<POINTAPI>& outline) {
    return Region::Polygon(outline.data(), static_cast<int>(outline.size()), FillMode::Alternate);
}

double distanceToSegment(double x, double y, POINTAPI a, POINTAPI b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = dx * dx + dy * dy;
    double t = len == 0 ? 0 : ((x - a.X) * dx + (y - a.Y) * dy) / len;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - (a.X + t * dx), y - (a.Y + t * dy));
}

// Pixels changed from `before` that are not the inversion of a pixel on the
// outline; how many changed is in `changed`.
int strayPreviewPixels(const Canvas& c, const Image& before, const std::vector<POINTAPI>& outline, int& changed) {
    int stray = 0;
    changed = 0;
    const Image now = snapshot(c);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const size_t i = static_cast<size_t>(y) * c.width() + x;
            if (now[i] == before[i]) continue;
            ++changed;
            bool onOutline = false;
            for (size_t k = 0; k < outline.size() && !onOutline; ++k)
                onOutline = distanceToSegment(x, y, outline[k], outline[(k + 1) % outline.size()]) < 0.75;
            if (!onOutline || now[i] != (~before[i] & 0xFFFFFFu)) ++stray;
        }
    return stray;
}

// Everything of the designer that a cancelled dialog must leave as it was.
struct Everything {
    explicit Everything(DesignerHarness& d)
        : vertices(d.state().Vertices),
          count(d.state().VertexCount),
          tool(d.state().DrawTool),
          closed(d.state().ShapeClosed),
          exported(d.state().Exported),
          anchor{d.state().AnchorX, d.state().AnchorY},
          pointer{d.state().PointerX, d.state().PointerY},
          band(d.state().RubberBandOn),
          pen{nearest(d.canvas().CurrentX), nearest(d.canvas().CurrentY)},
          mode(d.canvas().DrawMode),
          fore(d.canvas().ForeColor),
          buttons(d.phaseButtons() + d.toolButtonsEnabled() + d.toolButtonsPressed()),
          offsets(d.form.Text1->Text() + "," + d.form.Text2->Text()),
          pixels(d.pixels()) {}
    bool operator==(const Everything&) const = default;

    std::vector<POINTAPI> vertices;
    int32_t count, tool;
    bool closed, exported;
    POINTAPI anchor, pointer;
    bool band;
    POINTAPI pen;
    int mode;
    Color fore;
    std::string buttons, offsets;
    Image pixels;
};

class TraceDialogTest : public ::testing::Test {
protected:
    // The picture loaded and shown, as the open dialog leaves it.
    void load(const Picture& picture) {
        picture_ = picture;
        d.form.Picture1->setPicture(picture);
        d.state().PictureFile = "artwork.png";
        d.form.Check1->setValue(1);  // its Click shows the name and redraws
        ASSERT_EQ(d.form.LoadDialog->FileName, "artwork.png");
    }
    // Presses T; `user` plays the user's part in the dialog, which must close.
    void trace(const std::function<void(TraceDialog&)>& user) {
        d.host.onModal = [&](Form& form) {
            auto* dialog = dynamic_cast<TraceDialog*>(&form);
            ASSERT_NE(dialog, nullptr) << form.name();
            user(*dialog);
            if (dialog->Visible()) dialog->Command2->press();
        };
        d.key('T');
    }
    void settle() { d.host.advance(kGatherMs); }
    int pictureX() const { return 10; }  // the default offsets
    int pictureY() const { return d.form.state.CanvasTop + 10; }
    std::function<bool(uint32_t)> notKey(uint32_t key) {
        return [key](uint32_t c) { return (c & 0xFFFFFFu) != (key & 0xFFFFFFu); };
    }
    std::function<bool(uint32_t)> alphaAtLeast(int threshold) {
        return [threshold](uint32_t c) { return static_cast<int>(c >> 24) >= threshold; };
    }

    DesignerHarness d;
    Picture picture_;
};

TEST_F(TraceDialogTest, WithoutAPictureShownTIsAnsweredByAMessage) {
    d.key('T');
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, kNoPicture);
    EXPECT_EQ(d.host.msgBoxes[0].style, MsgBoxStyle::Exclamation);
    EXPECT_EQ(d.host.msgBoxes[0].title, d.host.appTitle());
    EXPECT_TRUE(d.host.modalShows.empty());

    // A picture switched off is not on the canvas either.
    load(artwork(false));
    d.form.Check1->setValue(0);
    d.key('T');
    EXPECT_EQ(d.host.msgBoxes.size(), 2u);
    EXPECT_TRUE(d.host.modalShows.empty());
}

TEST_F(TraceDialogTest, DefaultsAreAlphaForTransparencyElseTheTopLeftColour) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        load(artwork(transparent));
        bool seen = false;
        trace([&](TraceDialog& t) {
            seen = true;
            EXPECT_EQ(t.caption, "描出轮廓");
            EXPECT_EQ(t.Option1->Caption(), "透明度");
            EXPECT_EQ(t.Option2->Caption(), "关键色");
            EXPECT_EQ(t.Option1->Value(), transparent);
            EXPECT_EQ(t.Option2->Value(), !transparent);
            EXPECT_EQ(t.HScroll1->Value(), 128);
            EXPECT_EQ(t.HScroll1->Min(), 1);
            EXPECT_EQ(t.HScroll1->Max(), 255);
            EXPECT_EQ(t.Text1->Text(), "128");
            EXPECT_EQ(t.Text2->Text(), transparent ? "000000" : "FF00FF");
            EXPECT_EQ(t.Text3->Text(), "0");
            EXPECT_EQ(t.HScroll1->Enabled(), transparent);
            EXPECT_EQ(t.Text2->Enabled(), !transparent);
            // Ring with island, corner pair, line, block: the alpha 128
            // block is in at 128.
            const Region want = expectedMask(d, picture_, pictureX(), pictureY(),
                                             transparent ? alphaAtLeast(128) : notKey(kMagenta));
            EXPECT_EQ(regionOf(t.previewOutline()), want);
            EXPECT_EQ(t.Label5->Caption(), "轮廓：" + std::to_string(t.previewOutline().size()) + " 个顶点，" +
                                               std::to_string(t.previewParts()) + " 个部分");
            EXPECT_TRUE(t.Command1->Enabled());
        });
        EXPECT_TRUE(seen);
        ASSERT_FALSE(d.host.modalShows.empty());
        EXPECT_EQ(d.host.modalShows.back(), "TraceDialog");
        d.host.modalShows.clear();
        d.form.Check1->setValue(0);
    }
}

// The preview is the outline drawn with the inverting pen on the canvas;
// each change erases the one before, and Cancel gives back the canvas, the
// pen and every part of the state.
TEST_F(TraceDialogTest, ThePreviewFollowsTheSettingsAndCancelGivesEverythingBack) {
    load(artwork(true));
    // An open shape with its rubber band on the canvas as well.
    d.polygon({{300, 300}, {400, 320}});
    d.move(380, 400);
    const Everything before(d);
    trace([&](TraceDialog& t) {
        int changed = 0;
        EXPECT_EQ(strayPreviewPixels(d.canvas(), before.pixels, t.previewOutline(), changed), 0);
        EXPECT_GT(changed, 100);
        const size_t at128 = t.previewOutline().size();

        // Above 128 the half-transparent block is out; the change is traced
        // once the gathering timer has run.
        t.HScroll1->setValue(129);
        EXPECT_EQ(t.previewOutline().size(), at128) << "traced before the timer";
        settle();
        EXPECT_EQ(regionOf(t.previewOutline()), expectedMask(d, picture_, pictureX(), pictureY(), alphaAtLeast(129)));
        EXPECT_EQ(t.Text1->Text(), "129");
        EXPECT_NE(t.previewOutline().size(), at128);
        EXPECT_EQ(strayPreviewPixels(d.canvas(), before.pixels, t.previewOutline(), changed), 0);

        // Typed: a number too large is the largest; the field moves the bar.
        t.Text1->typeText("300");
        EXPECT_EQ(t.Text1->Text(), "255");
        EXPECT_EQ(t.HScroll1->Value(), 255);
        t.Text1->typeText("1");
        EXPECT_EQ(t.HScroll1->Value(), 1);
        settle();
        EXPECT_EQ(regionOf(t.previewOutline()), expectedMask(d, picture_, pictureX(), pictureY(), alphaAtLeast(1)));

        // Tolerance, by its arrows and typed (0 to 10).
        t.UpDown1->clickUp();
        EXPECT_EQ(t.Text3->Text(), "1");
        t.Text3->typeText("25");
        EXPECT_EQ(t.Text3->Text(), "10");
        settle();
        EXPECT_EQ(strayPreviewPixels(d.canvas(), before.pixels, t.previewOutline(), changed), 0);
        EXPECT_GT(changed, 0);

        // Back to the first settings: the same outline as at first.
        t.Text3->typeText("0");
        t.HScroll1->setValue(128);
        settle();
        EXPECT_EQ(t.previewOutline().size(), at128);
        t.Command2->press();
    });
    EXPECT_FALSE(d.form.state.ShapeClosed);
    EXPECT_TRUE(Everything(d) == before) << writeSideBySide("trace-cancel", d.canvas().width(), d.canvas().height(),
                                                             d.pixels(), before.pixels);
    // Esc and the window frame cancel as well.
    for (const bool frame : {false, true}) {
        trace([&](TraceDialog& t) {
            t.HScroll1->setValue(30);
            settle();
            if (frame) d.host.closeFromFrame(t);
            else t.dispatchKeyDown(Key::Escape, 0);
            EXPECT_FALSE(t.Visible());
        });
        EXPECT_TRUE(Everything(d) == before) << (frame ? "frame" : "Esc");
    }
}

// A change that changes nothing traces nothing: no gathering timer starts.
TEST_F(TraceDialogTest, OnlyAChangedSettingIsTraced) {
    load(artwork(true));
    trace([&](TraceDialog& t) {
        t.HScroll1->setValue(128);
        t.Text3->typeText("0");
        t.Text1->typeText("128");
        EXPECT_FALSE(t.Timer1->Enabled());
        t.HScroll1->setValue(20);
        t.HScroll1->setValue(128);
        settle();
        EXPECT_FALSE(t.Timer1->Enabled());
        // Many changes within the gathering time are one trace of the last.
        for (int v = 2; v <= 200; ++v) t.HScroll1->setValue(v);
        EXPECT_TRUE(t.Timer1->Enabled());
        settle();
        EXPECT_FALSE(t.Timer1->Enabled());
        EXPECT_EQ(regionOf(t.previewOutline()), expectedMask(d, picture_, pictureX(), pictureY(), alphaAtLeast(200)));
    });
}

// OK makes the outline the closed shape in the Line tool, as a shape clicked
// out and closed, not exported; its region is the mask where the picture
// shows, also with the picture partly off the canvas and under the toolbar;
// the preview of the window is that region.
TEST_F(TraceDialogTest, OkMakesTheOutlineTheClosedShapeWhoseRegionIsTheMask) {
    load(artwork(false));
    d.form.Text2->setText("-8");
    d.form.Text1->setText("-12");  // the ring's top rows lie under the toolbar
    const int px = -8, py = d.form.state.CanvasTop - 12;
    std::vector<POINTAPI> outline;
    trace([&](TraceDialog& t) {
        outline = t.previewOutline();
        t.Command1->press();
        EXPECT_FALSE(t.Visible());
    });
    const Region want = expectedMask(d, picture_, px, py, notKey(kMagenta));
    ASSERT_GT(want.area(), 100);
    ASSERT_EQ(want.top(), d.state().CanvasTop) << "the ring's top is cut by the clip";
    ASSERT_EQ(want.left(), 0) << "the ring's left is off the canvas";
    const DesignerState& s = d.state();
    EXPECT_TRUE(d.host.msgBoxes.empty()) << "no work was there to ask about";
    EXPECT_TRUE(s.ShapeClosed);
    EXPECT_FALSE(s.Exported);
    EXPECT_EQ(s.DrawTool, ToolId::Line);
    ASSERT_EQ(s.VertexCount, static_cast<int32_t>(outline.size()));
    EXPECT_EQ(std::vector<POINTAPI>(s.Vertices.begin(), s.Vertices.begin() + s.VertexCount), outline);
    EXPECT_EQ(regionOf(outline), want);
    EXPECT_EQ(d.phaseButtons(), "11101");
    EXPECT_EQ(d.toolButtonsEnabled(), "0000");
    EXPECT_EQ(d.toolButtonsPressed(), "1000");
    // The canvas is the full redraw of that state: no preview left over.
    const Image shown = d.pixels();
    d.key(Key::F5);
    EXPECT_TRUE(sameImage(shown, d.pixels(), d.canvas().width(), d.canvas().height(), "trace-ok"));

    d.key(Key::Return);  // the preview
    ASSERT_TRUE(d.form.windowRegion().has_value());
    EXPECT_EQ(*d.form.windowRegion(), want);
    d.key(Key::Escape);

    // The traced shape is unexported work: quitting asks.
    d.host.msgBoxAnswers.push_back(MsgBoxResult::No);
    d.key('X', Shift::Ctrl);
    EXPECT_FALSE(d.host.ended());
}

// Offsets with halves go to whole pixels as the picture is painted: the mask
// lies on the painted pixels.
TEST_F(TraceDialogTest, TheMaskLiesWhereFractionalOffsetsPaintThePicture) {
    load(artwork(false));
    d.form.Text2->setText("12.5");
    d.form.Text1->setText("3.5");
    // Halves go to the even neighbour: 12.5 to 12, 29 + 3.5 to 32.
    ASSERT_EQ(d.state().CanvasTop, 29);
    const int px = 12, py = 32;
    ASSERT_EQ(d.canvas().Point(px, py), bgr(kMagenta)) << "the picture's corner is painted there";
    ASSERT_EQ(d.canvas().Point(px - 1, py), RGB(255, 255, 255));
    ASSERT_EQ(d.canvas().Point(px, py - 1), RGB(255, 255, 255));
    trace([&](TraceDialog& t) {
        EXPECT_EQ(regionOf(t.previewOutline()), expectedMask(d, picture_, px, py, notKey(kMagenta)));
    });
}

TEST_F(TraceDialogTest, UnexportedWorkIsAskedAboutFirst) {
    const struct {
        const char* name;
        std::function<void(DesignerHarness&)> make;
        bool asked;
    } cases[] = {
        {"nothing drawn", [](DesignerHarness&) {}, false},
        {"an open polygon", [](DesignerHarness& h) { h.polygon({{300, 300}, {350, 300}}); }, true},
        {"a closed polygon", [](DesignerHarness& h) { h.closedPolygon({{300, 300}, {350, 300}, {320, 350}}); }, true},
        {"a closed, copied polygon",
         [](DesignerHarness& h) {
             h.closedPolygon({{300, 300}, {350, 300}, {320, 350}});
             h.key('C', Shift::Ctrl);
         },
         false},
    };
    for (const auto& c : cases) {
        for (const int answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
            if (!c.asked && answer == MsgBoxResult::No) continue;
            SCOPED_TRACE(std::string(c.name) + (answer == MsgBoxResult::Yes ? ", Yes" : ", No"));
            DesignerHarness h;
            h.form.Picture1->setPicture(artwork(false));
            h.state().PictureFile = "artwork.bmp";
            h.form.Check1->setValue(1);
            c.make(h);
            const Everything before(h);
            h.host.msgBoxAnswers.push_back(answer);
            bool stayed = false;
            h.host.onModal = [&](Form& form) {
                auto& t = dynamic_cast<TraceDialog&>(form);
                const std::vector<POINTAPI> outline = t.previewOutline();
                t.Command1->press();
                // Kept work: the dialog stays, its preview on the canvas again.
                stayed = t.Visible();
                if (stayed) {
                    EXPECT_EQ(t.previewOutline(), outline);
                    EXPECT_TRUE(h.state().VertexCount == before.count);
                    t.Command2->press();
                }
            };
            h.key('T');
            ASSERT_EQ(h.host.msgBoxes.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(h.host.msgBoxes[0].text, kQuestion);
                EXPECT_EQ(h.host.msgBoxes[0].style, kQuestionStyle);
                EXPECT_EQ(h.host.msgBoxes[0].title, h.host.appTitle());
            }
            const bool taken = !c.asked || answer == MsgBoxResult::Yes;
            EXPECT_EQ(stayed, !taken);
            if (taken) {
                EXPECT_TRUE(h.state().ShapeClosed);
                EXPECT_FALSE(h.state().Exported);
                EXPECT_GT(h.state().VertexCount, 3);
            } else {
                EXPECT_TRUE(Everything(h) == before);
            }
        }
    }
}

// Taken over while the vertices of the shape before were being edited: that
// editing ends with its shape, and the traced shape is edited, discarded and
// brought back as a drawn one is.
TEST_F(TraceDialogTest, TheTracedShapeEndsVertexEditingAndIsEditedUndoneAndRedoneLikeADrawnOne) {
    load(artwork(false));
    d.closedPolygon({{300, 300}, {400, 300}, {350, 380}});
    d.key('V');
    ASSERT_TRUE(d.form.vertexEditor().active());
    d.host.msgBoxAnswers.push_back(MsgBoxResult::Yes);
    std::vector<POINTAPI> outline;
    trace([&](TraceDialog& t) {
        outline = t.previewOutline();
        t.Command1->press();
    });
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_FALSE(d.form.vertexEditor().active());
    const Image shown = d.pixels();
    d.key(Key::F5);
    EXPECT_TRUE(sameImage(shown, d.pixels(), d.canvas().width(), d.canvas().height(), "trace-after-editing"));

    d.key('V');
    EXPECT_TRUE(d.form.vertexEditor().active());
    d.key('V');
    d.key('Z', Shift::Ctrl);
    EXPECT_EQ(d.state().VertexCount, 0);
    EXPECT_FALSE(d.state().ShapeClosed);
    d.key('Y', Shift::Ctrl);
    ASSERT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(std::vector<POINTAPI>(d.state().Vertices.begin(), d.state().Vertices.begin() + d.state().VertexCount),
              outline);
}

TEST_F(TraceDialogTest, TIsLeftToAnOffsetFieldThatHasTheKeyboard) {
    load(artwork(false));
    for (TextBox* field : {d.form.Text1, d.form.Text2}) {
        field->SetFocus();
        ASSERT_EQ(d.form.focused(), field);
        d.key('T');
        EXPECT_TRUE(d.host.modalShows.empty()) << field->name();
        EXPECT_TRUE(d.host.msgBoxes.empty());
    }
    // A click on the canvas takes the keyboard from the fields.
    d.click(600, 600);
    trace([](TraceDialog&) {});
    EXPECT_EQ(d.host.modalShows.size(), 1u);
}

// A click on the canvas while the dialog is up takes the key colour from the
// picture's pixel there; a click beside the picture changes nothing.
TEST_F(TraceDialogTest, AClickOnTheCanvasPicksTheKeyColour) {
    load(artwork(true));
    const Everything before(d);
    trace([&](TraceDialog& t) {
        ASSERT_TRUE(t.Option1->Value());
        ASSERT_EQ(t.canvasPickSource, &d.form);
        t.dispatchCanvasPick(static_cast<float>(pictureX() + 5), static_cast<float>(pictureY() + 5.7));
        EXPECT_TRUE(t.Option2->Value());
        EXPECT_EQ(t.Text2->Text(), "2040A0");
        EXPECT_TRUE(t.Text2->Enabled());
        EXPECT_FALSE(t.HScroll1->Enabled());
        settle();
        // Everything but the ring's ink, the transparent background included.
        EXPECT_EQ(regionOf(t.previewOutline()), expectedMask(d, picture_, pictureX(), pictureY(), notKey(kInk)));

        t.dispatchCanvasPick(900, 700);  // no picture there
        EXPECT_EQ(t.Text2->Text(), "2040A0");
        t.dispatchCanvasPick(static_cast<float>(pictureX() + 16), static_cast<float>(pictureY() + 16));
        EXPECT_EQ(t.Text2->Text(), "F0E0C0");

        // Typed, in either case; a text that is no colour traces nothing and
        // says why.
        t.Text2->typeText("ff8000");
        settle();
        EXPECT_EQ(regionOf(t.previewOutline()),
                  expectedMask(d, picture_, pictureX(), pictureY(), notKey(0xFFFF8000u)));
        t.Text2->typeText("FF80");
        settle();
        EXPECT_TRUE(t.previewOutline().empty());
        EXPECT_EQ(t.Label5->Caption(), "关键色应为六位十六进制数（RRGGBB）");
        EXPECT_FALSE(t.Command1->Enabled());
        int changed = 0;
        EXPECT_EQ(strayPreviewPixels(d.canvas(), before.pixels, {}, changed), 0);
        EXPECT_EQ(changed, 0);

        // The colour dialog starts at the key and sets it; cancelled, nothing.
        t.Text2->typeText("102030");
        d.host.colorAnswers.push_back({true, "", RGB(0x40, 0x50, 0x60)});
        t.Command3->press();
        ASSERT_FALSE(d.host.dialogs.empty());
        EXPECT_EQ(d.host.dialogs.back().kind, "color");
        EXPECT_EQ(d.host.dialogs.back().color, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(t.Text2->Text(), "405060");
        t.Command3->press();  // no answer queued: cancelled
        EXPECT_EQ(t.Text2->Text(), "405060");
    });
    EXPECT_TRUE(Everything(d) == before);
}

// A picture that shows nowhere on the canvas gives no outline, and OK
// cannot be pressed.
TEST_F(TraceDialogTest, APictureOffTheCanvasHasNoOutline) {
    load(artwork(false));
    d.form.Text1->setText("-999");
    trace([&](TraceDialog& t) {
        EXPECT_TRUE(t.previewOutline().empty());
        EXPECT_EQ(t.Label5->Caption(), "画布上的图片没有属于图形的像素");
        EXPECT_FALSE(t.Command1->Enabled());
        t.Command1->press();
        EXPECT_TRUE(t.Visible());
    });
    EXPECT_FALSE(d.state().ShapeClosed);
}

TEST(TraceColourTextTest, ReadsAndWritesRRGGBB) {
    EXPECT_EQ(tracer::KeyColourText(RGB(0xFF, 0x00, 0x80)), "FF0080");
    EXPECT_EQ(tracer::ParseKeyColour("ff0080"), RGB(0xFF, 0x00, 0x80));
    EXPECT_EQ(tracer::ParseKeyColour("A1b2C3"), RGB(0xA1, 0xB2, 0xC3));
    EXPECT_EQ(tracer::ParseKeyColour("#0000fe"), RGB(0, 0, 0xFE));
    for (const char* bad : {"", "FF008", "FF00800", "GG0080", " F0080", "#F0080", "##F00800", "0x1234"})
        EXPECT_FALSE(tracer::ParseKeyColour(bad).has_value()) << bad;
}

}  // namespace
