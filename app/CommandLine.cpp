/*
 * Turns the argument list into a single CommandLine: a start with at most one file, a ready text
 * to print, a usage error or a trace request. One pass over the arguments collects operands and
 * sends options to the long or short reader, and both hand values to the same checker, which fills
 * the trace request. A reader returns an empty optional to let the pass go on, or a finished
 * result that ends it there. Rules that span several options wait until the pass is over, since
 * options may come in any order. Messages come from one of two text tables, picked once by
 * language.
 */
#include "app/CommandLine.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "tracer/KeyColourText.h"

namespace framlet {

namespace {

enum class Option { Help, Version, Trace, Alpha, KeyColour, Tolerance, Format, Output };

// `name` is stored without its dashes. `takesValue` decides both ways: true demands a value, from
// after '=' or from the next argument, and false refuses one.
struct LongOption {
    std::string_view name;
    Option option;
    bool takesValue;
};

// Both spellings of the colour option; a prefix shared by them is no ambiguity.
constexpr std::array<LongOption, 9> kLongOptions = {{{"help", Option::Help, false},
                                                     {"version", Option::Version, false},
                                                     {"trace", Option::Trace, true},
                                                     {"alpha", Option::Alpha, true},
                                                     {"key-colour", Option::KeyColour, true},
                                                     {"key-color", Option::KeyColour, true},
                                                     {"tolerance", Option::Tolerance, true},
                                                     {"format", Option::Format, true},
                                                     {"output", Option::Output, true}}};

// The terminal texts in both languages; the Chinese ones follow the wording
// of the GNU tools' Simplified Chinese messages.
struct Quoted {  // a message around the argument it quotes
    // The argument goes between the two with nothing added, so quote marks and spaces belong in
    // these texts: "unrecognized option '" + "--foo" + "'".
    std::string_view before, after;
};

// Both language tables fill this by position, not by name. A field added, removed or moved here
// needs the same change in kEnglish and kChinese, or texts of the same type end up under the wrong
// message.
struct Texts {
    std::string_view help;
    std::string_view writtenBy;  // the copyright, the licence and the authors
    std::string_view program;  // what begins an error line
    // The two "needs" forms differ in what they quote: needsArgument the long option with its
    // dashes, needsShortArgument the bare letter.
    Quoted unrecognized, invalid, noArgument, ambiguous, extraOperand, needsArgument, needsShortArgument;
    Quoted badAlpha, badTolerance, badColour, badFormat, onlyWithTrace, twice;
    std::string_view alphaAndKey, noPicture;
    std::string_view tryHelp;
};

constexpr Texts kEnglish{
    "Usage: framlet [OPTION]... [FILE.frm]\n"
    "  or:  framlet --trace PICTURE [TRACE OPTION]...\n"
    "Design the outline of a non-rectangular window on a full-screen canvas and\n"
    "export it as a Visual Basic 5.0 form file or as code on the clipboard.\n"
    "With FILE.frm, open the shape that a form file written by Framlet holds.\n"
    "With a picture instead (BMP, JPEG, GIF, WMF, EMF, PNG, WebP, TIFF or SVG),\n"
    "open it as the background picture.\n"
    "With --trace, write the outline of PICTURE's shape without opening a window.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "  -V, --version  output version information and exit\n"
    "      --         end the options; what follows is the FILE.frm\n"
    "\n"
    "Tracing:\n"
    "      --trace=PICTURE     trace the outline of PICTURE (its top-left pixel is\n"
    "                          the window's origin)\n"
    "      --alpha=N           a pixel belongs to the shape when its alpha is at\n"
    "                          least N (1-255; 128 when the picture has transparent\n"
    "                          pixels and no --key-colour is given)\n"
    "      --key-colour=RRGGBB a pixel belongs to the shape when its colour differs\n"
    "                          from RRGGBB (the default for an opaque picture, with\n"
    "                          its top-left pixel's colour)\n"
    "      --tolerance=PX      simplify the outline by up to PX pixels (0-10;\n"
    "                          0, the default, is exact)\n"
    "      --format=FORMAT     frm (the form file, the default), vb (the clipboard\n"
    "                          statements), svg, css, qt or win32\n"
    "  -o, --output=FILE       write to FILE instead of the standard output\n"
    "\n"
    "Exit status: 0 when all went well, 1 for a picture that cannot be traced or an\n"
    "output that cannot be written, 2 for a wrong command line.\n"
    "\n"
    "Framlet needs an X11 display (XWayland on a Wayland desktop), but not to trace.\n"
    "\n"
    "Report bugs in the Framlet project's issue tracker.\n",
    "Copyright (C) 2027 the Framlet authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n"
    "The files that Framlet generates (form files, statements, exports, traced\n"
    "outlines) belong to whoever makes them; no licence is attached to them.\n"
    "\n"
    "Written by the Framlet project.\n",
    "framlet: ",
    {"unrecognized option '", "'"},
    {"invalid option -- '", "'"},
    {"option '", "' doesn't allow an argument"},
    {"option '", "' is ambiguous"},
    {"extra operand '", "'"},
    {"option '", "' requires an argument"},
    {"option requires an argument -- '", "'"},
    {"invalid alpha threshold '", "' (a whole number from 1 to 255)"},
    {"invalid tolerance '", "' (a whole number of pixels from 0 to 10)"},
    {"invalid colour '", "' (six hexadecimal digits, RRGGBB)"},
    {"invalid format '", "' (frm, vb, svg, css, qt or win32)"},
    {"option '", "' is only valid with --trace"},
    {"option '", "' given more than once"},
    "options '--alpha' and '--key-colour' cannot be used together",
    "--trace needs a PICTURE",
    "Try 'framlet --help' for more information.\n",
};

// Same order of fields as kEnglish. The quote marks and the colon after the program name are
// full-width here, which is why they are part of the texts and not added by the code that joins
// them.
constexpr Texts kChinese{
    "用法：framlet [选项]... [文件.frm]\n"
    "　或：framlet --trace 图片 [描出选项]...\n"
    "在全屏画布上设计异形窗口的轮廓，并导出为 Visual Basic 5.0 窗体文件\n"
    "或剪贴板上的代码。\n"
    "指定 文件.frm 时，打开 Framlet 所写窗体文件中的形状。\n"
    "指定图片文件（BMP、JPEG、GIF、WMF、EMF、PNG、WebP、TIFF 或 SVG）时，\n"
    "将其作为背景图片打开。\n"
    "指定 --trace 时，不打开窗口，写出 图片 中形状的轮廓。\n"
    "\n"
    "  -h, --help     显示此帮助信息并退出\n"
    "  -V, --version  显示版本信息并退出\n"
    "      --         结束选项；其后的参数即为 文件.frm\n"
    "\n"
    "描出轮廓：\n"
    "      --trace=图片        描出 图片 的轮廓（其左上角像素为窗口的原点）\n"
    "      --alpha=N           透明度不低于 N 的像素属于形状（1-255；图片含透明\n"
    "                          像素且未指定 --key-colour 时默认为 128）\n"
    "      --key-colour=RRGGBB 颜色不同于 RRGGBB 的像素属于形状（不透明图片的\n"
    "                          默认方式，关键色为其左上角像素的颜色）\n"
    "      --tolerance=PX      简化轮廓，偏差至多 PX 像素（0-10；默认 0 为精确）\n"
    "      --format=格式       frm（窗体文件，默认）、vb（剪贴板代码）、svg、css、\n"
    "                          qt 或 win32\n"
    "  -o, --output=文件       写入 文件 而不是标准输出\n"
    "\n"
    "退出状态：成功为 0；图片无法描出或无法写出结果为 1；命令行有误为 2。\n"
    "\n"
    "Framlet 需要 X11 显示（在 Wayland 桌面上通过 XWayland 运行），描出轮廓时不需要。\n"
    "\n"
    "请在 Framlet 项目的问题跟踪系统中报告错误。\n",
    "版权所有 (C) 2027 Framlet 作者。\n"
    "许可证 MIT：<https://opensource.org/licenses/MIT>。\n"
    "本软件是自由软件：您可以自由修改和重新发布它。\n"
    "在法律所允许的范围内，不提供任何担保。\n"
    "Framlet 生成的文件（窗体文件、语句、导出文件、描出的轮廓）归制作者所有，\n"
    "不附带任何许可证。\n"
    "\n"
    "由 Framlet 项目编写。\n",
    "framlet：",
    {"无法识别的选项 “", "”"},
    {"无效的选项 -- “", "”"},
    {"选项 “", "” 不允许有参数"},
    {"选项 “", "” 有歧义"},
    {"多余的操作对象 “", "”"},
    {"选项 “", "” 需要一个参数"},
    {"选项需要一个参数 -- “", "”"},
    {"无效的透明度阈值 “", "”（应为 1 到 255 的整数）"},
    {"无效的容差 “", "”（应为 0 到 10 的整数像素）"},
    {"无效的颜色 “", "”（应为六位十六进制数 RRGGBB）"},
    {"无效的格式 “", "”（应为 frm、vb、svg、css、qt 或 win32）"},
    {"选项 “", "” 只能与 --trace 一起使用"},
    {"选项 “", "” 指定了多次"},
    "选项 “--alpha” 与 “--key-colour” 不能同时使用",
    "--trace 需要一个图片",
    "请尝试执行 “framlet --help” 来获取更多信息。\n",
};

// A whole decimal number within [low, high], nothing else around it.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    // Nine digits at most keep the sum below within an int (999999999 fits), so it needs no
    // overflow check. Leading zeros count towards the nine: "007" is 7, but ten digits are refused
    // whatever their value.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        // Signs, spaces and decimal points end here too: "+5", " 5" and "1.5" are all refused.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The name must match in full and in lower case: unlike option names, "sv" or "SVG" gives nothing.
std::optional<TraceRequest::Format> formatValue(std::string_view text) {
    using F = TraceRequest::Format;
    static constexpr std::pair<std::string_view, F> kFormats[] = {
        {"frm", F::FormFile}, {"vb", F::Statements}, {"svg", F::Svg},
        {"css", F::Css},      {"qt", F::QtCpp},      {"win32", F::Win32C}};
    for (const auto& [name, format] : kFormats)
        if (text == name) return format;
    return std::nullopt;
}

// Good for one parse: the trace request and the two notes about tracing options are gathered in
// members and not cleared by parse(). It holds views of the caller's arguments and version text,
// which must outlive it.
class Parser {
public:
    Parser(std::string_view version, MessageLanguage language)
        : version_(version), t_(language == MessageLanguage::Chinese ? kChinese : kEnglish) {}

