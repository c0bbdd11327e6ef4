// Every panel of the catalogue against the grading tool it edits and against what any working panel
// is: a row per value, a value the user can set is one the renders keep, a reset gives what the tool
// itself declares, steps that move, names that tell rows apart, groups that show each row once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/LinearColorParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/TypedParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/ToolValueBounds.h"
#include "ui/tools/IOTool.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/support/Photographs.h"

namespace {

std::string Name(ToolId id) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(id >> shift & 0xFF);
    return name;
}

// Rows (or groups) of one kind a check leaves out, and why.
struct Listed {
    ToolId id;
    int first, last;
    const char* reason;
};

template <size_t N>
bool IsListed(const Listed (&table)[N], ToolId id, int index) {
    for (const Listed& e : table)
        if (e.id == id && index >= e.first && index <= e.last) return true;
    return false;
}

// Rows whose panel reaches past what the renders keep, and why the renders cannot follow.
constexpr Listed kRangeExceptions[] = {
    {'cini', 0, 2, "a log gamma near 0 raises ten to the power of a code value's hundreds: the renders take 0.2 at least"},
    {'cino', 4, 6, "a log gamma near 0 raises ten to the power of a code value's hundreds: the renders take 0.2 at least"},
    {'lift', 2, 4, "the offsets raised to a gamma of 10 and exposed by 32 stops overflow a float past about 780"},
    {'lggn', 6, 8, "a channel gamma of 0 raises to an infinite power: the renders take 0.1 at least"},
    {'oggn', 6, 8, "a channel gamma of 0 raises to an infinite power: the renders take 0.1 at least"},
    {'wmcl', 0, 1, "two shifts past 32 stops and the exposure overflow a float; at 32 the picture is one colour"},
};

// Grading values past a panel's last row: the panel leaves them at the tool's own defaults, and a
// look's values there survive the chain applied again (ColorPanels tests that).
struct Unedited {
    ToolId id;
    int values;
    const char* reason;
};
constexpr Unedited kValuesPastThePanel[] = {
    {'fgrn', 1, "film grain's last value is set by no row: it keeps the grading tool's default"},
    {'mask', 1, "the mask's last value is set by no row: it keeps the grading tool's default"},
    {'msk2', 2, "the second mask's last two values are set by no row: they keep the grading tool's defaults"},
};

int ValuesPastThePanel(ToolId id) {
    for (const Unedited& e : kValuesPastThePanel)
        if (e.id == id) return e.values;
    return 0;
}

// Kinds that share their names. Of the first three pairs one stands on no palette page and comes
// only with a look that holds it, so the palette never offers both; an I/O family's stages carry the
// family's one name, each in a pane of its own.
constexpr ToolId kSharedNames[][3] = {
    {'diff', 'dif2'}, {'fill', 'shfl'}, {'spfi', 'ssfl'}, {'vidi', 'vido', 'vidp'}, {'pani', 'pano'}, {'cini', 'cino'},
};

bool ShareNames(ToolId a, ToolId b) {
    for (const auto& kinds : kSharedNames) {
        bool hasA = false, hasB = false;
        for (ToolId k : kinds) hasA = hasA || k == a, hasB = hasB || k == b;
        if (hasA && hasB) return true;
    }
    return false;
}

// Rows no group of the edit panel holds: the panel shows no control for them, they keep their values.
constexpr Listed kRowsInNoGroup[] = {
    {'spex', 6, 6, "the spot's strength has no control: a look's value is kept"},
    {'ssfl', 6, 6, "the spot's strength has no control: a look's value is kept"},
    {'spfi', 7, 7, "the spot's strength has no control: a look's value is kept"},
    {'grex', 6, 6, "the line's strength has no control: a look's value is kept"},
    {'cini', 5, 5, "the log input's exposure compensation has no control: a look's value is kept"},
    {'curv', 4, 35, "the point offsets and the channels not chosen: the curve editor and the channel switch reach them"},
};

// Groups over rows another group holds already (first..last are group indices here).
constexpr Listed kGroupsOverHeldRows[] = {
    {'wmcl', 1, 1, "the warm/cool square edits the first two rows once more"},
    {'curv', 0, 1, "the channel switch and the curve editor stand over every curve value"},
};

// Groups that stand apart from the order of their rows (group indices).
constexpr Listed kGroupsOutOfRowOrder[] = {
    {'fltr', 0, 0, "the exposure row heads the panel, above the colour of the rows before it"},
    {'cini', 2, 2, "the gammas' colour picker closes the panel, below the rows after it"},
    {'cino', 1, 1, "the gammas' colour picker closes the panel, below the rows after it"},
};

