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
inline constexpr PanelRow kFlareThresholdRow{.label = "Threshold:", .minimum = 0, .maximum = 9.9, .value = 0.9, .decimals = 3};
inline constexpr PanelRow kFlareSoftnessRow{.label = "Threshold Softness:", .minimum = 0, .maximum = 1, .value = 0.2,
                                            .decimals = 2};
inline constexpr PanelRow kFlareShowMask[] = {Named(BoolRow("", false), "ShowMask")};
