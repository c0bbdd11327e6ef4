#include "ui/tools/RowPanel.h"

#include <cmath>
#include <memory>

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/PercentParameter.h"
#include "app/model/SignedPercentParameter.h"
#include "core/tools/ToolCatalogue.h"

namespace {

bool FromTool(double v) { return std::isnan(v); }

double Resolved(double v, const PipelineScope::ToolBase* tools, int index) {
    return FromTool(v) && tools ? tools->DefaultValue(index) : v;
}

}  // namespace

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
        case PanelRow::kBool: tool.Add(new BoolParameter(&tool, name, "", r.value != 0.0)); break;
        case PanelRow::kList:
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
    DeleteAll();
    // A grading tool is made only for a table that takes defaults from it.
    bool asks = spec_.colour && (FromTool(spec_.colour->red) || FromTool(spec_.colour->green) || FromTool(spec_.colour->blue));
    for (const PanelRow& r : spec_.rows) asks = asks || FromTool(r.value);
    const std::unique_ptr<PipelineScope::ToolBase> tools(asks ? CreateTool(toolId) : nullptr);
    DeclareRows(*this, spec_.rows, tools.get());
    if (const auto& c = spec_.colour) {
        const int first = Count();
        AddColorControl(c->fullRange, Resolved(c->red, tools.get(), first), Resolved(c->green, tools.get(), first + 1),
                        Resolved(c->blue, tools.get(), first + 2));
    }
}

const char* RowPanel::ParameterLabel(int index) const {
    const int rows = static_cast<int>(spec_.rows.size());
    if (index >= 0 && index < rows) return spec_.rows[static_cast<size_t>(index)].label;
    if (spec_.colour && index >= rows && index < rows + 3) return spec_.colour->labels[index - rows];
    return "";
}

const char* RowPanel::ParameterHelp(int index) const {
    return index >= 0 && index < static_cast<int>(spec_.rows.size()) ? spec_.rows[static_cast<size_t>(index)].help : nullptr;
}

int RowPanel::GroupCount() const { return spec_.groups.empty() ? 1 : static_cast<int>(spec_.groups.size()); }

void RowPanel::DescribeLayout(int group, GroupLayout& layout) const {
    if (group >= 0 && group < static_cast<int>(spec_.groups.size()))
        PanelKit::Describe(*this, layout, spec_.groups[static_cast<size_t>(group)]);
    else ToolControl::DescribeLayout(group, layout);
}

void RowPanel::LayoutGroup(int group, ControlPane* subGroup) {
    const bool colour = spec_.colour && group >= 0 && group < static_cast<int>(spec_.groups.size()) &&
                        spec_.groups[static_cast<size_t>(group)].first == static_cast<int>(spec_.rows.size());
    if (colour) AddColorPicker(subGroup, spec_.colour->fullRange, 0, 0, spec_.colour->model);
    else ToolControl::LayoutGroup(group, subGroup);
}
