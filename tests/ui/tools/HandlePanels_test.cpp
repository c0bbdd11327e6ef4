// The lens, curves, spot and line panels: the rows their image overlay's handles drive, the flare and
// curve controls, and the handles over a picture.
#include "ui/panels/PanelFixture.h"

#include "ui/panels/PanelShot.h"

#include "app/model/DoubleParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/ImagePanel.h"
#include "ui/toolkit/AngleControl.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/CurveMaker.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/curv_CustomCurveTool.h"
#include "support/ToolsOf.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<ToolControl> Make(ToolId id) {
    std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {0, 0, 10, 10}, id, nullptr));
    if (tool) tool->DeclareParameters();
    return tool;
}

void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : ids) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    // A bare grading tool holds zeros; the panels start from their tables' defaults, as a dropped tool does.
    for (int i = 0; ToolControl* tool = ToolOf(f.Look().ToolAt(i)); ++i) {
        tool->ResetToDefaults();
        tool->PublishAllValues();
    }
    f.Changes();
    f.requests.clear();
}

std::string IdText(ToolId id) {
    const char c[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), 0};
    return c;
}

double Value(ToolControl* tool, int index) { return tool->ValueAsDouble(index); }

// A click at a pane's local point through the main panel, as the window delivers it.
void Click(PanelFixture& f, ControlPane* pane, int x, int y, bool doubleClick = false) {
    Point p{x, y};
    pane->LocalToWindow(p);
    f.panel->OnMouseDown(p.x, p.y, {}, doubleClick, 0);
    f.panel->OnMouseUp(p.x, p.y, 0);
}

template <class T>
T* FindChild(ControlPane* root) {
    for (int i = 0; root && i < root->ChildCount(); ++i) {
        if (auto* hit = dynamic_cast<T*>(root->ChildAt(i))) return hit;
        if (T* deeper = FindChild<T>(root->ChildAt(i))) return deeper;
    }
    return nullptr;
}

EditPanel::SubGroup* GroupOf(EditPanel* edit, int index) {
    for (int i = 0, n = 0; i < edit->ChildCount(); ++i)
        if (auto* group = dynamic_cast<EditPanel::SubGroup*>(edit->ChildAt(i)))
            if (n++ == index) return group;
    return nullptr;
}

// The parameter names the group's scrubbers are bound to, in child order from the bottom.
std::vector<std::string> BoundNames(ControlPane* group) {
    std::vector<std::string> names;
    for (int i = group->ChildCount() - 1; i >= 0; --i)
        if (dynamic_cast<TitledScrubber*>(group->ChildAt(i)))
            if (ControlPane* value = group->ChildAt(i)->ChildAt(0))
                if (Parameter* p = value->BoundParameter(0)) names.push_back(p->Name());
    return names;
}

}  // namespace

