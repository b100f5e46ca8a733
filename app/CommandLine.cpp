#include "app/CommandLine.h"

#include <array>
#include <vector>

namespace framlet {

namespace {

enum class Option { Help, Version };

struct LongOption {
    std::string_view name;
    Option option;
};

constexpr std::array<LongOption, 2> kLongOptions = {{{"help", Option::Help}, {"version", Option::Version}}};

// The terminal texts in both languages; the Chinese ones follow the wording
// of the GNU tools' Simplified Chinese messages.
struct Quoted {  // a message around the argument it quotes
    std::string_view before, after;
};

struct Texts {
    std::string_view help;
    std::string_view writtenBy;
    std::string_view program;  // what begins an error line
    Quoted unrecognized, invalid, noArgument, ambiguous, extraOperand;
    std::string_view tryHelp;
};

constexpr Texts kEnglish{
    "Usage: framlet [OPTION]... [FILE.frm]\n"
    "Design the outline of a non-rectangular window on a full-screen canvas and\n"
    "export it as a Visual Basic 5.0 form file or as code on the clipboard.\n"
    "With FILE.frm, open the shape that a form file written by Framlet holds.\n"
    "With a picture instead (BMP, JPEG, GIF, WMF, EMF, PNG, WebP, TIFF or SVG),\n"
    "open it as the background picture.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "  -V, --version  output version information and exit\n"
    "      --         end the options; what follows is the FILE.frm\n"
    "\n"
    "Framlet needs an X11 display (XWayland on a Wayland desktop).\n"
    "\n"
    "Report bugs in the Framlet project's issue tracker.\n",
    "Written by the Framlet project.\n",
    "framlet: ",
    {"unrecognized option '", "'"},
    {"invalid option -- '", "'"},
    {"option '", "' doesn't allow an argument"},
    {"option '", "' is ambiguous"},
    {"extra operand '", "'"},
    "Try 'framlet --help' for more information.\n",
};

constexpr Texts kChinese{
    "用法：framlet [选项]... [文件.frm]\n"
    "在全屏画布上设计异形窗口的轮廓，并导出为 Visual Basic 5.0 窗体文件\n"
    "或剪贴板上的代码。\n"
    "指定 文件.frm 时，打开 Framlet 所写窗体文件中的形状。\n"
    "指定图片文件（BMP、JPEG、GIF、WMF、EMF、PNG、WebP、TIFF 或 SVG）时，\n"
    "将其作为背景图片打开。\n"
    "\n"
    "  -h, --help     显示此帮助信息并退出\n"
    "  -V, --version  显示版本信息并退出\n"
    "      --         结束选项；其后的参数即为 文件.frm\n"
    "\n"
    "Framlet 需要 X11 显示（在 Wayland 桌面上通过 XWayland 运行）。\n"
    "\n"
    "请在 Framlet 项目的问题跟踪系统中报告错误。\n",
    "由 Framlet 项目编写。\n",
    "framlet：",
    {"无法识别的选项 “", "”"},
    {"无效的选项 -- “", "”"},
    {"选项 “", "” 不允许有参数"},
    {"选项 “", "” 有歧义"},
    {"多余的操作对象 “", "”"},
    "请尝试执行 “framlet --help” 来获取更多信息。\n",
};

class Parser {
public:
    Parser(std::string_view version, MessageLanguage language)
        : version_(version), t_(language == MessageLanguage::Chinese ? kChinese : kEnglish) {}

    CommandLine parse(std::span<const std::string_view> args) {
        std::vector<std::string_view> operands;
        bool optionsEnded = false;
        for (std::string_view arg : args) {
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                // A lone "-" is an operand, as everywhere.
                operands.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg.starts_with("--")) {
                // Every option answers or fails at once; none lets the designer start.
                return longOption(arg.substr(2));
            } else {
                return shortOptions(arg.substr(1));
            }
        }
        if (operands.size() > 1) return usageError(t_.extraOperand, operands[1]);
        CommandLine start;
        if (!operands.empty()) start.file = std::string(operands.front());
        return start;
    }

private:
    CommandLine longOption(std::string_view body) {
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const LongOption* found = nullptr;
        int matches = 0;
        for (const LongOption& o : kLongOptions) {
            if (name.empty()) break;
            if (o.name == name) {
                found = &o;
                matches = 1;
                break;
            }
            if (o.name.starts_with(name)) {
                found = &o;
                ++matches;
            }
        }
        if (matches == 0) return usageError(t_.unrecognized, "--" + std::string(body));
        if (matches > 1) return usageError(t_.ambiguous, "--" + std::string(name));
        if (equals != std::string_view::npos) return usageError(t_.noArgument, "--" + std::string(found->name));
        return answer(found->option);
    }

    // A cluster such as "-hV": its first letter answers, or is an error.
    CommandLine shortOptions(std::string_view letters) {
        if (letters.front() == 'h') return answer(Option::Help);
        if (letters.front() == 'V') return answer(Option::Version);
        return usageError(t_.invalid, letters.substr(0, 1));
    }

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

    CommandLine usageError(const Quoted& message, std::string_view argument) const {
        CommandLine c;
        c.action = CommandLine::Action::UsageError;
        c.text.append(t_.program).append(message.before).append(argument).append(message.after).append("\n");
        c.text += t_.tryHelp;
        return c;
    }

    std::string_view version_;
    const Texts& t_;
};

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version,
                             MessageLanguage language) {
    return Parser(version, language).parse(args);
}

MessageLanguage messageLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("zh") ? MessageLanguage::Chinese : MessageLanguage::English;
    }
    return MessageLanguage::English;
}

}  // namespace framlet
