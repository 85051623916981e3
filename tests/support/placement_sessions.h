// Random sessions of what users do to the child windows, and the program's frames: the same
// sessions drive the placement model alone (tests/shell) and the real windows (tests/ui). No Qt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/placement_geometry.h"

namespace orv::testing::placement {

using orv::placement::Point;
using orv::placement::Rect;
using orv::placement::Size;

// The program's frames as its start makes them on the test fonts at 96 DPI, in the order of their
// default places, with those places: the time panel at the top
// left, the month grid beside it, the Symmetry and Julian windows below it, the events list and
// the Hebrew window below those, the User dialog beside the events list, the Gregorian window below
// the month grid, the lunar window beside it, the Persian and oriental windows at the User dialog.
struct ProgramFrame {
    const char* name;
    const char* item;  // its Window-menu item; none for the time panel
    Size size;
    Point rule;
    bool shownAtFirstStart;
    // The window asks for its size (the events list asks none: all of its size is the user's,
    // and a start gives it the size it had at Quit, cut as any size the user gave).
    bool asksItsSize = true;
};

inline constexpr int kTitleBar = 24;

inline const std::vector<ProgramFrame>& ProgramFrames() {
    static const std::vector<ProgramFrame> frames = {
        {"TimeAstro", nullptr, {633, 276}, {0, 0}, true},
        {"Monthly", "CalendarMonth", {310, 235}, {634, 0}, true},
        {"Symmetry", "SymCal", {701, 242}, {0, 277}, true},
        {"Julian", "JulianCal", {403, 165}, {0, 520}, false},
        {"Events", "ShowEvents", {624, 209}, {0, 686}, true, false},
        {"Hebrew", "HebrewCal", {743, 141}, {0, 896}, true},
        {"User", "SetUserLoc", {594, 350}, {625, 686}, false},
        {"Gregorian", "GregCal", {374, 163}, {702, 236}, true},
        {"Lunar", "LunarWindow", {268, 251}, {1077, 212}, true},
        {"Persian", "PersianCal", {304, 97}, {625, 686}, false},
        {"Chinese", "OrientCal", {415, 233}, {625, 783}, false},
    };
    return frames;
}

inline const ProgramFrame* ProgramFrameNamed(const std::string& name) {
    for (const ProgramFrame& f : ProgramFrames())
        if (name == f.name) return &f;
    return nullptr;
}

// The screens of the sessions (800 x 600 for a crowded area), and the document area the main window
// leaves on each: maximised, the screen less a panel, the window's title bar and its menu bar;
// restored, the main window's first size (1024 x 720 pixels) as far as the screen holds it.
inline const std::vector<Size>& Screens() {
    static const std::vector<Size> screens = {{800, 600},   {1024, 768},  {1280, 800},
                                              {1400, 1000}, {1920, 1080}, {2560, 1440}};
    return screens;
}
inline Size MaximisedArea(Size screen) { return {screen.width, screen.height - 69}; }
// The largest area the main window leaves its frames: maximised on the largest screen.
inline Size LargestArea() {
    Size largest;
    for (const Size& s : Screens()) largest = {std::max(largest.width, s.width), std::max(largest.height, s.height)};
    return MaximisedArea(largest);
}
// A frame's size edited into the store between a Quit and the next start, larger than any screen
// in one dimension at least: "Width", "Height" or both of 30000 twips; 0 in a dimension left as
// the Quit stored it.
inline const std::vector<Size>& EditedSizes() {
    static const std::vector<Size> sizes = {{2000, 2000}, {2000, 0}, {0, 2000}};
    return sizes;
}
// The size a Quit stored as the edit Edited leaves it.
inline Size AsEdited(Size stored, Size edited) {
    return {edited.width > 0 ? edited.width : stored.width, edited.height > 0 ? edited.height : stored.height};
}
inline Size RestoredArea(Size screen) { return {std::min(1024, screen.width), std::min(701, screen.height - 69)}; }

// What the document area shows of a frame: the frame itself, a small title bar at the area's
// bottom, or the whole area.
enum class FrameState { Normal, Minimised, Maximised };

// How the user changes a frame's state: a button of its title bar (of the menu bar's, for a
// maximised frame), its system menu, or a double-click on its title.
enum class Through { Button, SystemMenu, DoubleClick };

// What the user does, or the program's start; or a window's content asking for another size (a
// choice in the month grid's calendar box, a day step).
enum class Act { Start, Open, Close, Move, Resize, Raise, Area, Restart, Content, State };
struct Step {
    Act act;
    std::string name;  // the frame acted on; Restart: the one whose stored size was edited, or none
    Rect rect;         // Move: where to (its size unused); Resize: the new rectangle; Content: the size;
                       // Restart: the size edited into the store
    Size area;         // Start, Area, Restart: the area's size
    std::string why;   // Area and Restart: the change ("maximised at 1920x1080")
    FrameState state = FrameState::Normal;  // State: the frame's new state
    Through through = Through::Button;      // State: how the user gives it
    Size largest = {};  // Restart: the largest area the main window leaves its frames

