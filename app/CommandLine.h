#pragma once
// The program's arguments, read the GNU way before any display is opened:
// options and the one FILE.frm may come in any order, "--" ends the options,
// a long option may be shortened while it stays unambiguous, and the first of
// --help and --version answers at once.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "output/trace/TraceRequest.h"

namespace framlet {

enum class MessageLanguage { English, Chinese };

struct CommandLine {
    enum class Action {
        Start,        // start the designer, opening `file` when one was given
        Answer,       // print `text` on stdout and exit with status 0
        UsageError,   // print `text` on stderr and exit with status 2
        Trace,        // write the outline that `trace` asks for, without a display
    };
    Action action = Action::Start;
    std::optional<std::string> file;
    std::string text;
    TraceRequest trace;

    int exitStatus() const { return action == Action::UsageError ? 2 : 0; }
};

// `args` leaves out the program name; `version` is the one --version prints.
CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version,
                             MessageLanguage language = MessageLanguage::English);

// The language of the terminal messages as the locale variables choose it:
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides, Chinese when it begins with "zh". Null stands for unset.
MessageLanguage messageLanguage(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace framlet
