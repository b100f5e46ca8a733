/*
 * Turns each input action into an xdotool command line and runs it as a separate process on the
 * session's display. The actions all end in run(), which pumps Qt while it waits and throws on a
 * timeout or a non-zero exit, so a test stops at input that could not be sent.
 */
#include "support/XInput.h"

#include <chrono>
#include <stdexcept>

#include "support/Process.h"
#include "support/QtPump.h"
#include "support/XSession.h"

namespace framlet::test {

void XInput::run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The program under test keeps running while xdotool waits for it.
    const CommandResult r = runCommand(argv, std::chrono::seconds(20), {{"DISPLAY", session_.display()}}, pumpQt);
    if (r.timedOut || r.exitCode != 0)
        throw std::runtime_error("xdotool failed (" + std::to_string(r.exitCode) + "): " + r.output);
}

void XInput::move(int x, int y) { run({"mousemove", std::to_string(x), std::to_string(y)}); }

void XInput::moves(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::string> args;
    for (auto [x, y] : points) {
        args.push_back("mousemove");
        args.push_back(std::to_string(x));
        args.push_back(std::to_string(y));
    }
    // One process does the whole chain: (1, 2) and (3, 4) become "mousemove 1 2 mousemove 3 4".
    run(args);
}

void XInput::click(int button, int repeat) {
    run({"click", "--repeat", std::to_string(repeat), "--delay", "60", std::to_string(button)});
}

// The button stays pressed across later calls until up() gets the same number, which makes drags
// possible.
void XInput::down(int button) { run({"mousedown", std::to_string(button)}); }

void XInput::up(int button) { run({"mouseup", std::to_string(button)}); }

void XInput::key(const std::string& keys) { run({"key", keys}); }

void XInput::keyDown(const std::string& k) { run({"keydown", k}); }

void XInput::keyUp(const std::string& k) { run({"keyup", k}); }

void XInput::activate(unsigned long window) { run({"windowactivate", std::to_string(window)}); }

}  // namespace framlet::test
