#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/NativeImageBuffer.h"

#include <cstdint>

// The disclosure triangle of an expandable group: pointing right when closed, down when open, and
// turning between the two in 0.15 s after a click. It sends a value-changed notice when pressed
// and a command notice when the turn ends.
class Twirly : public ControlPane {
public:
    static constexpr int kFrames = 20;
    static constexpr double kDuration = 0.15;

    // Draws the 20 frames of the turn in the colour; a failed allocation throws App::ExceptionInfo {14}.
    Twirly(ControlPane* parent, const Rect& rect, uint32_t colour);
    ~Twirly() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void Tick(WindowContext* context) override;
    bool WantsTicks() const override { return ControlPane::WantsTicks() || running_; }

    // Set by the owner when it builds the twirly (open with position 1, closed with 0), no animation.
    void SetOpen(bool open) { open_ = open; }
    void SetPosition(double position) { position_ = position; }
    bool IsOpen() const { return open_; }
    double Position() const { return position_; }
    bool IsAnimating() const { return running_; }

private:
    bool open_ = false;
    double position_ = 0;
    bool running_ = false;
    double startTime_ = 0;
    double startValue_ = 0;
    double targetValue_ = 0;
    double currentValue_ = 0;
    NativeImageBuffer frames_;
};