// Each handle of a panel's image overlay drives the row of its name: a spot's centre, radius and
// spread (never its falloff), a line's two ends and, for Swing-Tilt, its split. The flares draw their
// face previews at a quarter scale. A clone keeps the values, and its handles drive its own rows.
TEST(HandlePanels, TheOverlayHandlesDriveTheirRowsAndACloneKeepsThem) {
    struct Case {
        ToolId id;
        int overlayKind;
        std::array<const char*, 5> handles;  // the row each handle component drives, null for none
        double previewScale;
    };
    constexpr std::array<const char*, 5> kNone{}, kSpot{"Center X:", "Y:", "Radius:", "Spread:", nullptr},
        kLine{"X1:", "Y1:", "X2:", "Y2:", nullptr}, kSplitLine{"X1:", "Y1:", "X2:", "Y2:", "Center:"};
    const Case cases[] = {{'anam', 0, kNone, 4},     {'star', 0, kNone, 4}, {'strk', 0, kNone, 1}, {'pola', 0, kNone, 1},
                          {'spex', 1, kSpot, 1},     {'ssfl', 1, kSpot, 1}, {'spfi', 1, kSpot, 1}, {'vign', 1, kSpot, 1},
                          {'edgs', 1, kSpot, 1},     {'grad', 2, kLine, 1}, {'grex', 2, kLine, 1},
                          {'film', 2, kSplitLine, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(IdText(c.id));
        auto tool = Make(c.id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->OverlayKind(), c.overlayKind);
        EXPECT_EQ(tool->HasImageOverlay(), c.overlayKind != 0);
        EXPECT_EQ(tool->PreviewScale(), c.previewScale);
        for (int i = 0; i < tool->Count(); ++i) tool->At(i)->SetPosition((i + 1.0) / (tool->Count() + 1.0));
        std::unique_ptr<ToolControl> copy(tool->Clone());
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->Count(), tool->Count());
        for (int i = 0; i < tool->Count(); ++i) EXPECT_EQ(copy->ValueAsDouble(i), tool->ValueAsDouble(i)) << i;
        for (int k = 0; k < 5; ++k) {
            const char* row = c.handles[static_cast<size_t>(k)];
            for (const ToolControl* t : {tool.get(), copy.get()}) {
                DoubleParameter* driven = t->OverlayParameter(k);
                if (!row) {
                    EXPECT_EQ(driven, nullptr) << "handle " << k;
                    continue;
                }
                ASSERT_NE(driven, nullptr) << "handle " << k;
                EXPECT_STREQ(driven->Name(), row) << "handle " << k;
                EXPECT_EQ(driven, t->At(driven->Index())) << "handle " << k << " drives a row of its own panel";
            }
        }
    }
}

TEST(HandlePanels, EveryPanelBuildsItsRowsAndZonesInTheEditPanel) {
    struct Case {
        ToolId id;
        int zones;
    };
    // Zones: spot rows give one XY zone and one per row after the radius; colour pickers one.
    const Case cases[] = {{'anam', 5 + 1}, {'star', 4 + 1 + 1}, {'strk', 3},  {'pola', 3},  {'spex', 1 + 3 + 1},
                          {'ssfl', 1 + 3 + 1}, {'spfi', 2 + 3 + 1}, {'vign', 5 + 1}, {'edgs', 2 + 2}, {'grad', 5 + 1},
                          {'grex', 1 + 3 + 1}, {'film', 2 + 3}, {'curv', 4 + 1}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(IdText(c.id));
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Tool(), ToolOf(f.Look().ToolAt(0)));
        EXPECT_EQ(edit->ZoneCount(), c.zones);
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// ---- Flare panels

TEST(FlarePanels, ReflectionBoostFollowsTheReflectionSwitch) {
    PanelFixture f;
    LoadLook(f, {'expo', 'anam'});
    f.Look().SelectToolAt(1);
    ToolControl* tool = ToolOf(f.Look().ToolAt(1));
    EditPanel* edit = f.panel->ActiveEditPanel();
    ControlPane* boost = edit->FindById('refb');
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->IsEnabled()) << "off at the start";
    ControlPane* toggle = edit->FindById('refl');
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(edit->FindById('shmk'), nullptr) << "the show-mask switch";
    Click(f, toggle, 2, 2);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].toolIndex, 1);
    EXPECT_EQ(changes[0].paramIndex, 4);
    EXPECT_EQ(changes[0].value, 1.0);
    EXPECT_TRUE(edit->FindById('refb')->IsEnabled());
    Click(f, toggle, 2, 2);
    EXPECT_FALSE(edit->FindById('refb')->IsEnabled());
    // The threshold posts its record and the show request; the softness only its record.
    f.Changes();
    dynamic_cast<DoubleParameter*>(tool->At(2))->SetValue(0.5);
    EXPECT_EQ(f.Changes().size(), 1u);
    dynamic_cast<DoubleParameter*>(tool->At(1))->SetValue(2.0);
    changes = f.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].paramIndex, 1);
    EXPECT_EQ(changes[1].paramIndex, Pipeline::kShowParameter);
    EXPECT_EQ(changes[1].value, 1.0);
}

