/*
 * A pane whose only work is painting a solid bar; the two-argument constructor delegates with
 * kDefaultColour, and Draw fills the bounds with the stored colour.
 */
#pragma once
#include "ui/toolkit/ControlPane.h"

#include <cstdint>

// A bar filled with one colour (grey 106 unless given).
class Divider : public ControlPane {
public:
    static constexpr uint32_t kDefaultColour = 0xFF6A6A6A;

    Divider(ControlPane* parent, const Rect& rect) : Divider(parent, rect, kDefaultColour) {}
    Divider(ControlPane* parent, const Rect& rect, uint32_t colour) : ControlPane(parent, rect), colour_(colour) {}

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

private:
    uint32_t colour_;
};
