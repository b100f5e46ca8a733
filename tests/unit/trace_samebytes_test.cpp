// A picture traced in the designer at offsets (0, 0) and written by Build (in
// each of its formats) or Copy gives the same bytes as the same picture
// traced from the command line with the same settings.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include <string>

#include "designer/TraceDialog.h"
#include "output/trace/TraceJob.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/TextBox.h"
#include "support/DesignerHarness.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// On a key colour: a ring with an island in its hole, a dot, and a curve
// that a tolerance simplifies.
QImage artwork() {
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) {
            // r2 is the squared distance from (30, 30). The ring takes 196 <= r2 < 676 and the
            // island r2 < 36. The top-left pixel has r2 = 1800, so it stays magenta and can serve
            // as the key colour.
            const int dx = x - 30, dy = y - 30, r2 = dx * dx + dy * dy;
            if (r2 < 26 * 26 && (r2 >= 14 * 14 || r2 < 6 * 6)) image.setPixel(x, y, qRgb(30, 90, 160));
            if (y > 40 + 12 * std::sin(x / 9.0) && x > 60) image.setPixel(x, y, qRgb(200, 200, 40));
        }
    image.setPixel(70, 5, qRgb(0, 0, 0));
    return image;
}

class TraceSameBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = folder_.write("artwork.bmp", Encode(artwork(), "BMP"));
        // The answer is queued before OpenPicture runs, because the dialog is answered while that
        // call is under way.
        d.host.openAnswers.push_back({true, picture_, 0});
        d.form.OpenPicture();
        d.form.Text1->setText("0");
        d.form.Text2->setText("0");
        // A fatal failure in SetUp keeps the test body from running, so nothing is compared unless
        // the form took this picture.
        ASSERT_EQ(d.form.LoadDialog->FileName, picture_);
    }
    // Traced with this tolerance, and OK.
    void trace(int tolerance) {
        // The handler has to be in place before the key press that shows the dialog. It stays in
        // the host after trace() returns, so it holds the tolerance by value. The cast to a
        // reference throws if some other form comes up.
        d.host.onModal = [tolerance](Form& form) {
            auto& t = dynamic_cast<TraceDialog&>(form);
            t.Text3->setText(std::to_string(tolerance));
            t.Command1->press();
        };
        d.key('T');
        ASSERT_TRUE(d.state().ShapeClosed);
    }
    // The request names no output, so RunTrace hands the bytes back in out. The check is an EXPECT
    // because gtest's ASSERT macros need a function that returns void.
    std::string fromTheCommandLine(TraceRequest::Format format, int tolerance) {
        TraceRequest request;
        request.picture = picture_;
        request.format = format;
        request.tolerance = tolerance;
        std::string out;
        EXPECT_EQ(RunTrace(request, out).kind, TraceFailure::Kind::None);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // harness and outlasts it.
    TempFolder folder_{"framlet-trace-samebytes"};
    std::string picture_;
    DesignerHarness d;
};

TEST_F(TraceSameBytesTest, BuildAndCopyWriteWhatTheCommandLineWrites) {
    const struct {
        const char* name;
        int filterIndex;  // Build's save dialog entry; 0: Copy
        TraceRequest::Format format;
    } formats[] = {
        {"form file", 1, TraceRequest::Format::FormFile}, {"statements", 0, TraceRequest::Format::Statements},
        {"svg", 3, TraceRequest::Format::Svg},           {"css", 4, TraceRequest::Format::Css},
        {"qt", 5, TraceRequest::Format::QtCpp},          {"win32", 6, TraceRequest::Format::Win32C},
    };
    int32_t exactVertices = 0;
    // Tolerance 0 has to come first: its vertex count is what the pass with 2 must stay below.
    for (const int tolerance : {0, 2}) {
        trace(tolerance);
        if (tolerance == 0) exactVertices = d.state().VertexCount;
        else EXPECT_LT(d.state().VertexCount, exactVertices) << "the tolerance simplified nothing";
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(f.name) + ", tolerance " + std::to_string(tolerance));
            std::string written;
            if (f.filterIndex == 0) {
                d.key('C', Shift::Ctrl);
                written = d.host.clipboardText;
            } else {
                // Name and tolerance make each path its own, such as svg2.out, so a file from an
                // earlier pass can't stand in for this one.
                const std::string path = folder_.file(std::string(f.name) + std::to_string(tolerance) + ".out");
                HeadlessHost::DialogAnswer answer{true, path, 0};
                answer.filterIndex = f.filterIndex;
                d.host.saveAnswers.push_back(answer);
                d.key('B', Shift::Ctrl);
                written = ReadFile(path);
            }
            // Two empty results would compare equal, so an empty one ends the test here.
            ASSERT_FALSE(written.empty());
            EXPECT_EQ(written, fromTheCommandLine(f.format, tolerance));
        }
    }
}

}  // namespace