    std::string Text() const {
        const auto rect_text = [](const Rect& r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                   std::to_string(r.height);
        };
        const std::string area_text = std::to_string(area.width) + "x" + std::to_string(area.height);
        switch (act) {
            case Act::Start: return "start, area " + area_text;
            case Act::Open: return "open " + name;
            case Act::Close: return "close " + name;
            case Act::Move: return "move " + name + " to " + std::to_string(rect.x) + "," + std::to_string(rect.y);
            case Act::Resize: return "resize " + name + " to " + rect_text(rect);
            case Act::Raise: return "raise " + name;
            case Act::Area: return why + ", area " + area_text;
            case Act::Restart:
                return "Quit" +
                       (name.empty() ? std::string()
                                     : ", the stored size of " + name + " edited to " +
                                           (rect.width > 0 ? std::to_string(rect.width) : "(as stored)") + "x" +
                                           (rect.height > 0 ? std::to_string(rect.height) : "(as stored)") + ",") +
                       " and start " + why + ", area " + area_text;
            case Act::Content:
                return "the content of " + name + " asks for " + std::to_string(rect.width) + "x" +
                       std::to_string(rect.height);
            case Act::State: {
                const char* verbs[] = {"restore ", "minimise ", "maximise "};
                const char* ways[] = {" by its button", " by its system menu", " by a double-click on its title"};
                return verbs[static_cast<int>(state)] + name + ways[static_cast<int>(through)];
            }
        }
        return "?";
    }
};

// One frame shown, as the user sees it.
struct Seen {
    std::string name;
    Rect rect;
    FrameState state = FrameState::Normal;
};
// What the user sees: the area's size, the shown frames bottom first, the active one. Drawn: the
// rectangles of minimised and maximised frames are where the area draws them (the real windows);
// else where those frames come back to when restored (the model's account).
struct Layout {
    Size area;
    std::vector<Seen> stack;
    std::string active;
    bool drawn = false;

    const Seen* Find(const std::string& name) const {
        for (const Seen& s : stack)
            if (s.name == name) return &s;
        return nullptr;
    }
    std::string Text() const {
        std::string out;
        const char* states[] = {"", " minimised", " maximised"};
        for (const Seen& s : stack)
            out += "\n    " + s.name + " " + std::to_string(s.rect.x) + "," + std::to_string(s.rect.y) + " " +
                   std::to_string(s.rect.width) + "x" + std::to_string(s.rect.height) + states[static_cast<int>(s.state)];
        return out + "\n    active " + active;
    }
};

// A small generator of its own, so that a seed gives the same session with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to N - 1.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    uint64_t state_;
};

