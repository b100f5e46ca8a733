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

// The version passed here is repeated in the expected version texts below, so the two must change
// together.
CommandLine parse(std::vector<std::string_view> args, MessageLanguage language = MessageLanguage::English) {
    return parseCommandLine(args, "3.1.4", language);
}

// Brackets keep argument borders visible in failure messages: an empty argument shows as [] and a
// file name with a space stays one item.
std::string joined(const std::vector<std::string_view>& args) {
    std::string s;
    for (std::string_view a : args) s.append("[").append(a).append("]");
    return s;
}

// Compared in full with the English answer, so a change of wording or of a line break there has to
// be made here too.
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
    // After "--" even "--help" and "-V" are file names, while the "--" itself is dropped and does
    // not count as the one file allowed. A lone "-" is an operand, not an option without a letter.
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
    // Arguments are read from left to right and the first request for an answer wins: "-hV" gives
    // help, "-Vh" the version, and "--version" answers before "--bogus" is looked at. Two files
    // followed by "-V" still answer, so surplus operands can only be reported once the options
    // have been read.
    for (const Case& c : {Case{{"--help"}, true}, Case{{"-h"}, true}, Case{{"--he"}, true}, Case{{"--h"}, true},
                          Case{{"--version"}, false}, Case{{"-V"}, false}, Case{{"--vers"}, false},
                          Case{{"a.frm", "--help"}, true}, Case{{"a.frm", "b.frm", "-V"}, false},
                          Case{{"-hV"}, true}, Case{{"-Vh"}, false}, Case{{"--version", "--bogus"}, false},
                          Case{{"-h", "--", "x"}, true}}) {
        const CommandLine r = parse(c.args);
        // An ASSERT inside the loop ends the whole test, so cases after a failing one are not run;
        // the joined arguments tell which one it was.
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
    // Each needle starts with a line break, which pins it to the start of a line; those that also
    // end with one fix the whole line, column spacing included.
    for (const char* line : {"\n  -h, --help     display this help and exit\n",
                             "\n  -V, --version  output version information and exit\n", "\n      --    ",
                             "\nReport bugs in the Framlet project's issue tracker.\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    // Exactly one line break at the end, so that the shell prompt follows directly without a blank
    // line.
    EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n")) << text;
}

TEST(CommandLineTest, UsageErrorsNameTheArgumentAndPointToHelp) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view firstLine;
    };
    // A shortened name must be a prefix of an option: "--helpme" is too long, and the empty name
    // in "--=1" does not match everything. An unknown option is quoted as typed with its value, a
    // known one by its full name, so "--ver=2" is reported as '--version'. Reading stops at the
    // first error, which is why "-xh" and "-q" before "--help" fail instead of answering. With
    // several surplus operands the first of them is named, here "-b.frm".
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
    // Option names are not translated, and at least two spaces must separate them from the
    // description.
    for (const char* option : {"  -h, --help  ", "  -V, --version  ", "      --  "})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    const std::string version = parse({"-V"}, MessageLanguage::Chinese).text;
    EXPECT_TRUE(version.starts_with("framlet (Framlet) 3.1.4\n版权所有 (C) 2027 Framlet 作者。\n")) << version;
    EXPECT_NE(version.find("\n许可证 MIT："), std::string::npos) << version;
    EXPECT_NE(version.find("不附带任何许可证。"), std::string::npos) << version;
    EXPECT_TRUE(version.ends_with("\n\n由 Framlet 项目编写。\n")) << version;
    EXPECT_EQ(parse({"--x"}, MessageLanguage::Chinese).text,
              "framlet：无法识别的选项 “--x”\n请尝试执行 “framlet --help” 来获取更多信息。\n");
    // Only the action is checked here, to show that surplus operands are refused in this language
    // as well.
    EXPECT_EQ(parse({"a", "b"}, MessageLanguage::Chinese).action, Action::UsageError);
}

