/*
 * Exercises ParameterOwner, which holds an indexed list of parameters and answers queries by index
 * or name. It converts doubles for the integer, boolean, list and double kinds, and keeps a
 * changed flag per parameter that decides what PublishParameters reports. The Panel fixture builds
 * the same mixed list for each test, and its RecordingOwner base keeps notifications in log and
 * published entries in published. Tests cover absent indices, lookup by name, value conversion,
 * publishing, a plain owner and copying.
 */
#include "app/model/ParameterOwner.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "RecordingOwner.h"
#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/IntegerParameter.h"
#include "app/model/ListParameter.h"

namespace {

using Strings = std::vector<std::string>;

// A kind outside the three the owner converts values for.
class OtherKind : public TypedParameter<int32_t> {
public:
    // Every override returns a fixed answer, so whatever the owner reports for this kind can be
    // recognised.
    OtherKind() : TypedParameter<int32_t>(nullptr, "Other", "", 3) {}
    Parameter* Clone() const override { return new OtherKind(); }
    void StepBy(double, bool) override {}
    void PositionToValue(double, int32_t& out) const override { out = 1; }
    double ValueToPosition(const int32_t& v) const override { return v * 0.5; }
    void FormatValue(const int32_t&, std::string& out) const override { out = "other"; }
    void ParseValue(const char*, int32_t& out) const override { out = 2; }
    void AddToValue(int32_t) override {}
};

// Zoom (double), Count (integer 0..10), Help (bool), Method (list), Other, and a second "Zoom".
struct Panel : RecordingOwner {
    // Add skips the null pointer, so the six parameters take indices 0 to 5 and the second Zoom is
    // at index 5.
    Panel() {
        const char* items[] = {"GPU (OpenGL)", "CPU"};
        Add(new DoubleParameter(nullptr, "Zoom", "%", 0, 400, 100, 1, 0, 0, 0));
        Add(new IntegerParameter(nullptr, "Count", "", 0, 10, 5, 0));
        Add(new BoolParameter(nullptr, "Help", "", true));
        Add(new ListParameter(nullptr, "Method", items, 2, 1));
        Add(new OtherKind());
        Add(new DoubleParameter(nullptr, "Zoom", "", 0, 1, 0.5, 2, 0, 0, 0));
        Add(nullptr);
    }
};

TEST(ParameterOwner, AbsentIndicesAndNamesGiveNeutralAnswers) {
    Panel panel;
    EXPECT_EQ(panel.Count(), 6) << "null is not added";
    std::string text = "old";
    // -1, one past the end and a far index all give step count 1, zero answers and cleared texts,
    // and the setters ignore them.
    for (int absent : {-1, 6, 1000}) {
        EXPECT_EQ(panel.At(absent), nullptr);
        EXPECT_FALSE(panel.IsChangedAt(absent));
        EXPECT_EQ(panel.StepCountAt(absent), 1);
        EXPECT_EQ(panel.StepAt(absent), 0);
        EXPECT_EQ(panel.DefaultStepAt(absent), 0);
        EXPECT_EQ(panel.PositionAt(absent), 0.0);
        EXPECT_EQ(panel.DefaultPositionAt(absent), 0.0);
        EXPECT_EQ(panel.PositionOfTextAt(absent, "1"), 0.0);
        EXPECT_EQ(panel.StepOfTextAt(absent, "1"), 0);
        EXPECT_EQ(panel.ValueAsDouble(absent), 0.0);
        // Each text getter must clear the string rather than leave old in it.
        for (auto get : {&ParameterOwner::NameAt, &ParameterOwner::LabelAt, &ParameterOwner::TextAt}) {
            text = "old";
            (panel.*get)(absent, text);
            EXPECT_EQ(text, "");
        }
        text = "old";
        panel.TextAtStepAt(absent, 1, text);
        EXPECT_EQ(text, "");
        panel.SetPositionAt(absent, 0.5);
        panel.SetStepAt(absent, 1);
        panel.StoreValueAt(absent, 1);
        panel.StoreTextAt(absent, "1");
    }
    EXPECT_EQ(panel.IndexOf("Missing"), -1);
    EXPECT_EQ(panel.Find("Missing"), nullptr);
    EXPECT_EQ(panel.GetValueByName("Missing"), 0.0);
    EXPECT_EQ(panel.GetPositionByName("Missing"), 0.0);
    panel.SetValueByName("Missing", 3);
    panel.SetPositionByName("Missing", 0.3);
    // None of the setters aimed at absent indices or names flagged a real parameter.
    for (int i = 0; i < panel.Count(); ++i) EXPECT_FALSE(panel.IsChangedAt(i)) << i;
    EXPECT_EQ(panel.IndexOfParameter(nullptr), -1);
    EXPECT_EQ(panel.IndexOfParameter(panel.At(3)), 3);
}

TEST(ParameterOwner, NamesFindTheFirstAndValuesReadByKind) {
    Panel panel;
    // Lookup by name stops at the first match, index 0, whose 100 on 0..400 sits at position 0.25.
    EXPECT_EQ(panel.IndexOf("Zoom"), 0);
    EXPECT_EQ(panel.GetValueByName("Zoom"), 100.0);
    EXPECT_EQ(panel.GetPositionByName("Zoom"), 0.25);
    // The integer 5 reads as 5, the true Help as 1, and the list's value, item CPU, as 1.
    EXPECT_EQ(panel.ValueAsDouble(1), 5.0);
    EXPECT_EQ(panel.ValueAsDouble(2), 1.0);
    EXPECT_EQ(panel.ValueAsDouble(3), 1.0);
    EXPECT_EQ(panel.ValueAsDouble(4), 0.0) << "other kinds have no value as a double";
    std::string text;
    panel.TextAt(3, text);
    EXPECT_EQ(text, "CPU");
    panel.LabelAt(0, text);
    EXPECT_EQ(text, "%");
    panel.TextAtStepAt(1, 3, text);
    EXPECT_EQ(text, "3");
    panel.StepTextAt(1, 3, text);
    EXPECT_EQ(text, "3");
    EXPECT_EQ(panel.StepOfTextAt(0, "200"), 200);
    // Add gave the last parameter its index and made the panel its owner.
    EXPECT_EQ(panel.At(5)->Index(), 5);
    EXPECT_EQ(panel.At(5)->Owner(), &panel);
}

// Undo records, look files and tool values reach StoreValueAt as doubles; converting NaN or a value
// beyond the int range into an integer parameter was undefined.
TEST(ParameterOwner, StoreValueAtConvertsByKindAndFlags) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int index;
        double value, stored;
    } cases[] = {
        {1, 2.9, 2},  {1, -2.9, 0}, {1, 7.99, 7},     {1, nan, 0},  {1, 1e30, 10}, {1, -1e30, 0},
        {2, 0.5, 1},  {2, 0.0, 0},  {2, nan, 1},      {3, 1.7, 1},  {3, 9, 1},     {0, 123.4, 123.4},
        {0, -5, 0},   {0, 1e9, 400},
    };
    // A fresh panel for each case keeps earlier stores out. Integers truncate toward zero and then
    // clamp, so -2.9 becomes -2 and then the minimum 0, and 1e30 becomes 10. NaN stores 0 in the
    // integer but true in the bool, where only 0.0 reads as false. The list truncates 1.7 to 1 and
    // clamps 9 to its last index, and the double only clamps.
    for (const auto& c : cases) {
        Panel panel;
        panel.StoreValueAt(c.index, c.value);
        EXPECT_EQ(panel.ValueAsDouble(c.index), c.stored) << c.index << " " << c.value;
        EXPECT_TRUE(panel.IsChangedAt(c.index));
        EXPECT_TRUE(panel.log.empty()) << "silent";
    }
    Panel panel;
    auto* count = static_cast<IntegerParameter*>(panel.At(1));
    // Lowering the minimum lets the truncated -2 stand.
    count->SetMin(-10);
    panel.StoreValueAt(1, -2.9);
    EXPECT_EQ(panel.ValueAsDouble(1), -2.0) << "toward zero";
    panel.StoreValueAt(4, 1.0);
    EXPECT_FALSE(panel.IsChangedAt(4)) << "other kinds are left alone and not flagged";
    // Only the first Zoom is set; the second one keeps 0.5.
    panel.SetValueByName("Zoom", 50);
    EXPECT_EQ(panel.ValueAsDouble(0), 50.0);
    EXPECT_EQ(panel.ValueAsDouble(5), 0.5);
    // Position 0.5 on 0..400 is 200.
    panel.SetPositionByName("Zoom", 0.5);
    EXPECT_EQ(panel.ValueAsDouble(0), 200.0);
    panel.StoreTextAt(3, "GPU (OpenGL)");
    EXPECT_EQ(panel.ValueAsDouble(3), 0.0);
    panel.SetStepAt(1, 4);
    EXPECT_EQ(panel.ValueAsDouble(1), 4.0) << "steps cover the slider range, which stays 0..10";
}