TEST(FlarePanels, TheStarDialScrubberAndZoneAllEditTheAngleOnly) {
    PanelFixture f;
    LoadLook(f, {'star'});
    f.Look().SelectToolAt(0);
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    EditPanel* edit = f.panel->ActiveEditPanel();
    EditPanel::SubGroup* group = GroupOf(edit, 1);
    ASSERT_NE(group, nullptr);
    auto* dial = FindChild<AngleControl>(group);
    auto* scrubber = FindChild<NumericScrubber>(group);
    ASSERT_NE(dial, nullptr);
    ASSERT_NE(scrubber, nullptr);
    EXPECT_EQ(dial->GetRect(), (Rect{50, 5, 110, 65}));
    EXPECT_NEAR(dial->Turn(), 45.0 / 360, 1e-12);
    EXPECT_EQ(dial->BoundParameter(0), tool->At(4));
    EXPECT_EQ(scrubber->BoundParameter(0), tool->At(4));
    std::vector<double> before;
    for (int i = 0; i < tool->Count(); ++i) before.push_back(Value(tool, i));
    // Straight up on the dial.
    Click(f, dial, 30, 2);
    EXPECT_DOUBLE_EQ(Value(tool, 4), 90.0);
    dial->SyncFromParameters();
    EXPECT_NEAR(dial->Turn(), 0.25, 1e-12);
    // The polar zone of the group turns it further.
    ASSERT_EQ(group->ZoneCount(), 1);
    group->zones[0]->Apply(40, 0, 0);
    EXPECT_LT(Value(tool, 4), 90.0);
    for (int i = 0; i < tool->Count(); ++i)
        if (i != 4) {
            EXPECT_EQ(Value(tool, i), before[static_cast<size_t>(i)]) << i;
        }
    auto* angle = dynamic_cast<DoubleParameter*>(tool->At(4));
    angle->SetValue(-180.0);
    EXPECT_DOUBLE_EQ(Value(tool, 4), -180.0);
    angle->SetValue(-180.05);
    EXPECT_DOUBLE_EQ(Value(tool, 4), -180.0);
    EXPECT_EQ(angle->StepCount(), 3601);
}

// ---- Curves

TEST(CurvesPanel, ChannelSwitchRebindsTheRowsAndRebuildsTheirZones) {
    PanelFixture f;
    LoadLook(f, {'curv'});
    f.Look().SelectToolAt(0);
    auto* tool = dynamic_cast<CustomCurveTool*>(ToolOf(f.Look().ToolAt(0)));
    ASSERT_NE(tool, nullptr);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ASSERT_EQ(edit->GroupCount(), 4);
    EXPECT_NE(edit->FindById('mrst'), nullptr) << "the panel-wide reset";
    auto* selector = FindChild<CustomCurveTool::RGBSelector>(edit);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->buttonWidth, 46);
    EXPECT_EQ(tool->SelectedChannel(), 0);
    EXPECT_EQ(BoundNames(GroupOf(edit, 2)), (std::vector<std::string>{"Contrast", "Shadows", "Mids", "Highs"}));
    const int zonesBefore = GroupOf(edit, 2)->ZoneCount();
    EXPECT_EQ(zonesBefore, 4);
    // "Green": the third button.
    Click(f, selector, 2 * (46 + 3) + 10, 8);
    EXPECT_EQ(tool->SelectedChannel(), 2);
    EditPanel::SubGroup* rows = GroupOf(edit, 2);
    EXPECT_EQ(BoundNames(rows), (std::vector<std::string>{"ContrastG", "ShadowsG", "MidsG", "HighsG"}));
    EXPECT_EQ(rows->ZoneCount(), zonesBefore) << "the previous channel's zones go with its rows";
    for (const auto& zone : rows->zones) EXPECT_EQ(zone->primary, tool->At(18 + static_cast<int>(&zone - &rows->zones[0])));
    // A trackball drag over the contrast row edits green only.
    f.Changes();
    rows->zones[0]->Apply(0, -10, 0);
    EXPECT_EQ(Value(tool, 0), 0.0);
    EXPECT_NE(Value(tool, 18), 0.0);
    EXPECT_TRUE(f.Changes().size() >= 1u);
    // The graph moves green's points now: its third handle with blue selected moves value 33 only.
    Click(f, selector, 3 * (46 + 3) + 10, 8);
    auto* maker = FindChild<CurveMaker>(edit);
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(maker->SelectedChannel(), 3);
    std::vector<double> before;
    for (int i = 0; i < tool->Count(); ++i) before.push_back(Value(tool, i));
    f.panel->UpdateTree();
    ImageBuffer scratch;
    scratch.Allocate(300, 300, false);
    maker->Draw({0, 0, maker->GetRect().Width(), maker->GetRect().Height()}, scratch, {0, 0});
    const Point handle = maker->HandleCentre(2);
    Point w = handle;
    maker->LocalToWindow(w);
    f.panel->OnMouseDown(w.x, w.y, {}, false, 0);
    f.panel->OnMouseMove(w.x, w.y - 10, 0, -10, {}, 0);
    f.panel->OnMouseUp(w.x, w.y - 10, 0);
    for (int i = 0; i < tool->Count(); ++i)
        if (i == 33) EXPECT_GT(Value(tool, i), 0.0);
        else EXPECT_EQ(Value(tool, i), before[static_cast<size_t>(i)]) << i;
}