// Groups without a reset button (group indices).
constexpr Listed kGroupsWithoutReset[] = {
    {'curv', 0, 1, "the channel switch and the curve editor: the panel's own reset covers them"},
};

// A row shown as the "Show Mask" toggle of a group, which binds it by this name.
bool IsShowMask(const Parameter& p) { return std::string(p.Name()) == "ShowMask"; }

// An output panel's link switches stand as toggles beside the rows they link.
bool IsLinkSwitch(const ToolControl& control, int index) {
    auto* io = dynamic_cast<const IOTool*>(&control);
    return io && index <= io->LastSwitchIndex();
}

// Calls f(kind, control, tool) for every kind that has a panel (the I/O tools' included), its rows
// declared.
template <class F>
void ForEveryPanel(F&& f) {
    for (const ToolKind& kind : ToolCatalogue()) {
        const Rect rect{0, 0, 100, 132};
        std::unique_ptr<ToolControl> control(IsIOToolId(kind.id) ? CreateIOToolControl(nullptr, rect, kind.id, nullptr)
                                                                 : CreateChainToolControl(nullptr, rect, kind.id, nullptr));
        ASSERT_NE(control, nullptr);
        if (!control->HasPanel()) continue;
        control->DeclareParameters();
        std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(kind.id));
        SCOPED_TRACE(Name(kind.id));
        f(kind, *control, *tool);
    }
}

}  // namespace

TEST(PanelRowsAgainstTools, EveryRowStaysInsideTheRangeItsToolRendersWith) {
    int rows = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase&) {
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            auto* row = dynamic_cast<TypedParameter<double>*>(control.At(i));
            if (!row || IsListed(kRangeExceptions, kind.id, i)) continue;
            double low = 0, high = 0;
            row->GetMin(low);
            row->GetMax(high);
            const ValueRange kept = ToolValueRange(kind.id, i);
            EXPECT_GE(low, kept.low) << "row " << i << " " << control.ParameterLabel(i);
            EXPECT_LE(high, kept.high) << "row " << i << " " << control.ParameterLabel(i);
            ++rows;
        }
    });
    EXPECT_GT(rows, 300);
}

// Most grading tools declare no defaults (every value 0) and leave a fresh tool's values to its panel;
// a tool that does declare its own is the one its panel resets to.
TEST(PanelRowsAgainstTools, APanelResetsToTheDefaultsItsToolDeclares) {
    int declaring = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase& tool) {
        bool declares = false;
        for (int i = 0; i < kind.valueCount; ++i) declares = declares || tool.DefaultValue(i) != 0.0;
        if (!declares) return;
        ++declaring;
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            EXPECT_EQ(control.ValueAsDouble(i), tool.DefaultValue(i)) << "a fresh row " << i << " " << control.ParameterLabel(i);
            control.At(i)->ResetToDefault();
            EXPECT_EQ(control.ValueAsDouble(i), tool.DefaultValue(i)) << "row " << i << " " << control.ParameterLabel(i);
        }
    });
    EXPECT_GE(declaring, 10);
}

// One row per grading value, whatever else the panel has: value i is row i, and a value past the last
// row is one the panel does not know. Declaring again replaces the rows.
TEST(PanelRowsAgainstTools, APanelHasOneRowPerGradingValue) {
    int panels = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase& tool) {
        ++panels;
        EXPECT_EQ(tool.ValueCount(), kind.valueCount);
        EXPECT_EQ(control.Count() + ValuesPastThePanel(kind.id), kind.valueCount);
        std::vector<std::string> names;
        for (int i = 0; i < control.Count(); ++i) names.push_back(control.At(i)->Name());
        control.DeclareParameters();
        ASSERT_EQ(control.Count() + ValuesPastThePanel(kind.id), kind.valueCount) << "declaring twice leaves one set";
        for (int i = 0; i < control.Count(); ++i) EXPECT_EQ(control.At(i)->Name(), names[static_cast<size_t>(i)]) << i;
    });
    EXPECT_EQ(panels, 55) << "the 48 palette kinds and the 7 I/O kinds";
}

