#pragma once
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolPanelRules.h"

// A reset value the grading tool declares: the panel takes it from the tool.
inline constexpr double kToolsDefault = std::numeric_limits<double>::quiet_NaN();

// One value row of a panel: what it edits and how its slider and keys step.
struct PanelRow {
    enum Kind : uint8_t { kDouble, kPercent, kSigned, kLog, kBool, kList };
    Kind kind;
    const char* label;  // also the parameter's name
    const char* unit;
    double minimum, maximum;
    double value;  // what the row resets to, or kToolsDefault
    int decimals;
    int positions = 0;  // slider positions; 0 works them out from the range and the decimals
    double small = 0, large = 0;  // the arrow keys' steps; 0 works them out from the positions
    const char* help = nullptr;
    const char* name = nullptr;  // the parameter's name where it is not the label
    std::span<const char* const> items = {};  // a list row's choices
};

// A switch, on or off at reset.
constexpr PanelRow BoolRow(const char* label, bool on) { return {PanelRow::kBool, label, "", 0, 1, on ? 1.0 : 0.0, 0}; }

// A choice of `items`, at `selected` at reset.
constexpr PanelRow ListRow(const char* label, std::span<const char* const> items, int selected) {
    PanelRow row{PanelRow::kList, label, "", 0, static_cast<double>(items.size()) - 1, static_cast<double>(selected), 0};
    row.items = items;
    return row;
}

// The row under another parameter name than its label.
constexpr PanelRow Named(PanelRow row, const char* name) {
    row.name = name;
    return row;
}

// "Exposure Compensation:": stops -16 .. 16, starting at `value`.
constexpr PanelRow ExposureCompensationRow(double value) {
    return {PanelRow::kDouble, "Exposure Compensation:", "", -16, 16, value, 2, 321, 0.1, 0.5, ToolPanel::kExposureCompensationHelp};
}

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
    std::span<const PanelKit::GroupSpec> groups = {};  // none: one group sized to the rows
    std::optional<PanelColour> colour = std::nullopt;  // shown by the group that starts with it
    bool livePreview = true;
};

// The tool control of a panel described by a table; panels with behaviour of their own are classes.
class RowPanel final : public ToolControl {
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

private:
    const RowPanelSpec& spec_;
};

// Adds the table's rows to the tool, in order; a row at kToolsDefault gets tools.DefaultValue(row).
void DeclareRows(ToolControl& tool, std::span<const PanelRow> rows, const PipelineScope::ToolBase* tools = nullptr);