TEST(CurvesPanel, ResetsTouchTheirChannelOrGroupOnly) {
    PanelFixture f;
    LoadLook(f, {'curv'});
    f.Look().SelectToolAt(0);
    auto* tool = dynamic_cast<CustomCurveTool*>(ToolOf(f.Look().ToolAt(0)));
    EditPanel* edit = f.panel->ActiveEditPanel();
    auto* selector = FindChild<CustomCurveTool::RGBSelector>(edit);
    auto setAll = [&] {
        for (int i = 0; i < 36; ++i) tool->StoreValueAt(i, i % 9 < 4 ? 1.0 : 0.25);
        tool->StoreValueAt(36, 3.0);
    };
    // Double-clicking "Red" (the first press selects it) resets 9..17 and nothing else.
    setAll();
    Click(f, selector, 46 + 3 + 10, 8);
    Click(f, selector, 46 + 3 + 10, 8, true);
    for (int i = 0; i < 37; ++i) EXPECT_EQ(Value(tool, i) == (i == 36 ? 2.2 : 0.0), i >= 9 && i <= 17) << i;
    EXPECT_EQ(tool->SelectedChannel(), 1);
    // Back to RGB: group 2's reset resets all nine master values, the point offsets too.
    Click(f, selector, 10, 8);
    setAll();
    ControlPane* reset = GroupOf(edit, 2)->FindById('rset');
    ASSERT_NE(reset, nullptr);
    Click(f, reset, 4, 4);
    for (int i = 0; i < 37; ++i) EXPECT_EQ(Value(tool, i) == (i == 36 ? 2.2 : 0.0), i <= 8) << i;
    // Group 3's reset button resets "Gamma Space:" alone.
    setAll();
    Click(f, GroupOf(edit, 3)->FindById('rset'), 4, 4);
    for (int i = 0; i < 37; ++i) EXPECT_EQ(Value(tool, i) == (i == 36 ? 2.2 : 0.0), i == 36) << i;
    // The selection is not a value: a clone starts on RGB.
    std::unique_ptr<ToolControl> copy(tool->Clone());
    EXPECT_EQ(dynamic_cast<CustomCurveTool*>(copy.get())->SelectedChannel(), 0);
}

