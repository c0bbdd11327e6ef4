#include "platform/window/PointerMotion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Platform {

namespace {

int SmallerSide(const PointerMotion::Area& a) { return std::max(std::min(a.right - a.left, a.bottom - a.top), 0); }

// A warp comes in the outer eighth of the area, to the middle; a pointer that reports itself within a
// quarter of the area's smaller side of a place is taken to have come from there. From anywhere in
// the band the middle is farther than that, so a pointer that ignored the warp is not mistaken for one
// that followed it.
int Band(const PointerMotion::Area& a) { return SmallerSide(a) / 8; }
int Reach(const PointerMotion::Area& a) { return SmallerSide(a) / 4; }

// Into the band and still going outward: only then is the screen's edge in the way.
bool HeadsOut(int x, int y, int dx, int dy, const PointerMotion::Area& a, int band) {
    return (dx < 0 && x < a.left + band) || (dx > 0 && x >= a.right - band) || (dy < 0 && y < a.top + band) ||
           (dy > 0 && y >= a.bottom - band);
}

}  // namespace

int PointerMotion::Distance(int x, int y, const std::optional<Point>& p) {
    return p ? std::max(std::abs(x - p->x), std::abs(y - p->y)) : INT_MAX;
}

void PointerMotion::SetRelative(bool on) {
    relative_ = on;
    warpsHold_ = true;
    phase_ = Phase::Free;
}

PointerMotion::Step PointerMotion::Move(int x, int y, const Area& area) {
    const int reach = Reach(area), toLast = Distance(x, y, last_);
    // Where the motion counts from; none before the pointer's first report.
    std::optional<Point> from = last_;
    switch (phase_) {
    case Phase::Free:
        break;
    case Phase::WarpAhead:
        if (const int toWarp = Distance(x, y, warp_); toWarp <= reach && toWarp < toLast) {
            // The warp's own report, or the first move after it when that one went missing.
            from = warp_;
            phase_ = toWarp == 0 ? Phase::WarpTaken : Phase::Free;
        } else {
            // A move from before the warp, or from a pointer that ignores warps, however far it went.
            held_ = Point{x, y};
        }
        break;
    case Phase::WarpTaken:
        // The pointer stands where it was warped (last_): a mouse goes on from there, a step away; a
        // pointer moved by positions goes on from where it was before, however far it lands.
        if (toLast > reach || Distance(x, y, held_) < toLast) {
            from = held_;
            warpsHold_ = false;
        }
        phase_ = Phase::Free;
        break;
    }
    Step step;
    const int dx = from ? x - from->x : 0, dy = from ? y - from->y : 0;
    step.dx = static_cast<float>(dx);
    step.dy = static_cast<float>(dy);
    last_ = Point{x, y};
    const int band = Band(area);
    if (relative_ && warpsHold_ && phase_ == Phase::Free && band > 0 && HeadsOut(x, y, dx, dy, area, band)) {
        step.warp = true;
        step.warpX = (area.left + area.right) / 2;
        step.warpY = (area.top + area.bottom) / 2;
    }
    return step;
}

void PointerMotion::Warped(int x, int y, bool reported) {
    warp_ = Point{x, y};
    held_ = last_;
    if (relative_ && reported) {
        phase_ = Phase::WarpAhead;
        return;
    }
    last_ = warp_;
    phase_ = relative_ ? Phase::WarpTaken : Phase::Free;
}

}  // namespace Platform
