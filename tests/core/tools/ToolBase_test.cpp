/*
 * Exercises the shared tool base and its helpers: the rule that compares parameter values at a
 * fixed scale, how CopyFrom and the two kinds of Clone treat values versus thumbnail state, and
 * how Value keeps reads inside each kind's range. It also covers the pixel buffers' row sizes and
 * reuse, and the owning tool list. CountedTool is the minimal concrete tool used where no
 * catalogue kind is needed, and its static counter lets the list test see each deletion. Tests
 * that need real kinds build them through CreateTool or construct OutputGamma directly.
 */
#include "core/tools/ToolBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/tools/ToolCatalogue.h"
#include "core/tools/ToolValueBounds.h"
#include "core/tools/ouga_OutputGamma.h"

namespace {

using ToolBase = PipelineScope::ToolBase;

// A tool of n values whose destruction is counted.
struct CountedTool : ToolBase {
    // Shared by every CountedTool instance; only the ToolList test zeroes it, just before it
    // counts deletions.
    static inline int destroyed = 0;
    explicit CountedTool(int n) : ToolBase('cntd', n, 0) {}
    ~CountedTool() override { ++destroyed; }
    ToolBase* Clone() const override { return CloneByConstruction(*this); }
    CountedTool() : CountedTool(0) {}
    void BuildGpuProgram(Pipeline&) override {}
};

TEST(ParameterEquality, ScalesByTenThousandAndTruncates) {
    struct Case {
        double a, b;
        bool equal;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.00004, -0.00014, true},  // both scale to 0: the rounding is not symmetric about zero
        {0.00004, 0.00006, false},
        {-0.00006, 0.0, true},
        {-0.00016, 0.0, false},
        {1.0, 1.00004, true},
        {2.2, 2.2000000001, true},
        // Values beyond the 64-bit range and NaN all map to the most negative integer.
        {nan, nan, true},
        {nan, inf, true},
        {inf, -inf, true},
        {1e300, -1e300, true},
        {nan, 0.0, false},
        {inf, 1.0, false},
        {-922337203685477.0, -922337203685477.0, true},  // near the bottom of the range, still exact
    };
    CountedTool tool(0);
    // Each case is checked through the member and through the free function with the arguments
    // swapped, so the rule must also be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(tool.ValuesEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(ParameterValuesEqual(c.b, c.a), c.equal);
    }
    // NaN has no integer value and lands on the int64 minimum, which is why NaN, infinities and
    // huge values all compare equal to one another but not to any ordinary number.
    EXPECT_EQ(ScaledParameterValue(nan), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ScaledParameterValue(0.00006), 1);
    EXPECT_EQ(ScaledParameterValue(-0.00016), -1);
}

TEST(ToolBase, CopyFromTakesValuesButKeepsThumbnailAndShownParameter) {
    CountedTool five(5), three(3);
    for (int i = 0; i < 5; ++i) five.values[i] = i + 0.5;
    five.flags = 7;
    five.bypassed = true;
    std::strcpy(five.customName, "Warm");
    five.shownParameter = 2;
    three.shownParameter = 1;
    // The thumbnail is allocated on the target only to show that CopyFrom leaves it in place.
    ASSERT_TRUE(three.thumbnail.AllocatePixels(4, 4, false));
    three.CopyFrom(five);
    // CopyFrom also resizes the target's values: three is built with 3 values and ends with the 5
    // of five.
    EXPECT_EQ(three.values, five.values);
    EXPECT_EQ(three.flags, 7);
    EXPECT_TRUE(three.bypassed);
    EXPECT_STREQ(three.customName, "Warm");
    EXPECT_EQ(three.shownParameter, 1);
    EXPECT_EQ(three.thumbnail.width, 4);
}

TEST(ToolBase, IsAtDefaultUsesTheEqualityRule) {
    CountedTool none(0);
    EXPECT_TRUE(none.IsAtDefault());
    CountedTool two(2);
    // Both values scale to zero under the equality rule, so the tool still counts as at its
    // default; -0.00016 scales to -1 and does not.
    two.values = {0.00004, -0.00014};
    EXPECT_TRUE(two.IsAtDefault());
    two.values[1] = -0.00016;
    EXPECT_FALSE(two.IsAtDefault());
}

