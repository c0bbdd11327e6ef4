// The colour, corrector, film, mask, contrast and diffusion panels against their tables, and the
// behaviour the tables cannot show: threshold records, the band grid, the square, the filter face.
#include "ui/panels/PanelFixture.h"
#include "tools/PanelTable.h"
#include "support/PngWriter.h"

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ListParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/ColorSquare.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/fltr_ColorFilterTool.h"

#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace PanelTable;

Row Exposure(double def) { return {"Exposure Compensation:", "Exposure Compensation:", kDouble, -16, 16, def, 2, "", 321, 0.1, 0.5}; }
Row Colour(const char* label, const char* name, int component, bool full, double def) {
    return full ? Row{label, name, kColor, 0, 999.9, def, 3, "", 99991, 0.01, 0.05, component}
                : Row{label, name, kColor, 0, 1, def, 3, "", 201, 0.005, 0.025, component};
}
Row Percent(const char* label, double def, int decimals) { return {label, label, kPercent, 0, 100, def, decimals, "%", 101, 1, 5}; }
Row Flag(const char* label, const char* name, bool on) { return {label, name, kBool, 0, 1, on ? 1.0 : 0.0, 0, "", 2, 0, 0}; }
Row List(const char* label, std::vector<const char*> items) { return {label, label, kList, 0, 1, 0, 0, "", 2, 0, 0, -1, items}; }
Row Plain(const char* label, double min, double max, double def, int decimals, const char* unit, int positions, double small,
          double large) {
    return {label, label, kDouble, min, max, def, decimals, unit, positions, small, large};
}
Row Named(const char* label, const char* name, double min, double max, double def, int decimals, const char* unit,
          int positions, double small, double large) {
    return {label, name, kDouble, min, max, def, decimals, unit, positions, small, large};
}
Row Log(const char* label, double min, double max, double def, int decimals, const char* unit, int positions) {
    const double small = (max - min) / (positions - 1);
    return {label, label, kLog, min, max, def, decimals, unit, positions, small, 10 * small};
}
Row Signed(const char* label, double def, int decimals, int positions, double small, double large) {
    return {label, label, kSigned, -100, 100, def, decimals, "%", positions, small, large};
}

// Every operation the two masks render with, the tints and single-channel writes included.
const std::vector<const char*> kMaskModeItems = {"Apply",         "Show",        "Red Inside",  "Red Outside",
                                                 "Blue Inside",   "Blue Outside", "Alpha",       "Alpha Union",
                                                 "Alpha Intersection", "Red Channel", "Green Channel", "Blue Channel"};

std::vector<Row> GammaGainRows(const char* first) {
    const std::string lift = first;
    static std::deque<std::string> keep;  // the labels outlive the table; a deque keeps them in place
    std::vector<Row> rows = {Plain("Gamma Space:", 0.5, 10, 2.2, 2, "", 381, 0.025, 0.125), Percent("Strength:", 100, 1), Exposure(0)};
    const char* ranges[] = {nullptr, "Gamma", "Gain"};
    const char* colours[] = {"Red ", "Green ", "Blue "};
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < 3; ++c) {
            keep.push_back(std::string(colours[c]) + (g == 0 ? lift : ranges[g]) + ":");
            const char* label = keep.back().c_str();
            rows.push_back(Colour(label, label, c, true, 1));
        }
    return rows;
}

