/*
 * Runs a display-less window's event loop on a simulated clock. WaitEvent first makes a present
 * that is already due and hands out queued events, then a requested pass, then whichever of an
 * owed present or the next timer tick falls within the wait; failing all of those, it advances
 * now_ by the wait. Moves queued by MovePointerBy get their position only when taken, and
 * PointerMotion may turn a move into a warp that is queued as a further move. Times are uint32_t,
 * compared through signed differences so that they survive wraparound.
 */
#include "platform/window/HeadlessWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

HeadlessWindow::HeadlessWindow(int width, int height) { frame_.Resize(width, height); }

bool HeadlessWindow::WaitEvent(WindowEvent& event, int timeoutMs) {
    // A present whose due time has come is made before any event is handed out.
    if (presentOwed_ && static_cast<int32_t>(now_ - presentDue_) >= 0) Present();
    while (!queue_.empty()) {
        Queued queued = queue_.front();
        queue_.pop_front();
        if (queued.event.kind == WindowEventKind::MouseMove) TakeMove(queued);
        event = queued.event;
        live_.Track(event);
        // An event that LiveInput tracks but does not deliver is consumed, and the loop takes the
        // next.
        if (live_.Deliverable(event)) return true;
    }
    // Exchange clears the request, so one request gives one Timer event.
    if (passRequested_.exchange(false, std::memory_order_acq_rel)) {
        event = WindowEvent{};
        event.kind = WindowEventKind::Timer;
        return true;
    }
    // A present put off comes before a tick due later.
    const auto untilPresent = static_cast<int32_t>(presentDue_ - now_);
    // With now_ 100, a present due at 130, a timeout of 50 and a tick due at 140, the clock jumps
    // to 130, the present is made and no event is returned.
    if (presentOwed_ && (timeoutMs < 0 || untilPresent <= timeoutMs) &&
        (timerPeriod_ <= 0 || untilPresent < static_cast<int32_t>(nextTimer_ - now_))) {
        now_ = presentDue_;
        Present();
        return false;
    }
    // Without a timer nothing would ever come: a wait without limit passes no time here.
    if (timeoutMs < 0 && timerPeriod_ <= 0) return false;
    // An unlimited wait with a timer running waits one period.
    const uint32_t wait = timeoutMs < 0 ? static_cast<uint32_t>(timerPeriod_) : static_cast<uint32_t>(timeoutMs);
    if (timerPeriod_ > 0 && static_cast<int32_t>(nextTimer_ - now_) <= static_cast<int32_t>(wait)) {
        // A late timer fires once, not once per missed period.
        if (static_cast<int32_t>(nextTimer_ - now_) > 0) now_ = nextTimer_;
        nextTimer_ = now_ + static_cast<uint32_t>(timerPeriod_);
        event = WindowEvent{};
        event.kind = WindowEventKind::Timer;
        return true;
    }
    // Nothing falls due within the wait, so the clock moves by the whole wait and no event is
    // given.
    now_ += wait;
    return false;
}

void HeadlessWindow::PresentWithin(int milliseconds) {
    const uint32_t due = now_ + static_cast<uint32_t>(std::max(milliseconds, 0));
    // Keeps the earlier of an owed present's due time and the new one.
    if (!presentOwed_ || static_cast<int32_t>(due - presentDue_) < 0) presentDue_ = due;
    presentOwed_ = true;
}

void HeadlessWindow::Inject(const ScriptStep& step) {
    if (step.kind == ScriptStep::Resize) frame_.Resize(step.x, step.y);
    for (const WindowEvent& e : EventsOfStep(step, scriptX_, scriptY_)) queue_.push_back({e, false});
}

void HeadlessWindow::MovePointerBy(int dx, int dy) {
    WindowEvent e;
    e.kind = WindowEventKind::MouseMove;
    e.dx = static_cast<float>(dx);
    e.dy = static_cast<float>(dy);
    queue_.push_back({e, true});
}

void HeadlessWindow::TakeMove(Queued& queued) {
    WindowEvent& e = queued.event;
    if (queued.byMotion) {
        // The move lands at the delivered pointer's place plus its motion, and the script's
        // pointer follows it.
        e.x = live_.X() + static_cast<int>(e.dx);
        e.y = live_.Y() + static_cast<int>(e.dy);
        scriptX_ = e.x;
        scriptY_ = e.y;
    }
    const PointerMotion::Step step = motion_.Move(e.x, e.y, {0, 0, frame_.Width(), frame_.Height()});
    e.dx = step.dx;
    e.dy = step.dy;
    if (!step.warp) return;
    // Reported behind what was queued before it, as the X server reports a warp behind the moves
    // already on their way.
    motion_.Warped(step.warpX, step.warpY, true);
    WindowEvent report;
    report.kind = WindowEventKind::MouseMove;
    report.x = scriptX_ = step.warpX;
    report.y = scriptY_ = step.warpY;
    queue_.push_back({report, false});
}

void HeadlessWindow::StartTimer(int periodMs) {
    // A period below 1 ms becomes 1, so TimerRunning is true after any StartTimer.
    timerPeriod_ = std::max(1, periodMs);
    nextTimer_ = now_ + static_cast<uint32_t>(timerPeriod_);
}

void HeadlessWindow::CursorPosition(int& x, int& y) const {
    x = live_.X();
    y = live_.Y();
}

void HeadlessWindow::WarpCursor(int x, int y) {
    motion_.Warped(x, y, false);
    live_.SetPointer(x, y);
    scriptX_ = x;
    scriptY_ = y;
}

bool HeadlessWindow::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    pixels = frame_.Pixels();
    width = frame_.Width();
    height = frame_.Height();
    return true;
}

}  // namespace Platform