TEST(ToolBase, ConstructAndCopyCloneStartsWithFreshThumbnailFields) {
    std::unique_ptr<ToolBase> tool(CreateTool('expo'));
    tool->values[0] = 1.5;
    tool->shownParameter = 0;
    tool->thumbnailGain = 3.0;
    ASSERT_TRUE(tool->thumbnail.AllocatePixels(2, 2, false));
    // The expectations match a newly constructed tool that took only the values: the shown
    // parameter, thumbnail gain and thumbnail come back as -1, 1.0 and no pixels.
    std::unique_ptr<ToolBase> copy(tool->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->values, tool->values);
    EXPECT_EQ(copy->shownParameter, -1);
    EXPECT_EQ(copy->thumbnailGain, 1.0);
    EXPECT_EQ(copy->thumbnail.pixels, nullptr);
}

TEST(ToolBase, MemberwiseCloneCarriesThumbnailAndItsFields) {
    Algorithm::OutputGamma tool;
    ASSERT_TRUE(tool.thumbnail.AllocatePixels(3, 2, true));
    tool.thumbnail.Row(1)[2].argb = 0xFF102030u;
    const Int8PixelARGB mask[1] = {{0}};
    tool.thumbnailMask = mask;
    tool.thumbnailGain = 0.5;
    tool.thumbnailFlags = 4;
    tool.thumbnailDone = true;
    tool.shownParameter = 1;
    // OutputGamma's Clone copies members. The thumbnail gets its own pixel buffer with the same
    // contents, while thumbnailMask stays the same pointer rather than a copy of the mask.
    std::unique_ptr<ToolBase> copy(tool.Clone());
    ASSERT_TRUE(dynamic_cast<Algorithm::OutputGamma*>(copy.get()));
    EXPECT_NE(copy->thumbnail.pixels, tool.thumbnail.pixels);
    EXPECT_EQ(copy->thumbnail.width, 3);
    // 3 pixels of 4 bytes each give 12 bytes per row with no padding.
    EXPECT_EQ(copy->thumbnail.rowBytes, 12) << "the copy is allocated without row alignment";
    EXPECT_EQ(copy->thumbnail.Row(1)[2].argb, 0xFF102030u);
    EXPECT_EQ(copy->thumbnailMask, mask);
    EXPECT_EQ(copy->thumbnailGain, 0.5);
    EXPECT_EQ(copy->thumbnailFlags, 4);
    EXPECT_TRUE(copy->thumbnailDone);
    EXPECT_EQ(copy->shownParameter, 1);

    Algorithm::OutputGamma bare;
    // With no thumbnail to copy, the clone gets none either.
    std::unique_ptr<ToolBase> bareCopy(bare.Clone());
    EXPECT_EQ(bareCopy->thumbnail.pixels, nullptr);
}

TEST(ToolBase, FullLengthCustomNameIsKept) {
    CountedTool a(1), b(1);
    // Filling every byte leaves no terminator. CopyFrom must still copy all of them, and
    // HasCustomName must treat the full buffer as a name.
    std::memset(a.customName, 'x', sizeof a.customName);
    b.CopyFrom(a);
    EXPECT_EQ(std::memcmp(b.customName, a.customName, sizeof a.customName), 0);
    EXPECT_TRUE(b.HasCustomName());
}

// Renders read values through Value: inside the kind's range, NaN as the default, the stored value
// itself untouched (a look written back keeps what it read).
TEST(ToolBase, ValueKeepsEachValueInsideItsKindsRange) {
    const double inf = std::numeric_limits<double>::infinity();
    std::unique_ptr<ToolBase> lgg(CreateTool('lggn'));
    ASSERT_TRUE(lgg);
    lgg->values[2] = 1e300;  // exposure compensation, in stops
    lgg->values[6] = -inf;   // red gamma
    lgg->values[9] = std::nan("");  // red gain
    lgg->values[10] = 3.7;
    EXPECT_EQ(lgg->Value(2), ToolValueRange('lggn', 2).high);
    EXPECT_EQ(lgg->Value(6), ToolValueRange('lggn', 6).low);
    // The low gamma bound is positive, so a clamped gamma is never zero or negative.
    EXPECT_GT(lgg->Value(6), 0.0);
    EXPECT_EQ(lgg->Value(9), lgg->DefaultValue(9));
    EXPECT_EQ(lgg->Value(10), 3.7);
    EXPECT_EQ(lgg->values[2], 1e300);
    // Index 12 is past lggn's twelve values, and Value gives 0 there, although the catalogue tests
    // show DefaultValue(12) for this kind is 1.0.
    EXPECT_EQ(lgg->Value(12), 0.0);

    // A value no row names still converts to a finite float.
    std::unique_ptr<ToolBase> mask(CreateTool('mask'));
    mask->values[0] = inf;
    EXPECT_TRUE(std::isfinite(static_cast<float>(mask->Value(0))));
}

