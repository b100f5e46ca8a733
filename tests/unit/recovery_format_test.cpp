// The recovery file's text: what is written reads back the same, whatever
// bytes the picture's name and the offsets hold, and a damaged text is
// refused with a reason instead of restoring half a shape.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "recovery/RecoveryFormat.h"

namespace framlet {
namespace {

// Fields not set here keep their defaults and strokeStarts stays empty; tests that need strokes
// add them afterwards.
RecoveryWork Polygon(int32_t tool, bool closed, std::vector<POINTAPI> vertices) {
    RecoveryWork w;
    w.fields.DrawTool = tool;
    w.fields.ShapeClosed = closed;
    w.vertices = std::move(vertices);
    return w;
}

TEST(RecoveryFormatTest, EveryKindOfWorkReadsBackAsItWasWritten) {
    std::vector<RecoveryWork> cases;
    cases.push_back(Polygon(1, false, {{100, 200}}));
    cases.push_back(Polygon(1, true, {{100, 200}, {300, 250}, {-5, 400}}));
    RecoveryWork freehand = Polygon(2, false, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    // The repeated 2 marks an empty stroke between vertices 0-1 and 2-3. Equal neighbouring starts
    // have to survive the round trip.
    freehand.strokeStarts = {0, 2, 2};
    cases.push_back(freehand);
    // The coordinate limit is inclusive on both sides.
    cases.push_back(Polygon(4, true, {{kRecoveryCoordinateLimit, -kRecoveryCoordinateLimit}, {0, 0}, {1, 1}}));
    // An ellipse lives in the anchor and pointer fields alone; with vertices it would be refused.
    RecoveryWork ellipse;
    ellipse.fields.DrawTool = 3;
    ellipse.fields.ShapeClosed = true;
    ellipse.fields.AnchorX = 400;
    ellipse.fields.AnchorY = 300;
    ellipse.fields.PointerX = 350;
    ellipse.fields.PointerY = 380;
    cases.push_back(ellipse);
    RecoveryWork centreOnly = ellipse;
    centreOnly.fields.ShapeClosed = false;
    centreOnly.fields.PointerX = centreOnly.fields.PointerY = 0;
    cases.push_back(centreOnly);
    // Odd names and texts: blanks, quotes, a backslash, line breaks, a NUL,
    // Chinese, a byte that is no UTF-8, and what looks like an escape.
    RecoveryWork odd = Polygon(1, true, {{10, 10}, {20, 10}, {20, 20}});
    // The NUL is appended as a separate char because a string built from a literal would stop at
    // it. The \xc3 before "(" is a broken UTF-8 sequence, and the literal \x41 must not come back
    // as "A".
    odd.fields.PictureFile = std::string("/tmp/图 片\\a \"b\"\n\r\tc\x01\xff\xc3(") + '\0' + "\\x41 end ";
    odd.fields.PictureShown = true;
    odd.fields.OffsetXText = "-999";
    odd.fields.OffsetYText = "1a\\";
    odd.fields.ColorChosen = true;
    odd.fields.BackColor = RGB(180, 20, 20);
    odd.fields.CanvasTop = 52;
    cases.push_back(odd);
    // Empty offsets must read back as empty, not as a missing item or a default.
    RecoveryWork empties = Polygon(1, false, {{0, 0}});
    empties.fields.OffsetXText = "";
    empties.fields.OffsetYText = "";
    cases.push_back(empties);

    for (const RecoveryWork& work : cases) {
        const std::string text = recoveryText(work);
        const RecoveryWork back = parseRecoveryText(text);
        EXPECT_TRUE(back == work) << text;
        // One item a line: nothing in a value may break a line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  13 + static_cast<long>(work.strokeStarts.size() + work.vertices.size()))
            << text;
    }
}

TEST(RecoveryFormatTest, AnyBytesSurviveTheEscaping) {
    // The fixed seed makes each run try the same strings, so a failure can be repeated.
    std::mt19937 rng(16);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 40, '\0');
        // About a quarter of the bytes come from a backslash, a line break and the three bytes of
        // one Chinese character, which purely random bytes would seldom hit. The index stops at 4,
        // leaving out the literal's closing NUL.
        for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? "\\\n\xe4\xb8\xad"[rng() % 5] : rng() % 256);
        const std::string escaped = escapeRecoveryValue(bytes);
        EXPECT_EQ(escaped.find('\n'), std::string::npos);
        std::string back;
        ASSERT_TRUE(unescapeRecoveryValue(escaped, back));
        EXPECT_EQ(back, bytes);
    }
}

TEST(RecoveryFormatTest, ALargeShapeIsWrittenInPieces) {
    RecoveryWork big;
    // The points run along rows of 1920, ending at {479, 156}. At one "x y" line each they make
    // about 2.3 million bytes, so writing everything as one piece would break both bounds below.
    for (int i = 0; i < 300000; ++i) big.vertices.push_back({i % 1920, i / 1920});
    size_t pieces = 0, largest = 0;
    std::string text;
    writeRecoveryText(big, [&](std::string_view piece) {
        ++pieces;
        largest = std::max(largest, piece.size());
        text.append(piece);
    });
    EXPECT_GT(pieces, 1u);
    EXPECT_LT(largest, size_t(2) << 20);
    EXPECT_TRUE(parseRecoveryText(text) == big);
}

