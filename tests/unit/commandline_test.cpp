// The command line as GNU tools read it: options anywhere, "--" ending them,
// long options shortened, and usage errors that say what was wrong.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

using namespace framlet;
using Action = CommandLine::Action;

namespace {

CommandLine parse(std::vector<std::string_view> args, MessageLanguage language = MessageLanguage::English) {
    return parseCommandLine(args, "3.1.4", language);
}

std::string joined(const std::vector<std::string_view>& args) {
    std::string s;
    for (std::string_view a : args) s.append("[").append(a).append("]");
    return s;
}

const std::string kVersionText =
    "framlet (Framlet) 3.1.4\n"
    "Copyright (C) 2027 the Framlet authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n"
    "The files that Framlet generates (form files, statements, exports, traced\n"
    "outlines) belong to whoever makes them; no licence is attached to them.\n"
    "\n"
    "Written by the Framlet project.\n";

}  // namespace

TEST(CommandLineTest, StartsTheDesignerWithAtMostOneFile) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<std::string> file;
    };
    for (const Case& c : {Case{{}, std::nullopt}, Case{{"shape.frm"}, "shape.frm"},
                          Case{{"--", "--help"}, "--help"}, Case{{"--", "-V"}, "-V"}, Case{{"-"}, "-"},
                          Case{{"--", "a.frm"}, "a.frm"}, Case{{"a.frm", "--"}, "a.frm"},
                          Case{{"/tmp/窗体 1.frm"}, "/tmp/窗体 1.frm"}}) {
        const CommandLine r = parse(c.args);
        EXPECT_EQ(r.action, Action::Start) << joined(c.args);
        EXPECT_EQ(r.file, c.file) << joined(c.args);
        EXPECT_EQ(r.exitStatus(), 0) << joined(c.args);
    }
}

TEST(CommandLineTest, HelpAndVersionAnswerWhereverTheyStand) {
    struct Case {
        std::vector<std::string_view> args;
        bool help;
    };
    for (const Case& c : {Case{{"--help"}, true}, Case{{"-h"}, true}, Case{{"--he"}, true}, Case{{"--h"}, true},
                          Case{{"--version"}, false}, Case{{"-V"}, false}, Case{{"--vers"}, false},
                          Case{{"a.frm", "--help"}, true}, Case{{"a.frm", "b.frm", "-V"}, false},
                          Case{{"-hV"}, true}, Case{{"-Vh"}, false}, Case{{"--version", "--bogus"}, false},
                          Case{{"-h", "--", "x"}, true}}) {
        const CommandLine r = parse(c.args);
        ASSERT_EQ(r.action, Action::Answer) << joined(c.args) << "\n" << r.text;
        EXPECT_EQ(r.exitStatus(), 0);
        EXPECT_FALSE(r.file.has_value());
        if (c.help) {
            EXPECT_TRUE(r.text.starts_with("Usage: framlet [OPTION]... [FILE.frm]\n")) << r.text;
        } else {
            EXPECT_EQ(r.text, kVersionText) << joined(c.args);
        }
    }
}

TEST(CommandLineTest, HelpListsTheOptionsAndWhereToReportBugs) {
    const std::string text = parse({"--help"}).text;
    for (const char* line : {"\n  -h, --help     display this help and exit\n",
                             "\n  -V, --version  output version information and exit\n", "\n      --    ",
                             "\nReport bugs in the Framlet project's issue tracker.\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n")) << text;
}

TEST(CommandLineTest, UsageErrorsNameTheArgumentAndPointToHelp) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view firstLine;
    };
    for (const Case& c : {Case{{"--x"}, "framlet: unrecognized option '--x'"},
                          Case{{"--helpme"}, "framlet: unrecognized option '--helpme'"},
                          Case{{"--=1"}, "framlet: unrecognized option '--=1'"},
                          Case{{"--bogus=1"}, "framlet: unrecognized option '--bogus=1'"},
                          Case{{"--help=1"}, "framlet: option '--help' doesn't allow an argument"},
                          Case{{"--ver=2"}, "framlet: option '--version' doesn't allow an argument"},
                          Case{{"-x"}, "framlet: invalid option -- 'x'"},
                          Case{{"-xh"}, "framlet: invalid option -- 'x'"},
                          Case{{"a.frm", "-q", "--help"}, "framlet: invalid option -- 'q'"},
                          Case{{"a.frm", "b.frm"}, "framlet: extra operand 'b.frm'"},
                          Case{{"a.frm", "--", "-b.frm", "c.frm"}, "framlet: extra operand '-b.frm'"}}) {
        const CommandLine r = parse(c.args);
        ASSERT_EQ(r.action, Action::UsageError) << joined(c.args);
        EXPECT_EQ(r.exitStatus(), 2);
        EXPECT_EQ(r.text, std::string(c.firstLine) + "\nTry 'framlet --help' for more information.\n")
            << joined(c.args);
    }
}

TEST(CommandLineTest, ChineseMessagesSayTheSame) {
    const CommandLine help = parse({"-h"}, MessageLanguage::Chinese);
    EXPECT_TRUE(help.text.starts_with("用法：framlet [选项]... [文件.frm]\n")) << help.text;
    for (const char* option : {"  -h, --help  ", "  -V, --version  ", "      --  "})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    const std::string version = parse({"-V"}, MessageLanguage::Chinese).text;
    EXPECT_TRUE(version.starts_with("framlet (Framlet) 3.1.4\n版权所有 (C) 2027 Framlet 作者。\n")) << version;
    EXPECT_NE(version.find("\n许可证 MIT："), std::string::npos) << version;
    EXPECT_NE(version.find("不附带任何许可证。"), std::string::npos) << version;
    EXPECT_TRUE(version.ends_with("\n\n由 Framlet 项目编写。\n")) << version;
    EXPECT_EQ(parse({"--x"}, MessageLanguage::Chinese).text,
              "framlet：无法识别的选项 “--x”\n请尝试执行 “framlet --help” 来获取更多信息。\n");
    EXPECT_EQ(parse({"a", "b"}, MessageLanguage::Chinese).action, Action::UsageError);
}

TEST(CommandLineTest, TheFirstLocaleVariableSetDecidesTheLanguage) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        MessageLanguage language;
    };
    const auto zh = MessageLanguage::Chinese, en = MessageLanguage::English;
    for (const Case& c : {Case{nullptr, nullptr, nullptr, en}, Case{nullptr, nullptr, "zh_CN.UTF-8", zh},
                          Case{nullptr, nullptr, "en_US.UTF-8", en}, Case{"C", nullptr, "zh_CN.UTF-8", en},
                          Case{"", "", "zh_TW", zh}, Case{nullptr, "zh_CN", "C", zh},
                          Case{"zh_CN.GB2312", "C", "C", zh}, Case{nullptr, nullptr, "C.UTF-8", en}}) {
        EXPECT_EQ(messageLanguage(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}
