// A window hidden and shown again at once, as the help window, the restore
// window and the designer are: the window manager must have let it go
// before it is mapped again, or it stays between the manager's frame and
// the root, never shown.
#include <string>

#include "platform/Form.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

TEST(ReshowTest, AWindowHiddenAndShownAtOnceIsShownEveryTime) {
    struct Case {
        const char* caption;
        BorderStyle border;
    };
    const Case cases[] = {{"Reshown borderless", BorderStyle::None}, {"Reshown framed", BorderStyle::FixedSingle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QtHost host;
        Form form(host, "Reshown");
        form.caption = c.caption;
        form.borderStyle = c.border;
        form.Move(120 * 15, 100 * 15, 240 * 15, 160 * 15);
        form.Show();
        XProbe probe(session().display());
        ASSERT_TRUE(waitWithQt([&] { return probe.viewableWindowNamed(c.caption) != 0; }, 10s));
        const unsigned long window = host.windowOf(form)->winId();
        for (int round = 0; round < 12; ++round) {
            form.Hide();
            form.Show();
            ASSERT_TRUE(waitWithQt([&] { return probe.viewable(window) && probe.managed(window); }, 5s))
                << "round " << round << ": " << probe.xprop(window, "WM_STATE");
        }
        form.Hide();
    }
}

}  // namespace
}  // namespace framlet::test