TEST(CurvesPanel, TheFaceDrawsTheStraightCurveCornerToCorner) {
    auto tool = Make('curv');
    auto* curves = dynamic_cast<CustomCurveTool*>(tool.get());
    ImageBuffer face;
    face.Allocate(100, 132, false);
    face.FillRect(0, 0, 100, 132, 0xFF123456, 256, nullptr);
    curves->DrawFace(face, {10, 20, 90, 100});
    EXPECT_EQ(face.PixelAt(5, 5), 0xFF123456u) << "outside the icon";
    EXPECT_EQ(face.PixelAt(20, 30), ColorBlack) << "above the diagonal";
    bool onCurve = false;
    for (int y = 56; y <= 63; ++y) onCurve = onCurve || (face.PixelAt(50, y) & 0xFF) > 200;
    EXPECT_TRUE(onCurve) << "the master curve on top, along the diagonal";
    EXPECT_EQ(face.PixelAt(80, 90), ColorBlack) << "below the diagonal";
}

// ---- The image overlay

namespace {

// A look with one tool over a 400 x 200 grey picture, the tool selected and its handles shown.
struct OverlayFixture {
    PanelFixture f;
    ToolControl* tool = nullptr;
    ImageOverlay* overlay = nullptr;
    double ox = 0, oy = 0, z = 1;

    explicit OverlayFixture(ToolId id) {
        f.SetDisplay(400, 200, 0.5f, 0.5f, 0.5f);
        LoadLook(f, {id});
        f.Look().FitZoom();
        f.Look().ApplyZoom();
        f.Look().SelectToolAt(0);
        // The handles lie under the edit panel where they meet it; these tests reach them everywhere.
        f.Look().HideEditPanel();
        tool = ToolOf(f.Look().ToolAt(0));
        overlay = FindChild<ImageOverlay>(&f.Look());
        z = f.panel->ZoomFactor();
        Point p{ImagePanel::kMarginX, ImagePanel::kMarginY};
        f.Look().GetImagePanel()->LocalToWindow(p);
        if (overlay) overlay->WindowToLocal(p);
        ox = p.x, oy = p.y;
        f.Changes();
    }
    // Overlay point of an image point (unzoomed pixels).
    double X(double u) const { return ox + u * z; }
    double Y(double v) const { return oy + v * z; }
    // A press, moves and a release at overlay points, through the main panel.
    void Drag(std::vector<std::pair<double, double>> points) {
        Point first{};
        for (size_t i = 0; i < points.size(); ++i) {
            Point w{static_cast<int>(std::lround(points[i].first)), static_cast<int>(std::lround(points[i].second))};
            overlay->LocalToWindow(w);
            if (i == 0) f.panel->OnMouseDown(w.x, w.y, {}, false, 0), first = w;
            else f.panel->OnMouseMove(w.x, w.y, 0, 0, {}, 0);
            if (i + 1 == points.size()) f.panel->OnMouseUp(w.x, w.y, 0);
        }
    }
    double Position(int index) const { return tool->At(index)->Position(); }
};

}  // namespace

TEST(ImageOverlay, SpotGeometryFollowsTheParameters) {
    OverlayFixture o('spex');
    ASSERT_NE(o.overlay, nullptr);
    ASSERT_TRUE(o.overlay->IsEnabled());
    const double d = std::sqrt(400.0 * 400 + 200 * 200);
    struct Case {
        double x, y, radius, spread;
        double cx, cy, outer, inner;
    };
    // (value, slider position): 0 % is 0.5 (the centre), -50 % is 0.25 (the left or top edge).
    const Case cases[] = {
        {0, 0, 1.0, 0.5, 200, 100, d / 2, d / 4},   // through the corners, inner ring at half
        {-50, 50, 1.0, 0.5, 0, 200, d / 2, d / 4},  // edges
        {-100, 100, 2.0, 0.0, -200, 300, d, d - 2.5},
        {0, 0, 0.01, 0.5, 200, 100, 9, 10.5},  // the minimum sizes, the inner ring outside the outer
    };
    for (const Case& c : cases) {
        o.tool->StoreValueAt(1, c.x);
        o.tool->StoreValueAt(2, c.y);
        o.tool->StoreValueAt(3, c.radius);
        o.tool->StoreValueAt(4, c.spread);
        ImageOverlay::Spot spot;
        ASSERT_TRUE(o.overlay->SpotGeometry(spot));
        EXPECT_EQ(spot.w, 400);
        EXPECT_EQ(spot.h, 200);
        EXPECT_NEAR(spot.cx, o.X(c.cx), 1e-9) << c.x;
        EXPECT_NEAR(spot.cy, o.Y(c.cy), 1e-9) << c.y;
        EXPECT_NEAR(spot.outer, c.outer * o.z, 1e-9) << c.radius;
        EXPECT_NEAR(spot.inner, c.inner * o.z, 1e-9) << c.spread;
        ImageOverlay::Line line;
        EXPECT_FALSE(o.overlay->LineGeometry(line)) << "a spot tool has no line";
    }
}

