// The real program as a desktop meets it: an X client whatever platform the
// session names (window shapes exist only there), one clear line and status 1
// when no X display answers, and every window — the designer, the restore
// window, the dialogs, the help window and its demo — named for the menu
// entry (WM_CLASS) and carrying its icon in the sizes panels and switchers use.
#include <regex>
#include <set>
#include <sstream>

#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const std::string kAppId = "org.framlet.Framlet";
const std::set<int> kIconSizes = {16, 32, 48, 64, 128};

// A Wayland session's variables, with no Wayland compositor behind them.
const std::map<std::string, std::string> kWaylandSession = {
    {"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "framlet-no-compositor"}, {"XDG_SESSION_TYPE", "wayland"}};

TEST(DesktopDisplayTest, WithoutAnXDisplayItSaysSoInOneLineAndExitsWithOne) {
    struct Case {
        const char* display;
        bool wayland;
        const char* says;
    };
    for (const Case& c : {Case{"", false, "DISPLAY is not set"}, Case{":987", false, "cannot connect"},
                          Case{"", true, "DISPLAY is not set"}, Case{":987", true, "cannot connect"}}) {
        SCOPED_TRACE(std::string("DISPLAY '") + c.display + "'" + (c.wayland ? " in a Wayland session" : ""));
        auto env = session().environment();
        env["DISPLAY"] = c.display;
        if (c.wayland) env.insert(kWaylandSession.begin(), kWaylandSession.end());
        const CommandResult r = runCommand({FRAMLET_APP}, 20s, env);
        EXPECT_FALSE(r.timedOut);
        // 1, not an abort's 134: no core dump.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_TRUE(r.output.starts_with("framlet: ")) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("XWayland"), std::string::npos) << r.output;
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "more than one line:\n" << r.output;
    }
}

// The sizes of the icons in _NET_WM_ICON, as xprop lists them.
std::set<int> iconSizes(XProbe& probe, unsigned long window) {
    const std::string icons = probe.xprop(window, "_NET_WM_ICON");
    std::set<int> sizes;
    static const std::regex header(R"(Icon \((\d+) x (\d+)\))");
    for (auto it = std::sregex_iterator(icons.begin(), icons.end(), header); it != std::sregex_iterator(); ++it) {
        const int w = std::stoi((*it)[1]), h = std::stoi((*it)[2]);
        sizes.insert(w == h ? w : -1);
    }
    return sizes;
}

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.environment = kWaylandSession;
        ASSERT_TRUE(program_.start()) << "the program did not come up on X under a Wayland platform";
    }

    // WM_CLASS names the desktop id as instance and class, and _NET_WM_ICON
    // holds every usual size.
    void expectDesktopNames(unsigned long window, const std::string& which) {
        SCOPED_TRACE(which);
        ASSERT_NE(window, 0u) << "no " << which << "\n" << program_.log();
        EXPECT_EQ(probe_.xprop(window, "WM_CLASS"),
                  "WM_CLASS(STRING) = \"" + kAppId + "\", \"" + kAppId + "\"\n");
        const std::set<int> sizes = iconSizes(probe_, window);
        for (int size : kIconSizes) EXPECT_TRUE(sizes.count(size)) << size << " x " << size << " icon missing";
    }
    unsigned long managedWindow(const std::string& title) {
        unsigned long found = 0;
        waitUntil([&] { return (found = probe_.managedWindowNamed(title)) != 0; }, 10s);
        return found;
    }

    ProgramSession program_{session(), "desktop"};
    XProbe& probe_ = program_.probe;
    XInput& input_ = program_.input;
};

TEST_F(DesktopProgramTest, UnderAWaylandPlatformItStillRunsOnXShapedAndEveryWindowIsNamedForTheMenuEntry) {
    expectDesktopNames(program_.window, "designer");

    // The preview's shape is an X shape: outside the triangle the desktop shows.
    const std::vector<POINTAPI> triangle = {{300, 360}, {760, 420}, {470, 720}};
    program_.closeOutline(triangle);
    ASSERT_TRUE(program_.waitFor([](const Screenshot& s) { return blackNear(s, 385, 540); }))
        << "the triangle did not close " << keepScreenshot(program_.last, "desktop-draw");
    input_.move(510, 500);
    input_.key("Return");
    EXPECT_TRUE(program_.waitFor([](const Screenshot& s) {
        return s.at(100, 600) == XSession::kDesktopColor && s.at(510, 500) == kWhite;
    })) << "the preview is not shaped " << keepScreenshot(program_.last, "desktop-preview");
    expectDesktopNames(managedWindow("单击此按键可恢复原窗体"), "restore window");
    input_.key("Escape");
    EXPECT_TRUE(waitUntil([&] { return probe_.windowsNamed("单击此按键可恢复原窗体").empty(); }, 5s));

    // A file dialog.
    input_.key("ctrl+b");
    const unsigned long save = program_.focusedWindow("保存为 VB5.0 的窗体文件");
    expectDesktopNames(save, "save dialog");
    input_.key("Escape");
    EXPECT_TRUE(waitUntil([&] { return program_.shownWindows("保存为 VB5.0 的窗体文件").empty(); }, 5s));

    // A message box: the question before quitting unexported work.
    input_.key("ctrl+x");
    const unsigned long question = program_.focusedWindow("Framlet");
    expectDesktopNames(question, "message box");
    input_.key("Escape");
    EXPECT_TRUE(waitUntil([&] { return program_.shownWindows("Framlet").empty(); }, 5s));
    EXPECT_FALSE(program_.exitCode(200ms).has_value()) << "declining the question ended the program";

    // The help window and its demo.
    input_.key("F1");
    expectDesktopNames(managedWindow("关于 Framlet ---多边形窗体生成器"), "help window");
    unsigned long demo = 0;
    waitUntil([&] { return (demo = probe_.viewableWindowNamed("Form4")) != 0; }, 10s);
    expectDesktopNames(demo, "demo");
}

}  // namespace
}  // namespace framlet::test