TEST(ParameterOwner, PublishingFollowsTheChangedFlags) {
    Panel panel;
    // ResetToDefaults flags every parameter, and PublishParameters(false) reports only the flagged
    // ones, as index:name in index order.
    panel.ResetToDefaults();
    panel.PublishParameters(false);
    EXPECT_EQ(panel.published, (Strings{"0:Zoom", "1:Count", "2:Help", "3:Method", "4:Other", "5:Zoom"}));
    panel.published.clear();
    panel.PublishParameters(false);
    EXPECT_EQ(panel.published.size(), 6u) << "publishing leaves the flags up";
    panel.ClearChanged();
    panel.published.clear();
    panel.PublishParameters(false);
    EXPECT_TRUE(panel.published.empty());
    // Passing true reports every parameter whatever its flag.
    panel.PublishParameters(true);
    EXPECT_EQ(panel.published.size(), 6u);

    panel.published.clear();
    // The notifying SetValue flags parameter 5 through its owner, and ValuesChanged flags the
    // parameters it is given.
    static_cast<DoubleParameter*>(panel.At(5))->SetValue(0.75);
    panel.ValuesChanged({panel.At(1), panel.At(2)});
    panel.PublishParameters(false);
    EXPECT_EQ(panel.published, (Strings{"1:Count", "2:Help", "5:Zoom"}));
}

