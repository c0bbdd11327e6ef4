#include "platform/window/PointerMotion.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

namespace {

int SmallerSide(const PointerMotion::Area& a) { return std::max(std::min(a.right - a.left, a.bottom - a.top), 0); }

// A warp comes in the outer eighth of the area, to the middle: a pointer that reports itself within a
// quarter of the area's smaller side of a place is taken to have come from there. From anywhere in
// the band the middle is more than that away, so a pointer that ignored the warp is never mistaken
// for one that followed it.
int Band(const PointerMotion::Area& a) { return SmallerSide(a) / 8; }
int Reach(const PointerMotion::Area& a) { return SmallerSide(a) / 4; }

int Distance(int x, int y, int toX, int toY) { return std::max(std::abs(x - toX), std::abs(y - toY)); }

// Into the band and still going outward: only then is the screen's edge in the way.
bool HeadsOut(int x, int y, int dx, int dy, const PointerMotion::Area& a, int band) {
    return (dx < 0 && x < a.left + band) || (dx > 0 && x >= a.right - band) || (dy < 0 && y < a.top + band) ||
           (dy > 0 && y >= a.bottom - band);
}

}  // namespace

void PointerMotion::SetRelative(bool on) {
    relative_ = on;
    warpsHold_ = true;
    phase_ = Phase::Free;
}

PointerMotion::Step PointerMotion::Move(int x, int y, const Area& area) {
    Point from = last_;
    bool counts = known_;
    const int reach = Reach(area);
    switch (phase_) {
    case Phase::Free:
        break;
    case Phase::WarpAhead: {
        const int toWarp = Distance(x, y, warp_.x, warp_.y), toLast = Distance(x, y, last_.x, last_.y);
        if (toWarp <= reach && toWarp < toLast) {
            // The warp's own event, or the first after it when that one went missing.
            from = warp_;
            phase_ = toWarp == 0 ? Phase::WarpTaken : Phase::Free;
        } else if (toLast > reach) {
            // Near neither: a pointer moved by positions has put itself back.
            counts = false;
            warpsHold_ = false;
            phase_ = Phase::Free;
        }
        // Otherwise a move from before the warp, which counts from the one before it.
        break;
    }
    case Phase::WarpTaken:
        if (Distance(x, y, last_.x, last_.y) > reach) {
            counts = false;
            warpsHold_ = false;
        }
        phase_ = Phase::Free;
        break;
    }
    Step step;
    const int dx = counts ? x - from.x : 0, dy = counts ? y - from.y : 0;
    step.dx = static_cast<float>(dx);
    step.dy = static_cast<float>(dy);
    last_ = {x, y};
    known_ = true;
    const int band = Band(area);
    if (relative_ && warpsHold_ && phase_ == Phase::Free && band > 0 && HeadsOut(x, y, dx, dy, area, band)) {
        step.warp = true;
        step.warpX = (area.left + area.right) / 2;
        step.warpY = (area.top + area.bottom) / 2;
    }
    return step;
}

void PointerMotion::Warped(int x, int y, bool reported) {
    warp_ = {x, y};
    if (relative_ && reported) {
        phase_ = Phase::WarpAhead;
        return;
    }
    last_ = warp_;
    known_ = true;
    phase_ = relative_ ? Phase::WarpTaken : Phase::Free;
}

}  // namespace Platform
