#include "PanelFixture.h"

#include "app/model/DoubleParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

#include <cmath>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

void LoadLook(PanelFixture& f, std::initializer_list<std::pair<ToolId, int>> tools) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (auto [id, category] : tools) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            tool->flags = category;
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
}

void PointerAt(PanelFixture& f, Point p) {
    Platform::ScriptStep step;
    step.kind = Platform::ScriptStep::MoveTo;
    step.x = p.x, step.y = p.y;
    f.window.Inject(step);
    Platform::WindowEvent e;
    while (f.window.WaitEvent(e, 0) && e.kind != Platform::WindowEventKind::Timer) {
    }
    // The main panel notes the pointer on every move of a drag.
    ControlPane* held = f.panel->CapturedPane();
    if (held) {
        ModifierKeys keys;
        f.panel->OnMouseMove(p.x, p.y, 0, 0, keys, 0);
    }
}

// The fill light's colour (its three light-colour values).
std::array<double, 3> LightColour(ToolControl* tool) {
    return {tool->ValueAsDouble(tool->IndexOfParameter(tool->Find("RedParam"))),
            tool->ValueAsDouble(tool->IndexOfParameter(tool->Find("GreenParam"))),
            tool->ValueAsDouble(tool->IndexOfParameter(tool->Find("BlueParam")))};
}

}  // namespace

// The picked colour is the display image's, made linear, at the point or averaged over the region.
TEST(MainPanelPick, ThePointOrTheRegionReachesTheColourPicker) {
    PanelFixture f;
    LoadLook(f, {{'fill', 0}});
    f.Look().SelectToolAt(0);
    ToolControl* fill = ToolOf(f.Look().ToolAt(0));
    ASSERT_NE(f.panel->ActiveEditPanel()->FindById(ColorPicker::kId), nullptr);
    // Left half 0.5 grey, right half white, the bottom row black.
    {
        CriticalSectionLock hold(f.pipeline.displayLock);
        f.pipeline.displayImage.AllocatePixels(100, 50, false);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                const float v = y == 49 ? 0.0f : x < 50 ? 0.5f : 1.0f;
                f.pipeline.displayImage.Row(y)[x] = {v, v, v, 1};
            }
    }
    const double grey = std::pow(0.5, 2.2);
    struct Case {
        const char* what;
        double x, y, w, h;
        double expected;  // -1: unchanged
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"a grey pixel", 0.1, 0.1, 0, 0, grey},
        {"a white pixel", 0.9, 0.1, 0, 0, 1.0},
        // Averaged as shown, then made linear.
        {"a region over both halves", 0.4, 0.0, 0.2, 0.2, std::pow(0.75, 2.2)},
        {"a region drawn right to left", 0.6, 0.0, -0.2, 0.2, std::pow(0.75, 2.2)},
        {"a region one row thin keeps its row", 0.9, 0.98, 0.05, 0.0, 0.0},
        {"outside the image", 1.2, 0.5, 0, 0, -1},
        {"not a number", nan, 0.5, 0, 0, -1},
        {"huge", 1e300, 0.5, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const std::array<double, 3> before = LightColour(fill);
        f.panel->PickColorAt(c.x, c.y, c.w, c.h);
        const std::array<double, 3> after = LightColour(fill);
        if (c.expected < 0) {
            EXPECT_EQ(after, before) << c.what;
        } else {
            for (double v : after) EXPECT_NEAR(v, c.expected, 0.006) << c.what;
        }
    }
    // A preview image in the tree picks through the main panel: a press picks the pixel at once.
    f.panel->PickColorAt(0.9, 0.1, 0, 0);
    auto* view = new PreviewImage(f.panel.get(), {0, 100, 214, 198}, "Look", 0, &f.pipeline);
    f.panel->AddChild(view, true);
    view->regionSelection = true;
    ImageBuffer target;
    target.Allocate(214, 98, false);
    view->Draw({0, 0, 214, 98}, target, {0, 0});
    ASSERT_FALSE(view->imageRect.IsEmpty());
    view->MouseDown(&f.context, view->imageRect.left + 2, view->imageRect.top + 2);
    for (double v : LightColour(fill)) EXPECT_NEAR(v, grey, 0.006);
    f.panel->DeleteChild(view);
}