TEST(ImageOverlay, SpotDragsMoveTheCentreAndTheRingsAndClampAtTheRange) {
    OverlayFixture o('spex');
    ASSERT_NE(o.overlay, nullptr);
    // The body to the right edge: +50 %; one more half width: +100 %; beyond stays at 100 %.
    o.Drag({{o.X(200), o.Y(100)}, {o.X(300), o.Y(100)}, {o.X(400), o.Y(100)}});
    EXPECT_NEAR(Value(o.tool, 1), 50, 0.3);
    EXPECT_NEAR(Value(o.tool, 2), 0, 1e-9);
    auto changes = o.f.Changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().paramIndex, 2) << "x and y are posted together";
    o.tool->StoreValueAt(1, 0);
    o.Drag({{o.X(200), o.Y(100)}, {o.X(600), o.Y(100)}});
    EXPECT_NEAR(Value(o.tool, 1), 100, 0.3);
    o.tool->StoreValueAt(1, 0);
    o.Drag({{o.X(200), o.Y(100)}, {o.X(700), o.Y(100)}});
    EXPECT_DOUBLE_EQ(Value(o.tool, 1), 100);
    // Back to the centre at half the size, then the outer ring changes "Radius:" only.
    o.tool->StoreValueAt(1, 0);
    o.tool->StoreValueAt(3, 0.5);
    const double d = std::sqrt(400.0 * 400 + 200 * 200);
    ImageOverlay::Spot spot;
    ASSERT_TRUE(o.overlay->SpotGeometry(spot));
    const double before4 = Value(o.tool, 4), before5 = Value(o.tool, 5);
    o.Drag({{spot.cx + spot.outer, spot.cy}, {spot.cx + spot.outer - 20 * o.z, spot.cy}});
    EXPECT_NEAR(Value(o.tool, 3), (d / 4 - 20) / (d / 2), 0.02);
    EXPECT_EQ(Value(o.tool, 4), before4);
    // The inner ring changes "Spread:", not "Falloff:".
    ASSERT_TRUE(o.overlay->SpotGeometry(spot));
    o.Drag({{spot.cx, spot.cy - spot.inner}, {spot.cx, spot.cy - spot.inner / 2}});
    EXPECT_GT(Value(o.tool, 4), before4);
    EXPECT_EQ(Value(o.tool, 5), before5);
}

