/*
 * Builds a tool control's parameters and edit-panel layout from a RowPanelSpec table.
 * DeclareParameters adds the value rows, then the optional colour's components, then the
 * afterColour rows, so parameter indices run in that same order; RowAt, ParameterLabel and
 * ParameterHelp map an index back through it, counting three slots for the colour. Reset values
 * marked kToolsDefault are filled from a grading tool created only when some value asks for one.
 * Groups listed in the spec replace the base class's layout; other group indices fall back to it.
 */
#include "ui/tools/RowPanel.h"

#include <cmath>
#include <memory>

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/PercentParameter.h"
#include "app/model/SignedPercentParameter.h"
#include "app/model/IntegerParameter.h"
#include "app/model/LinearColorParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"

namespace {

// kToolsDefault is NaN, and NaN never compares equal to itself, so isnan is the only test that
// finds it.
bool FromTool(double v) { return std::isnan(v); }

// With no tools given, a kToolsDefault value stays NaN; only a non-null tools table turns it into
// a number.
double Resolved(double v, const PipelineScope::ToolBase* tools, int index) {
    return FromTool(v) && tools ? tools->DefaultValue(index) : v;
}

// The "Show Mask" toggle of a sub-group, bound to the tool's parameter of that name.
void AddShowMask(ToolControl& tool, ControlPane* subGroup) {
    if (auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup)) group->AddShowMaskToggle(tool.Find("ShowMask"));
}

}  // namespace

// Each row's default is looked up at tool.Count() before the row is added, so it asks for the
// parameter's own index: after two parameters, the next row asks DefaultValue(2).
void DeclareRows(ToolControl& tool, std::span<const PanelRow> rows, const PipelineScope::ToolBase* tools) {
    for (const PanelRow& row : rows) {
        PanelRow r = row;
        r.value = Resolved(r.value, tools, tool.Count());
        const char* name = r.name ? r.name : r.label;
        switch (r.kind) {
        case PanelRow::kDouble:
            tool.Add(new DoubleParameter(&tool, name, r.unit, r.minimum, r.maximum, r.value, r.decimals, r.positions,
                                         r.small, r.large));
            break;
        case PanelRow::kPercent:
            tool.Add(new PercentParameter(&tool, name, r.unit, r.minimum, r.maximum, r.value, r.decimals, r.positions,
                                          r.small, r.large));
            break;
        case PanelRow::kSigned:
            tool.Add(new SignedPercentParameter(&tool, name, r.unit, r.minimum, r.maximum, r.value, r.decimals,
                                                r.positions, r.small, r.large));
            break;
        case PanelRow::kLog:
            tool.Add(new LogParameter(&tool, name, r.unit, r.minimum, r.maximum, r.value, r.decimals, r.positions, r.small,
                                      r.large));
            break;
        case PanelRow::kInteger:
            // The casts truncate toward zero, so a range of 0.9 to 5.7 becomes 0 to 5.
            tool.Add(new IntegerParameter(&tool, name, r.unit, static_cast<int32_t>(r.minimum), static_cast<int32_t>(r.maximum),
                                          static_cast<int32_t>(r.value), r.positions));
            break;
        case PanelRow::kColour:
            // The final flag is true only when the maximum exceeds 1, as in ColourRow's full-range
            // 999.9 rows.
            tool.Add(new LinearColorParameter(&tool, name, "", r.minimum, r.maximum, r.value, r.decimals, r.positions, r.small,
                                              r.large, r.component, r.maximum > 1.0));
            break;
        case PanelRow::kBool: tool.Add(new BoolParameter(&tool, name, "", r.value != 0.0)); break;
        case PanelRow::kList:
            // The row's value is taken as the selected item's index.
            tool.Add(new ListParameter(&tool, name, r.items.data(), static_cast<int>(r.items.size()), static_cast<int>(r.value)));
            break;
        }
    }
}

RowPanel::RowPanel(ControlPane* parent, const Rect& rect, const RowPanelSpec& spec)
    : ToolControl(parent, rect, spec.id), spec_(spec) {
    displayName = spec.displayName;
}