// A palette item joins the end of its category's column, values and all; a refused ghost goes home.
TEST(MainPanelDrop, AGhostToolJoinsItsColumnOrGoesBack) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'dflr', 2}});
    ToolControl* item = CreateToolControl(nullptr, {0, 0, 100, 132}, 'pola', &f.pipeline);
    item->DeclareParameters();
    item->category = 1;
    item->SetPositionAt(0, item->DefaultPositionAt(0) > 0.5 ? 0.1 : 0.9);
    const double value = item->ValueAsDouble(0);
    {
        std::unique_ptr<PipelineScope::ToolBase> plain(CreateTool('pola'));
        ASSERT_NE(plain->values[0], value) << "the dropped value is not the default";
    }
    EXPECT_TRUE(f.panel->DropGhostTool(item));
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'pola', 'dflr'}));
    EXPECT_EQ(f.panel->LastMessage(), "");
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        EXPECT_EQ(f.pipeline.ToolAt(1)->values[0], value);
        EXPECT_EQ(f.pipeline.ToolAt(1)->flags, 1);
    }
    EXPECT_EQ(ToolOf(f.Look().ToolAt(1))->category, 1);
    delete item;
    // A kind the palette does not hold is refused, said, and the ghost goes back to its place.
    auto* ghost = new GhostTool(nullptr, {300, 300, 400, 432}, 'cdl1', 0);
    ghost->home = {5, 5, 105, 137};
    ghost->dragState = 1;
    ghost->SetHost(f.panel.get());
    f.panel->AddChild(ghost, true);
    EXPECT_FALSE(f.panel->DropGhostTool(ghost));
    EXPECT_EQ(f.panel->LastMessage(), "The tool could not be added to the look.");
    Rect going;
    ghost->AnimationTargetRect(going);
    EXPECT_EQ(going.left, ghost->home.left) << "the ghost flies back to where it was taken";
    EXPECT_EQ(going.top, ghost->home.top);
    EXPECT_EQ(ChainOf(f.Look())->ToolCount(), 3);
    f.panel->DeleteChild(ghost);
}

// While a palette item is over the picture the camera shows the zone under the pointer.
TEST(MainPanelDrop, TheCameraZoneUnderADraggedTool) {
    struct Host : BigCamera::DropHost {
        bool AcceptsCategory(ControlPane*, int) override { return true; }
        int CurrentCategory() override { return -1; }
    } host;
    PanelFixture f;
    auto* ghost = new GhostTool(nullptr, {0, 0, 100, 132}, 'expo', 0);
    ghost->SetHost(f.panel.get());
    f.panel->AddChild(ghost, true);
    f.panel->SetCapturedPane(ghost);
    Rect image;
    f.Look().ImageArea()->GetWindowRect(image);
    PointerAt(f, {image.left + image.Width() / 2, image.top + image.Height() / 2});
    f.Look().ShowCamera(0);
    ASSERT_NE(f.Look().Camera(), nullptr);
    f.Look().Camera()->SetDropHost(&host);
    // The pointer over each zone's centre gives that zone.
    for (int zone = 0; zone < 5; ++zone) {
        Rect z;
        f.Look().Camera()->ZoneRect(zone, z);
        Point centre{(z.left + z.right) / 2, (z.top + z.bottom) / 2};
        f.Look().Camera()->LocalToWindow(centre);
        PointerAt(f, centre);
        EXPECT_EQ(f.panel->CameraZoneUnder(ghost), zone);
        EXPECT_NE(f.Look().Camera(), nullptr);
    }
    // Over the side column the camera goes away.
    PointerAt(f, {5, image.top + 40});
    EXPECT_EQ(f.panel->CameraZoneUnder(ghost), -1);
    EXPECT_EQ(f.Look().Camera(), nullptr);
    f.panel->SetCapturedPane(nullptr);
    f.panel->DeleteChild(ghost);
}