// Transcribed from the panel tables of the lift/gamma/gain, colour, film, mask, contrast and
// diffusion tools.
const std::vector<PanelCase>& Panels() {
    static std::deque<std::string> labels;
    static const std::vector<PanelCase> panels = {
        {'lggn', "Lift-Gamma-Gain", "LiftGammaGain", GammaGainRows("Lift"),
         {{0, 2, 64, nullptr, 50, 16}, {3, 5, 150, "Lift"}, {6, 8, 150, "Gamma"}, {9, 11, 150, "Gain"}}},
        {'oggn', "Offset-Gamma-Gain", "OffsGammaGain", GammaGainRows("Offset"),
         {{0, 2, 64, nullptr, 50, 16}, {3, 5, 150, "Offset"}, {6, 8, 150, "Gamma"}, {9, 11, 150, "Gain"}}},
        {'3wcc', "3-Way Color Corrector", "3WayCC",
         {Plain("Shadow:", 0, 99.999, 0.3, 3, "", 10001, 0.01, 0.1), Plain("Midtone:", 0, 99.999, 0.2, 3, "", 10001, 0.01, 0.1),
          Plain("Highlight:", 0, 99.999, 0.15, 3, "", 10001, 0.01, 0.1), Percent("Strength:", 100, 1),
          Colour("Red Shadow:", "Red Shadow:", 0, true, 1), Colour("Green Shadow:", "Green Shadow:", 1, true, 1),
          Colour("Blue Shadow:", "Blue Shadow:", 2, true, 1), Colour("Red Midtone:", "Red Midtone:", 0, true, 1),
          Colour("Green Midtone:", "Green Midtone:", 1, true, 1), Colour("Blue Midtone:", "Blue Midtone:", 2, true, 1),
          Colour("Red Highlight:", "Red Highlight:", 0, true, 1), Colour("Green Highlight:", "Green Highlight:", 1, true, 1),
          Colour("Blue Highlight:", "Blue Highlight:", 2, true, 1), Flag("", "ShowMask", false)},
         {{0, 3, 80, "Threshold", 50, 16}, {4, 6, 150, "Shadow Color"}, {7, 9, 150, "Midtone Color"}, {10, 12, 150, "Highlight Color"}}},
        {'satu', "Saturation", "Saturation",
         {Plain("Saturation:", 0, 9999.9, 100, 1, "%", 10001, 0.99999, 4.99995), Exposure(0),
          Colour("", "RedParam", 0, false, 0.3086), Colour("", "GreenParam", 1, false, 0.6094), Colour("", "BlueParam", 2, false, 0.082)},
         {{0, 1, 50, nullptr, 60, 17, 32}, {2, 4, 190, "Component Balance"}}},
        {'dsat', "Ranged Saturation", "RangedSat",
         {Named("Shadow:", "ShadowSat", 0, 9999.9, 100, 1, "%", 10001, 0.99999, 4.99995),
          Named("Midtone:", "MidSat", 0, 9999.9, 100, 1, "%", 10001, 0.99999, 4.99995),
          Named("Highlight:", "HighSat", 0, 9999.9, 100, 1, "%", 10001, 0.99999, 4.99995),
          Named("Shadow:", "ShadowThresh", 0, 9999.9, 0.3, 3, "", 999991, 0.01, 0.05),
          Named("Midtone:", "MidThresh", 0, 9999.9, 0.2, 3, "", 999991, 0.01, 0.05),
          Named("Highlight:", "HighThresh", 0, 9999.9, 0.15, 3, "", 999991, 0.01, 0.05), Exposure(0),
          Colour("", "RedParam", 0, false, 0.3086), Colour("", "GreenParam", 1, false, 0.6094), Colour("", "BlueParam", 2, false, 0.082),
          Flag("", "ShowMask", false)},
         {{0, 2, 67, "Saturation", 60, 17, 32}, {3, 5, 67, "Threshold", 60, 17, 32}, {6, 6, 33, nullptr}, {7, 9, 190, "Component Balance"}}},
        {'wmcl', "Warm/Cool", "WarmCool",
         {Plain("Warm/Cool:", -99.9, 99.9, 0, 3, "", 19981, 0.01, 0.05), Plain("Tint:", -99.9, 99.9, 0, 3, "", 19981, 0.01, 0.05), Exposure(0)},
         {{0, 2, 67, nullptr}, {0, 1, 150, nullptr}}},
        {'mono', "Black & White", "Black&White",
         {Colour("Red Component:", "RedParam", 0, false, 0.2126), Colour("Green Component:", "GreenParam", 1, false, 0.7152),
          Colour("Blue Component:", "BlueParam", 2, false, 0.0722)},
         {{0, 2, 190, "Component Balance"}}},
        {'huer', "Hue Rotation", "HueRotation", {Plain("Offset:", -180, 180, 0, 1, "", 361, 1, 5)}, {{0, 0, 33, nullptr, 60, 17, 32}}},
        {'rhsl', "Ranged HSL", "RangedHSL",
         [] {
             std::vector<Row> rows;
             for (const char* l : {"Master Hue:", "Master Sat:", "Master Lum:"}) rows.push_back(Signed(l, 0, 1, 201, 1, 5));
             for (const char* kind : {"Hue", "Sat", "Lum"})
                 for (const char* band : {"R", "O", "Y", "G", "C", "B", "P", "M"}) {
                     labels.push_back(std::string(kind) + band + ":");
                     rows.push_back(Signed(labels.back().c_str(), 0, 1, 201, 1, 5));
                 }
             return rows;
         }(),
         {{0, 2, 70, "Master", 60, 18, 32}, {3, 26, 160, "Offset", 60, 18, 32}}},
        {'crev', "Color Reversal", "ColorRev", {Percent("Strength:", 50, 1), Exposure(0.5)}, {{0, 1, 50, nullptr}}},
        {'2stp', "2-Strip Process", "2StripProc", {Percent("Green Sensitivity:", 50, 2), Exposure(0)}, {{0, 1, 50, nullptr}}},
        {'3stp', "3-Strip Process", "3StripProc", {Signed("Strength:", 10, 2, 201, 1, 5), Exposure(0)}, {{0, 1, 50, nullptr, 55, 17, 27}}},
        {'fgrn', "Film Grain", "FilmGrain",
         {Flag("Color Mode:", "Color Mode:", true), Percent("Amount:", 5, 1), Percent("Shadow Suppress:", 0, 1),
          Plain("Shadow Threshold:", 0, 9999.9, 0.15, 3, "", 999991, 0.01, 0.05), Percent("Highlight Suppress:", 0, 1),
          Plain("Highlight Threshold:", 0, 9999.9, 0.5, 3, "", 999991, 0.01, 0.05), Percent("Red Softness:", 10, 1),
          Percent("Green Softness:", 10, 1), Percent("Blue Softness:", 10, 1), Colour("", "RedParam", 0, false, 1),
          Colour("", "GreenParam", 1, false, 1), Colour("", "BlueParam", 2, false, 1)},
         {{0, 1, 48, nullptr, 50, 16}, {2, 5, 80, nullptr, 50, 16}, {6, 8, 64, nullptr, 50, 16}, {9, 11, 190, "Component Balance"}},
         1},
        {'flex', "Lightflex", "Lightflex",
         {Plain("Boost:", -16, 16, -5, 2, "", 321, 0.1, 0.5), Exposure(0), Colour("", "RedParam", 0, false, 1),
          Colour("", "GreenParam", 1, false, 0.7), Colour("", "BlueParam", 2, false, 0.6)},
         {{0, 1, 50, nullptr}, {2, 4, 190, "Color"}}},
        {'tele', "Telecine Net", "TelecineNet", {Log("Size:", 0.1, 100, 5, 2, "%", 400), Percent("Strength:", 75, 1), Exposure(1)},
         {{0, 2, 67, nullptr}}},
        {'mask', "Mask", "Mask",
         {List("Shape:", {"Rectangle", "Ellipse"}), List("Mode:", kMaskModeItems), Flag("Invert:", "Invert:", false),
          Plain("Point A x:", -200, 200, 0, 2, "%", 4001, 0.1, 0.5), Plain("Point A y:", -200, 200, -25, 2, "%", 4001, 0.1, 0.5),
          Plain("Point B x:", -200, 200, 0, 2, "%", 4001, 0.1, 0.5), Plain("Point B y:", -200, 200, 25, 2, "%", 4001, 0.1, 0.5),
          Plain("Radius:", 0, 200, 25, 2, "", 2001, 0.1, 0.5), Plain("Feather Size:", 0, 100, 5, 2, "%", 1001, 0.1, 0.5),
          Plain("Feather Direction:", -100, 100, 0, 2, "%", 2001, 0.1, 0.5)},
         {{0, 9, 196, nullptr, 60, 18, 22}},
         1},
        {'msk2', "Mask 2", "Mask2",
         {List("Shape:", {"Rectangle", "Ellipse"}), List("Mode:", kMaskModeItems), Flag("Invert:", "Invert:", false),
          Plain("Center X:", -200, 200, 0, 2, "%", 4001, 0.1, 0.5), Plain("Center Y:", -200, 200, 0, 2, "%", 4001, 0.1, 0.5),
          Plain("Radius X:", 0, 200, 25, 2, "", 2001, 0.1, 0.5), Plain("Radius Y:", 0, 200, 25, 2, "", 2001, 0.1, 0.5),
          Plain("Angle:", -180, 180, 0, 2, "", 3601, 0.1, 0.5), Plain("Feather Size:", 0, 100, 5, 2, "%", 1001, 0.1, 0.5),
          Plain("Feather Bias:", -100, 100, 0, 2, "%", 2001, 0.1, 0.5)},
         {{0, 9, 196, nullptr, 60, 18, 22}},
         2},
        {'keyr', "Keyer", "Keyer",
         {Named("Hue:", "Hue", 0, 1, 0.1, 4, "", 1001, 0.001, 0.005), Named("Hue Range -:", "HueNegRange", 0, 0.5, 0.05, 4, "", 501, 0.001, 0.005),
          Named("Hue Range +:", "HuePosRange", 0, 0.5, 0.05, 4, "", 501, 0.001, 0.005),
          Named("Hue Soft -:", "HueNegSoft", 0, 1, 0.2, 4, "", 1001, 0.001, 0.005), Named("Hue Soft +:", "HuePosSoft", 0, 1, 0.2, 4, "", 1001, 0.001, 0.005),
          Named("Sat:", "Sat", 0, 1, 0.5, 3, "", 201, 0.005, 0.025), Named("Sat Range -:", "SatNegRange", 0, 1, 0.3, 3, "", 201, 0.005, 0.025),
          Named("Sat Range +:", "SatPosRange", 0, 1, 0.3, 3, "", 201, 0.005, 0.025), Named("Sat Soft -:", "SatNegSoft", 0, 1, 0.2, 3, "", 201, 0.005, 0.025),
          Named("Sat Soft +:", "SatPosSoft", 0, 1, 0.2, 3, "", 201, 0.005, 0.025), Named("Lum:", "Lum", 0, 1, 0.5, 3, "", 201, 0.005, 0.025),
          Named("Lum Range -:", "LumNegRange", 0, 1, 0.3, 3, "", 201, 0.005, 0.025), Named("Lum Range +:", "LumPosRange", 0, 1, 0.3, 3, "", 201, 0.005, 0.025),
          Named("Lum Soft -:", "LumNegSoft", 0, 1, 0.2, 3, "", 201, 0.005, 0.025), Named("Lum Soft +:", "LumPosSoft", 0, 1, 0.2, 3, "", 201, 0.005, 0.025),
          Plain("Source:", 0, 10, 0, 0, "", 321, 0.03125, 0.15625), Plain("Black Clip:", 0, 0.99, 0, 3, "", 397, 0.0025, 0.0125),
          Plain("White Clip:", 0.01, 1, 1, 3, "", 397, 0.0025, 0.0125), Plain("Blur:", 0, 100, 0, 1, "", 201, 0.5, 2.5),
          Flag("Show Key:", "Show Key:", true), Plain("Color Model:", 0, 1, 0, 0, "", 257, 0.00390625, 0.01953125),
          Flag("Disable Hue:", "Disable Hue:", false), Flag("Disable Sat:", "Disable Sat:", false), Flag("Disable Lum:", "Disable Lum:", false),
          Flag("Invert:", "Invert:", false)},
         {{0, 24, 441, nullptr, 60, 16, 27}}},
        {'intr', "Intermediate", "Intermediate",
         {Plain("Target:", 0, 2, 0, 0, "", 257, 0.0078125, 0.0390625), Plain("Function:", 0, 2, 0, 0, "", 257, 0.0078125, 0.0390625),
          Plain("Amount:", 0, 1, 0, 2, "", 321, 0.003125, 0.015625)},
         {{0, 2, 67, nullptr}}},
        {'test', "TEST", "TEST",
         {{"Amount:", "Amount:", kPercent, 0, 100, 50, 2, "%", 10001, 0.01, 0.05}, Signed("Param 1:", 0, 2, 201, 1, 5),
          Signed("Param 2:", 0, 2, 201, 1, 5), Signed("Param 3:", 0, 2, 201, 1, 5), Signed("Param 4:", 0, 2, 201, 1, 5)},
         {{0, 4, 101, nullptr}}},
        {'cont', "Contrast", "Contrast",
         {Plain("Contrast:", -5, 5, 0, 3, "", 1001, 0.01, 0.05), Log("Pivot:", 0.001, 10, 0.18, 3, "", 1330), Exposure(0)},
         {{0, 2, 67, nullptr}}},
        {'ccon', "Color Contrast", "ColorContrast",
         {Log("Pivot:", 0.001, 10, 0.18, 3, "", 1330), Exposure(0), Colour("Red:", "RedParam", 0, true, 1),
          Colour("Green:", "GreenParam", 1, true, 1), Colour("Blue:", "BlueParam", 2, true, 1)},
         {{0, 1, 50, nullptr}, {2, 4, 190, "Contrast"}}},
        {'blby', "Print Bleach Bypass", "PrBlchBypass", {Percent("Silver Retention:", 50, 1), Exposure(1)}, {{0, 1, 50, nullptr}}},
        {'nbby', "Neg Bleach Bypass", "NegBlchBypass", {Percent("Silver Retention:", 50, 1), Exposure(-1)}, {{0, 1, 50, nullptr}}},
        {'fltr', "Color Filter", "ColorFilter",
         {Colour("Red:", "RedParam", 0, false, 1), Colour("Green:", "GreenParam", 1, false, 0.7), Colour("Blue:", "BlueParam", 2, false, 0.35),
          Exposure(0)},
         {{3, 3, 34, nullptr}, {0, 2, 190, "Color"}}},
        {'diff', "Diffusion", "Diffusion",
         {Log("Size:", 0.1, 200, 30, 2, "%", 220), Plain("Grade:", 0, 6, 3, 2, "", 241, 0.025, 0.125), Percent("Glow:", 50, 2),
          Percent("Highlights Only:", 75, 2), Plain("Highlight Bias:", -5, 1, 0, 3, "", 1001, 0.006, 0.03), Exposure(0),
          Colour("Red:", "RedParam", 0, false, 1), Colour("Green:", "GreenParam", 1, false, 1), Colour("Blue:", "BlueParam", 2, false, 1)},
         {{0, 5, 112, nullptr, 50, 16}, {6, 8, 190, "Color"}}},
        {'dif2', "Diffusion", "Diffusion",
         {Log("Size:", 0.1, 200, 30, 2, "%", 220), Plain("Grade:", 0, 9999.9, 3, 2, "", 100000, 0.1, 0.5), Percent("Glow:", 50, 2),
          Percent("Highlights Only:", 75, 2), Exposure(0), Colour("Red:", "RedParam", 0, false, 1),
          Colour("Green:", "GreenParam", 1, false, 1), Colour("Blue:", "BlueParam", 2, false, 1)},
         {{0, 4, 96, nullptr, 50, 16}, {5, 7, 190, "Color"}}},
        {'chab', "Chromatic Aberration", "ChromaticAb",
         {Plain("Red/Cyan:", -9999.9, 9999.9, 0, 3, "", 1999981, 0.01, 0.05), Plain("Green/Magenta:", -9999.9, 9999.9, 0, 3, "", 1999981, 0.01, 0.05),
          Plain("Blue/Yellow:", -9999.9, 9999.9, 0, 3, "", 1999981, 0.01, 0.05)},
         {{0, 2, 67, nullptr}}},
    };
    return panels;
}