    CommandLine parse(std::span<const std::string_view> args) {
        args_ = args;
        std::vector<std::string_view> operands;
        bool optionsEnded = false;
        // No increment here: next_ already points past the current argument when an option is
        // read, so a reader that takes the following argument as its value advances it once more,
        // and the loop never sees that value as an option.
        for (next_ = 0; next_ < args_.size();) {
            const std::string_view arg = args_[next_++];
            std::optional<CommandLine> done;
            // The size test comes first, so an empty argument is an operand and arg[0] is not read
            // from it.
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                // A lone "-" is an operand, as everywhere.
                operands.push_back(arg);
            } else if (arg == "--") {
                // Only the first "--" is dropped; a later one finds optionsEnded set and counts as
                // an operand.
                optionsEnded = true;
            } else if (arg.starts_with("--")) {
                done = longOption(arg.substr(2));
            } else {
                done = shortOptions(arg.substr(1));
            }
            // --help and --version answer, and a wrong option fails, where they stand.
            if (done) return *done;
        }
        // Judged only now, because "--alpha=5 --trace a.png" is as good as the other order. With
        // --trace seen, the request is checked by its own rules and the checks below do not apply.
        if (traced_) return traceRequest(operands);
        if (!traceOnly_.empty()) return usageError(t_.onlyWithTrace, traceOnly_);
        // The first operand is the file, so the second is the one named as extra.
        if (operands.size() > 1) return usageError(t_.extraOperand, operands[1]);
        CommandLine start;
        if (!operands.empty()) start.file = std::string(operands.front());
        return start;
    }

private:
    // Finds the option by exact name or by a prefix that fits a single Option, then settles where
    // its value comes from. Empty means the option was taken and parsing goes on.
    std::optional<CommandLine> longOption(std::string_view body) {
        // Only the first '=' splits: "output=a=b" gives the name "output" and the value "a=b".
        // Without one, find() returns npos and the name is the whole body.
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const LongOption* found = nullptr;
        bool ambiguous = false;
        for (const LongOption& o : kLongOptions) {
            // An empty name, as in "--=x", would be a prefix of every option; stopping here makes
            // it unrecognized instead of ambiguous.
            if (name.empty()) break;
            if (o.name == name) {
                // An exact match wins over whatever prefixes were met earlier in the table, so the
                // ambiguity noted so far is withdrawn.
                found = &o;
                ambiguous = false;
                break;
            }
            if (o.name.starts_with(name)) {
                // Compares options, not names: "key-col" fits two entries with the same Option and
                // is accepted, while "t" fits trace and tolerance and is ambiguous; "to" is enough
                // for tolerance.
                if (found && found->option != o.option) ambiguous = true;
                if (!found) found = &o;
            }
        }
        if (!found) return usageError(t_.unrecognized, "--" + std::string(body));
        if (ambiguous) return usageError(t_.ambiguous, "--" + std::string(name));
        // From here on messages use the full table name, so a mistake in "--tol" is reported as
        // "--tolerance".
        const std::string spelled = "--" + std::string(found->name);
        if (!found->takesValue) {
            // Tests for the '=' itself, so "--help=" with nothing after it is refused as well.
            if (equals != std::string_view::npos) return usageError(t_.noArgument, spelled);
            return answer(found->option);
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            // May be empty: "--output=" passes an empty value on and leaves the next argument
            // alone.
            value = body.substr(equals + 1);
        } else if (next_ < args_.size()) {
            // Taken whatever it looks like, even with a leading dash: "--output --trace" names an
            // output called "--trace".
            value = args_[next_++];
        } else {
            return usageError(t_.needsArgument, spelled);
        }
        return takeValue(found->option, spelled, value);
    }