TEST(RecoveryFormatTest, DamagedTextsAreRefusedWithTheirReason) {
    const std::string good = recoveryText(Polygon(1, true, {{10, 10}, {20, 10}, {20, 20}}));
    // Only the first match in a copy is changed, so good stays intact for the next case. The check
    // on the position reports a pattern that the format no longer contains.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Each text should break one rule, so that the expected reason is the one reported. The closed
    // polygon of two, for example, lowers the count to 2 and drops "10 10" as well; changing the
    // count alone would leave a vertex line too many. The reason is matched as a part of the
    // message, so the rest of it may vary.
    const std::vector<Case> cases = {
        {"empty", "", "文件不完整"},
        {"another program's file", "[Desktop Entry]\nName=x\n", "不是 Framlet 的恢复文件"},
        {"a later version", replaced("recovery 1", "recovery 2"), "版本不受支持"},
        {"cut short", good.substr(0, good.size() / 2), "文件不完整"},
        {"no last line break", good.substr(0, good.size() - 1), "文件不完整"},
        {"no end line", replaced("end\n", ""), "文件不完整"},
        {"something after the end", good + "tool 1\n", "结束行后还有内容"},
        {"an item missing", replaced("closed 1\n", ""), "缺少“closed”一项"},
        {"a tool that is none", replaced("tool 1", "tool 7"), "数值无效"},
        {"a letter in a number", replaced("20 10", "2O 10"), "数值无效"},
        {"a plus sign", replaced("20 10", "+20 10"), "数值无效"},
        {"a coordinate beyond reach", replaced("20 10", "2000000000 10"), "数值无效"},
        {"one number of two", replaced("20 10", "20"), "数值个数不对"},
        {"Windows line ends", replaced("tool 1\n", "tool 1\r\n"), "数值无效"},
        {"more vertices announced than held", replaced("vertices 3", "vertices 4"), "第 "},
        {"a count beyond the file", replaced("vertices 3", "vertices 2000000000"), "条目数与文件长度不符"},
        {"a broken escape", replaced("picture ", "picture \\q"), "转义无效"},
        {"a bare control byte", replaced("picture ", "picture \x01"), "转义无效"},
        {"an offset no field holds", replaced("offset-x ", "offset-x " + std::string(65, '1')), "太长"},
        {"a closed polygon of two", replaced("vertices 3\n10 10\n", "vertices 2\n"), "至少要有 3 个顶点"},
        {"an ellipse with vertices", replaced("tool 1", "tool 3"), "椭圆不能带有顶点"},
        {"no shape", recoveryText(RecoveryWork{}), "没有图形"},
    };
    for (const Case& c : cases) {
        try {
            parseRecoveryText(c.text);
            // This failure does not stop the test, so the remaining cases still run. An exception
            // of another type is not caught here and fails the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RecoveryFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Whatever a damaged disk or another program makes of the file, reading it
// gives the work or the error, never anything else.
TEST(RecoveryFormatTest, RandomDamageIsRefusedOrReadsAsAWholeWork) {
    // Stroke starts, a negative coordinate and an escaped backslash give the damage more kinds of
    // syntax to hit.
    RecoveryWork work = Polygon(2, true, {{10, 10}, {20, 10}, {20, 20}, {-4, 7}});
    work.strokeStarts = {0, 3};
    work.fields.PictureFile = "/图/a\\b";
    const std::string good = recoveryText(work);
    std::mt19937 rng(1606);
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0: text[at] = static_cast<char>(rng() % 256); break;
            case 1: text.erase(at, 1 + rng() % 8); break;
            // The literal has 14 characters, so index 14 picks its closing NUL and a zero byte
            // gets inserted at times.
            case 2: text.insert(at, 1, "0123456789-\n x"[rng() % 15]); break;
            default: text.resize(at); break;
            }
            // Truncating at 0 or erasing can leave nothing, and the next edit would then take a
            // remainder by zero.
            if (text.empty()) break;
        }
        try {
            const RecoveryWork read = parseRecoveryText(text);
            // What is read is a whole work (a leading zero or a bare key
            // may still read): written again, it reads back the same.
            EXPECT_TRUE(parseRecoveryText(recoveryText(read)) == read) << text;
            // Damage that still parses must not yield a work without a shape.
            EXPECT_FALSE(read.empty());
        } catch (const RecoveryFormatError&) {
            ++refused;
        }
    }
    // Without this floor, a parser that let most damage through as some valid work would still
    // pass the loop. The seed is fixed, so the count repeats from run to run.
    EXPECT_GT(refused, 15000);
}

}  // namespace
}  // namespace framlet
