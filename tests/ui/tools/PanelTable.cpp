/*
 * Checks a made tool panel against a hand-written table of its rows and groups. CheckPanel builds
 * the control by its id, declares its parameters, then compares the names, the row count and the
 * grading tool's value count before walking each row. Each row goes by its table kind: toggles are
 * only type-checked, lists compare their items, integers compare their limits exactly, and every
 * other kind goes through the numeric check, which also pins the parameter's subclass. Groups are
 * then compared field by field, and a second declaration must leave the same number of rows.
 */
#include "tools/PanelTable.h"

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/IntegerParameter.h"
#include "app/model/LinearColorParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/PercentParameter.h"
#include "app/model/SignedPercentParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PanelTable {
namespace {

// The range and the steps of a row, whatever the parameter's value type.
template <class Value, class P>
void CheckLimits(P& p, const Row& r, double stepTolerance) {
    // One variable of the parameter's own value type takes each getter's output in turn; the
    // comparisons widen it to double, so integer limits compare exactly with the table's doubles.
    Value v{};
    p.GetMin(v);
    EXPECT_DOUBLE_EQ(v, r.min);
    p.GetMax(v);
    EXPECT_DOUBLE_EQ(v, r.max);
    p.GetSmallIncrement(v);
    // Logarithmic steps are checked relative to their size: a small step of 0.01 with a tolerance
    // of 1e-5 allows 1e-7. Other kinds use the tolerance as an absolute bound.
    EXPECT_NEAR(v, r.small, stepTolerance * (r.kind == kLog ? r.small : 1.0));
    p.GetLargeIncrement(v);
    EXPECT_NEAR(v, r.large, stepTolerance * (r.kind == kLog ? r.large : 1.0));
    EXPECT_EQ(p.StepCount(), r.positions);
}

void CheckNumericRow(const ToolControl& tool, int i, const Row& r) {
    auto* p = dynamic_cast<DoubleParameter*>(tool.At(i));
    ASSERT_NE(p, nullptr);
    // Each check is two-sided: a row of another kind must not be that subclass either, so a
    // kDouble row fails if it is any of the four.
    EXPECT_EQ(dynamic_cast<PercentParameter*>(p) != nullptr, r.kind == kPercent);
    EXPECT_EQ(dynamic_cast<SignedPercentParameter*>(p) != nullptr, r.kind == kSigned);
    EXPECT_EQ(dynamic_cast<LogParameter*>(p) != nullptr, r.kind == kLog);
    auto* colour = dynamic_cast<LinearColorParameter*>(p);
    EXPECT_EQ(colour != nullptr, r.kind == kColor);
    if (colour) {
        EXPECT_EQ(colour->Channel(), r.component);
        // A colour row whose maximum exceeds 1 must be mapped; one topping out at 1 must not be.
        EXPECT_EQ(colour->Mapped(), r.max > 1) << "full range follows the colour slider's curve";
    }
    // The tables print six digits of the logarithmic steps.
    CheckLimits<double>(*p, r, r.kind == kLog ? 1e-5 : 1e-9);
    double v = 0;
    p->GetDefault(v);
    EXPECT_DOUBLE_EQ(v, r.def);
    p->GetValue(v);
    EXPECT_DOUBLE_EQ(v, r.def) << "starts at its default";
    EXPECT_EQ(p->Decimals(), r.decimals);
    EXPECT_STREQ(p->Label(), r.unit);
}

void CheckIntegerRow(const ToolControl& tool, int i, const Row& r) {
    auto* p = dynamic_cast<IntegerParameter*>(tool.At(i));
    ASSERT_NE(p, nullptr);
    // A tolerance of zero means integer steps must match the table exactly.
    CheckLimits<int32_t>(*p, r, 0.0);
}

}  // namespace

void CheckPanel(const PanelCase& c) {
    // Labels every failure below with the id's four bytes read as characters.
    SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&c.id), 4));
    std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {0, 0, 10, 10}, c.id, nullptr));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->HasPanel());
    tool->DeclareParameters();
    EXPECT_EQ(tool->DisplayName(), c.displayName);
    EXPECT_EQ(tool->ShortName(), c.shortName);
    // An assert rather than an expect, because the row loop indexes the panel by the table's rows
    // and must stop on a mismatch.
    ASSERT_EQ(tool->Count(), static_cast<int>(c.rows.size()));
    std::unique_ptr<PipelineScope::ToolBase> grading(CreateTool(c.id));
    ASSERT_NE(grading, nullptr);
    // The table's unedited count covers grading values that no row sets.
    EXPECT_EQ(tool->Count() + c.unedited, grading->ValueCount()) << "one panel row per edited grading value";
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const Row& r = c.rows[i];
        const int index = static_cast<int>(i);
        SCOPED_TRACE(r.name);
        ASSERT_NE(tool->At(index), nullptr);
        EXPECT_STREQ(tool->At(index)->Name(), r.name);
        EXPECT_STREQ(tool->ParameterLabel(index), r.label);
        // Every row kind, toggles and lists included, must read its default through the double
        // view.
        EXPECT_DOUBLE_EQ(tool->ValueAsDouble(index), r.def);
        if (r.kind == kBool) {
            EXPECT_NE(dynamic_cast<BoolParameter*>(tool->At(index)), nullptr);
        } else if (r.kind == kInteger) {
            CheckIntegerRow(*tool, index, r);
        } else if (r.kind == kList) {
            auto* list = dynamic_cast<ListParameter*>(tool->At(index));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->items.size(), r.items.size());
            for (size_t k = 0; k < r.items.size(); ++k) EXPECT_EQ(list->items[k], r.items[k]);
        } else {
            CheckNumericRow(*tool, index, r);
        }
    }
    ASSERT_EQ(tool->GroupCount(), static_cast<int>(c.groups.size()));
    for (size_t g = 0; g < c.groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        ToolControl::GroupLayout layout;
        tool->DescribeLayout(static_cast<int>(g), layout);
        EXPECT_EQ(layout.first, c.groups[g].first);
        EXPECT_EQ(layout.last, c.groups[g].last);
        EXPECT_EQ(layout.height, c.groups[g].height);
        // A null title in the table demands a group with no title at all.
        if (c.groups[g].title) EXPECT_STREQ(layout.title, c.groups[g].title);
        else EXPECT_EQ(layout.title, nullptr);
        EXPECT_EQ(layout.width, 200);
        EXPECT_EQ(layout.valueWidth, c.groups[g].valueWidth);
        EXPECT_EQ(layout.rowHeight, c.groups[g].rowHeight);
        EXPECT_EQ(layout.decimalOffset, c.groups[g].decimalOffset);
        // Reset button and divider on, not collapsible, expanded, as in the catalogue-wide group
        // check.
        EXPECT_EQ(layout.flags[0], 1);
        EXPECT_EQ(layout.flags[1], 1);
        EXPECT_EQ(layout.flags[2], 0);
        EXPECT_EQ(layout.flags[3], 1);
    }
    // Declaring twice leaves one set.
    tool->DeclareParameters();
    EXPECT_EQ(tool->Count(), static_cast<int>(c.rows.size()));
}

}  // namespace PanelTable
