#include "ui/toolkit/CurveMaker.h"

#include "app/model/DoubleParameter.h"
#include "support/PaneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// Four channels of nine values: four shaping values, then five point offsets.
class CurvePanel : public TopControlPane {
public:
    CurvePanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        for (int i = 0; i < 36; ++i) {
            const std::string name = std::string("C").append(std::to_string(i));
            Add(new DoubleParameter(this, name.c_str(), "", -1, 1, 0, 3, 0, 0, 0));
        }
    }
};

// A curve maker 200 x 194 at (10, 10): plot 188 x 182 from local (6, 6); straight curves put the
// handles at x 37, 68, 100, 131, 162 and y 158, 128, 97, 67, 37 (local).
class CurveMakerTest : public ::testing::Test {
protected:
    CurveMakerTest() : h(240, 230) {
        curve = new CurveMaker(&h.panel, {10, 10, 210, 204});
        for (int i = 0; i < 36; ++i) curve->BindParameter(h.panel.At(i));
        curve->SetChannelSource([this] { return channel; });
        curve->SyncFromParameters();
        h.panel.AddChild(curve, true);
        h.Play({Step(S::Wait, 30)});
    }
    double Offset(int channelIndex, int point) const { return h.panel.ValueAsDouble(9 * channelIndex + 4 + point); }

    PaneHarness<CurvePanel> h;
    CurveMaker* curve;
    int channel = 0;
};

TEST_F(CurveMakerTest, HandlesSitOnTheStraightCurveAndHitTwelvePixelsAwayButNotThirteen) {
    const Point centres[5] = {{37, 158}, {68, 128}, {100, 97}, {131, 67}, {162, 37}};
    for (int j = 0; j < 5; ++j) EXPECT_EQ(curve->HandleCentre(j), centres[j]) << j;
    struct Case {
        Point p;
        int handle;
    };
    const Case cases[] = {{{112, 97}, 2}, {{113, 97}, -1}, {{87, 97}, 2}, {{86, 97}, -1},
                          {{100, 84}, 2}, {{100, 83}, -1}, {{100, 109}, 2}, {{100, 110}, -1}};
    for (const Case& c : cases) EXPECT_EQ(curve->HandleAt(c.p), c.handle) << c.p.x << "," << c.p.y;
    ModifierKeys none, ctrl;
    ctrl.control = 1;
    EXPECT_EQ(curve->MouseHover(nullptr, 112, 97, none), CurveMaker::kHandleCursor);
    EXPECT_EQ(curve->MouseHover(nullptr, 112, 97, ctrl), 0);
    EXPECT_EQ(curve->MouseHover(nullptr, 113, 97, none), 0);
}

TEST_F(CurveMakerTest, EveryCurveEndsAtTheTopRightWhateverItsValues) {
    double heights[6];
    h.panel.SetValueByName("C4", 1);   // master point 0 pushed up
    h.panel.SetValueByName("C17", -1); // red point 4 pulled down
    h.panel.SetValueByName("C0", 1);   // master contrast
    curve->SyncFromParameters();
    for (int c = 0; c < 4; ++c) {
        curve->ChannelHeights(c, heights);
        EXPECT_DOUBLE_EQ(heights[5], 1.0) << c;
        for (int j = 0; j < 5; ++j) {
            EXPECT_GE(heights[j], 0.0);
            EXPECT_LE(heights[j], 1.0);
        }
    }
    h.Play({Step(S::Wait, 60)});
    // The selected (master, white) curve reaches the plot's top-right corner (PR - 1, PT) and starts at
    // its bottom-left corner.
    auto bright = [this](int x, int y) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, int(h.Pixel(x + dx, y + dy) & 0xFF));
        return best;
    };
    EXPECT_GT(bright(10 + 194 - 1, 10 + 6), 150);
    EXPECT_GT(bright(10 + 6, 10 + 188), 150);
    EXPECT_EQ(h.Pixel(12, 12), 0xFF000000u);  // the black ground outside the plot
}

TEST_F(CurveMakerTest, DraggingUpRaisesThePointBySizeOver60000PerPixelInTheSelectedChannel) {
    EXPECT_NEAR(curve->DragStep(), 194 / 60000.0, 1e-15);
    // Press on handle 2 (window 110, 107), drag 10 up and 7 sideways: only the vertical motion counts.
    h.Play({Step(S::MoveTo, 112, 109), Step(S::Press), Step(S::MoveTo, 119, 99), Step(S::Wait, 30)});
    EXPECT_EQ(curve->DraggedPoint(), 2);
    EXPECT_FALSE(h.window.CursorShown());
    EXPECT_NEAR(Offset(0, 2), 10 * 194 / 60000.0, 1e-9);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.window.CursorShown());
    EXPECT_EQ(curve->DraggedPoint(), -1);
    // The pointer goes back on the handle where it now is.
    const Point c = curve->HandleCentre(2);
    EXPECT_EQ(h.Cursor(), (Point{10 + c.x, 10 + c.y}));
    EXPECT_LT(c.y, 97);

    // With green selected the same gesture edits green's point only.
    channel = 2;
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 10 + 131, 10 + 67), Step(S::Press), Step(S::MoveTo, 10 + 131, 10 + 77),
            Step(S::Release), Step(S::Wait, 30)});
    EXPECT_NEAR(Offset(2, 3), -10 * 194 / 60000.0, 1e-9);
    EXPECT_DOUBLE_EQ(Offset(0, 3), 0);
    // A channel source that answers nonsense edits the master.
    channel = 7;
    EXPECT_EQ(curve->SelectedChannel(), 0);
}

TEST_F(CurveMakerTest, CtrlClickResetsThePointAndAMissOnTheHandlesDoesNothing) {
    h.panel.SetValueByName("C8", 0.5);  // master point 4
    h.Play({Step(S::Wait, 60)});
    const Point c = curve->HandleCentre(4);
    h.Play({Step(S::KeyPress, Platform::VirtualKey::Control), Step(S::MoveTo, 10 + c.x, 10 + c.y), Step(S::Press), Step(S::MoveTo, 10 + c.x, 10),
            Step(S::Release), Step(S::KeyRelease, Platform::VirtualKey::Control), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(Offset(0, 4), 0);
    h.Play({Step(S::MoveTo, 20, 190), Step(S::Press), Step(S::MoveTo, 20, 150), Step(S::Release), Step(S::Wait, 30)});
    for (int i = 0; i < 36; ++i) EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(i), 0) << i;
}

TEST(CurveMakerSync, ExactComparisonTakesANaNAsAChange) {
    CurvePanel panel(10, 10);
    CurveMaker curve(nullptr, {0, 0, 100, 100});
    for (int i = 0; i < 36; ++i) curve.BindParameter(panel.At(i));
    EXPECT_FALSE(curve.SyncFromParameters());
    panel.StoreValueAt(5, 1e-12);
    EXPECT_TRUE(curve.SyncFromParameters());
    EXPECT_FALSE(curve.SyncFromParameters());
    panel.StoreValueAt(5, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(curve.SyncFromParameters());
    // Unbound or missing parameters are skipped.
    CurveMaker unbound(nullptr, {0, 0, 100, 100});
    EXPECT_FALSE(unbound.SyncFromParameters());
}

}  // namespace
