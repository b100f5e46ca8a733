// Real X input reaches the forms in the runtime's convention: every motion,
// the double-click order, buttons and shift bits, key codes and key preview.
#include <cstring>
#include <sstream>

#include "platform/Form.h"
#include "platform/controls/TextBox.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

class CanvasInputTest : public ::testing::Test {
protected:
    static constexpr int kLeft = 50, kTop = 60;

    void SetUp() override {
        form_ = std::make_unique<Form>(host_, "Canvas");
        form_->caption = "Canvas input";
        form_->borderStyle = BorderStyle::None;
        form_->showInTaskbar = false;
        form_->Move(kLeft * 15, kTop * 15, 600 * 15, 400 * 15);
        auto record = [this](const char* what) {
            return [this, what](int b, int s, float x, float y) {
                std::ostringstream e;
                e << what << "(" << b << "," << s << ")";
                events_.push_back(e.str());
                if (std::string(what) == "move") moves_.push_back({x, y});
                if (std::string(what) == "down") downs_.push_back({x, y});
            };
        };
        form_->OnMouseDown = record("down");
        form_->OnMouseUp = record("up");
        form_->OnMouseMove = record("move");
        form_->OnClick = [this] { events_.push_back("click"); };
        form_->OnDblClick = [this] { events_.push_back("dblclick"); };
        form_->Show();
        ASSERT_TRUE(waitWithQt([&] { return probe_.viewableWindowNamed("Canvas input") != 0; }, 10s));
        input_.move(kLeft + 300, kTop + 200);
        pumpQtFor(200ms);
        clear();
    }
    void TearDown() override { form_.reset(); }

    void clear() {
        events_.clear();
        moves_.clear();
        downs_.clear();
    }
    // Events without the moves between them.
    std::vector<std::string> buttonEvents() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind("move", 0) != 0) out.push_back(e);
        return out;
    }

    QtHost host_;
    std::unique_ptr<Form> form_;
    std::vector<std::string> events_;
    std::vector<std::pair<float, float>> moves_, downs_;
    XProbe probe_{session().display()};
    XInput input_{session()};
};

// Qt merges queued moves unless told not to; a burst sent while the program
// is busy must still arrive move by move. Regression: QApplication turned
// merging back on when it was constructed, after start-up had turned it off.
TEST_F(CanvasInputTest, EveryMotionEventArrivesUnmerged) {
    std::vector<std::pair<int, int>> path;
    for (int i = 0; i < 150; ++i) path.push_back({kLeft + 20 + i * 2, kTop + 30 + (i % 9) * 3});
    input_.moves(path);  // all queued before the program looks
    ASSERT_TRUE(waitWithQt([&] { return moves_.size() >= path.size(); }, 5s)) << "got " << moves_.size();
    pumpQtFor(100ms);
    ASSERT_EQ(moves_.size(), path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_FLOAT_EQ(moves_[i].first, static_cast<float>(path[i].first - kLeft)) << "move " << i;
        EXPECT_FLOAT_EQ(moves_[i].second, static_cast<float>(path[i].second - kTop)) << "move " << i;
    }
}

TEST_F(CanvasInputTest, DoubleClickArrivesAsPressReleaseDoubleClickRelease) {
    input_.click(1, 2);
    ASSERT_TRUE(waitWithQt([&] { return buttonEvents().size() >= 5; }, 3s));
    pumpQtFor(100ms);
    const std::vector<std::string> expected = {"down(1,0)", "up(1,0)", "click", "dblclick", "up(1,0)"};
    EXPECT_EQ(buttonEvents(), expected);

    // Long after, a single click is a click again.
    pumpQtFor(700ms);
    clear();
    input_.click(1);
    ASSERT_TRUE(waitWithQt([&] { return buttonEvents().size() >= 3; }, 3s));
    const std::vector<std::string> single = {"down(1,0)", "up(1,0)", "click"};
    EXPECT_EQ(buttonEvents(), single);
}