// Every range holds the kind's defaults, so a tool at its defaults renders as it always has. LGG2's
// default gammas of 0 are the exception: they are raised to the least gamma whose power stays finite.
TEST(ToolValueBounds, EveryRangeHoldsItsDefault) {
    // Builds each catalogue kind at its defaults. low < high is checked for every index, including
    // the lgg2 gammas that skip only the equality check.
    for (const ToolKind& kind : ToolCatalogue()) {
        std::unique_ptr<ToolBase> tool(kind.make());
        for (int i = 0; i < kind.valueCount; ++i) {
            const ValueRange r = ToolValueRange(kind.id, i);
            EXPECT_LT(r.low, r.high) << kind.className << " " << i;
            if (kind.id == 'lgg2' && i >= 6 && i <= 8) continue;
            EXPECT_EQ(tool->Value(i), tool->values[static_cast<size_t>(i)]) << kind.className << " " << i;
        }
    }
}

TEST(GenericWorld, AllocationRowsAndReuse) {
    GenericWorld<Int8PixelARGB> argb;
    // The numbers fit aligned rows padded to a multiple of 16 bytes. 13 ARGB pixels are 52 bytes,
    // padded to 64. 5 RGBA pixels are 20, padded to 32. 13 float RGBA pixels are 208, already a
    // multiple of 16.
    ASSERT_TRUE(argb.AllocatePixels(13, 2, true));
    EXPECT_EQ(argb.rowBytes, 64);
    // Reads all 16 pixel slots of each row, so the padding past the 13th pixel must be zeroed too.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(argb.Row(y)[x].argb, 0u);
    GenericWorld<Int8PixelARGB> packed;
    ASSERT_TRUE(packed.AllocatePixels(13, 2, false));
    EXPECT_EQ(packed.rowBytes, 52);
    GenericWorld<Int8PixelRGBA> rgba;
    ASSERT_TRUE(rgba.AllocatePixels(5, 1, true));
    EXPECT_EQ(rgba.rowBytes, 32);
    FloatBufferRGBA f;
    ASSERT_TRUE(f.AllocatePixels(13, 2, true));
    EXPECT_EQ(f.rowBytes, 208);

    // The same size keeps the contents; a bad size changes nothing.
    f.Row(1)[3].g = 0.25f;
    ASSERT_TRUE(f.AllocatePixels(13, 2, false));
    EXPECT_EQ(f.Row(1)[3].g, 0.25f);
    EXPECT_FALSE(f.AllocatePixels(0, 5, false));
    EXPECT_FALSE(f.AllocatePixels(5, -1, false));
    EXPECT_EQ(f.width, 13);
    EXPECT_EQ(f.Row(1)[3].g, 0.25f);
}

TEST(GenericWorld, EnsureSizeGrowsOnlyWhenTooSmall) {
    FloatBufferRGBA wide;
    ASSERT_TRUE(wide.AllocatePixels(20, 5, false));
    // EnsureSize reallocates to exactly the requested size when either side is too small, so a
    // 20x5 buffer becomes 10x10 rather than 20x10; a 20x20 buffer already covers 10x10 and is
    // kept.
    ASSERT_TRUE(wide.EnsureSize(10, 10, false));
    EXPECT_EQ(wide.width, 10);
    EXPECT_EQ(wide.height, 10);
    FloatBufferRGBA big;
    ASSERT_TRUE(big.AllocatePixels(20, 20, false));
    ASSERT_TRUE(big.EnsureSize(10, 10, false));
    EXPECT_EQ(big.width, 20);
    // FreePixels clears both the pointer and rowBytes.
    big.FreePixels();
    EXPECT_EQ(big.pixels, nullptr);
    EXPECT_EQ(big.rowBytes, 0);
}

TEST(ToolList, DeletesItsToolsAndSkipsNulls) {
    CountedTool::destroyed = 0;
    {
        PipelineScope::ToolList list;
        // The list holds raw pointers. Clear deletes each non-null entry and empties itself, so
        // two deletions are counted, and the list's destructor deletes the one added afterwards.
        list.push_back(new CountedTool(1));
        list.push_back(nullptr);
        list.push_back(new CountedTool(2));
        list.Clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(CountedTool::destroyed, 2);
        list.push_back(new CountedTool(1));
    }
    EXPECT_EQ(CountedTool::destroyed, 3);
}

}  // namespace
