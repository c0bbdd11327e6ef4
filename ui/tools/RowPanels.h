#pragma once
// The panels that are nothing but a table of rows, and the rows several of them share.
#include <array>

#include "ui/tools/RowPanel.h"

// Every panel that is nothing but a table, each defined in its tool's own file as k<Name>Panel: the
// one list the declarations below and the factory's lookup are made from.
#define RZ_TABLE_PANELS(X) \
    X(TwoStripProcess) /* '2stp' 2-Strip Process */ \
    X(ThreeStripProcess) /* '3stp' 3-Strip Process */ \
    X(ThreeWayCC) /* '3wcc' 3-Way Color Corrector */ \
    X(AutoShoulder) /* 'ashl' Auto Shoulder */ \
    X(BleachBypass) /* 'blby' Print Bleach Bypass */ \
    X(ColorContrast) /* 'ccon' Color Contrast */ \
    X(ChromaticAberration) /* 'chab' Chromatic Aberration */ \
    X(Contrast) /* 'cont' Contrast */ \
    X(Reversal) /* 'crev' Color Reversal */ \
    X(Deflare) /* 'dflr' Deflare */ \
    X(Diffusion2) /* 'dif2' Diffusion, the second kind */ \
    X(Diffusion) /* 'diff' Diffusion */ \
    X(DesaturateRange) /* 'dsat' Ranged Saturation */ \
    X(EdgeSoftness) /* 'edgs' Edge Softness */ \
    X(FilmGrain) /* 'fgrn' Film Grain */ \
    X(FillLight) /* 'fill' Fill Light */ \
    X(SwingTilt) /* 'film' Swing-Tilt */ \
    X(Lightflex) /* 'flex' Lightflex */ \
    X(Gradient) /* 'grad' Gradient */ \
    X(GradExposure) /* 'grex' Grad Exposure */ \
    X(Hue) /* 'huer' Hue Rotation */ \
    X(Intermediate) /* 'intr' Intermediate */ \
    X(Keyer) /* 'keyr' Keyer */ \
    X(LiftGammaGain) /* 'lggn' Lift-Gamma-Gain */ \
    X(PerceptualLift) /* 'lift' Crush */ \
    X(Mask) /* 'mask' Mask */ \
    X(Monochrome) /* 'mono' Black & White */ \
    X(Mask2) /* 'msk2' Mask 2 */ \
    X(NegBleachBypass) /* 'nbby' Neg Bleach Bypass */ \
    X(OffsetGammaGain) /* 'oggn' Offset-Gamma-Gain */ \
    X(Polarizer) /* 'pola' Sky Filter */ \
    X(Saturation) /* 'satu' Saturation */ \
    X(ShadowFill) /* 'shfl' Fill Light */ \
    X(Shoulder) /* 'shol' Shoulder */ \
    X(SpotExposure) /* 'spex' Spot Exposure */ \
    X(SpotFill) /* 'spfi' Spot Fill */ \
    X(SpotShadowFill) /* 'ssfl' Spot Fill */ \
    X(ShutterStreak) /* 'strk' Shutter Streak */ \
    X(Telecine) /* 'tele' Telecine Net */ \
    X(Test) /* 'test' Test */ \
    X(Vignette) /* 'vign' Vignette */

#define RZ_DECLARE_TABLE_PANEL(name) extern const RowPanelSpec k##name##Panel;
RZ_TABLE_PANELS(RZ_DECLARE_TABLE_PANEL)
#undef RZ_DECLARE_TABLE_PANEL

// The silver the bleach leaves in, as both bleach bypass panels show it.
inline constexpr PanelRow kSilverRetentionRow{.kind = PanelRow::kPercent, .label = "Silver Retention:", .unit = "%",
                                              .minimum = 0, .maximum = 100, .value = 50, .decimals = 1, .positions = 101};

// The shape and mode choices and the invert switch both mask panels start with. The mode offers every
// operation the masks render with, the tints and single-channel writes too, so a look that holds one
// reads as it renders.
inline constexpr const char* kMaskShapes[] = {"Rectangle", "Ellipse"};
inline constexpr const char* kMaskModes[] = {"Apply",     "Show",          "Red Inside",         "Red Outside",
                                             "Blue Inside", "Blue Outside", "Alpha",              "Alpha Union",
                                             "Alpha Intersection", "Red Channel", "Green Channel", "Blue Channel"};
inline constexpr PanelRow kMaskHead[] = {ListRow("Shape:", kMaskShapes, 0), ListRow("Mode:", kMaskModes, 0),
                                         BoolRow("Invert:", false)};

// How a spot or a line fades and how strongly it acts, as the spot and gradient panels show it.
inline constexpr PanelRow kFalloffRows[] = {
    {.label = "Falloff:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 100, .decimals = 1,
     .positions = 101},
};

// A spot's centre and reach, as the three spot panels show them before their falloff rows.
inline constexpr PanelRow kSpotRows[] = {
    {.kind = PanelRow::kSigned, .label = "Center X:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.kind = PanelRow::kSigned, .label = "Y:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.label = "Radius:", .minimum = 0.01, .maximum = 2, .value = 1, .decimals = 3, .positions = 1001},
    {.label = "Spread:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3, .positions = 1001},
};

// A line's two end points, as the gradient and swing-tilt panels show them.
inline constexpr PanelRow kLineRows[] = {
    {.kind = PanelRow::kSigned, .label = "X1:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.kind = PanelRow::kSigned, .label = "Y1:", .unit = "%", .minimum = -100, .maximum = 100, .value = -50, .decimals = 1,
     .positions = 1001},
    {.kind = PanelRow::kSigned, .label = "X2:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.kind = PanelRow::kSigned, .label = "Y2:", .unit = "%", .minimum = -100, .maximum = 100, .value = 50, .decimals = 1,
     .positions = 1001},
};

// The rows of the two three-range correctors, every start the grading tool's: gamma space, strength,
// exposure, then the first range's colour (lift or offset, labelled `red`, `green`, `blue`), the
// gamma's and the gain's.
constexpr std::array<PanelRow, 12> CorrectorRows(const char* red, const char* green, const char* blue) {
    const PanelRow rows[] = {
        {.label = "Gamma Space:", .minimum = 0.5, .maximum = 10, .value = kToolsDefault, .decimals = 2},
        {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = kToolsDefault,
         .decimals = 1, .positions = 101},
        ExposureCompensationRow(kToolsDefault),
        ColourRow(red, 0, true, kToolsDefault),
        ColourRow(green, 1, true, kToolsDefault),
        ColourRow(blue, 2, true, kToolsDefault),
        ColourRow("Red Gamma:", 0, true, kToolsDefault),
        ColourRow("Green Gamma:", 1, true, kToolsDefault),
        ColourRow("Blue Gamma:", 2, true, kToolsDefault),
        ColourRow("Red Gain:", 0, true, kToolsDefault),
        ColourRow("Green Gain:", 1, true, kToolsDefault),
        ColourRow("Blue Gain:", 2, true, kToolsDefault),
    };
    return std::to_array(rows);
}

// Their groups: the first picker works in hue, saturation and value, the others in intensity.
constexpr std::array<PanelGroup, 4> CorrectorGroups(const char* first) {
    return {{{.first = 0, .last = 2, .height = 64, .rowHeight = 16}, CorrectorGroup(3, first, 0), CorrectorGroup(6, "Gamma", 1),
             CorrectorGroup(9, "Gain", 1)}};
}
