#pragma once
#include <optional>

namespace Platform {

// How far the pointer went between two of its move events, in screen pixels, taken from the
// positions the events carry and never from the device: a mouse, a pointer moved by positions (a
// remote desktop) and a device with absolute axes (a pen tablet, a virtual machine's pointer) all
// give motion the way they went.
//
// While relative motion is on (a drag that hides the pointer, the trackball mode), a pointer heading
// into the outer band of the area it can reach is warped to the area's middle, so that a mouse goes
// on past the screen's edge; a warp is never counted as motion. A pointer that does not stay where it
// was warped (one moved by positions) goes on from where it was before the warp, however far it
// lands; it is not warped again until relative motion starts anew.
class PointerMotion {
public:
    // Where the pointer can go, in window coordinates, right and bottom exclusive: the window cut to
    // the screen.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Step {
        float dx = 0, dy = 0;
        // The pointer is to be put at (warpX, warpY), and Warped told so.
        bool warp = false;
        int warpX = 0, warpY = 0;
    };

    void SetRelative(bool on);
    bool Relative() const { return relative_; }
    // A move event at (x, y); the area matters only while relative motion is on.
    Step Move(int x, int y, const Area& area);
    // The pointer was put at (x, y). reported: the window system reports the warp as a move event of
    // its own, and events from before the warp may still come ahead of it.
    void Warped(int x, int y, bool reported);

private:
    struct Point {
        int x = 0, y = 0;
    };
    enum class Phase {
        Free,        // each move counts from the one before
        WarpAhead,   // a reported warp whose own event has not come yet
        WarpTaken,   // the pointer stands where it was warped; the next move tells whether it stays
    };

    // The larger of the two distances along the axes; none is farther than anything.
    static int Distance(int x, int y, const std::optional<Point>& p);

    bool relative_ = false;
    bool warpsHold_ = true;  // the pointer stays where it is warped
    Phase phase_ = Phase::Free;
    std::optional<Point> last_;  // the last place reported
    std::optional<Point> held_;  // the last place reported before the warp
    Point warp_;
};

}  // namespace Platform