TEST(ImageOverlay, LineHandlesDrawNewLinesOnlyPastThreePixelsAndMoveTheSplit) {
    OverlayFixture o('film');
    ASSERT_NE(o.overlay, nullptr);
    ImageOverlay::Line line;
    ASSERT_TRUE(o.overlay->LineGeometry(line));
    // The default: a vertical line from the middle of the top edge to the middle of the bottom.
    EXPECT_NEAR(line.ax, o.X(200), 1e-9);
    EXPECT_NEAR(line.ay, o.Y(0), 1e-9);
    EXPECT_NEAR(line.bx, o.X(200), 1e-9);
    EXPECT_NEAR(line.by, o.Y(200), 1e-9);
    EXPECT_NEAR(line.my, o.Y(100), 1e-9);
    EXPECT_TRUE(line.hasSplit);
    // Away from the handles, 3 pixels change nothing; 4 pixels draw a new line from the press.
    std::vector<double> before;
    for (int i = 0; i < o.tool->Count(); ++i) before.push_back(Value(o.tool, i));
    o.Drag({{o.X(40), o.Y(40)}, {o.X(40) + 3, o.Y(40)}});
    for (int i = 0; i < o.tool->Count(); ++i) EXPECT_EQ(Value(o.tool, i), before[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(o.f.Changes().empty());
    o.Drag({{o.X(40), o.Y(40)}, {o.X(40) + 4, o.Y(40)}, {o.X(360), o.Y(160)}});
    ASSERT_TRUE(o.overlay->LineGeometry(line));
    EXPECT_NEAR(line.ax, std::lround(o.X(40)), 1.0);
    EXPECT_NEAR(line.ay, std::lround(o.Y(40)), 1.0);
    EXPECT_NEAR(line.bx, std::lround(o.X(360)), 1.0);
    EXPECT_NEAR(line.by, std::lround(o.Y(160)), 1.0);
    // The split dragged onto point 1: "Center:" -100 %, still drawn 1 % along the line.
    o.Drag({{line.mx, line.my}, {line.ax, line.ay}});
    EXPECT_NEAR(Value(o.tool, 6), -100, 0.5);
    ASSERT_TRUE(o.overlay->LineGeometry(line));
    EXPECT_NEAR(line.mx, line.ax + (line.bx - line.ax) * 0.01, 1e-9);
    // The body moves all four point values together.
    const double x1 = Value(o.tool, 2), y1 = Value(o.tool, 3), x2 = Value(o.tool, 4), y2 = Value(o.tool, 5);
    const double qx = (line.ax + line.bx) / 2 + (line.bx - line.ax) * 0.2, qy = (line.ay + line.by) / 2 + (line.by - line.ay) * 0.2;
    o.f.Changes();
    o.Drag({{qx, qy}, {qx + 20 * o.z, qy}});
    EXPECT_GT(Value(o.tool, 2), x1);
    EXPECT_GT(Value(o.tool, 4), x2);
    EXPECT_NEAR(Value(o.tool, 3), y1, 0.3);
    EXPECT_NEAR(Value(o.tool, 5), y2, 0.3);
    EXPECT_EQ(o.f.Changes().size(), 4u) << "one report of the four values";
}

TEST(ImageOverlay, ABypassedToolsHandlesTakeNoPressAndOtherToolsHaveNone) {
    OverlayFixture o('grad');
    ASSERT_NE(o.overlay, nullptr);
    o.tool->bypassed = true;
    o.tool->ApplyBypass();
    EXPECT_FALSE(o.overlay->IsEnabled());
    o.f.Changes();
    o.Drag({{o.X(40), o.Y(40)}, {o.X(200), o.Y(150)}});
    EXPECT_DOUBLE_EQ(Value(o.tool, 0), 0);
    EXPECT_DOUBLE_EQ(Value(o.tool, 1), -50);
    LoadLook(o.f, {'expo', 'vign'});
    o.f.Look().SelectToolAt(0);
    EXPECT_EQ(FindChild<ImageOverlay>(&o.f.Look()), nullptr) << "a tool without handles shows no overlay";
    // Selecting a bypassed tool shows its handles disabled; switching it on enables them.
    ToolControl* vignette = ToolOf(o.f.Look().ToolAt(1));
    vignette->bypassed = true;
    o.f.Look().SelectToolAt(1);
    ImageOverlay* overlay = FindChild<ImageOverlay>(&o.f.Look());
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsEnabled());
    vignette->bypassed = false;
    vignette->ApplyBypass();
    EXPECT_TRUE(overlay->IsEnabled());
}

// ---- The camera

TEST(LookPaneCamera, TheCameraLightsTheAreaTheDraggedToolAccepts) {
    PanelFixture f;
    LoadLook(f, {'vign', 'curv'});
    f.panel->SetCategory(1);
    f.Look().ShowCamera(0);
    BigCamera* camera = f.Look().Camera();
    ASSERT_NE(camera, nullptr);
    Rect lens, body;
    camera->ZoneRect(2, lens);
    camera->ZoneRect(3, body);
    auto pointAt = [&](const Rect& r) {
        Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        camera->LocalToWindow(p);
        f.window.WarpCursor(p.x, p.y);
    };
    ToolControl* vignette = ToolOf(f.Look().ToolAt(0));
    ToolControl* curves = ToolOf(f.Look().ToolAt(1));
    pointAt(lens);
    EXPECT_TRUE(camera->TrackDrop(vignette)) << "a vignette goes on the lens";
    EXPECT_EQ(camera->HighlightedZone(), 2);
    pointAt(body);
    EXPECT_FALSE(camera->TrackDrop(vignette)) << "not on the body, nor in the matte box the tray shows";
    EXPECT_EQ(camera->HighlightedZone(), -1);
    EXPECT_TRUE(camera->TrackDrop(curves)) << "curves belong to the camera";
    EXPECT_EQ(camera->HighlightedZone(), 3);
    f.Look().HideCamera();
    EXPECT_EQ(f.Look().Camera(), nullptr);
}

// ---- Pictures to look at

namespace {

// The whole main panel drawn headless, cut to a window rectangle and written beside the tests.
void Shoot(PanelFixture& f, const Rect& r, const std::string& name) {
    EXPECT_TRUE(TestSupport::WritePanelPng(*f.panel, r, std::string(TOOL_PNG_DIR) + "/" + name + ".png")) << name;
}

// A colourful ramp under the handles: red to the right, green downward, a little blue.
void Picture(PanelFixture& f) {
    CriticalSectionLock hold(f.pipeline.displayLock);
    f.pipeline.displayImage.AllocatePixels(480, 270, false);
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 480; ++x) f.pipeline.displayImage.Row(y)[x] = {x / 480.0f, y / 270.0f, 0.3f, 1.0f};
}

}  // namespace

