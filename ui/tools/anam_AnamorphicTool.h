// 'anam' Anamorphic Flare: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kAnamorphicPanel;

// The reflection's boost row is enabled only while the reflection is on.
class AnamorphicTool : public RowPanel {
public:
    AnamorphicTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kAnamorphicPanel) {}
    uint32_t ParameterControlId(int index) const override;
    void UpdateDependentControls() override;
    void PublishValue(int index, Parameter* parameter) override;
};

// The flare panels' threshold softness and boost are the same rows; their first group carries the
// "Show Mask" switch.
inline constexpr PanelRow kFlareThresholdRow{PanelRow::kDouble, "Threshold:", "", 0, 9.9, 0.9, 3, 991, 0.01, 0.05};
inline constexpr PanelRow kFlareSoftnessRow{PanelRow::kDouble, "Threshold Softness:", "", 0, 1, 0.2, 2, 321, 0.003125, 0.015625};
inline constexpr PanelRow kFlareShowMask[] = {Named(BoolRow("", false), "ShowMask")};