// A plain owner (as the preferences panel is) only flags an edit; the next timer pass publishes and
// clears it.
TEST(ParameterOwner, APlainOwnerFlagsEditsForTheNextPass) {
    struct Plain : ParameterOwner {
        void DeclareParameters() override { Add(new IntegerParameter(nullptr, "AutoShowSpeed", "", 0, 10, 3, 11)); }
    } prefs;
    prefs.DeclareParameters();
    // SetFromText notifies, and a plain owner responds only by raising the flag, which stays up
    // until ClearChanged.
    static_cast<IntegerParameter*>(prefs.At(0))->SetFromText("7");
    EXPECT_TRUE(prefs.IsChangedAt(0));
    prefs.PublishParameters(false);
    prefs.ClearChanged();
    EXPECT_FALSE(prefs.IsChangedAt(0));
    EXPECT_EQ(prefs.ValueAsDouble(0), 7.0);
}

TEST(ParameterOwner, CopyParametersClonesIntoTheCopyingOwner) {
    auto source = std::make_unique<Panel>();
    // The source's raised flag and stored 321 show what the copy keeps and what it drops.
    source->At(0)->SetChanged(true);
    static_cast<DoubleParameter*>(source->At(0))->StoreValue(321);
    Panel copy;
    // Each parameter is cloned, so the copies are new objects owned by copy. They keep their
    // indices and start unflagged, while their values carry over.
    copy.CopyParameters(*source);
    ASSERT_EQ(copy.Count(), 6);
    for (int i = 0; i < copy.Count(); ++i) {
        EXPECT_EQ(copy.At(i)->Index(), i);
        EXPECT_EQ(copy.At(i)->Owner(), &copy);
        EXPECT_FALSE(copy.At(i)->IsChanged());
        EXPECT_NE(copy.At(i), source->At(i));
    }
    // Destroying the source shows that the copies depend on nothing in it.
    source.reset();
    EXPECT_EQ(copy.GetValueByName("Zoom"), 321.0) << "the copies outlive their source";
    std::string text;
    copy.TextAt(3, text);
    EXPECT_EQ(text, "CPU");
}

}  // namespace