TEST(HandlePanelsPictures, EachPanelAndTheHandlesOverThePicture) {
    PanelFixture f(1200, 760);
    Picture(f);
    for (ToolId id : {ToolId('anam'), ToolId('star'), ToolId('strk'), ToolId('pola'), ToolId('curv'), ToolId('spex'),
                      ToolId('ssfl'), ToolId('spfi'), ToolId('vign'), ToolId('edgs'), ToolId('grad'), ToolId('grex'),
                      ToolId('film')}) {
        SCOPED_TRACE(IdText(id));
        LoadLook(f, {id});
        f.Look().FitZoom();
        f.Look().ApplyZoom();
        f.Look().SelectToolAt(0);
        if (id == 'curv') {
            // Shaped curves: a raised red, the green selected.
            ToolControl* tool = ToolOf(f.Look().ToolAt(0));
            tool->StoreValueAt(9 + 2, 2.0);
            tool->StoreValueAt(18 + 6, 0.2);
            tool->StoreValueAt(0, 1.5);
            auto* selector = FindChild<CustomCurveTool::RGBSelector>(f.panel->ActiveEditPanel());
            ASSERT_NE(selector, nullptr);
            Click(f, selector, 2 * (46 + 3) + 10, 8);
            f.panel->UpdateTree();
        }
        Rect panel;
        f.panel->ActiveEditPanel()->GetWindowRect(panel);
        Shoot(f, panel, "panel_" + IdText(id));
        if (id == 'vign' || id == 'spex' || id == 'grad' || id == 'film') {
            Rect image;
            f.Look().ImageArea()->GetWindowRect(image);
            Shoot(f, image, "handles_" + IdText(id));
        }
    }
}
