// The designer keeps its unexported work in a recovery file: written a
// short while after the work settles (not on every move), removed when the
// work is exported, discarded or the program quits, and offered at the next
// start, where Yes brings the work back as it was and No lets it go.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileBytes.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryKeeper.h"
#include "support/DesignerHarness.h"
#include "support/EditingSteps.h"
#include "support/FailingFileSystem.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace framlet {
namespace {

using testing::DesignerHarness;
using testing::FailingFileSystem;
using testing::ReadFile;
using testing::TempFolder;
namespace fs = std::filesystem;

// Runs the designer on a headless host whose clock the tests move by hand, and looks at the
// recovery files, message boxes and pixels that result. RecoveringDesigner plays a running program
// that keeps its work in a folder, while LeaveWork plays one that has ended and left its file
// there. Tests usually draw, advance 3000 ms to get past the settling delay, and only then look
// for the file. Answers to message boxes and dialogs are queued on the host before the step that
// asks for them.
const std::vector<POINTAPI> kCorners{{200, 200}, {500, 220}, {420, 480}, {180, 400}};

// Counts the recovery files put in place.
class CountingFileSystem : public PosixFileSystem {
public:
    // Only a rename whose target ends in ".recovery" counts, so setting a file aside as ".damaged"
    // does not. The count goes up before the real rename, whatever that returns.
    int rename(const std::string& from, const std::string& to) override {
        if (to.ends_with(".recovery")) ++writes;
        return PosixFileSystem::rename(from, to);
    }
    int writes = 0;
};

// The designer as the program starts it, keeping its work in `folder`.
struct RecoveringDesigner {
    // Recovery is set up before any work is offered. With `offer` true the question comes inside
    // this constructor, too early for a test to queue an answer; the tests that use it expect the
    // work to be restored. To answer No, pass false, queue the answers and call
    // offerRecoveredWork() afterwards.
    explicit RecoveringDesigner(const std::string& folder, FileSystem* fileSystem = nullptr, int width = 1024,
                                bool offer = false)
        : place(folder), d(width, 768, false) {
        d.form.keepRecovery(place, fileSystem);
        if (offer) d.form.offerRecoveredWork();
        d.host.advance(1);
    }
    // Looks only at this designer's own file; files left in the same folder by others do not
    // count.
    bool kept() const { return fs::exists(place.ownFile()); }
    // The closed corners copied to the clipboard: exported, so nothing is kept.
    void exportedCorners() {
        // The copy follows the drawing with no time between, so the shape is already exported when
        // the settling delay has passed.
        d.closedPolygon(kCorners);
        d.key('C', Shift::Ctrl);
        d.host.advance(3000);
        EXPECT_FALSE(kept());
    }
    // Read from the disk at each call, so it gives what was last written and not the designer's
    // present state.
    RecoveryWork work() const { return parseRecoveryText(ReadFile(place.ownFile())); }
    // A FreeHand stroke from (100, 100), the button still held: a move to
    // at(i) every 20 ms, for i from 1 to `moves`.
    template <class At>
    void freeHandStroke(int moves, At at) {
        // The clock moves only here, 20 ms a move: 200 moves last 4 seconds. The caller releases
        // the button if the stroke is to end.
        d.key('F');
        d.press(100, 100);
        for (int i = 1; i <= moves; ++i) {
            const POINTAPI p = at(i);
            d.move(p.X, p.Y, Button::Left);
            d.host.advance(20);
        }
    }