    // A cluster such as "-hV": its first letter answers, or is an error;
    // "-oFILE" and "-o FILE" name the output.
    std::optional<CommandLine> shortOptions(std::string_view letters) {
        // front() is valid because parse() sends only arguments of two characters or more here,
        // without their dash.
        if (letters.front() == 'h') return answer(Option::Help);
        if (letters.front() == 'V') return answer(Option::Version);
        if (letters.front() == 'o') {
            // The rest of the cluster is the name as it stands: "-oh" writes to "h" and does not
            // ask for help, and "-o=x" names "=x".
            if (letters.size() > 1) return takeValue(Option::Output, "-o", letters.substr(1));
            if (next_ < args_.size()) return takeValue(Option::Output, "-o", args_[next_++]);
            return usageError(t_.needsShortArgument, "o");
        }
        return usageError(t_.invalid, letters.substr(0, 1));
    }

    // Checks one value and stores it in the request; a bad value gives the error at once. Repeated
    // options overwrite, so "--alpha=5 --alpha=9" leaves 9, except --trace, which may come only
    // once.
    std::optional<CommandLine> takeValue(Option option, const std::string& spelled, std::string_view value) {
        TraceRequest& r = trace_;
        // Noted before the value is checked, and only the first time, so "--format=svg
        // --tolerance=2" without --trace blames --format.
        if (option != Option::Trace && traceOnly_.empty()) traceOnly_ = spelled;
        switch (option) {
        case Option::Trace:
            if (traced_) return usageError(t_.twice, "--trace");
            traced_ = true;
            r.picture = value;
            break;
        case Option::Alpha: {
            // 0 is out of range because the test is "at least N": with 0 each pixel would belong
            // to the shape.
            const auto alpha = wholeNumber(value, 1, 255);
            if (!alpha) return usageError(t_.badAlpha, value);
            r.alpha = *alpha;
            break;
        }
        case Option::KeyColour: {
            const auto colour = tracer::ParseKeyColour(value);
            if (!colour) return usageError(t_.badColour, value);
            r.keyColour = *colour;
            break;
        }
        case Option::Tolerance: {
            const auto tolerance = wholeNumber(value, 0, 10);
            if (!tolerance) return usageError(t_.badTolerance, value);
            r.tolerance = *tolerance;
            break;
        }
        case Option::Format: {
            const auto format = formatValue(value);
            if (!format) return usageError(t_.badFormat, value);
            r.format = *format;
            break;
        }
        case Option::Output:
            r.output = std::string(value);
            break;
        // Help and Version take no value and are answered before this point.
        default:
            break;
        }
        return std::nullopt;
    }

