/*
 * Tests a colour square bound to two parameters that range from -2 to 2: the first drives x, the
 * second y, and y grows upward. It checks how local points map to value pairs, where the marker is
 * drawn, and the colours of the face. It then drives the pointer: a click sets both values, a drag
 * from the marker moves them relatively while the pointer is hidden, and a Ctrl-click restores the
 * defaults.
 */
#include "ui/toolkit/ColorSquare.h"

#include "app/model/DoubleParameter.h"
#include "support/PaneHarness.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class SquarePanel : public TopControlPane {
public:
    SquarePanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        // These defaults, 0.5 and -0.25, are the values the Ctrl-click at the end restores.
        Add(new DoubleParameter(this, "Warm", "", -2, 2, 0.5, 3, 0, 0, 0));
        Add(new DoubleParameter(this, "Green", "", -2, 2, -0.25, 3, 0, 0, 0));
    }
};

// A 110 x 110 square at (10, 10): inner area (15, 15)..(115, 115) in the window, half 50.
class ColorSquareTest : public ::testing::Test {
protected:
    ColorSquareTest() : h(130, 130) {
        square = new ColorSquare(&h.panel, {10, 10, 120, 120});
        square->BindParameter(h.panel.At(0));
        square->BindParameter(h.panel.At(1));
        // Syncing before the square is added places the marker at the initial values before the
        // first paint.
        square->SyncFromParameters();
        h.panel.AddChild(square, true);
    }
    PaneHarness<SquarePanel> h;
    ColorSquare* square;
};

TEST_F(ColorSquareTest, PositionsMapToValuesAndBack) {
    struct Case {
        Point local;
        double x, y;
    };
    // Local (55, 55) is the centre and the inner area runs from 5 to 105; (80, 30) gives x (80 -
    // 55) / 50 × 2 = 1 and y (55 - 30) / 50 × 2 = 1, and (0, 200) clamps to -2, -2.
    const Case cases[] = {
        {{55, 55}, 0, 0}, {{5, 5}, -2, 2}, {{105, 105}, 2, -2}, {{80, 30}, 1, 1}, {{0, 200}, -2, -2}, {{30, 80}, -1, -1},
    };
    for (const Case& c : cases) {
        double x, y;
        square->ValuesAt(c.local.x, c.local.y, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.local.x << "," << c.local.y;
        EXPECT_DOUBLE_EQ(y, c.y);
    }
    // The marker for (0.5, -0.25): x 5 + int(1.25 x 50), y 5 + int(1.125 x 50); the far edge is clamped inside.
    EXPECT_EQ(square->MarkerPoint(), (Point{67, 61}));
    h.panel.SetValueByName("Warm", 2);
    h.panel.SetValueByName("Green", 2);
    square->SyncFromParameters();
    EXPECT_EQ(square->MarkerPoint(), (Point{104, 5}));
    // The face: mid grey in the middle, blue to the right, green upward.
    const ImageBuffer& face = square->Face();
    EXPECT_EQ(face.Width(), 100);
    EXPECT_EQ(face.PixelAt(50, 50), 0xFF7F7F7Fu);
    EXPECT_EQ(face.PixelAt(99, 50) & 0xFF, 255u);
    EXPECT_EQ((face.PixelAt(50, 99) >> 8) & 0xFF, 32u);
}

TEST_F(ColorSquareTest, ClicksSetValuesDragsMoveRelativelyAndCtrlClickResets) {
    // Window (90, 40) is local (80, 30), the same point that maps to (1, 1) in the table above.
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 10 + 80, 10 + 30), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(0), 1);
    EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(1), 1);
    // A press on the marker grabs it; dragging moves by width / 20000 per pixel with the pointer hidden.
    const Point m = square->MarkerPoint();
    // The press lands 2 pixels right of the marker, which grabs it instead of jumping; then 20
    // right and 10 down give +20 × 110 / 20000 on x and, with y upward, -10 × 110 / 20000 on y.
    h.Play({Step(S::MoveTo, 10 + m.x + 2, 10 + m.y), Step(S::Press), Step(S::MoveTo, 10 + m.x + 22, 10 + m.y + 10), Step(S::Wait, 30)});
    EXPECT_FALSE(h.window.CursorShown());
    EXPECT_NEAR(h.panel.ValueAsDouble(0), 1 + 20 * 110 / 20000.0, 1e-9);
    EXPECT_NEAR(h.panel.ValueAsDouble(1), 1 - 10 * 110 / 20000.0, 1e-9);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.window.CursorShown());
    const Point back = square->MarkerPoint();
    Point cursor;
    // After release the pointer is placed back over the marker's new position.
    h.window.CursorPosition(cursor.x, cursor.y);
    EXPECT_EQ(cursor, (Point{10 + back.x, 10 + back.y}));
    h.Play({Step(S::KeyPress, Platform::VirtualKey::Control), Step(S::MoveTo, 20, 100), Step(S::Press), Step(S::Release),
            Step(S::KeyRelease, Platform::VirtualKey::Control), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(0), 0.5);
    EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(1), -0.25);
}

}  // namespace