// A look of the given ids in the fixture's Pipeline, shown in the chain view.
void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : ids) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
    f.requests.clear();
}

// Every pane under root, depth first.
template <class T, class Fn> void ForEach(ControlPane* root, Fn&& fn) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        ControlPane* c = root->ChildAt(i);
        if (auto* t = dynamic_cast<T*>(c)) fn(t);
        ForEach<T>(c, fn);
    }
}

}  // namespace

TEST(ColorPanels, EveryPanelMatchesItsTableAndItsGradingTool) {
    for (const PanelCase& c : Panels()) CheckPanel(c);
}

// The corrector's and the range desaturation's thresholds tell the render thread which one to show;
// no other row does, not even the one with the same label.
TEST(ColorPanels, ThresholdRowsPostTheirShowRecord) {
    struct Case {
        ToolId id;
        int index;
        bool threshold;
    };
    const Case cases[] = {{'3wcc', 0, true}, {'3wcc', 1, true}, {'3wcc', 2, true}, {'3wcc', 3, false}, {'3wcc', 7, false},
                          {'dsat', 1, false}, {'dsat', 3, true}, {'dsat', 4, true}, {'dsat', 5, true}, {'dsat', 6, false}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&c.id), 4) + " " + std::to_string(c.index));
        LoadLook(f, {'expo', c.id});
        ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
        dynamic_cast<DoubleParameter*>(tool->At(c.index))->SetValue(0.5);
        const auto changes = f.Changes();
        ASSERT_EQ(changes.size(), c.threshold ? 2u : 1u);
        EXPECT_EQ(changes[0].toolIndex, 1);
        EXPECT_EQ(changes[0].paramIndex, c.index);
        EXPECT_EQ(changes[0].value, 0.5);
        if (!c.threshold) continue;
        EXPECT_EQ(changes[1].toolIndex, 1);
        EXPECT_EQ(changes[1].paramIndex, Pipeline::kShowParameter);
        EXPECT_EQ(changes[1].value, c.index);
    }
}