    // Declared before the designer, so it is built first and destroyed last: the form is given
    // this folder and must not outlive it.
    RecoveryFolder place;
    DesignerHarness d;
};

// The work a program now gone left behind.
std::string LeaveWork(const std::string& folder, const RecoveryWork& work) {
    // This folder object ends on return, so the file no longer belongs to a running program and
    // can be offered. A RecoveringDesigner kept alive gives the opposite case, as in the last
    // test.
    RecoveryFolder gone(folder);
    // The stream is a temporary, closed at the end of this statement, so the text is on the disk
    // before the path is returned.
    std::ofstream(gone.ownFile(), std::ios::binary) << recoveryText(work);
    return gone.ownFile();
}

// Fields not set here keep their defaults; each caller gets its own copy to alter.
RecoveryWork ClosedPolygon() {
    RecoveryWork w;
    w.fields.ShapeClosed = true;
    w.vertices = kCorners;
    return w;
}

class RecoveryDesignerTest : public ::testing::Test {
protected:
    TempFolder temp_;
    // Built from temp_, so it must stay declared after it.
    const std::string folder_ = temp_.path() + "/state/framlet";
};

TEST_F(RecoveryDesignerTest, WrittenAboutTwoSecondsAfterTheLastChangeNotOnEveryMove) {
    CountingFileSystem counting;
    RecoveringDesigner r(folder_, &counting);
    // A stroke of four seconds.
    r.freeHandStroke(200, [](int i) { return POINTAPI{100 + i, 100 + (i % 7)}; });
    r.d.release(300, 100);
    EXPECT_FALSE(r.kept());
    // Nothing is there 1900 ms after the release and the file exists at 2500 ms, so the write
    // falls between the two.
    r.d.host.advance(1900);
    EXPECT_FALSE(r.kept()) << "written before the work settled";
    r.d.host.advance(600);
    ASSERT_TRUE(r.kept());
    EXPECT_EQ(counting.writes, 1);
    const RecoveryWork work = r.work();
    EXPECT_EQ(work.fields.DrawTool, ToolId::FreeHand);
    EXPECT_FALSE(work.fields.ShapeClosed);
    // Vertices can hold more elements than the shape has, so only the first VertexCount are
    // compared.
    EXPECT_EQ(work.vertices, std::vector<POINTAPI>(r.d.state().Vertices.begin(),
                                                   r.d.state().Vertices.begin() + r.d.state().VertexCount));
    // Nothing changes: nothing is written again.
    r.d.host.advance(10000);
    EXPECT_EQ(counting.writes, 1);
}

TEST_F(RecoveryDesignerTest, ALongStrokeIsWrittenEveryFewSecondsAndNotOnEveryMove) {
    CountingFileSystem counting;
    RecoveringDesigner r(folder_, &counting);
    // 1500 moves of 20 ms make 30 seconds without a pause. Waiting only for the work to settle
    // would write nothing; the bounds ask for two or three writes in that time. The button is
    // never released, so the file read below was written in the middle of the stroke.
    r.freeHandStroke(1500, [](int i) { return POINTAPI{100 + (i % 600), 100 + i / 10}; });
    EXPECT_GE(counting.writes, 2);
    EXPECT_LE(counting.writes, 3);
    EXPECT_GE(r.work().vertices.size(), 1000u);
}

TEST_F(RecoveryDesignerTest, TheFileGoesWhenTheWorkIsExportedDiscardedOrTheProgramQuits) {
    // Each way starts from the same kept shape and must make its file go.
    struct Way {
        const char* what;
        std::function<void(RecoveringDesigner&)> act;
    };
    const std::string built = temp_.file("built.frm");
    const std::vector<Way> ways = {
        {"Build", [&](RecoveringDesigner& r) {
             r.d.host.saveAnswers.push_back({true, built});
             r.d.key('B', Shift::Ctrl);
         }},
        {"Copy", [](RecoveringDesigner& r) { r.d.key('C', Shift::Ctrl); }},
        {"Cancel", [](RecoveringDesigner& r) { r.d.key('Z', Shift::Ctrl); }},
        {"Exit", [](RecoveringDesigner& r) {
             r.d.host.msgBoxAnswers.push_back(MsgBoxResult::Yes);
             r.d.key('X', Shift::Ctrl);
         }},
    };
    for (const Way& way : ways) {
        // A new designer for each way, as Exit ends the program and the others leave their own
        // state behind.
        RecoveringDesigner r(folder_);
        r.d.closedPolygon(kCorners);
        r.d.host.advance(3000);
        ASSERT_TRUE(r.kept()) << way.what;
        way.act(r);
        // One look of the keeper is enough for the file to go. The 5 seconds after it show that
        // the same work is not written again.
        r.d.host.advance(RecoveryKeeper::kLookInterval);
        EXPECT_FALSE(r.kept()) << way.what;
        r.d.host.advance(5000);
        EXPECT_FALSE(r.kept()) << way.what;
    }
    EXPECT_TRUE(fs::exists(built));
}

// Exported stays true for the rest of the run: a second shape after an
// export used to count as exported and was lost on a kill.
TEST_F(RecoveryDesignerTest, AShapeDrawnAfterAnExportIsKeptAgain) {
    RecoveringDesigner r(folder_);
    r.exportedCorners();
    // Discards the exported corners, so the triangle starts a new chain and the file must hold 3
    // vertices, not 7.
    r.d.key('Z', Shift::Ctrl);
    r.d.closedPolygon({{600, 300}, {700, 300}, {650, 400}});
    // The flag is still true here although the new shape was never exported, so it cannot decide
    // whether a file is needed.
    EXPECT_TRUE(r.d.state().Exported);
    r.d.host.advance(3000);
    ASSERT_TRUE(r.kept());
    EXPECT_EQ(r.work().vertices.size(), 3u);
    // Copied again as it stands: the file goes; a new colour makes it work again.
    r.d.key('C', Shift::Ctrl);
    // Checked without moving the clock: the copy itself removes the file.
    EXPECT_FALSE(r.kept());
    r.d.host.colorAnswers.push_back({true, "", RGB(10, 200, 30)});
    // C alone asks for a colour, while Ctrl+C copies.
    r.d.key('C');
    r.d.host.advance(3000);
    ASSERT_TRUE(r.kept());
    EXPECT_EQ(r.work().fields.BackColor, RGB(10, 200, 30));
}

// A vertex moved in the middle keeps the count: the work is compared whole.
TEST_F(RecoveryDesignerTest, AnEditedVertexIsKeptEvenAfterAnExport) {
    RecoveringDesigner r(folder_);
    r.exportedCorners();
    r.d.key('V');
    ASSERT_TRUE(r.d.form.vertexEditor().active());
    // Moves corner 1 from (500, 220) to (520, 260); the other three stay, so the count is still 4.
    testing::dragVertex(r.d, kCorners[1], {520, 260});
    r.d.host.advance(3000);
    ASSERT_TRUE(r.kept());
    std::vector<POINTAPI> moved = kCorners;
    moved[1] = {520, 260};
    EXPECT_EQ(r.work().vertices, moved);
}

TEST_F(RecoveryDesignerTest, AReopenedFormFileNeedsNoRecoveryFile) {
    const std::string built = temp_.file("built.frm");
    {
        // The first designer is gone at the closing brace, so the second starts with nothing but
        // the built file.
        RecoveringDesigner r(folder_);
        r.d.closedPolygon(kCorners);
        r.d.host.saveAnswers.push_back({true, built});
        r.d.key('B', Shift::Ctrl);
    }
    RecoveringDesigner r(folder_);
    r.d.form.openShapeFile(built);
    ASSERT_TRUE(r.d.state().ShapeClosed);
    r.d.host.advance(3000);
    EXPECT_FALSE(r.kept());
    // Text2 holds the horizontal offset, which is part of the work: changing it makes the opened
    // shape differ from its file.
    r.d.form.Text2->setText("40");
    r.d.host.advance(3000);
    EXPECT_TRUE(r.kept());
}

TEST_F(RecoveryDesignerTest, TheWriteIsHandedToTheBackground) {
    RecoveringDesigner r(folder_);
    // Background jobs now gather in heldJobs until runHeldJobs(), which shows that the write waits
    // there and is not done on the spot.
    r.d.host.holdBackground = true;
    r.d.closedPolygon(kCorners);
    r.d.host.advance(3000);
    EXPECT_FALSE(r.kept());
    ASSERT_EQ(r.d.host.heldJobs.size(), 1u);
    r.d.host.runHeldJobs();
    EXPECT_TRUE(r.kept());
    // A removal queued behind it comes after it.
    r.d.closedPolygon(kCorners);
    // The file written above exists at this point, so it can be missing at the end only if the
    // removal came last.
    r.d.key('Z', Shift::Ctrl);
    r.d.host.advance(3000);
    r.d.host.runHeldJobs();
    EXPECT_FALSE(r.kept());
}

TEST_F(RecoveryDesignerTest, SavingNowTakesTheWorkAsItStands) {
    RecoveringDesigner r(folder_);
    r.d.host.holdBackground = true;
    r.d.polygon({{100, 100}, {300, 120}});
    // Leaves a write of the two points waiting in the background.
    r.d.host.advance(3000);
    r.d.polygon({{250, 300}});
    r.d.form.saveRecoveryNow();
    // No job may stay held: the older text with two points could otherwise land on top of the
    // three points saved now.
    EXPECT_TRUE(r.d.host.heldJobs.empty());
    ASSERT_TRUE(r.kept());
    EXPECT_EQ(r.work().vertices, (std::vector<POINTAPI>{{100, 100}, {300, 120}, {250, 300}}));
    // Discarded meanwhile: saving now removes the file.
    r.d.key('Z', Shift::Ctrl);
    r.d.form.saveRecoveryNow();
    EXPECT_FALSE(r.kept());
}

TEST_F(RecoveryDesignerTest, AFailingWriteIsToldOnce) {
    FailingFileSystem failing;
    failing.failAt = FailingFileSystem::Step::Write;
    failing.error = ENOSPC;
    RecoveringDesigner r(folder_, &failing);
    r.d.closedPolygon(kCorners);
    r.d.host.advance(3000);
    ASSERT_EQ(r.d.host.msgBoxes.size(), 1u);
    EXPECT_NE(r.d.host.msgBoxes[0].text.find("无法保存恢复文件"), std::string::npos);
    EXPECT_EQ(r.d.host.msgBoxes[0].style, MsgBoxStyle::Exclamation);
    // Changes the work again, so there is something new to save, yet the number of message boxes
    // must stay at one.
    r.d.form.Text2->setText("20");
    r.d.host.advance(3000);
    EXPECT_EQ(r.d.host.msgBoxes.size(), 1u);
    EXPECT_FALSE(r.kept());
}

TEST_F(RecoveryDesignerTest, YesBringsEachKindOfWorkBackAsItWasDrawn) {
    // A reference designer draws the same shape with the tools and redraws.
    struct Case {
        const char* what;
        RecoveryWork work;
        std::function<void(DesignerHarness&)> draw;
        // One digit for each button in that order. A closed shape gives 11101 and an open one
        // 00011: the first three and button 13 change over, while button 14 stays the same.
        std::string phase;  // buttons 4, 5, 6, 13, 14
    };
    // An ellipse has no vertices: anchor (400, 300) and pointer (300, 380) give half axes of 100
    // and 80.
    RecoveryWork ellipse;
    ellipse.fields.DrawTool = ToolId::Circle;
    ellipse.fields.ShapeClosed = true;
    ellipse.fields.AnchorX = 400;
    ellipse.fields.AnchorY = 300;
    ellipse.fields.PointerX = 300;
    ellipse.fields.PointerY = 380;
    RecoveryWork open;
    open.fields.DrawTool = ToolId::Line;
    // The first three corners only, left open.
    open.vertices = {kCorners.begin(), kCorners.end() - 1};
    RecoveryWork coloured = ClosedPolygon();
    coloured.fields.ColorChosen = true;
    coloured.fields.BackColor = RGB(200, 220, 90);
    coloured.fields.OffsetXText = "40";
    coloured.fields.OffsetYText = "-5";
    const std::vector<Case> cases = {
        {"closed polygon", ClosedPolygon(), [](DesignerHarness& d) { d.closedPolygon(kCorners); }, "11101"},
        {"ellipse", ellipse, [](DesignerHarness& d) { d.closedEllipse({400, 300}, {300, 380}); }, "11101"},
        {"open polygon", open, [](DesignerHarness& d) { d.polygon({kCorners.begin(), kCorners.end() - 1}); },
         "00011"},
        {"colour and offsets", coloured,
         [](DesignerHarness& d) {
             d.host.colorAnswers.push_back({true, "", RGB(200, 220, 90)});
             d.key('C');
             // Text2 matches OffsetXText and Text1 matches OffsetYText; mind the order.
             d.form.Text2->setText("40");
             d.form.Text1->setText("-5");
             d.closedPolygon(kCorners);
         },
         "11101"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so there is just one piece of work to offer and one question.
        TempFolder temp;
        LeaveWork(temp.path(), c.work);
        RecoveringDesigner r(temp.path(), nullptr, 1024, true);
        ASSERT_EQ(r.d.host.msgBoxes.size(), 1u) << c.what;
        EXPECT_TRUE(r.d.host.msgBoxes[0].text.starts_with("是否恢复上次未导出的作业？")) << r.d.host.msgBoxes[0].text;
        EXPECT_EQ(r.d.host.msgBoxes[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Question);
        const DesignerState& s = r.d.state();
        EXPECT_EQ(s.DrawTool, c.work.fields.DrawTool) << c.what;
        EXPECT_EQ(s.ShapeClosed, c.work.fields.ShapeClosed) << c.what;
        EXPECT_FALSE(s.Exported) << c.what;
        EXPECT_EQ(r.d.phaseButtons(), c.phase) << c.what;
        EXPECT_EQ(std::vector<POINTAPI>(s.Vertices.begin(), s.Vertices.begin() + s.VertexCount), c.work.vertices);

        DesignerHarness reference;
        c.draw(reference);
        // Both designers redraw in full, so the comparison does not depend on how each picture
        // came about.
        reference.key(Key::F5);
        r.d.key(Key::F5);
        // Compared inside EXPECT_TRUE so that a failure prints the case's name and not two whole
        // screens of pixels.
        EXPECT_TRUE(r.d.pixels() == reference.pixels()) << c.what;
        // Taken over as this program's own work; nothing else is left.
        EXPECT_TRUE(r.kept()) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2) << c.what;
    }
}

TEST_F(RecoveryDesignerTest, ARestoredOpenShapeGoesOnWithItsTool) {
    RecoveryWork open;
    open.fields.DrawTool = ToolId::Line;
    open.vertices = {kCorners.begin(), kCorners.end() - 1};
    LeaveWork(folder_, open);
    RecoveringDesigner r(folder_, nullptr, 1024, true);
    // Adds only the last corner and closes: three restored vertices plus one make 4.
    r.d.closedPolygon({kCorners.back()});
    EXPECT_TRUE(r.d.state().ShapeClosed);
    EXPECT_EQ(r.d.state().VertexCount, 4);
    DesignerHarness reference;
    reference.closedPolygon(kCorners);
    reference.key(Key::F5);
    r.d.key(Key::F5);
    EXPECT_TRUE(r.d.pixels() == reference.pixels());
    // Unexported: quitting asks.
    r.d.host.msgBoxAnswers.push_back(MsgBoxResult::No);
    r.d.key('X', Shift::Ctrl);
    EXPECT_EQ(r.d.host.msgBoxes.back().text, "是否放弃当前作业退出？");
    EXPECT_FALSE(r.d.host.ended());
}

TEST_F(RecoveryDesignerTest, TheRestoredPictureAndAnotherToolbarHeight) {
    const std::string picture = temp_.write("背景 图.bmp", testing::Encode(testing::TestImage(), "BMP"));
    RecoveryWork work = ClosedPolygon();
    work.fields.PictureFile = picture;
    work.fields.PictureShown = true;
    LeaveWork(folder_, work);
    // 799 pixels wide: two toolbar rows, the canvas 23 pixels lower.
    RecoveringDesigner r(folder_, nullptr, 799, true);
    // The check on the vertices below rests on this height: a saved corner at y = 200 must come
    // back at 223, with x unchanged, to keep its place on the canvas.
    ASSERT_EQ(r.d.state().CanvasTop, 52);
    EXPECT_EQ(r.d.form.LoadDialog->FileName, picture);
    EXPECT_EQ(r.d.form.Check1->Value(), 1);
    EXPECT_EQ(r.d.form.Picture1->picture().width(), 40);
    for (size_t i = 0; i < kCorners.size(); ++i)
        EXPECT_EQ(r.d.state().Vertices[i], (POINTAPI{kCorners[i].X, kCorners[i].Y + 23}));

    // A picture gone since: the shape comes back, and a message says so.
    TempFolder other;
    // This name was never written, so the load must fail.
    work.fields.PictureFile = temp_.file("gone.bmp");
    LeaveWork(other.path(), work);
    RecoveringDesigner gone(other.path(), nullptr, 1024, true);
    // The first box is the offer, the second tells of the picture.
    ASSERT_EQ(gone.d.host.msgBoxes.size(), 2u);
    EXPECT_NE(gone.d.host.msgBoxes[1].text.find("背景图片无法装入"), std::string::npos);
    EXPECT_TRUE(gone.d.state().ShapeClosed);
}

TEST_F(RecoveryDesignerTest, AnOverlongPictureNameIsCutInItsMessage) {
    RecoveryWork work = ClosedPolygon();
    // About ten million letters, far more than a message can show. The last character before the
    // extension takes several bytes, so a cut that kept too little or split it would fail the
    // search below.
    work.fields.PictureFile = "/" + std::string(10 << 20, 'a') + "图.bmp";
    work.fields.PictureShown = true;
    LeaveWork(folder_, work);
    RecoveringDesigner r(folder_, nullptr, 1024, true);
    ASSERT_EQ(r.d.host.msgBoxes.size(), 2u);
    const std::string& text = r.d.host.msgBoxes[1].text;
    EXPECT_LT(text.size(), 1000u);
    EXPECT_NE(text.find("…"), std::string::npos);
    EXPECT_NE(text.find("a图.bmp"), std::string::npos);
    EXPECT_TRUE(r.d.state().ShapeClosed);
}

TEST_F(RecoveryDesignerTest, NoDeletesTheWorkAndTheNextIsAsked) {
    RecoveryWork older = ClosedPolygon();
    const std::string olderFile = LeaveWork(folder_, older);
    // Both files are written within moments of each other; the hour makes their order certain, and
    // the newer one is asked about first.
    fs::last_write_time(olderFile, fs::file_time_type::clock::now() - std::chrono::hours(1));
    RecoveryWork newer;
    newer.vertices = {{10, 100}, {20, 100}};
    const std::string newerFile = LeaveWork(folder_, newer);

    // Not offered in the constructor, so both answers can be queued first: No for the newer work,
    // Yes for the older.
    RecoveringDesigner first(folder_, nullptr, 1024, false);
    first.d.host.msgBoxAnswers = {MsgBoxResult::No, MsgBoxResult::Yes};
    first.d.form.offerRecoveredWork();
    ASSERT_EQ(first.d.host.msgBoxes.size(), 2u);
    EXPECT_NE(first.d.host.msgBoxes[0].text.find("未闭合的多边形，2 个顶点"), std::string::npos);
    EXPECT_NE(first.d.host.msgBoxes[1].text.find("闭合的多边形，4 个顶点"), std::string::npos);
    EXPECT_FALSE(fs::exists(newerFile));
    // The older file goes as well, though its answer was Yes, because the work now belongs to this
    // designer.
    EXPECT_FALSE(fs::exists(olderFile));
    EXPECT_EQ(first.d.state().VertexCount, 4);

    // No to the only one: gone, and the canvas stays as it started.
    TempFolder other;
    const std::string file = LeaveWork(other.path(), newer);
    RecoveringDesigner second(other.path(), nullptr, 1024, false);
    // Taken before the offer, to show that No draws nothing.
    const std::vector<uint32_t> started = second.d.pixels();
    second.d.host.msgBoxAnswers = {MsgBoxResult::No};
    second.d.form.offerRecoveredWork();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(second.d.state().VertexCount, 0);
    EXPECT_TRUE(second.d.pixels() == started);
    // Nothing is left to offer, so the count stays at the one box from before.
    second.d.form.offerRecoveredWork();
    EXPECT_EQ(second.d.host.msgBoxes.size(), 1u);
}

TEST_F(RecoveryDesignerTest, ADamagedFileIsSaidAndSetAsideNeverRestored) {
    // An empty file, a heading with a single field, the start of another file format, and a real
    // recovery text cut after 150 bytes. The full text must stay longer than that, or the last
    // case would not be damaged.
    const std::vector<std::string> damaged = {
        "", "Framlet recovery 1\ntool 1\n", std::string("\x89PNG\r\n\x1a\n", 8),
        recoveryText(ClosedPolygon()).substr(0, 150)};
    for (const std::string& text : damaged) {
        TempFolder temp;
        std::string file;
        {
            // Ends with the inner block, before the designer starts, so the file counts as left
            // behind.
            RecoveryFolder gone(temp.path());
            file = gone.ownFile();
            std::ofstream(file, std::ios::binary) << text;
        }
        RecoveringDesigner r(temp.path(), nullptr, 1024, true);
        ASSERT_EQ(r.d.host.msgBoxes.size(), 1u);
        const auto& box = r.d.host.msgBoxes[0];
        EXPECT_TRUE(box.text.starts_with("恢复文件已损坏，无法恢复：\n" + file)) << box.text;
        EXPECT_EQ(box.style, MsgBoxStyle::Exclamation);
        // 9 is the length of ".recovery", which gives way to ".damaged".
        const std::string aside = file.substr(0, file.size() - 9) + ".damaged";
        EXPECT_NE(box.text.find(aside), std::string::npos) << box.text;
        // The contents are kept byte for byte under the new name.
        EXPECT_EQ(ReadFile(aside), text);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(r.d.state().VertexCount, 0);
        // The file set aside is not picked up by a second offer.
        r.d.form.offerRecoveredWork();
        EXPECT_EQ(r.d.host.msgBoxes.size(), 1u);
    }
}

TEST_F(RecoveryDesignerTest, TheWorkOfAProgramStillRunningIsNotOffered) {
    // Stays alive to the end of the test, so its folder object still holds the file when the
    // second designer looks through the same folder.
    RecoveringDesigner running(folder_);
    running.d.closedPolygon(kCorners);
    running.d.host.advance(3000);
    ASSERT_TRUE(running.kept());
    RecoveringDesigner later(folder_, nullptr, 1024, true);
    EXPECT_TRUE(later.d.host.msgBoxes.empty());
    // Being passed over must also leave the other program's file in place.
    EXPECT_TRUE(running.kept());
}

}  // namespace
}  // namespace framlet
