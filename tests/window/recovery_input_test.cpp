// The designer on real windows goes on taking input while its recovery
// file is being written: here the write of a million-vertex shape is held
// up on purpose in the middle, and a freehand stroke made with the real
// mouse meanwhile still reaches the shape.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "designer/Form1.h"
#include "platform/PosixFileSystem.h"
#include "platform/qt/QtHost.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryFormat.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// Writes wait until the test lets them go.
class HeldFileSystem : public PosixFileSystem {
public:
    int write(int fd, const char* data, size_t size, size_t& written) override {
        // On the window's thread the hold would stop the window, and this test.
        if (std::this_thread::get_id() == windowThread) {
            onWindowThread = true;
            return PosixFileSystem::write(fd, data, size, written);
        }
        entered = true;
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return released; });
        return PosixFileSystem::write(fd, data, size, written);
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> onWindowThread{false};
    const std::thread::id windowThread = std::this_thread::get_id();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
};

TEST(RecoveryInputTest, AStrokeGoesOnWhileTheRecoveryFileIsBeingWritten) {
    framlet::testing::TempFolder state("framlet-window-recovery");
    RecoveryFolder place(state.path());
    HeldFileSystem held;
    {
        QtHost host;
        Form1 form(host);
        form.keepRecovery(place, &held);
        form.Show();
        XProbe probe(session().display());
        XInput input(session());
        ASSERT_TRUE(waitWithQt([&] { return probe.viewableWindowNamed("Form1") != 0; }, 10s));
        pumpQtFor(300ms);

        // A million-vertex freehand walk, as the FreeHand tool leaves it.
        form.FreeDraw();
        std::mt19937 rng(16);
        POINTAPI p{500, 400};
        form.state.Vertices.clear();
        for (int i = 0; i < 1000000; ++i) {
            p = {std::clamp(p.X + static_cast<int>(rng() % 7) - 3, 40, 980),
                 std::clamp(p.Y + static_cast<int>(rng() % 7) - 3, 80, 700)};
            form.state.Vertices.push_back(p);
        }
        form.state.VertexCount = 1000000;
        form.canvas().CurrentX = p.X;
        form.canvas().CurrentY = p.Y;

        // Once the work settles its write begins, and is held.
        ASSERT_TRUE(waitWithQt([&] { return held.entered || held.onWindowThread; }, 10s));
        ASSERT_FALSE(held.onWindowThread) << "the recovery file was written on the window's thread";
        const int32_t before = form.state.VertexCount;
        input.move(300, 300);
        input.down(1);
        std::vector<std::pair<int, int>> stroke;
        for (int i = 1; i <= 40; ++i) stroke.emplace_back(300 + 5 * i, 300 + 2 * i);
        input.moves(stroke);
        input.up(1);
        EXPECT_TRUE(waitWithQt([&] { return form.state.VertexCount >= before + 40; }, 10s))
            << "the stroke did not arrive while the write was held: " << form.state.VertexCount - before;
        EXPECT_FALSE(std::filesystem::exists(place.ownFile()));

        held.release();
        ASSERT_TRUE(waitWithQt([&] { return std::filesystem::exists(place.ownFile()); }, 20s));
        host.finishBackground();
        const RecoveryWork work = parseRecoveryText(framlet::testing::ReadFile(place.ownFile()));
        EXPECT_GE(work.vertices.size(), 1000000u);
    }
}

}  // namespace
}  // namespace framlet::test
