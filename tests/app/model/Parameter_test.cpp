/*
 * Tests behaviour shared by every Parameter kind: mapping slider positions to step indices, the
 * notifications edits send to an owner, edits without an owner, defaults and names, cloning and
 * CopyFrom. A RecordingOwner logs each notification as a begin and a changed entry with the
 * parameter's name and text, so each expected log shows the value before and after an edit. Silent
 * operations are checked to add nothing to that log.
 */
#include "app/model/Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>

#include "RecordingOwner.h"
#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/IntegerParameter.h"
#include "app/model/LinearColorParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/PercentParameter.h"
#include "app/model/SignedPercentParameter.h"

namespace {

using Strings = std::vector<std::string>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// With 11 steps, a position is scaled by 10 and rounded to the nearest step, halves going up. So
// 0.05 is 0.5 and step 1, 0.949 is step 9 and 0.95 is step 10. Positions outside 0..1 clamp, and
// NaN gives step 0. StepToNormalized divides by 10 and clamps.
TEST(Parameter, PositionsMapToTheNearestStepAndStepsBack) {
    IntegerParameter eleven(nullptr, "p", "", 0, 10, 0, 11);
    const struct {
        double position;
        int step;
    } toStep[] = {{0.5, 5}, {0.04, 0}, {0.05, 1}, {1.0, 10}, {1.7, 10}, {0.0, 0}, {-0.3, 0}, {0.949, 9}, {0.95, 10}, {kNaN, 0}};
    for (const auto& c : toStep) EXPECT_EQ(eleven.NormalizedToStep(c.position), c.step) << c.position;

    const struct {
        int step;
        double position;
    } toPosition[] = {{-3, 0.0}, {0, 0.0}, {1, 0.1}, {5, 0.5}, {9, 0.9}, {10, 1.0}, {15, 1.0}};
    for (const auto& c : toPosition) EXPECT_DOUBLE_EQ(eleven.StepToNormalized(c.step), c.position) << c.step;

    // With zero or one steps there is no interval to divide by, so every position is step 0 and
    // every step is position 0.
    for (int count : {0, 1}) {
        eleven.SetStepCount(count);
        EXPECT_EQ(eleven.NormalizedToStep(0.7), 0);
        EXPECT_EQ(eleven.NormalizedToStep(1.0), 0);
        EXPECT_EQ(eleven.StepToNormalized(3), 0.0);
    }
}

TEST(Parameter, EveryNotifyingEditTellsTheOwnerBeforeAndAfterOnce) {
    RecordingOwner owner;
    // 0..10 with 11 steps, a small increment of 1 and a large one of 5.
    auto* amount = owner.Own(new DoubleParameter(nullptr, "Amount", "", 0, 10, 2, 1, 11, 1, 5));
    auto* count = owner.Own(new IntegerParameter(nullptr, "Count", "", 0, 10, 4, 0));
    auto* on = owner.Own(new BoolParameter(nullptr, "On", "", false));

    // EditStep(1) lands on 1.0 because step 1 of 11 on 0..10 is 1. StepBy(-1, true) subtracts the
    // large increment 5 from 7.3. The integer StepBy moves nothing yet still sends both
    // notifications.
    const struct {
        const char* name;
        std::function<void()> edit;
        Strings log;
    } cases[] = {
        {"SetValue", [&] { amount->SetValue(3.0); }, {"begin Amount=2.0", "changed Amount=3.0"}},
        {"SetValue of the same value", [&] { amount->SetValue(3.0); }, {"begin Amount=3.0", "changed Amount=3.0"}},
        {"EditPosition", [&] { amount->EditPosition(0.5); }, {"begin Amount=3.0", "changed Amount=5.0"}},
        {"EditStep", [&] { amount->EditStep(1); }, {"begin Amount=5.0", "changed Amount=1.0"}},
        {"SetFromText", [&] { amount->SetFromText("7.3"); }, {"begin Amount=1.0", "changed Amount=7.3"}},
        {"StepBy", [&] { amount->StepBy(-1, true); }, {"begin Amount=7.3", "changed Amount=2.3"}},
        {"AddToValue", [&] { amount->AddToValue(0.5); }, {"begin Amount=2.3", "changed Amount=2.8"}},
        {"EditToDefault", [&] { amount->EditToDefault(); }, {"begin Amount=2.8", "changed Amount=2.0"}},
        {"EditToZero", [&] { amount->EditToZero(); }, {"begin Amount=2.0", "changed Amount=0.0"}},
        {"integer StepBy under one increment", [&] { count->StepBy(0.6, false); }, {"begin Count=4", "changed Count=4"}},
        {"bool AddToValue", [&] { on->AddToValue(false); }, {"begin On=Off", "changed On=On"}},
        {"bool StepBy", [&] { on->StepBy(5, true); }, {"begin On=On", "changed On=Off"}},
    };
    for (const auto& c : cases) {
        owner.log.clear();
        c.edit();
        EXPECT_EQ(owner.log, c.log) << c.name;
    }
    EXPECT_TRUE(amount->IsChanged()) << "the base owner flags what reached it";

    owner.log.clear();
    amount->SetPosition(0.1);
    amount->SetStep(3);
    amount->ResetToDefault();
    amount->StoreValue(4.0);
    EXPECT_TRUE(owner.log.empty()) << "silent operations tell no one";
}

TEST(Parameter, WithoutAnOwnerEditsStillStoreAndFlagNothing) {
    // -1..1 with two decimals gets 321 computed steps, so the small increment is 2/320. The value
    // goes to 0.5, then to 1.0 from position 1, then down by two small increments.
    DoubleParameter free(nullptr, "Free", "", -1, 1, 0, 2, 0, 0, 0);
    free.SetValue(0.5);
    free.EditPosition(1.0);
    free.StepBy(-2, false);
    EXPECT_FALSE(free.IsChanged());
    double v = 0;
    free.GetValue(v);
    EXPECT_DOUBLE_EQ(v, 1.0 - 2 * (2.0 / 320));
}

TEST(Parameter, ResetToDefaultStoresTheDefaultUnclampedAndNamesCompareExactly) {
    // The default 25 lies above the maximum 10 and is stored as it is. NameEquals needs the exact
    // characters, so a different case, a prefix, a trailing blank, the empty text and null all
    // fail.
    DoubleParameter p(nullptr, "Zoom", "%", 0, 10, 25, 1, 0, 0, 0);
    p.StoreValue(5);
    p.ResetToDefault();
    double v = 0;
    p.GetValue(v);
    EXPECT_EQ(v, 25.0);
    EXPECT_TRUE(p.NameEquals("Zoom"));
    for (const char* other : {"zoom", "Zoo", "Zoom ", "", static_cast<const char*>(nullptr)}) EXPECT_FALSE(p.NameEquals(other));
}

// Each kind clones to its own kind with every field, a null owner and a false changed flag.
TEST(Parameter, ClonesKeepTheirKindAndFields) {
    const char* items[] = {"GPU (OpenGL)", "CPU"};
    RecordingOwner owner;
    // One parameter of each kind is added to an owner, moved to position 0.3 and flagged. A clone
    // that dropped a field, or kept the owner or the flag, would then show up.
    std::vector<Parameter*> originals = {
        new IntegerParameter(nullptr, "Int", "px", -5, 20, 3, 0),
        new ListParameter(nullptr, "List", items, 2, 1),
        new BoolParameter(nullptr, "Bool", "", true),
        new DoubleParameter(nullptr, "Double", "", -16, 16, 1.5, 2, 0, 0.1, 0.5),
        new PercentParameter(nullptr, "Percent", "%", 0, 100, 100, 1, 1001, 0, 0),
        new SignedPercentParameter(nullptr, "Signed", "%", -100, 100, 0, 1, 1001, 0.2, 1.0),
        new LogParameter(nullptr, "Zoom", "%", 12.5, 3200, 100, 1, 1000, 0, 0),
        new LinearColorParameter(nullptr, "Red", "", 0, 999.9, 1.0, 3, 0, 0.01, 0.05, 2, true),
    };
    for (Parameter* p : originals) {
        owner.Add(p);
        p->SetPosition(0.3);
        p->SetChanged(true);
    }
    for (Parameter* p : originals) {
        // The clone belongs to the test, not to owner, and is deleted by the unique_ptr.
        std::unique_ptr<Parameter> copy(p->Clone());
        EXPECT_EQ(typeid(*copy), typeid(*p)) << p->Name();
        EXPECT_EQ(copy->Owner(), nullptr);
        EXPECT_FALSE(copy->IsChanged());
        EXPECT_EQ(copy->Index(), p->Index());
        EXPECT_STREQ(copy->Name(), p->Name());
        EXPECT_STREQ(copy->Label(), p->Label());
        EXPECT_EQ(copy->StepCount(), p->StepCount());
        EXPECT_EQ(copy->Position(), p->Position()) << p->Name();
        EXPECT_EQ(copy->DefaultPosition(), p->DefaultPosition()) << p->Name();
        std::string a, b;
        // Texts at one shared position compare range, decimals, mapping and items in a single
        // check.
        p->TextAtPosition(0.77, a);
        copy->TextAtPosition(0.77, b);
        EXPECT_EQ(a, b) << p->Name();
    }
    // Kind-specific fields follow: the log octaves, the colour channel and mapping flag, and the
    // list items.
    auto* log = static_cast<LogParameter*>(originals[6]);
    std::unique_ptr<LogParameter> logCopy(static_cast<LogParameter*>(log->Clone()));
    EXPECT_EQ(logCopy->Octaves(), 8.0);
    std::unique_ptr<LinearColorParameter> red(static_cast<LinearColorParameter*>(originals[7]->Clone()));
    EXPECT_EQ(red->Channel(), 2);
    EXPECT_TRUE(red->Mapped());
    std::unique_ptr<ListParameter> list(static_cast<ListParameter*>(originals[1]->Clone()));
    EXPECT_EQ(list->items, static_cast<ListParameter*>(originals[1])->items);
}

// CopyFrom takes identity and typed fields but keeps the target's owner and changed flag.
TEST(Parameter, CopyFromKeepsOwnerAndChangedFlag) {
    RecordingOwner owner;
    auto* target = owner.Own(new DoubleParameter(nullptr, "Target", "", 0, 1, 0, 1, 0, 0, 0));
    target->SetChanged(true);
    DoubleParameter source(nullptr, "Source", "x", -2, 2, 1, 3, 41, 0, 0);
    source.StoreValue(-1.5);
    source.SetIndex(7);
    // CopyFrom takes the name, label, index, step count, decimals and value from the source; the
    // text -1.500 shows three decimals applied to the copied value.
    target->CopyFrom(source);
    EXPECT_EQ(target->Owner(), &owner);
    EXPECT_TRUE(target->IsChanged());
    EXPECT_STREQ(target->Name(), "Source");
    EXPECT_STREQ(target->Label(), "x");
    EXPECT_EQ(target->Index(), 7);
    EXPECT_EQ(target->StepCount(), 41);
    EXPECT_EQ(target->Decimals(), 3);
    std::string text;
    target->Text(text);
    EXPECT_EQ(text, "-1.500");
}

}  // namespace
