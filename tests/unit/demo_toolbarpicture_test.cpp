// Without a screen the host still hands back a toolbar picture of the asked
// size, so the help window's layout does not depend on the host.
#include <gtest/gtest.h>

#include "platform/Form.h"
#include "platform/controls/Toolbar.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

TEST(HeadlessToolbarPicture, IsPlainInTheToolbarsColourAtTheAskedSize) {
    HeadlessHost host;
    Form form(host, "Form1");
    Toolbar& bar = form.add<Toolbar>(nullptr, "Toolbar1");
    bar.setBackColor(RGB(240, 230, 220));
    for (int i = 0; i < 20; ++i) bar.add(ButtonStyle::Default, "Open");
    form.Show();

    struct Case {
        int first, last, width, height;
    } const cases[] = {{1, 7, 388, 33}, {8, 20, 388, 34}, {3, 3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        const Picture p = host.toolbarPicture(bar, c.first, c.last, c.width, c.height);
        ASSERT_EQ(p.width(), c.width);
        ASSERT_EQ(p.height(), c.height);
        for (uint32_t px : p.pixels()) ASSERT_EQ(px, 0xFFF0E6DCu);  // opaque 0xAARRGGBB
    }
    EXPECT_TRUE(host.toolbarPicture(bar, 1, 7, 0, 33).isEmpty());
    EXPECT_TRUE(host.toolbarPicture(bar, 1, 7, 388, -1).isEmpty());
}
