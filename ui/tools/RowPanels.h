#pragma once
// The panels that are nothing but a table of rows, each defined in its tool's own file, and the rows
// two of them share.
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kTwoStripProcessPanel;      // '2stp' 2-Strip Process
extern const RowPanelSpec kThreeStripProcessPanel;    // '3stp' 3-Strip Process
extern const RowPanelSpec kThreeWayCCPanel;           // '3wcc' 3-Way Color Corrector
extern const RowPanelSpec kAutoShoulderPanel;         // 'ashl' Auto Shoulder
extern const RowPanelSpec kBleachBypassPanel;         // 'blby' Print Bleach Bypass
extern const RowPanelSpec kColorContrastPanel;        // 'ccon' Color Contrast
extern const RowPanelSpec kChromaticAberrationPanel;  // 'chab' Chromatic Aberration
extern const RowPanelSpec kContrastPanel;             // 'cont' Contrast
extern const RowPanelSpec kReversalPanel;             // 'crev' Color Reversal
extern const RowPanelSpec kDeflarePanel;              // 'dflr' Deflare
extern const RowPanelSpec kDiffusion2Panel;           // 'dif2' Diffusion, the second kind
extern const RowPanelSpec kDiffusionPanel;            // 'diff' Diffusion
extern const RowPanelSpec kDesaturateRangePanel;      // 'dsat' Ranged Saturation
extern const RowPanelSpec kEdgeSoftnessPanel;         // 'edgs' Edge Softness
extern const RowPanelSpec kFilmGrainPanel;            // 'fgrn' Film Grain
extern const RowPanelSpec kFillLightPanel;            // 'fill' Fill Light
extern const RowPanelSpec kSwingTiltPanel;            // 'film' Swing-Tilt
extern const RowPanelSpec kLightflexPanel;            // 'flex' Lightflex
extern const RowPanelSpec kGradientPanel;             // 'grad' Gradient
extern const RowPanelSpec kGradExposurePanel;         // 'grex' Grad Exposure
extern const RowPanelSpec kHuePanel;                  // 'huer' Hue Rotation
extern const RowPanelSpec kIntermediatePanel;         // 'intr' Intermediate
extern const RowPanelSpec kKeyerPanel;                // 'keyr' Keyer
extern const RowPanelSpec kLiftGammaGainPanel;        // 'lggn' Lift-Gamma-Gain
extern const RowPanelSpec kPerceptualLiftPanel;       // 'lift' Crush
extern const RowPanelSpec kMaskPanel;                 // 'mask' Mask
extern const RowPanelSpec kMonochromePanel;           // 'mono' Black & White
extern const RowPanelSpec kMask2Panel;                // 'msk2' Mask 2
extern const RowPanelSpec kNegBleachBypassPanel;      // 'nbby' Neg Bleach Bypass
extern const RowPanelSpec kOffsetGammaGainPanel;      // 'oggn' Offset-Gamma-Gain
extern const RowPanelSpec kPolarizerPanel;            // 'pola' Sky Filter
extern const RowPanelSpec kSaturationPanel;           // 'satu' Saturation
extern const RowPanelSpec kShadowFillPanel;           // 'shfl' Fill Light
extern const RowPanelSpec kShoulderPanel;             // 'shol' Shoulder
extern const RowPanelSpec kSpotExposurePanel;         // 'spex' Spot Exposure
extern const RowPanelSpec kSpotFillPanel;             // 'spfi' Spot Fill
extern const RowPanelSpec kSpotShadowFillPanel;       // 'ssfl' Spot Fill
extern const RowPanelSpec kShutterStreakPanel;        // 'strk' Shutter Streak
extern const RowPanelSpec kTelecinePanel;             // 'tele' Telecine Net
extern const RowPanelSpec kTestPanel;                 // 'test' Test
extern const RowPanelSpec kVignettePanel;             // 'vign' Vignette

// The silver the bleach leaves in, as both bleach bypass panels show it.
inline constexpr PanelRow kSilverRetentionRow{PanelRow::kPercent, "Silver Retention:", "%", 0, 100, 50, 1, 101, 1, 5};

// The shape and mode choices and the invert switch both mask panels start with. The mode offers every
// operation the masks render with, the tints and single-channel writes too, so a look that holds one
// reads as it renders.
inline constexpr const char* kMaskShapes[] = {"Rectangle", "Ellipse"};
inline constexpr const char* kMaskModes[] = {"Apply",     "Show",          "Red Inside",         "Red Outside",
                                             "Blue Inside", "Blue Outside", "Alpha",              "Alpha Union",
                                             "Alpha Intersection", "Red Channel", "Green Channel", "Blue Channel"};
inline constexpr PanelRow kMaskHead[] = {ListRow("Shape:", kMaskShapes, 0), ListRow("Mode:", kMaskModes, 0),
                                         BoolRow("Invert:", false)};
