#pragma once
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <functional>

// The custom curve tool's graph: the master, red, green and blue tone curves, each from four shaping
// values and five point offsets, with the five points of the selected channel as handles that are
// dragged up and down by the hidden pointer's motion. Bound parameters 9c .. 9c + 8 are channel c's
// shaping values (9c .. 9c + 3) and point offsets (9c + 4 .. 9c + 8), all DoubleParameters.
class CurveMaker : public ControlPane {
public:
    // Answers the channel the curve panel's selector shows (0 master, 1 red, 2 green, 3 blue). The
    // curves panel supplies it; without one, and for any answer outside 0..3, channel 0 is edited.
    using ChannelSource = std::function<int()>;

    static constexpr int kChannels = 4;
    static constexpr int kValuesPerChannel = 9;
    static constexpr int kPoints = 5;
    // Half the side of a handle's hit box around its centre (the drawn circle's 3 plus 10).
    static constexpr int kHitReach = 13;
    // Cursor over a handle: the vertical double arrow.
    static constexpr int kHandleCursor = 1001;

    CurveMaker(ControlPane* parent, const Rect& rect);

    void SetChannelSource(ChannelSource source) { channelSource_ = std::move(source); }
    int SelectedChannel() const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    bool SyncFromParameters() override;

    // The handle j's centre in local coordinates from the heights of the last draw.
    Point HandleCentre(int j) const;
    // The first handle whose hit box holds the local point, or -1.
    int HandleAt(Point p) const;
    // A channel's control heights h0..h5 from its stored values.
    void ChannelHeights(int channel, double heights[6]) const;

    const double* Heights() const { return heights_; }
    double Value(int channel, int index) const { return values_[channel][index]; }
    int DraggedPoint() const { return dragged_; }
    double DragStep() const { return dragStep_; }

    // Channel colours: master white, then red, green and a light blue.
    static uint32_t ChannelColour(int channel);

private:
    double heights_[6];
    double values_[kChannels][kValuesPerChannel] = {};
    int dragged_ = -1;
    double dragStep_;
    Point grab_;
    ChannelSource channelSource_;
};