// Popups post the item index, toggles 1 or 0, and the show-mask toggle in a title band its value.
TEST(ColorPanels, ChoicesAndTogglesPostIndexAndState) {
    PanelFixture f;
    LoadLook(f, {'mask'});
    ToolControl* mask = ChainOf(f.Look())->ToolAt(0);
    dynamic_cast<ListParameter*>(mask->At(0))->SetValue(1);
    dynamic_cast<ListParameter*>(mask->At(1))->SetValue(1);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].paramIndex, 0);
    EXPECT_EQ(changes[0].value, 1.0) << "\"Ellipse\"";
    EXPECT_EQ(changes[1].paramIndex, 1);
    EXPECT_EQ(changes[1].value, 1.0) << "\"Show\"";

    LoadLook(f, {'fgrn'});
    dynamic_cast<BoolParameter*>(ChainOf(f.Look())->ToolAt(0)->At(0))->SetValue(false);
    changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].paramIndex, 0);
    EXPECT_EQ(changes[0].value, 0.0) << "colour mode off";

    for (ToolId id : {ToolId('3wcc'), ToolId('dsat')}) {
        LoadLook(f, {id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        auto* toggle = dynamic_cast<ButtonControl*>(edit->FindById('shmk'));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->OnLabel(), "Show Mask");
        toggle->MouseDown(&f.context, 2, 2);
        toggle->MouseUp(&f.context, 2, 2);
        changes = f.Changes();
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().paramIndex, id == '3wcc' ? 13 : 10);
        EXPECT_EQ(changes.back().value, 1.0);
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// Band b's row binds hue 3 + b, saturation 11 + b and lightness 19 + b, left to right.
TEST(ColorPanels, TheRangedHSLGridBindsEachBandsThreeOffsets) {
    PanelFixture f;
    LoadLook(f, {'rhsl'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    auto* grid = dynamic_cast<EditPanel::SubGroup*>(edit->FindById(1));
    ASSERT_NE(grid, nullptr);
    const int column = (grid->GetRect().Width() - 20) / 3;
    int found = 0;
    ForEach<ControlPane>(grid, [&](ControlPane* pane) {
        Parameter* p = pane->BoundParameter(0);
        if (!p) return;
        const int index = tool->IndexOfParameter(p);
        ASSERT_GE(index, 3);
        const int band = (index - 3) % 8, k = (index - 3) / 8;
        // The scrubber's row is its titled composite, in the group's coordinates.
        EXPECT_EQ(pane->Parent()->GetRect(), (Rect{k * column, 16 + band * 18, 20 + (k + 1) * column, 16 + (band + 1) * 18}))
            << p->Name();
        ++found;
    });
    EXPECT_EQ(found, 24);
    // The "G" row: indices 6, 14 and 22.
    const char* green[] = {"HueG:", "SatG:", "LumG:"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(tool->IndexOfParameter(tool->Find(green[k])), 6 + 8 * k);
    EXPECT_EQ(grid->ZoneCount(), 0) << "the grid has no trackball zones";
}

// The square edits the first two values; the rows above show the same parameters.
TEST(ColorPanels, TheWarmCoolSquareBindsWarmthThenTint) {
    PanelFixture f;
    LoadLook(f, {'wmcl'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    ColorSquare* square = nullptr;
    ForEach<ColorSquare>(edit, [&](ColorSquare* s) { square = s; });
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->BoundParameter(0), tool->At(0));
    EXPECT_EQ(square->BoundParameter(1), tool->At(1));
    EXPECT_EQ(square->GetRect(), (Rect{10, 0, 160, 150}));
    EXPECT_EQ(edit->ZoneCount(), 3 + 1) << "three rows and the square's zone";
}

// The filter face brightens toward the filter colour, in display bytes.
TEST(ColorPanels, TheColorFilterFaceAddsTheDisplayColour) {
    ColorFilterTool tool(nullptr, {0, 0, 100, 132});
    ImageBuffer face;
    face.Allocate(100, 100, false);
    const Rect icon{10, 10, 90, 90};
    auto fill = [&] {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) face.SetPixel(x, y, 0x80101010);
    };
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(10, 10), 0x80FFFFFFu) << "no values yet: white";
    EXPECT_EQ(face.PixelAt(9, 10), 0x80101010u) << "outside the icon untouched";
    tool.DeclareParameters();
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(89, 89), 0x80000000u | 255u << 16 | (0x10u + 217u) << 8 | (0x10u + 158u)) << "255, 217, 158 added, red limited";
    EXPECT_EQ(face.PixelAt(90, 90), 0x80101010u);
    for (int c = 0; c < 3; ++c) dynamic_cast<DoubleParameter*>(tool.At(c))->SetValue(0);
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(50, 50), 0x80101010u) << "black leaves the icon as it was";
}

// Each panel drawn in the edit panel of a headless main panel, one picture per panel beside the
// test program: labels, wheels and squares must be seen to fit. A drawn colour group is not flat.
TEST(ColorPanels, EachPanelDrawsInTheEditPanel) {
    PanelFixture f(1200, 900);
    for (const PanelCase& c : Panels()) {
        std::string id;
        for (int shift = 24; shift >= 0; shift -= 8) id += static_cast<char>(c.id >> shift & 0xFF);
        SCOPED_TRACE(id);
        LoadLook(f, {c.id});
        // A new grading tool holds zeros; the panel shows the values a tool from the palette starts with.
        ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
        for (int i = 0; i < tool->Count(); ++i) tool->ResetParameter(i);
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ASSERT_NE(edit, nullptr);
        ImageBuffer frame;
        frame.Allocate(1200, 900, false);
        f.panel->DrawTree({0, 0, 1200, 900}, {0, 0}, frame);
        Rect r = edit->GetRect();
        edit->Parent()->LocalToWindow(r);
        r = Intersect(r, {0, 0, 1200, 900});
        ASSERT_FALSE(r.IsEmpty());
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(frame.PixelAt(x, y));
        EXPECT_TRUE(TestSupport::WritePng(std::string(TOOL_PNG_DIR) + "/panel_" + id + ".png", pixels, r.Width(), r.Height()));
        ForEach<ColorPicker>(edit, [&](ColorPicker* picker) {
            Rect p = picker->GetRect();
            picker->Parent()->LocalToWindow(p);
            std::set<uint32_t> colours;
            for (int y = p.top; y < p.bottom; y += 3)
                for (int x = p.left; x < p.right; x += 3) colours.insert(frame.PixelAt(x, y) & 0xFFFFFF);
            EXPECT_GT(colours.size(), 50u) << "the picker's wheel draws";
        });
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// Film grain and the masks edit fewer values than their grading tools hold: the look's values past
// the panel survive the chain being applied again (here by deleting another tool) and a clone.
TEST(ColorPanels, ValuesPastThePanelSurviveTheChainAppliedAgain) {
    PanelFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        f.pipeline.AppendTool(CreateTool('expo'));
        for (ToolId id : {ToolId('fgrn'), ToolId('mask'), ToolId('msk2')}) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            for (size_t k = 10; k < tool->values.size(); ++k) tool->values[k] = 0.5 + static_cast<double>(k);
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    std::unique_ptr<ToolControl> copy(ChainOf(f.Look())->ToolAt(3)->Clone());
    EXPECT_EQ(copy->hiddenValues, (std::vector<double>{10.5, 11.5})) << "a clone of the second mask keeps them";
    f.Look().SelectToolAt(0);
    f.Look().DeleteSelectedTool(true);
    CriticalSectionLock hold(f.pipeline.renderLock);
    ASSERT_EQ(f.pipeline.ToolCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const PipelineScope::ToolBase* tool = f.pipeline.ToolAt(i);
        SCOPED_TRACE(i);
        const size_t shown = tool->toolId == 'fgrn' ? 12 : 10;
        for (size_t k = shown; k < tool->values.size(); ++k) EXPECT_EQ(tool->values[k], 0.5 + static_cast<double>(k)) << k;
    }
}

// Each row's value control, a picker's three fields and every cell of the band grid take the
// keyboard focus in turn with Tab.
TEST(ColorPanels, RowsPickersAndTheGridJoinTheTabOrder) {
    struct Case {
        ToolId id;
        int focusables;
    };
    const Case cases[] = {{'satu', 2 + 3}, {'rhsl', 3 + 24}, {'mask', 10}, {'lggn', 3 + 9}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusables);
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        std::set<int> indices;
        ForEach<ControlPane>(edit, [&](ControlPane* pane) {
            if (const int index = f.panel->FocusableIndex(pane); index >= 0) indices.insert(index);
        });
        EXPECT_EQ(static_cast<int>(indices.size()), c.focusables);
        ASSERT_FALSE(indices.empty());
        // A click in a field gives it the focus; from there Tab walks the panel's fields.
        ControlPane* first = nullptr;
        ForEach<ControlPane>(edit, [&](ControlPane* pane) {
            if (!first && f.panel->FocusableIndex(pane) == *indices.begin()) first = pane;
        });
        f.panel->SetFocusControl(first, true);
        ASSERT_TRUE(f.panel->OnKeyDown(9, {}));
        EXPECT_EQ(f.panel->FocusableIndex(f.panel->FocusControl()), *std::next(indices.begin())) << "Tab moves on";
        EXPECT_TRUE(edit->IsAncestorOf(f.panel->FocusControl()));
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}
