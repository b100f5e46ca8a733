// A command button's picture: told to the host once per change, and back to
// the design picture when the form unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/controls/CommandButton.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

struct Recorder : ControlObserver {
    int pictures = 0;
    // Other properties are ignored, so changing the caption does not disturb the count.
    void controlChanged(Control&, Property what) override { pictures += what == Property::Picture; }
};

Picture solid(int w, int h, uint32_t argb) {
    return Picture(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// Size is compared as well as pixels, because two shapes can hold the same pixel sequence.
bool same(const Picture& a, const Picture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

// The form takes the host and the button is created in the form, so the members have to stay in
// this order. Each test gets a new set.
struct CommandPictureFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form1"};
    CommandButton& button = form.add<CommandButton>(nullptr, "Command1");
    Recorder recorder;
};

}  // namespace

TEST_F(CommandPictureFixture, SetterNotifiesOncePerChange) {
    button.setObserver(&recorder);
    const Picture arrow = solid(28, 28, 0xFF102C70);
    // The cases run in order on one button, each judged against the picture the previous one left.
    struct Case {
        const char* what;
        Picture picture;
        int notifies;
    } cases[] = {
        {"a first picture", arrow, 1},
        {"the same picture again", arrow, 0},
        {"same size, other pixels", solid(28, 28, 0xFF000000), 1},
        {"same pixel count, other shape", solid(14, 56, 0xFF000000), 1},
        {"no picture", Picture(), 1},
        {"no picture again", Picture(), 0},
    };
    for (const Case& c : cases) {
        recorder.pictures = 0;
        button.setPicture(c.picture);
        EXPECT_EQ(recorder.pictures, c.notifies) << c.what;
        EXPECT_TRUE(same(button.picture(), c.picture)) << c.what;
    }
}

TEST_F(CommandPictureFixture, UnloadRestoresTheDesignPicture) {
    const Picture design = solid(28, 28, 0xFF102C70);
    button.setPicture(design);
    button.setCaption("A");
    form.Show();  // the first Load keeps the design state
    // Attached after Show, so that nothing from the setup or the load is counted.
    button.setObserver(&recorder);

    button.setPicture(solid(20, 20, 0xFF000000));
    button.setCaption("B");
    // Reset after the run-time change, which leaves the unload as the only source of the count.
    recorder.pictures = 0;
    form.Unload();
    EXPECT_TRUE(same(button.picture(), design));
    EXPECT_EQ(button.Caption(), "A");
    EXPECT_EQ(recorder.pictures, 1) << "the host hears of the restored picture";

    // Unchanged since the load: nothing to tell.
    form.Show();
    recorder.pictures = 0;
    form.Unload();
    EXPECT_EQ(recorder.pictures, 0);
    EXPECT_TRUE(same(button.picture(), design));
}

// The first load kept an empty picture as the design state, and unloading goes back to that.
TEST_F(CommandPictureFixture, PictureGivenAfterLoadGoesAwayOnUnload) {
    form.Show();
    button.setPicture(solid(28, 28, 0xFF102C70));
    form.Unload();
    EXPECT_TRUE(button.picture().isEmpty());
}