    // The rules that hold between options, checked once all are read. --trace has already taken
    // its picture as a value, so an operand left over is extra: "--trace a.png b.frm" fails on
    // "b.frm".
    CommandLine traceRequest(const std::vector<std::string_view>& operands) const {
        if (!operands.empty()) return usageError(t_.extraOperand, operands.front());
        if (trace_.alpha && trace_.keyColour) return usageError(t_.alphaAndKey);
        // Reached by "--trace=" or an empty argument after --trace; --trace as the last argument
        // has already failed for want of a value.
        if (trace_.picture.empty()) return usageError(t_.noPicture);
        CommandLine c;
        c.action = CommandLine::Action::Trace;
        c.trace = trace_;
        return c;
    }

    // Called with Help or Version only; whatever is not Help prints the version.
    CommandLine answer(Option option) const {
        CommandLine c;
        c.action = CommandLine::Action::Answer;
        if (option == Option::Help) {
            c.text = t_.help;
        } else {
            c.text = "framlet (Framlet) " + std::string(version_) + "\n";
            c.text += t_.writtenBy;
        }
        return c;
    }

    // Builds the full sentence and passes it to the overload below, which copies it into the
    // result before the temporary string goes.
    CommandLine usageError(const Quoted& message, std::string_view argument) const {
        return usageError(std::string(message.before) + std::string(argument) + std::string(message.after));
    }

