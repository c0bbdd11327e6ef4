#include "platform/window/HeadlessWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

HeadlessWindow::HeadlessWindow(int width, int height) : width_(0), height_(0) { Resize(width, height); }

void HeadlessWindow::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height, 0xFF000000u);
    // The window keeps what it showed at the top-left, as a resized window does.
    for (int y = 0; y < std::min(height, height_); ++y)
        std::memcpy(&frame[static_cast<size_t>(y) * width], &frame_[static_cast<size_t>(y) * width_],
                    static_cast<size_t>(std::min(width, width_)) * 4);
    frame_ = std::move(frame);
    width_ = width;
    height_ = height;
}

bool HeadlessWindow::WaitEvent(WindowEvent& event, int timeoutMs) {
    if (!queue_.empty()) {
        event = queue_.front();
        queue_.pop_front();
        live_.Track(event);
        return true;
    }
    const uint32_t wait = static_cast<uint32_t>(std::max(0, timeoutMs));
    if (timerPeriod_ > 0 && static_cast<int32_t>(nextTimer_ - now_) <= static_cast<int32_t>(wait)) {
        // A late timer fires once, not once per missed period.
        if (static_cast<int32_t>(nextTimer_ - now_) > 0) now_ = nextTimer_;
        nextTimer_ = now_ + static_cast<uint32_t>(timerPeriod_);
        event = WindowEvent{};
        event.kind = WindowEventKind::Timer;
        return true;
    }
    now_ += wait;
    return false;
}

void HeadlessWindow::Inject(const ScriptStep& step) {
    if (step.kind == ScriptStep::Resize) Resize(step.x, step.y);
    for (const WindowEvent& e : EventsOfStep(step, scriptX_, scriptY_)) queue_.push_back(e);
}

void HeadlessWindow::StartTimer(int periodMs) {
    timerPeriod_ = std::max(1, periodMs);
    nextTimer_ = now_ + static_cast<uint32_t>(timerPeriod_);
}

void HeadlessWindow::CursorPosition(int& x, int& y) const {
    x = live_.X();
    y = live_.Y();
}

void HeadlessWindow::WarpCursor(int x, int y) {
    live_.SetPointer(x, y);
    scriptX_ = x;
    scriptY_ = y;
}

void HeadlessWindow::Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) {
    if (!pixels || width <= 0 || height <= 0) return;
    const int64_t x0 = std::max<int64_t>(0, destX), y0 = std::max<int64_t>(0, destY);
    const int64_t x1 = std::min<int64_t>(width_, int64_t{destX} + width), y1 = std::min<int64_t>(height_, int64_t{destY} + height);
    for (int64_t y = y0; y < y1; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + (y - destY) * rowBytes);
        for (int64_t x = x0; x < x1; ++x) frame_[static_cast<size_t>(y * width_ + x)] = src[x - destX] | 0xFF000000u;
    }
}

bool HeadlessWindow::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    pixels = frame_;
    width = width_;
    height = height_;
    return true;
}

}  // namespace Platform
