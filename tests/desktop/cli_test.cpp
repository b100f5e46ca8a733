// The real program's command line, run where no display exists: --help and
// --version answer on the standard output, usage errors go to the standard
// error with status 2, and a file to open lets the program go on to look for
// its display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunProgram.h"

namespace framlet::test {
namespace {

const std::string kTryHelp = "Try 'framlet --help' for more information.\n";

// No display of any kind, and the messages in English.
RunOptions headless(std::optional<std::string> lang = std::nullopt) {
    return RunOptions{{{"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"LC_ALL", std::nullopt},
                       {"LC_MESSAGES", std::nullopt},
                       {"LANG", lang}},
                      {}};
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLineProgramTest, AnswersAndUsageErrorsWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outFirstLine;  // empty: nothing on the standard output
        std::string err;
    };
    const std::string version = "framlet (Framlet) " FRAMLET_VERSION;
    const std::string usage = "Usage: framlet [OPTION]... [FILE.frm]";
    for (const Case& c : {
             Case{{"--help"}, 0, usage, ""},
             Case{{"-h"}, 0, usage, ""},
             Case{{"--version"}, 0, version, ""},
             Case{{"-V"}, 0, version, ""},
             Case{{"a.frm", "--help"}, 0, usage, ""},
             Case{{"--x"}, 2, "", "framlet: unrecognized option '--x'\n" + kTryHelp},
             Case{{"-q"}, 2, "", "framlet: invalid option -- 'q'\n" + kTryHelp},
             Case{{"a.frm", "b.frm"}, 2, "", "framlet: extra operand 'b.frm'\n" + kTryHelp},
         }) {
        std::vector<std::string> argv = {FRAMLET_APP};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramRun r = runProgram(argv, headless());
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        EXPECT_EQ(firstLine(r.out), c.outFirstLine) << r.out;
        if (c.outFirstLine.empty()) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CommandLineProgramTest, AChineseLocaleGetsChineseMessages) {
    const ProgramRun help = runProgram({FRAMLET_APP, "--help"}, headless("zh_CN.UTF-8"));
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(firstLine(help.out), "用法：framlet [选项]... [文件.frm]");
    const ProgramRun wrong = runProgram({FRAMLET_APP, "--x"}, headless("zh_CN.UTF-8"));
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_EQ(firstLine(wrong.err), "framlet：无法识别的选项 “--x”");
}

// What a file argument leads to without a display: no usage error, but the
// program's own complaint that it has no display to start on.
TEST(CommandLineProgramTest, AFileToOpenGoesOnToTheDisplay) {
    const ProgramRun r = runProgram({FRAMLET_APP, "shape.frm"}, headless());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("DISPLAY is not set"), std::string::npos) << r.err;
}

TEST(CommandLineProgramTest, AnAnswerThatCannotBeWrittenIsAnError) {
    RunOptions full = headless();
    full.stdoutPath = "/dev/full";
    for (const char* option : {"--help", "--version"}) {
        const ProgramRun r = runProgram({FRAMLET_APP, option}, full);
        EXPECT_EQ(r.exitStatus, 1) << option;
        EXPECT_EQ(r.err, "framlet: write error\n") << option;
    }
}

}  // namespace
}  // namespace framlet::test