    // Each usage error ends up here, so all have the same two lines: the program's name with the
    // message, then the hint to try --help.
    CommandLine usageError(std::string_view message) const {
        CommandLine c;
        c.action = CommandLine::Action::UsageError;
        c.text.append(t_.program).append(message).append("\n");
        c.text += t_.tryHelp;
        return c;
    }

    std::string_view version_;
    // Refers to one of the two constant tables, which last as long as the program.
    const Texts& t_;
    std::span<const std::string_view> args_;
    // Index of the first argument not yet read, shared by the loop and the option readers.
    size_t next_ = 0;
    TraceRequest trace_;
    // Kept apart from the picture's name, which can be empty although --trace was given.
    bool traced_ = false;
    std::string traceOnly_;  // the first tracing option given, for the error without --trace
};

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version,
                             MessageLanguage language) {
    // A new Parser for each call, so nothing carries over from an earlier command line.
    return Parser(version, language).parse(args);
}

MessageLanguage messageLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        // The first value that is set settles it, even when it is not Chinese: LC_ALL=C with
        // LANG=zh_CN.UTF-8 gives English.
        return std::string_view(value).starts_with("zh") ? MessageLanguage::Chinese : MessageLanguage::English;
    }
    return MessageLanguage::English;
}

}  // namespace framlet