// A session of Count steps after the first start: windows opened and closed (a maximised one
// mostly, while one is), frames dragged,
// resized, raised, minimised, maximised and restored, the main window maximised and restored, moved
// to another screen, quit and started again (which shows the Symmetry window again, closed or not),
// and windows whose content asks for another size. Layout gives what is shown before each step (the
// steps depend on it). While a frame is maximised it covers the others: the user acts on it alone
// (or raises another, as the Window menu or Ctrl+Tab does); a minimised frame is not dragged.
class SessionMaker {
public:
    explicit SessionMaker(uint64_t seed) : random_(seed) {
        screen_ = Screens()[static_cast<size_t>(random_.Below(static_cast<int>(Screens().size())))];
        maximised_ = random_.Below(4) != 0;
        minimisedClosedAt_ = random_.Between(1, 12);
    }
    Step First() { return {Act::Start, "", {}, Area(), ""}; }
    Step Next(const Layout& now) {
        ++taken_;
        for (const Seen& s : now.stack) seen_.insert(s.name);
        const bool maximised = !now.stack.empty() && now.stack.back().state == FrameState::Maximised;
        if (std::optional<Step> step = MinimisedClosed(now, maximised)) return *step;
        // Now and then a window maximised and closed so; then mostly another maximised, and a third
        // opened, which has the area show the frames in their states again.
        const int after = std::exchange(afterClosed_, 0);
        const Seen* top = now.stack.empty() ? nullptr : &now.stack.back();
        if (after == 0 && top && top->name != "TimeAstro" && random_.Below(10) == 0) {
            Step step{Act::State, top->name, {}, {}, ""};
            step.state = FrameState::Maximised;
            step.through = top->state == FrameState::Normal ? static_cast<Through>(random_.Below(3)) : Through::Button;
            if (top->state != FrameState::Maximised) {
                afterClosed_ = 3;
                return step;
            }
        }
        if (after == 3 && maximised && top->name != "TimeAstro") {
            afterClosed_ = 1;
            return {Act::Close, top->name, {}, {}, ""};
        }
        if (after > 0 && after < 3 && random_.Below(3) != 0) {
            std::vector<std::string> hidden;
            for (const ProgramFrame& f : ProgramFrames())
                if (!now.Find(f.name)) hidden.push_back(f.name);
            if (after == 1 && !maximised && !now.stack.empty()) {
                const Seen& on = now.stack[static_cast<size_t>(random_.Below(static_cast<int>(now.stack.size())))];
                Step step{Act::State, on.name, {}, {}, ""};
                step.state = FrameState::Maximised;
                step.through = on.state == FrameState::Minimised ? Through::Button : static_cast<Through>(random_.Below(3));
                afterClosed_ = 2;
                return step;
            }
            if (after == 2 && maximised && !hidden.empty())
                return {Act::Open, hidden[static_cast<size_t>(random_.Below(static_cast<int>(hidden.size())))], {}, {}, ""};
        }
        for (;;) {
            const int pick = random_.Below(25);
            if (pick >= 22) {
                // A state the frame is not in; while one is maximised, that one's.
                const Seen& on = maximised ? now.stack.back()
                                           : now.stack[static_cast<size_t>(random_.Below(static_cast<int>(now.stack.size())))];
                const int state = (static_cast<int>(on.state) + 1 + random_.Below(2)) % 3;
                // A double-click on the title restores a frame that is not normal and maximises one
                // that is; a maximised frame shows no title bar of its own.
                auto through = static_cast<Through>(random_.Below(3));
                const bool clickable = on.state == FrameState::Normal ? state == static_cast<int>(FrameState::Maximised)
                                                                       : on.state == FrameState::Minimised && state == 0;
                if (through == Through::DoubleClick && !clickable) through = Through::Button;
                Step step{Act::State, on.name, {}, {}, ""};
                step.state = static_cast<FrameState>(state);
                step.through = through;
                return step;
            }
            if (pick >= 20) {
                // The month grid's calendar box, mostly; else a day step that changes a window.
                std::vector<std::string> fitting;
                for (const Seen& s : now.stack)
                    if (s.name != "Events") fitting.push_back(s.name);
                const std::string name = now.Find("Monthly") && random_.Below(2) == 0
                                             ? std::string("Monthly")
                                             : fitting[static_cast<size_t>(random_.Below(static_cast<int>(fitting.size())))];
                const Size own = ProgramFrameNamed(name)->size;
                const Size size{own.width + random_.Between(-40, 140), own.height + random_.Between(-30, 90)};
                return {Act::Content, name, Rect::At({0, 0}, size), {}, ""};
            }
            std::vector<const ProgramFrame*> hidden;
            for (const ProgramFrame& f : ProgramFrames())
                if (!now.Find(f.name)) hidden.push_back(&f);
            if (pick < 4) {
                if (hidden.empty()) continue;
                return {Act::Open, hidden[static_cast<size_t>(random_.Below(static_cast<int>(hidden.size())))]->name, {}, {}, ""};
            }
            if (pick < 6) {
                // While a frame is maximised, mostly that one (by its close box in the menu bar or
                // its shortcut); the area then goes on with the others, which may be maximised and
                // opened in turn.
                if (maximised && now.stack.back().name != "TimeAstro" && random_.Below(3) != 0) {
                    afterClosed_ = 1;
                    return {Act::Close, now.stack.back().name, {}, {}, ""};
                }
                std::vector<std::string> closable;
                for (const Seen& s : now.stack)
                    if (s.name != "TimeAstro") closable.push_back(s.name);
                if (closable.empty()) continue;
                return {Act::Close, closable[static_cast<size_t>(random_.Below(static_cast<int>(closable.size())))], {}, {}, ""};
            }
            const Seen& any = now.stack[static_cast<size_t>(random_.Below(static_cast<int>(now.stack.size())))];
            if (pick < 11 && (maximised || any.state != FrameState::Normal)) continue;
            if (pick < 10) {
                // Mostly a place inside the area, now and then a small drag, seldom partly out of it.
                const Size room = now.area;
                Rect to = any.rect;
                const int kind = random_.Below(10);
                if (kind < 6) {
                    to.x = random_.Between(0, std::max(0, room.width - to.width));
                    to.y = random_.Between(0, std::max(0, room.height - to.height));
                } else if (kind < 9) {
                    to.x = std::clamp(to.x + random_.Between(-40, 40), 0, std::max(0, room.width - to.width));
                    to.y = std::clamp(to.y + random_.Between(-40, 40), 0, std::max(0, room.height - to.height));
                } else {
                    to.x = room.width - to.width / 2;
                    to.y = random_.Between(0, std::max(0, room.height - kTitleBar));
                }
                if (to.topLeft() == any.rect.topLeft()) continue;
                return {Act::Move, any.name, to, {}, ""};
            }
            if (pick < 11) {
                // Now and then smaller than the content asks.
                const Size least{120, 60};
                Rect to = any.rect;
                const int widest = now.area.width - to.x, tallest = now.area.height - to.y;
                if (widest < least.width || tallest < least.height) continue;
                to.width = std::clamp(to.width + random_.Between(-60, 120), least.width, widest);
                to.height = std::clamp(to.height + random_.Between(-40, 80), least.height, tallest);
                if (to.size() == any.rect.size()) continue;
                return {Act::Resize, any.name, to, {}, ""};
            }
            if (pick < 14) {
                if (now.stack.size() < 2 || any.name == now.stack.back().name) continue;
                return {Act::Raise, any.name, {}, {}, ""};
            }
            if (pick < 17) {
                // On a screen as small as the restored window, maximising changes nothing.
                maximised_ = !maximised_;
                if (Area() == now.area) {
                    maximised_ = !maximised_;
                    continue;
                }
                return {Act::Area, "", {}, Area(), maximised_ ? "maximised" : "restored"};
            }
            if (pick < 18) {
                if (!MoveToAnotherScreen()) continue;
                return {Act::Area, "", {}, Area(), "moved to the screen " + ScreenText()};
            }
            // Quit, and start on the same screen or another; now and then with the size of a
            // window edited in the store (the events list's in keys of its own), its width, its
            // height or both: one shown at the Quit, or one shown earlier in the session and
            // closed since, whose window the start does not fill.
            if (random_.Below(2) == 0) MoveToAnotherScreen();
            Step restart{Act::Restart, "", {}, Area(), "on the screen " + ScreenText()};
            restart.largest = LargestArea();
            std::vector<std::string> sized;
            for (const ProgramFrame& f : ProgramFrames())
                if (seen_.count(f.name)) sized.push_back(f.name);
            if (!sized.empty() && random_.Below(3) == 0) {
                restart.name = sized[static_cast<size_t>(random_.Below(static_cast<int>(sized.size())))];
                const auto& edited = EditedSizes();
                restart.rect = Rect::At({0, 0}, edited[static_cast<size_t>(random_.Below(static_cast<int>(edited.size())))]);
            }
            return restart;
        }
    }

private:
    // Once in every session, from its turn on (whatever else the seed draws): a window minimised,
    // another maximised, then the minimised one closed, which leaves the maximised one maximised
    // and every other as it was. Nothing while another such run of steps is under way.
    std::optional<Step> MinimisedClosed(const Layout& now, bool maximised) {
        const Seen* top = now.stack.empty() ? nullptr : &now.stack.back();
        const Seen* minimised = now.Find(minimisedClosed_);
        switch (minimisedClosedDone_) {
            case 0: {
                if (taken_ < minimisedClosedAt_ || afterClosed_ != 0 || maximised) return std::nullopt;
                // A window the user can close, and another to maximise, both normal.
                std::vector<std::string> normal;
                for (const Seen& s : now.stack)
                    if (s.state == FrameState::Normal) normal.push_back(s.name);
                std::vector<std::string> closable = normal;
                std::erase(closable, std::string("TimeAstro"));
                if (closable.empty() || normal.size() < 2) return std::nullopt;
                minimisedClosed_ = closable[static_cast<size_t>(random_.Below(static_cast<int>(closable.size())))];
                std::erase(normal, minimisedClosed_);
                maximisedBeside_ = normal[static_cast<size_t>(random_.Below(static_cast<int>(normal.size())))];
                minimisedClosedDone_ = 1;
                Step step{Act::State, minimisedClosed_, {}, {}, ""};
                step.state = FrameState::Minimised;
                step.through = random_.Below(2) == 0 ? Through::Button : Through::SystemMenu;
                return step;
            }
            case 1: {
                const Seen* other = now.Find(maximisedBeside_);
                if (!minimised || minimised->state != FrameState::Minimised || !other ||
                    other->state != FrameState::Normal) {
                    minimisedClosedDone_ = 3;
                    return std::nullopt;
                }
                minimisedClosedDone_ = 2;
                Step step{Act::State, maximisedBeside_, {}, {}, ""};
                step.state = FrameState::Maximised;
                step.through = static_cast<Through>(random_.Below(3));
                return step;
            }
            case 2:
                minimisedClosedDone_ = 3;
                if (!minimised || minimised->state != FrameState::Minimised || !top || top->name != maximisedBeside_ ||
                    top->state != FrameState::Maximised)
                    return std::nullopt;
                return Step{Act::Close, minimisedClosed_, {}, {}, ""};
            default:
                return std::nullopt;
        }
    }
    Size Area() const { return maximised_ ? MaximisedArea(screen_) : RestoredArea(screen_); }
    std::string ScreenText() const { return std::to_string(screen_.width) + "x" + std::to_string(screen_.height); }
    bool MoveToAnotherScreen() {
        const Size was = screen_;
        screen_ = Screens()[static_cast<size_t>(random_.Below(static_cast<int>(Screens().size())))];
        return Area() != (maximised_ ? MaximisedArea(was) : RestoredArea(was));
    }

    Random random_;
    // 3: a window was just maximised, to be closed so; 1: a maximised window was just closed; 2:
    // and another maximised since.
    int afterClosed_ = 0;
    // The minimised window closed under a maximised one: the step from which it is played, the
    // steps taken, the two windows, and how far it went (0 not yet, 1 minimised, 2 the other
    // maximised, 3 done).
    int minimisedClosedAt_ = 0;
    int taken_ = 0;
    std::string minimisedClosed_, maximisedBeside_;
    int minimisedClosedDone_ = 0;
    std::set<std::string> seen_;  // the windows shown so far
    Size screen_;
    bool maximised_ = true;
};

}  // namespace orv::testing::placement