void RowPanel::DeclareParameters() {
    // Clearing first lets a repeated call rebuild the parameters instead of appending a second
    // set.
    DeleteAll();
    // A grading tool is made only for a table that takes defaults from it.
    bool asks = spec_.colour && (FromTool(spec_.colour->red) || FromTool(spec_.colour->green) || FromTool(spec_.colour->blue));
    for (const PanelRow& r : spec_.rows) asks = asks || FromTool(r.value);
    for (const PanelRow& r : spec_.afterColour) asks = asks || FromTool(r.value);
    // The grading tool lives only for this call; it stays null when no value asks for a tool
    // default, and then Resolved returns each value unchanged.
    const std::unique_ptr<PipelineScope::ToolBase> tools(asks ? CreateTool(toolId) : nullptr);
    DeclareRows(*this, spec_.rows, tools.get());
    if (const auto& c = spec_.colour) {
        // The colour's red, green and blue resolve at first, first + 1 and first + 2, the same
        // three slots RowAt and ParameterLabel skip past.
        const int first = Count();
        AddColorControl(c->fullRange, Resolved(c->red, tools.get(), first), Resolved(c->green, tools.get(), first + 1),
                        Resolved(c->blue, tools.get(), first + 2));
    }
    DeclareRows(*this, spec_.afterColour, tools.get());
}

const PanelRow* RowPanel::RowAt(int index) const {
    const int rows = static_cast<int>(spec_.rows.size());
    if (index >= 0 && index < rows) return &spec_.rows[static_cast<size_t>(index)];
    // With 4 rows and a colour, index 7 gives after = 0, the first afterColour row; indices 4 to 6
    // give a negative value and so null.
    const int after = index - rows - (spec_.colour ? 3 : 0);
    if (after >= 0 && after < static_cast<int>(spec_.afterColour.size())) return &spec_.afterColour[static_cast<size_t>(after)];
    return nullptr;
}

const char* RowPanel::ParameterLabel(int index) const {
    if (const PanelRow* row = RowAt(index)) return row->label;
    const int rows = static_cast<int>(spec_.rows.size());
    // Only the colour's three slots reach here, giving labels[0] for red through labels[2] for
    // blue.
    if (spec_.colour && index >= rows && index < rows + 3) return spec_.colour->labels[index - rows];
    return "";
}

const char* RowPanel::ParameterHelp(int index) const {
    const PanelRow* row = RowAt(index);
    return row ? row->help : nullptr;
}

// A spec with no groups still has one, laid out wholly by the base class.
int RowPanel::GroupCount() const { return spec_.groups.empty() ? 1 : static_cast<int>(spec_.groups.size()); }

void RowPanel::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    // The base class fills the layout first; a group listed in the spec then replaces its fields,
    // and any other group keeps the base values.
    if (group < 0 || group >= static_cast<int>(spec_.groups.size())) return;
    const PanelGroup& g = spec_.groups[static_cast<size_t>(group)];
    layout.first = g.first;
    layout.last = g.last;
    layout.height = g.height;
    layout.title = g.title;
    layout.valueWidth = g.valueWidth;
    layout.rowHeight = g.rowHeight;
    layout.decimalOffset = g.decimalOffset;
}

void RowPanel::LayoutGroup(int group, ControlPane* subGroup) {
    if (group < 0 || group >= static_cast<int>(spec_.groups.size())) {
        ToolControl::LayoutGroup(group, subGroup);
        return;
    }
    const PanelGroup& g = spec_.groups[static_cast<size_t>(group)];
    if (g.showMask) AddShowMask(*this, subGroup);
    switch (g.arrangement) {
    case PanelGroup::kRows: ToolControl::LayoutGroup(group, subGroup); break;
    case PanelGroup::kPicker:
        // A picker group draws nothing when the spec has no colour.
        if (spec_.colour) AddColorPicker(subGroup, spec_.colour->fullRange, 0, 0, spec_.colour->model);
        break;
    case PanelGroup::kSpotRows: HandleRows::LayoutSpotRows(*this, subGroup); break;
    case PanelGroup::kColumnRows: HandleRows::LayoutColumnRows(*this, subGroup, g.pairs, g.spotZone); break;
    case PanelGroup::kPointRows: HandleRows::LayoutPointRows(*this, subGroup, g.lastDecimalOffset); break;
    case PanelGroup::kCorrector: {
        // A missing parameter gives a null name instead of dereferencing null.
        const auto name = [this](int index) { return At(index) ? At(index)->Name() : nullptr; };
        AddColorPicker(subGroup, true, 0, 1, g.model, name(g.first), name(g.first + 1), name(g.first + 2));
        break;
    }
    }
}

DoubleParameter* RowPanel::OverlayParameter(int handle) const {
    // Kind 0 means the panel has no handles on the picture, so no handle maps to a parameter.
    if (spec_.overlay.kind == 0) return nullptr;
    return HandleRows::Component(*this, spec_.overlay.first, handle, spec_.overlay.midpoint);
}