// A row starts where its reset puts it, inside its own range (a list on one of its items), and its
// slider and keys step through that range: the arrow keys move, the large step is no smaller than the
// small one and no larger than the range, and the positions end where the range does.
TEST(PanelRowsAgainstTools, EveryRowStartsInsideItsRangeAndStepsThroughIt) {
    int rows = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase&) {
        int colourRun = 0;  // colour rows come as red, green, blue
        for (int i = 0; i < control.Count(); ++i) {
            Parameter* p = control.At(i);
            ASSERT_NE(p, nullptr);
            SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + p->Name());
            ++rows;
            EXPECT_GE(p->StepCount(), 2) << "a slider with one position cannot move";
            auto* colour = dynamic_cast<LinearColorParameter*>(p);
            if (colour) {
                EXPECT_EQ(colour->Channel(), colourRun % 3);
                double high = 0;
                colour->GetMax(high);
                EXPECT_EQ(colour->Mapped(), high > 1) << "a full range follows the colour slider's curve";
            } else {
                EXPECT_EQ(colourRun % 3, 0) << "a colour without all three components";
            }
            colourRun = colour ? colourRun + 1 : 0;
            if (auto* row = dynamic_cast<TypedParameter<double>*>(p)) {
                double low = 0, high = 0, start = 0, reset = 0, small = 0, large = 0;
                row->GetMin(low);
                row->GetMax(high);
                row->GetValue(start);
                row->GetDefault(reset);
                row->GetSmallIncrement(small);
                row->GetLargeIncrement(large);
                EXPECT_LT(low, high);
                EXPECT_EQ(start, reset);
                EXPECT_GE(start, low);
                EXPECT_LE(start, high);
                EXPECT_GT(small, 0);
                EXPECT_LE(small, large);
                EXPECT_LE(large, high - low);
                // The small step reaches the range's end at the last position (within half a step: some
                // steps are round numbers).
                EXPECT_NEAR(small * (p->StepCount() - 1), high - low, small / 2);
            } else if (auto* whole = dynamic_cast<TypedParameter<int32_t>*>(p)) {
                int32_t low = 0, high = 0, start = 0, reset = 0, small = 0, large = 0;
                whole->GetMin(low);
                whole->GetMax(high);
                whole->GetValue(start);
                whole->GetDefault(reset);
                whole->GetSmallIncrement(small);
                whole->GetLargeIncrement(large);
                EXPECT_LT(low, high);
                EXPECT_EQ(start, reset);
                EXPECT_GE(start, low);
                EXPECT_LE(start, high);
                // A whole number's large step is ten small ones, whatever its range: the keys stop at the ends.
                EXPECT_GT(small, 0);
                EXPECT_LE(small, large);
                EXPECT_EQ(small * (p->StepCount() - 1), high - low);
                if (auto* list = dynamic_cast<ListParameter*>(p)) {
                    EXPECT_EQ(static_cast<int>(list->items.size()), high - low + 1) << "one value per item";
                    EXPECT_EQ(low, 0);
                    for (const std::string& item : list->items) EXPECT_FALSE(item.empty());
                }
            } else if (auto* toggle = dynamic_cast<BoolParameter*>(p)) {
                bool start = false, reset = false;
                toggle->GetValue(start);
                toggle->GetDefault(reset);
                EXPECT_EQ(start, reset);
            } else {
                ADD_FAILURE() << "a row of no known kind";
            }
        }
        EXPECT_EQ(colourRun % 3, 0) << Name(kind.id) << ": a colour without all three components";
    });
    EXPECT_GT(rows, 400);
}

// Rows are told apart by their names within a panel (looks, links and the "Show Mask" toggle find
// them by name) and by their labels on screen; kinds by their names in the palette and on the face.
TEST(PanelRowsAgainstTools, NamesTellRowsAndKindsApart) {
    struct Kind {
        ToolId id;
        std::string display, face;
    };
    std::vector<Kind> kinds;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase&) {
        EXPECT_FALSE(control.DisplayName().empty());
        EXPECT_FALSE(control.ShortName().empty());
        kinds.push_back({kind.id, control.DisplayName(), control.ShortName()});
        std::set<std::string> names;
        for (int i = 0; i < control.Count(); ++i) {
            const Parameter& p = *control.At(i);
            SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + p.Name());
            EXPECT_FALSE(std::string(p.Name()).empty());
            EXPECT_TRUE(names.insert(p.Name()).second) << "two rows of one name";
            const bool unlabelled = dynamic_cast<const LinearColorParameter*>(&p) || IsShowMask(p);
            if (!unlabelled) {
                EXPECT_STRNE(control.ParameterLabel(i), "") << "a row the user cannot tell from the next";
            }
        }
    });
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            if (ShareNames(kinds[a].id, kinds[b].id)) {
                EXPECT_EQ(kinds[a].display, kinds[b].display) << Name(kinds[a].id) << " " << Name(kinds[b].id);
                continue;
            }
            EXPECT_NE(kinds[a].display, kinds[b].display) << Name(kinds[a].id) << " " << Name(kinds[b].id);
            EXPECT_NE(kinds[a].face, kinds[b].face) << Name(kinds[a].id) << " " << Name(kinds[b].id);
        }
}