TEST_F(CanvasInputTest, ButtonsAndShiftBitsFollowTheRuntime) {
    struct Case {
        int xButton;          // X button number
        const char* modifier; // held during the click, or nullptr
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, "shift", {"down(2,1)", "up(2,1)"}},
        {2, "ctrl", {"down(4,2)", "up(4,2)"}},
        {1, "alt", {"down(1,4)", "up(1,4)", "click"}},
    };
    for (const Case& c : cases) {
        clear();
        if (c.modifier) input_.keyDown(c.modifier);
        input_.click(c.xButton);
        if (c.modifier) input_.keyUp(c.modifier);
        waitWithQt([&] { return buttonEvents().size() >= c.expected.size(); }, 3s);
        pumpQtFor(100ms);
        EXPECT_EQ(buttonEvents(), c.expected) << "X button " << c.xButton;
        pumpQtFor(500ms);  // no double-click with the next case
    }

    // A move with the left button held reports that button.
    clear();
    input_.down(1);
    input_.move(kLeft + 310, kTop + 210);
    input_.up(1);
    waitWithQt([&] { return buttonEvents().size() >= 3; }, 3s);
    ASSERT_FALSE(moves_.empty());
    EXPECT_NE(std::find(events_.begin(), events_.end(), "move(1,0)"), events_.end());
    EXPECT_FLOAT_EQ(moves_.back().first, 310);
    EXPECT_FLOAT_EQ(moves_.back().second, 210);
}

TEST(KeyInputTest, KeyPreviewSeesEveryKeyFirstAndTheFocusedBoxStillTypes) {
    QtHost host;
    Form form(host, "Keys");
    form.caption = "Key input";
    form.borderStyle = BorderStyle::FixedSingle;
    form.keyPreview = true;
    form.setClientSize(300 * 15, 100 * 15);
    form.Move(200 * 15, 200 * 15, form.Width(), form.Height());
    TextBox& box = form.add<TextBox>(nullptr, "Text1");
    box.Move(15 * 15, 15 * 15, 200 * 15, 25 * 15);
    std::vector<std::string> seen;
    // The modifier keys have their own KeyDown (16 Shift, 17 Ctrl, 18 Alt,
    // 20 Caps Lock); the cases look at the keys they hold down.
    auto isModifier = [](int key) { return key == 16 || key == 17 || key == 18 || key == 20; };
    form.OnKeyDown = [&](int& key, int shift) {
        if (!isModifier(key)) seen.push_back("form " + std::to_string(key) + "/" + std::to_string(shift));
    };
    box.KeyDown = [&](int& key, int shift) {
        if (!isModifier(key)) seen.push_back("box " + std::to_string(key) + "/" + std::to_string(shift));
    };
    form.Show();
    XProbe probe(session().display());
    XInput input(session());
    unsigned long w = 0;
    ASSERT_TRUE(waitWithQt([&] { return (w = probe.viewableWindowNamed("Key input")) != 0; }, 10s));
    input.activate(w);
    box.SetFocus();
    ASSERT_TRUE(waitWithQt([&] { return host.windowOf(form)->isActiveWindow(); }, 5s));

    struct Case {
        const char* keys;
        int code, shift;
        const char* typed;  // what the box gains
    };
    const Case cases[] = {
        {"a", 65, 0, "a"},       {"shift+a", 65, 1, "A"},  {"1", 49, 0, "1"},
        {"shift+1", 49, 1, "!"}, {"F1", 112, 0, ""},       {"F5", 116, 0, ""},
        {"ctrl+shift+c", 67, 3, ""}, {"alt+c", 67, 4, ""}, {"Escape", 27, 0, ""},
        {"Return", 13, 0, ""},   {"Left", 37, 0, ""},      {"KP_Enter", 13, 0, ""},
    };
    for (const Case& c : cases) {
        seen.clear();
        const std::string before = box.Text();
        input.key(c.keys);
        waitWithQt([&] { return seen.size() >= 2 && box.Text().size() >= before.size() + std::strlen(c.typed); }, 3s);
        pumpQtFor(50ms);
        const std::string code = std::to_string(c.code) + "/" + std::to_string(c.shift);
        const std::vector<std::string> expected = {"form " + code, "box " + code};
        EXPECT_EQ(seen, expected) << c.keys;
        if (std::strlen(c.typed) > 0) {
            EXPECT_EQ(box.Text(), before + c.typed) << c.keys;
        }
        // Keep the cursor at the end for the next case.
        input.key("End");
    }

    // With Caps Lock on a letter still arrives as its key, without Shift.
    input.key("Caps_Lock");
    seen.clear();
    input.key("b");
    waitWithQt([&] { return seen.size() >= 2; }, 3s);
    input.key("Caps_Lock");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "form 66/0");
    EXPECT_EQ(box.Text().back(), 'B');
}

}  // namespace
}  // namespace framlet::test
