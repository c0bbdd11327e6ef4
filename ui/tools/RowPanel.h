#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "ui/tools/ToolControl.h"

// A reset value the grading tool declares: the panel takes it from the tool.
inline constexpr double kToolsDefault = std::numeric_limits<double>::quiet_NaN();

// One value row of a panel: what it edits and how its slider and keys step. Written with designated
// initialisers; slider positions and steps are left out where the parameter works out the same.
struct PanelRow {
    enum Kind : uint8_t { kDouble, kPercent, kSigned, kLog, kInteger, kBool, kList, kColour };
    Kind kind = kDouble;
    const char* label = "";  // the parameter's name too, unless `name` gives another
    const char* unit = "";
    double minimum = 0, maximum = 1;
    // What the row starts and resets at. Most grading tools declare no defaults (every value 0) and
    // leave a fresh tool's start to its panel; kToolsDefault takes the value the tool declares.
    double value = 0;
    int decimals = 0;
    int positions = 0;  // slider positions; 0 works them out from the range and the decimals
    double small = 0, large = 0;  // the arrow keys' steps; 0 works them out from the positions
    const char* help = nullptr;
    const char* name = nullptr;  // the parameter's name where it is not the label
    std::span<const char* const> items = {};  // a list row's choices
    int component = 0;  // a colour row's component: 0 red, 1 green, 2 blue
    // An output panel's row that shows the upstream tool's value while the link of this name is in force.
    const char* follows = nullptr;
    bool linkSwitch = false;  // an output panel's switch of one link: on while link-all is on
};

// A switch, on or off at reset.
constexpr PanelRow BoolRow(const char* label, bool on) {
    return {.kind = PanelRow::kBool, .label = label, .value = on ? 1.0 : 0.0};
}

// A choice of `items`, at `selected` at reset.
constexpr PanelRow ListRow(const char* label, std::span<const char* const> items, int selected) {
    return {.kind = PanelRow::kList, .label = label, .maximum = static_cast<double>(items.size()) - 1,
            .value = static_cast<double>(selected), .items = items};
}

// One component of a colour; a full-range one reaches 999.9 instead of 1.
constexpr PanelRow ColourRow(const char* label, int component, bool fullRange, double value) {
    return {.kind = PanelRow::kColour, .label = label, .maximum = fullRange ? 999.9 : 1.0, .value = value, .decimals = 3,
            .component = component};
}

// The row under another parameter name than its label.
constexpr PanelRow Named(PanelRow row, const char* name) {
    row.name = name;
    return row;
}

// A table made of blocks of rows, in order.
template <size_t... N>
constexpr std::array<PanelRow, (N + ...)> JoinRows(const PanelRow (&... blocks)[N]) {
    std::array<PanelRow, (N + ...)> rows{};
    auto at = rows.begin();
    ((at = std::copy(std::begin(blocks), std::end(blocks), at)), ...);
    return rows;
}

// The help of every row that offsets the light a tool passes on.
inline constexpr const char* kExposureCompensationHelp = "Exposure Compensation";

// "Exposure Compensation:": stops -16 .. 16, starting at `value`.
constexpr PanelRow ExposureCompensationRow(double value) {
    return {.label = "Exposure Compensation:", .minimum = -16, .maximum = 16, .value = value, .decimals = 2,
            .help = kExposureCompensationHelp};
}

// One group of a panel's rows in the edit panel, and how its rows stand in it.
struct PanelGroup {
    enum Arrangement : uint8_t {
        kRows,        // a row a value
        kPicker,      // the panel's colour picker
        kSpotRows,    // a spot: its centre on one row, its zone over centre and radius
        kColumnRows,  // a narrow column, `pairs` x / y pairs first
        kPointRows,   // two x / y pairs across, then rows at `lastDecimalOffset`
        kCorrector,   // a short picker over the group's three colour rows, in colour model `model`
    };
    int first, last, height;
    const char* title = nullptr;
    int valueWidth = 50, rowHeight = 17, decimalOffset = 22;
    Arrangement arrangement = kRows;
    int pairs = 0;
    bool spotZone = false;  // kColumnRows: one zone over the pair and the radius below
    int lastDecimalOffset = 0;
    int model = 0;
    bool showMask = false;  // the group carries the "Show Mask" toggle of the row named "ShowMask"
};

// The colour picker's group over the three colour rows from `first`.
constexpr PanelGroup PickerGroup(int first, const char* title) {
    return {.first = first, .last = first + 2, .height = 190, .title = title, .arrangement = PanelGroup::kPicker};
}

// A corrector's picker group over the colour rows from `first`.
constexpr PanelGroup CorrectorGroup(int first, const char* title, int model) {
    return {.first = first, .last = first + 2, .height = 150, .title = title, .arrangement = PanelGroup::kCorrector,
            .model = model};
}

// The group with the "Show Mask" toggle.
constexpr PanelGroup WithShowMask(PanelGroup group) {
    group.showMask = true;
    return group;
}

// Where a panel's handles on the picture take their values.
struct PanelOverlay {
    int kind = 0;  // 0 none, 1 a spot (centre, radius, softness), 2 a line (two end points and a split)
    int first = 0;  // the row of the handles' first component
    bool midpoint = false;  // a line's split is the row after its end points
};

// The three colour rows after a panel's value rows, edited with a colour picker.
struct PanelColour {
    bool fullRange;  // the components reach 999.9 instead of 1
    double red, green, blue;  // what they reset to, or kToolsDefault
    const char* labels[3] = {"", "", ""};
    int model = 0;  // the picker's colour model
};

// A panel of value rows and perhaps a colour: its names, its rows and where they stand.
struct RowPanelSpec {
    ToolId id;
    const char* displayName;
    const char* shortName;  // the face's caption
    std::span<const PanelRow> rows;
    std::span<const PanelGroup> groups = {};  // none: one group sized to the rows
    std::optional<PanelColour> colour = std::nullopt;
    PanelOverlay overlay = {};
    bool livePreview = true;
    int firstThreshold = -1, lastThreshold = -1;  // rows the picture shows the reach of while edited
    std::span<const PanelRow> afterColour = {};  // rows after the colour's
};

// The tool control of a panel described by a table; a panel with behaviour of its own adds it in a
// class of its own over the same table.
class RowPanel : public ToolControl {
public:
    RowPanel(ControlPane* parent, const Rect& rect, const RowPanelSpec& spec);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return spec_.shortName; }
    int GroupCount() const override;
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    bool HasLivePreview() const override { return spec_.livePreview; }
    bool HasImageOverlay() const override { return spec_.overlay.kind != 0; }
    int OverlayKind() const override { return spec_.overlay.kind; }
    DoubleParameter* OverlayParameter(int handle) const override;
    bool IsThresholdParameter(int index) const override {
        return index >= spec_.firstThreshold && index <= spec_.lastThreshold;
    }

private:
    // The table's row of parameter `index`; null for the colour's rows and past the last.
    const PanelRow* RowAt(int index) const;

    const RowPanelSpec& spec_;
};

// Adds the table's rows to the tool, in order; a row at kToolsDefault gets tools.DefaultValue(row).
void DeclareRows(ToolControl& tool, std::span<const PanelRow> rows, const PipelineScope::ToolBase* tools = nullptr);