// The edit panel shows a panel's groups one under the other: each a width of 200 and a height, over
// rows of the panel, in the order of its rows, together holding each row once. A row without a group
// has no control.
TEST(PanelRowsAgainstTools, GroupsHoldEveryRowOnceInOrder) {
    int groups = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase&) {
        const int rows = control.Count();
        std::vector<int> holders(static_cast<size_t>(rows), 0);
        int previousLast = -1;
        ASSERT_GE(control.GroupCount(), 1);
        for (int g = 0; g < control.GroupCount(); ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            ++groups;
            ToolControl::GroupLayout layout;
            control.DescribeLayout(g, layout);
            EXPECT_EQ(layout.width, 200);
            EXPECT_GT(layout.height, 0);
            if (!IsListed(kGroupsWithoutReset, kind.id, g)) {
                EXPECT_EQ(layout.flags[0], 1) << "reset button";
                EXPECT_EQ(layout.flags[1], 1) << "divider";
                EXPECT_EQ(layout.flags[2], 0) << "collapsible";
                EXPECT_EQ(layout.flags[3], 1) << "expanded";
            }
            if (rows == 0) continue;  // an empty panel's one group holds nothing
            EXPECT_GE(layout.first, 0);
            EXPECT_LE(layout.first, layout.last);
            EXPECT_LT(layout.last, rows);
            if (IsListed(kGroupsOverHeldRows, kind.id, g)) continue;
            if (!IsListed(kGroupsOutOfRowOrder, kind.id, g)) {
                EXPECT_GT(layout.first, previousLast) << "a group above rows it follows";
                previousLast = layout.last;
            }
            for (int i = std::max(layout.first, 0); i <= layout.last && i < rows; ++i) ++holders[static_cast<size_t>(i)];
        }
        for (int i = 0; i < rows; ++i) {
            const bool apart = IsListed(kRowsInNoGroup, kind.id, i) || IsShowMask(*control.At(i)) || IsLinkSwitch(control, i);
            EXPECT_EQ(holders[static_cast<size_t>(i)], apart ? 0 : 1) << "row " << i << " " << control.At(i)->Name();
        }
    });
    EXPECT_GT(groups, 100);
}

// A choice row offers every value its tool renders apart: past its last item every value renders
// alike, the tool's fallback. The picture is exposed before the tool runs, so mixing it back with the
// frame shows.
TEST(PanelRowsAgainstTools, AChoiceRowOffersEveryValueItsToolRendersApart) {
    FloatBufferRGBA photo;
    ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", photo));
    int lists = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase& declared) {
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            auto* list = dynamic_cast<ListParameter*>(control.At(i));
            if (!list) continue;
            ++lists;
            const int items = static_cast<int>(list->items.size());
            auto render = [&](double choice) {
                RenderTest::Harness h;
                h.Load(photo);
                auto exposure = RenderTest::Make('expo', {1.0});
                std::unique_ptr<PipelineScope::ToolBase> tool(declared.Clone());
                for (int j = 0; j < kind.valueCount; ++j)
                    tool->values[static_cast<size_t>(j)] = j < control.Count() ? control.ValueAsDouble(j) : declared.DefaultValue(j);
                tool->values[static_cast<size_t>(i)] = choice;
                h.context.BeginFrame(false);
                exposure->RenderCpu(h.pipeline, h.context);
                tool->RenderCpu(h.pipeline, h.context);
                const FloatBufferRGBA& out = *h.context.CurrentImage();
                std::vector<float> pixels;
                for (int y = 0; y < out.height; ++y)
                    for (int x = 0; x < out.width; ++x) {
                        const FloatPixelRGBA& p = out.Row(y)[x];
                        pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
                    }
                return pixels;
            };
            SCOPED_TRACE(std::string("row ") + control.ParameterLabel(i));
            const std::vector<float> first = render(0);
            EXPECT_NE(render(items - 1), first) << "the last item renders as the first: the picture shows no choice";
            const std::vector<float> past = render(items);
            for (int further = items + 1; further < items + 4; ++further)
                EXPECT_EQ(render(further), past) << further << " renders apart from " << items << ": the row cannot choose it";
        }
    });
    EXPECT_GE(lists, 4) << "the shapes and modes of the two masks";
}
