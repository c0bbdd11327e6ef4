#pragma once
#include "ui/toolkit/HelpEntry.h"

// The 36 help entries of the panels, in the catalogue's current language. Entries 30 to 32 are
// carried by no element; the last is the default for a pane without an entry of its own.
enum class PanelHelpTopic {
    Zoom, ToolChain, ToolOnOff, ViewLookOriginal, ResetButton, ColorPicker, ColorPickerHDR, Graphs, Help, Red,
    Green, Blue, RGBParade, SliceGraph, RemoveTool, Preview, Strength, Dovuz, SampleView, ChainView,
    CurrentLookPreset, Tool, Tools, Subject, Matte, Lens, Camera, Post, ExposureCompensation, Contrast,
    Pivot, Gamma, LookTheater, LookTheaterCategory, LookTheaterView, Default,
};
inline constexpr int kPanelHelpCount = 36;

// The entry of a topic: static for the whole run.
const HelpEntry* PanelHelp(PanelHelpTopic topic);
