#pragma once
// Real X input through xdotool (the XTEST extension): what a user's mouse
// and keyboard would send.
#include <string>
#include <vector>

namespace framlet::test {

class XSession;

class XInput {
public:
    explicit XInput(const XSession& session) : session_(session) {}
    void move(int x, int y);
    // Many moves in one go: each becomes its own motion event.
    void moves(const std::vector<std::pair<int, int>>& points);
    void click(int button, int repeat = 1);
    void down(int button);
    void up(int button);
    // xdotool key names, e.g. "ctrl+x", "F1", "shift+a".
    void key(const std::string& keys);
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Asks the window manager to activate (and so restore) a window.
    void activate(unsigned long window);
    void run(const std::vector<std::string>& args);

private:
    const XSession& session_;
};

}  // namespace framlet::test