TEST(CommandLineTest, TheFirstLocaleVariableSetDecidesTheLanguage) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        MessageLanguage language;
    };
    const auto zh = MessageLanguage::Chinese, en = MessageLanguage::English;
    // The order is LC_ALL, LC_MESSAGES, LANG. An empty value counts as not set, so two empty
    // strings let "zh_TW" through, whereas "C" is a value and ends the search even if LANG is
    // Chinese. Region and character set after "zh" make no difference, and with nothing set the
    // messages are English.
    for (const Case& c : {Case{nullptr, nullptr, nullptr, en}, Case{nullptr, nullptr, "zh_CN.UTF-8", zh},
                          Case{nullptr, nullptr, "en_US.UTF-8", en}, Case{"C", nullptr, "zh_CN.UTF-8", en},
                          Case{"", "", "zh_TW", zh}, Case{nullptr, "zh_CN", "C", zh},
                          Case{"zh_CN.GB2312", "C", "C", zh}, Case{nullptr, nullptr, "C.UTF-8", en}}) {
        // Null pointers are shown as "-", because a null char pointer must not be streamed.
        EXPECT_EQ(messageLanguage(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(CommandLineTest, TraceTakesItsOptionsInEitherSpelling) {
    using F = TraceRequest::Format;
    struct Case {
        std::vector<std::string_view> args;
        // An empty optional means the option was not given, which has to stay distinct from a
        // given value; tolerance and format have defaults instead, 0 and the form file.
        std::optional<int> alpha;
        std::optional<uint32_t> key;
        int tolerance;
        F format;
        std::optional<std::string> output;
    };
    // Options may come before "--trace", and a value may follow as the next argument, after "=",
    // or directly after "-o". Colours are typed as RRGGBB but kept with red in the lowest byte:
    // "#102030" becomes 0x302010. "--key" is a prefix of both spellings of the colour option and
    // is accepted, since both mean the same. In "--output=-x" the dash belongs to the file name.
    for (const Case& c : {
             Case{{"--trace", "a.png"}, std::nullopt, std::nullopt, 0, F::FormFile, std::nullopt},
             Case{{"--trace=a.png", "--alpha=1"}, 1, std::nullopt, 0, F::FormFile, std::nullopt},
             Case{{"--alpha", "255", "--trace", "a.png"}, 255, std::nullopt, 0, F::FormFile, std::nullopt},
             Case{{"--trace", "a.png", "--key-colour", "FF00fe"}, std::nullopt, 0xFE00FFu, 0, F::FormFile, std::nullopt},
             Case{{"--trace", "a.png", "--key-color=#102030"}, std::nullopt, 0x302010u, 0, F::FormFile, std::nullopt},
             Case{{"--trace", "a.png", "--key=000001"}, std::nullopt, 0x010000u, 0, F::FormFile, std::nullopt},
             Case{{"--trace", "a.png", "--tol", "10", "--format", "vb"}, std::nullopt, std::nullopt, 10, F::Statements, std::nullopt},
             Case{{"--trace", "a.png", "--format=win32", "-o", "out.c"}, std::nullopt, std::nullopt, 0, F::Win32C, "out.c"},
             Case{{"--trace", "a.png", "-oout.svg", "--format=svg"}, std::nullopt, std::nullopt, 0, F::Svg, "out.svg"},
             Case{{"--trace", "a.png", "--output=-x", "--format=qt"}, std::nullopt, std::nullopt, 0, F::QtCpp, "-x"},
             Case{{"--trace", "a.png", "--format=css", "--tolerance=0"}, std::nullopt, std::nullopt, 0, F::Css, std::nullopt},
         }) {
        const CommandLine r = parse(c.args);
        ASSERT_EQ(r.action, Action::Trace) << joined(c.args) << "\n" << r.text;
        EXPECT_EQ(r.trace.picture, "a.png");
        EXPECT_EQ(r.trace.alpha, c.alpha) << joined(c.args);
        EXPECT_EQ(r.trace.keyColour, c.key) << joined(c.args);
        EXPECT_EQ(r.trace.tolerance, c.tolerance) << joined(c.args);
        EXPECT_EQ(r.trace.format, c.format) << joined(c.args);
        EXPECT_EQ(r.trace.output, c.output) << joined(c.args);
        // The picture goes into the trace request, not into the file that the designer would open.
        EXPECT_FALSE(r.file.has_value());
    }
}

TEST(CommandLineTest, WrongTraceOptionsAreUsageErrors) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view firstLine;
    };
    // An option that needs a value takes the next argument even if it starts with a dash, so
    // "--tolerance -1" fails on its range and not as an unknown option. An empty value after "="
    // is a wrong value, not a missing one. "--t" fits both "--trace" and "--tolerance" and is
    // therefore ambiguous. Since the picture is the value of "--trace", the first plain operand
    // beside it is already surplus. In the last case the colour is refused before the missing
    // value of "--alpha" is reached.
    for (const Case& c : {
             Case{{"--trace"}, "framlet: option '--trace' requires an argument"},
             Case{{"--trace", "a.png", "-o"}, "framlet: option requires an argument -- 'o'"},
             Case{{"--trace", "a.png", "--tolerance", "-1"}, "framlet: invalid tolerance '-1' (a whole number of pixels from 0 to 10)"},
             Case{{"--trace", "a.png", "--tolerance=11"}, "framlet: invalid tolerance '11' (a whole number of pixels from 0 to 10)"},
             Case{{"--trace", "a.png", "--tolerance=1.5"}, "framlet: invalid tolerance '1.5' (a whole number of pixels from 0 to 10)"},
             Case{{"--trace", "a.png", "--alpha=0"}, "framlet: invalid alpha threshold '0' (a whole number from 1 to 255)"},
             Case{{"--trace", "a.png", "--alpha=256"}, "framlet: invalid alpha threshold '256' (a whole number from 1 to 255)"},
             Case{{"--trace", "a.png", "--alpha="}, "framlet: invalid alpha threshold '' (a whole number from 1 to 255)"},
             Case{{"--trace", "a.png", "--key-colour=FF00F"}, "framlet: invalid colour 'FF00F' (six hexadecimal digits, RRGGBB)"},
             Case{{"--trace", "a.png", "--key-colour=GG0000"}, "framlet: invalid colour 'GG0000' (six hexadecimal digits, RRGGBB)"},
             Case{{"--trace", "a.png", "--format=png"}, "framlet: invalid format 'png' (frm, vb, svg, css, qt or win32)"},
             Case{{"--trace", "a.png", "--alpha=9", "--key-colour=000000"}, "framlet: options '--alpha' and '--key-colour' cannot be used together"},
             Case{{"--alpha=9"}, "framlet: option '--alpha' is only valid with --trace"},
             Case{{"a.frm", "-o", "x"}, "framlet: option '-o' is only valid with --trace"},
             Case{{"--trace", "a.png", "b.png"}, "framlet: extra operand 'b.png'"},
             Case{{"--trace", "a.png", "--trace", "b.png"}, "framlet: option '--trace' given more than once"},
             Case{{"--trace="}, "framlet: --trace needs a PICTURE"},
             Case{{"--t", "a.png"}, "framlet: option '--t' is ambiguous"},
             Case{{"--key-colou", "1", "--alpha"}, "framlet: invalid colour '1' (six hexadecimal digits, RRGGBB)"},
         }) {
        const CommandLine r = parse(c.args);
        ASSERT_EQ(r.action, Action::UsageError) << joined(c.args);
        EXPECT_EQ(r.text, std::string(c.firstLine) + "\nTry 'framlet --help' for more information.\n")
            << joined(c.args);
    }
    // Help still answers wherever it stands, a wrong value before it fails first.
    EXPECT_EQ(parse({"--trace", "a.png", "--help"}).action, Action::Answer);
    EXPECT_EQ(parse({"--alpha=0", "--help"}).action, Action::UsageError);
}

TEST(CommandLineTest, HelpListsTheTracingOptions) {
    for (MessageLanguage language : {MessageLanguage::English, MessageLanguage::Chinese}) {
        const std::string text = parse({"--help"}, language).text;
        // The names must appear in both languages. Where a needle ends at the equals sign, the
        // placeholder behind it is left open and may differ between them.
        for (const char* option : {"--trace=", "--alpha=N", "--key-colour=RRGGBB", "--tolerance=PX", "--format=",
                                   "-o, --output="})
            EXPECT_NE(text.find(option), std::string::npos) << option << "\nin\n" << text;
    }
}
