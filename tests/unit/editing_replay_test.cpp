// Seeded random sequences that mix drawing with the Line tool, its undo,
// closing, discarding, vertex editing (drag, insert, delete), undoing edits
// and redo, against a model of the outline kept here: a plain list of
// points with lists of whole earlier outlines to go back to. After every
// step the designer's outline is the model's, and its canvas is what a full
// redraw draws (with the handles while editing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/EditingSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

struct Outline {
    std::vector<POINTAPI> points;
    bool closed = false;
    friend bool operator==(const Outline&, const Outline&) = default;
};

// The model: the outline, the edits that Ctrl+Z in editing takes back
// (whole outlines before each edit), and what Redo brings back, each entry
// marked as an edit (it goes back on the undo list) or not.
struct Model {
    Outline now;
    bool editing = false;
    std::vector<Outline> undoEdits;
    struct Redo {
        Outline outline;
        bool edit;
    };
    std::vector<Redo> redo;

    void drew() {
        redo.clear();
        undoEdits.clear();
    }
    void edited(const Outline& before) {
        undoEdits.push_back(before);
        redo.clear();
    }
    // Redo: the last outline taken back returns; an edit goes back on the
    // undo list.
    void redone() {
        if (redo.empty()) return;
        const Redo r = redo.back();
        redo.pop_back();
        if (r.edit) undoEdits.push_back(now);
        now = r.outline;
    }
    // The handle under p: the highest index within 3 pixels both ways.
    int handleAt(POINTAPI p) const {
        for (int i = static_cast<int>(now.points.size()) - 1; i >= 0; --i)
            if (std::abs(now.points[i].X - p.X) <= 3 && std::abs(now.points[i].Y - p.Y) <= 3) return i;
        return -1;
    }
    // The edge nearest p within 3 pixels, the later one on a tie.
    int edgeNear(POINTAPI p) const {
        const size_t n = now.points.size();
        int best = -1;
        double bestDistance = 3.0;
        for (size_t i = 0; i < n; ++i) {
            const POINTAPI a = now.points[i], b = now.points[(i + 1) % n];
            const double dx = b.X - a.X, dy = b.Y - a.Y, l = dx * dx + dy * dy;
            double t = l > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l : 0;
            t = std::fmin(1, std::fmax(0, t));
            const double d = std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
            if (d <= bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        return best;
    }
};

Outline outlineNow(const DesignerState& s) { return {outlineOf(s), s.ShapeClosed}; }

std::string describe(const Outline& o) {
    std::string out = std::to_string(o.points.size()) + (o.closed ? " closed:" : " open:");
    for (const POINTAPI& p : o.points) out.append(" ").append(std::to_string(p.X)).append(",").append(std::to_string(p.Y));
    return out;
}

POINTAPI anywhere(std::mt19937& rng) {
    std::uniform_int_distribution<int> x(40, 1000), y(60, 740);
    return {x(rng), y(rng)};
}

// One sequence; returns the number of steps whose canvas was compared.
int replay(uint32_t seed, int steps) {
    DesignerHarness d{1024, 768};
    if (seed % 2) d.form.Check2->setValue(1);
    DesignerState& s = d.state();
    d.key(Key::F5);  // the guide text goes
    Model m;
    std::mt19937 rng(seed);
    int compared = 0;
    for (int step = 0; step < steps; ++step) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        std::string what;
        // Pixels the Line tool's incremental drawing may leave differing
        // from the redraw: the dot on vertex 0, an undo's erase from the band's end.
        bool lineDrawing = false, exact = true;
        if (!m.now.closed) {
            if (roll < 45) {
                what = "click";
                const POINTAPI p = anywhere(rng);
                d.moveAndClick(static_cast<float>(p.X), static_cast<float>(p.Y));
                m.now.points.push_back(p);
                m.drew();
                lineDrawing = true;
            } else if (roll < 55) {
                what = "right click";
                const POINTAPI p = anywhere(rng);
                d.move(static_cast<float>(p.X), static_cast<float>(p.Y));
                d.click(static_cast<float>(p.X), static_cast<float>(p.Y), Button::Right);
                if (!m.now.points.empty()) {
                    m.redo.push_back({m.now, false});
                    m.now.points.pop_back();
                }
                lineDrawing = true;
                exact = false;
            } else if (roll < 70) {
                what = "close";
                d.key(Key::Return);
                if (m.now.points.size() >= 3) {
                    m.now.closed = true;
                    m.drew();
                    exact = false;  // the hints of closing are no part of a redraw
                }
                lineDrawing = true;
            } else if (roll < 75) {
                what = "discard";
                d.key('Z', Shift::Ctrl);
                if (!m.now.points.empty()) m.redo.push_back({m.now, false});
                m.now = {};
            } else {
                what = "redo";
                redo(d);
                m.redone();
                lineDrawing = !m.now.closed;
            }
        } else if (!m.editing) {
            if (roll < 60) {
                what = "V";
                d.key('V');
                m.editing = true;
            } else if (roll < 80) {
                what = "discard";
                d.key('Z', Shift::Ctrl);
                m.redo.push_back({m.now, false});
                m.now = {};
            } else {
                what = "redo";
                redo(d);
                m.redone();
            }
        } else {
            const int n = static_cast<int>(m.now.points.size());
            if (roll < 35) {
                what = "drag";
                const POINTAPI from = m.now.points[std::uniform_int_distribution<int>(0, n - 1)(rng)];
                const POINTAPI to = anywhere(rng);
                const int i = m.handleAt(from);
                const Outline before = m.now;
                dragVertex(d, from, to);
                if (m.now.points[i] != to) {
                    m.now.points[i] = to;
                    m.edited(before);
                }
            } else if (roll < 50) {
                what = "insert";
                const int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
                const POINTAPI a = m.now.points[i], b = m.now.points[(i + 1) % n];
                const POINTAPI p{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
                d.move(static_cast<float>(p.X), static_cast<float>(p.Y));
                d.doubleClick(static_cast<float>(p.X), static_cast<float>(p.Y));
                const int e = m.edgeNear(p);
                if (m.handleAt(p) < 0 && e >= 0) {
                    const Outline before = m.now;
                    m.now.points.insert(m.now.points.begin() + e + 1, p);
                    m.edited(before);
                }
            } else if (roll < 62) {
                what = "delete";
                const POINTAPI p = m.now.points[std::uniform_int_distribution<int>(0, n - 1)(rng)];
                d.move(static_cast<float>(p.X), static_cast<float>(p.Y));
                if (roll % 2) d.key(Key::Delete);
                else d.click(static_cast<float>(p.X), static_cast<float>(p.Y), Button::Right);
                if (n > 3) {
                    const Outline before = m.now;
                    m.now.points.erase(m.now.points.begin() + m.handleAt(p));
                    m.edited(before);
                }
            } else if (roll < 77) {
                what = "undo edit";
                d.key('Z', Shift::Ctrl);
                if (!m.undoEdits.empty()) {
                    m.redo.push_back({m.now, true});
                    m.now = m.undoEdits.back();
                    m.undoEdits.pop_back();
                }
            } else if (roll < 90) {
                what = "redo";
                d.key('Z', Shift::Ctrl | Shift::ShiftKey);
                m.redone();
            } else {
                what = roll < 95 ? "V" : "Esc";
                d.key(roll < 95 ? 'V' : Key::Escape);
                m.editing = false;
            }
        }
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + what + ")";
        if (!(outlineNow(s) == m.now)) {
            ADD_FAILURE() << where << ": the outline is " << describe(outlineNow(s)) << "\nthe model has "
                          << describe(m.now);
            return compared;
        }
        if (d.form.vertexEditor().active() != m.editing) {
            ADD_FAILURE() << where << ": editing is " << d.form.vertexEditor().active();
            return compared;
        }
        if (exact) {
            Image now = d.pixels(), want = redrawOf(d);
            if (lineDrawing && s.VertexCount > 0) {
                const size_t at = static_cast<size_t>(s.Vertices[0].Y) * 1024 + s.Vertices[0].X;
                want[at] = now[at];
            }
            ++compared;
            const ::testing::AssertionResult same = sameImage(now, want, 1024, 768, "editing-replay");
            if (!same) {
                ADD_FAILURE() << where << ": " << same.message();
                return compared;
            }
        }
        // The Line tool's pixels of doubt do not carry on into the next step.
        if (lineDrawing) d.key(Key::F5);
    }
    return compared;
}

}  // namespace

TEST(EditingReplay, SeededSequencesKeepTheModelsOutlineAndAFullRedrawOnScreen) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) compared += replay(seed * 7919, 160);
    EXPECT_GT(compared, 1500);
}
