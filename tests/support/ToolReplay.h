#pragma once
// Seeded random input through any tool: after each step the incrementally
// drawn canvas is compared with a full redraw of the same state, made on a
// second designer so that the one under test keeps what the tools drew.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/DesignerHarness.h"

namespace framlet::testing {

struct ReplayAction {
    const char* name;
    int weight;
    std::function<void(DesignerHarness&, std::mt19937&)> run;
};

// What to do after a step: whether to compare, pixels that may differ (the
// inverting pen sets a few joints once more or less than the redraw does),
// and whether to redraw the designer under test (F5) before the next step,
// so that one accepted difference does not carry on.
struct ReplayCheck {
    bool compare = true;
    std::vector<POINTAPI> exempt;
    bool resync = true;
};

// The canvas a full redraw gives for the designer's state.
inline Image fullRedrawOf(const DesignerHarness& d) {
    const ScreenMetrics screen = d.host.screen();
    DesignerHarness mirror(screen.widthPixels(), screen.heightPixels());
    mirror.form.state = d.form.state;
    mirror.form.Refurbish();
    return mirror.pixels();
}

// Runs `steps` actions picked by weight; `check` looks at the state after
// each one. Returns the number of comparisons made.
inline int replayTool(DesignerHarness& d, uint32_t seed, int steps, const std::vector<ReplayAction>& actions,
                      const std::function<ReplayCheck(const DesignerHarness&)>& check, const std::string& name) {
    std::mt19937 rng(seed);
    std::vector<int> weights;
    for (const ReplayAction& a : actions) weights.push_back(a.weight);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const int width = d.canvas().width();
    int compared = 0;
    for (int step = 0; step < steps; ++step) {
        const ReplayAction& action = actions[pick(rng)];
        action.run(d, rng);
        const ReplayCheck c = check(d);
        if (c.compare) {
            ++compared;
            Image now = d.pixels();
            Image expected = fullRedrawOf(d);
            for (const POINTAPI& p : c.exempt) {
                if (p.X < 0 || p.Y < 0 || p.X >= width || p.Y >= d.canvas().height()) continue;
                const size_t at = static_cast<size_t>(p.Y) * width + p.X;
                expected[at] = now[at];
            }
            if (now != expected) {
                ADD_FAILURE() << name << " seed " << seed << " step " << step << " (" << action.name << "): "
                              << writeSideBySide(name, width, d.canvas().height(), now, expected);
                return compared;
            }
        }
        if (c.resync) d.key(Key::F5);
    }
    return compared;
}

}  // namespace framlet::testing
