#include "ui/toolkit/BigCamera.h"

#include "support/PaneHarness.h"
#include "ui/toolkit/CameraMasks.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

#include <set>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class CameraPanel : public TopControlPane {
public:
    CameraPanel(int width, int height) : TopControlPane({0, 0, width, height}) {}
    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF3060A0, 256, nullptr);
    }
};

// Stands in for the main panel and the dragged tool: which categories the tool takes and the tray's tab.
class FakeHost : public BigCamera::DropHost {
public:
    bool AcceptsCategory(ControlPane*, int category) override { return accepted.count(category) > 0; }
    int CurrentCategory() override { return category; }
    std::set<int> accepted;
    int category = -1;
};

TEST(BigCameraZones, PlacementCentresThePictureAndKeepsPersonAndReelInside) {
    struct Case {
        Rect bounds;
        Rect zones[6];
    };
    const Case cases[] = {
        // 720 wide: offset floor((720 - 857) / 2) = -69, so the person and the reel are pushed inside.
        {{0, 0, 720, 480},
         {{0, 179, 91, 343}, {113, 196, 213, 328}, {213, 219, 336, 296}, {325, 201, 524, 341}, {558, 185, 720, 337}, {113, 107, 535, 373}}},
        // Wider than the picture: every zone just moves, by floor(325 / 2) - 91 = 71 and 17.
        {{0, 0, 1000, 300},
         {{71, 89, 162, 253}, {253, 106, 353, 238}, {353, 129, 476, 206}, {465, 111, 664, 251}, {766, 95, 928, 247}, {253, 17, 675, 283}}},
        // An odd shortfall rounds toward minus infinity: floor(-1 / 2) = -1.
        {{0, 0, 856, 265},
         {{0, 71, 91, 235}, {181, 88, 281, 220}, {281, 111, 404, 188}, {393, 93, 592, 233}, {694, 77, 856, 229}, {181, -1, 603, 265}}},
        // Empty bounds: the design rectangles, the reel still pulled in to end at the right edge.
        {{0, 0, 0, 0},
         {{0, 72, 91, 236}, {182, 89, 282, 221}, {282, 112, 405, 189}, {394, 94, 593, 234}, {-162, 78, 0, 230}, {182, 0, 604, 266}}},
    };
    for (const Case& c : cases) {
        BigCamera camera(nullptr, c.bounds);
        for (int z = 0; z < 6; ++z) {
            Rect r;
            camera.ZoneRect(z, r);
            EXPECT_EQ(r, c.zones[z]) << c.bounds.right << " zone " << z;
        }
    }
    BigCamera camera(nullptr, {0, 0, 720, 480});
    Rect untouched{1, 2, 3, 4};
    camera.ZoneRect(6, untouched);
    camera.ZoneRect(-1, untouched);
    EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
}

TEST(BigCameraZones, MasksHaveTheirSizesAndThePartsLieOnTheRig) {
    std::vector<uint8_t> masks[6];
    for (int z = 0; z < 6; ++z) {
        const Rect d = CameraMasks::DesignRect(z);
        masks[z] = CameraMasks::Decode(z);
        ASSERT_EQ(masks[z].size(), size_t(d.Width() * d.Height())) << z;
        size_t covered = 0;
        for (uint8_t v : masks[z]) covered += v > 128;
        EXPECT_GT(covered, masks[z].size() / 5) << z;  // a picture, not a speck
    }
    const Rect rig = CameraMasks::DesignRect(5);
    for (int z = 1; z <= 3; ++z) {
        const Rect d = CameraMasks::DesignRect(z);
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < d.Width(); ++x)
                if (masks[z][size_t(y * d.Width() + x)] > 0) {
                    const int rx = d.left + x - rig.left, ry = d.top + y - rig.top;
                    ASSERT_GT(masks[5][size_t(ry * rig.Width() + rx)], 0) << z << " at " << x << "," << y;
                }
    }
    EXPECT_TRUE(CameraMasks::Decode(6).empty());
}

class BigCameraDrop : public ::testing::Test {
protected:
    BigCameraDrop() : h(720, 480) {
        camera = new BigCamera(&h.panel, {0, 0, 720, 480});
        h.panel.AddChild(camera, true);
        camera->SetDropHost(&host);
    }
    // The pointer at (x, y), then one drop track as the main panel runs it on a move.
    bool TrackAt(int x, int y) {
        h.Play({Step(S::MoveTo, x, y)});
        WindowContext context(&h.window);
        h.panel.AttachWindowContext(&context);
        const bool accepted = camera->TrackDrop(nullptr);
        h.panel.DetachWindowContext();
        return accepted;
    }

    PaneHarness<CameraPanel> h;
    BigCamera* camera;
    FakeHost host;
};

TEST_F(BigCameraDrop, TheAcceptingZoneUnderThePointerElseTheTraysCategory) {
    struct Case {
        std::set<int> accepted;
        int category;
        Point pointer;
        bool result;
        int highlight;
    };
    const Point lens{270, 258}, person{40, 260}, reel{640, 260}, empty{400, 40};
    const Case cases[] = {
        {{2}, -1, lens, true, 2},
        {{0, 1, 2, 3, 4}, -1, person, true, 0},
        {{4}, -1, reel, true, 4},
        // Over the lens with a tool that takes only Post: the lens stays dark, the tray's Post is lit.
        {{4}, 4, lens, true, 4},
        // ... and with the tray on a category the tool refuses, nothing is lit and the drop is refused.
        {{4}, 2, lens, false, -1},
        // Away from every zone the tray's category counts.
        {{1, 3}, 3, empty, true, 3},
        {{1, 3}, -1, empty, false, -1},
    };
    for (const Case& c : cases) {
        host.accepted = c.accepted;
        host.category = c.category;
        EXPECT_EQ(TrackAt(c.pointer.x, c.pointer.y), c.result) << c.pointer.x << "," << c.category;
        EXPECT_EQ(camera->HighlightedZone(), c.highlight) << c.pointer.x << "," << c.category;
    }
}

TEST_F(BigCameraDrop, WithoutAHostOrAWindowNothingIsAcceptedAndTheHighlightGoes) {
    host.accepted = {2};
    ASSERT_TRUE(TrackAt(270, 258));
    ASSERT_EQ(camera->HighlightedZone(), 2);
    camera->SetNeedsUpdate(false);
    EXPECT_FALSE(camera->TrackDrop(nullptr));  // no window context outside a message
    EXPECT_EQ(camera->HighlightedZone(), -1);
    EXPECT_TRUE(camera->NeedsUpdate());
    ASSERT_TRUE(TrackAt(270, 258));
    camera->SetDropHost(nullptr);
    EXPECT_FALSE(TrackAt(270, 258));
    EXPECT_EQ(camera->HighlightedZone(), -1);
    // Every mode change clears the highlight.
    camera->SetDropHost(&host);
    ASSERT_TRUE(TrackAt(270, 258));
    camera->SetMode(1);
    EXPECT_EQ(camera->HighlightedZone(), -1);
}

TEST_F(BigCameraDrop, ModeZeroLightsTheHighlightedZoneAndModeOneIsAFadingCover) {
    host.accepted = {2};
    TrackAt(270, 258);
    camera->Repaint();
    h.Play({Step(S::Wait, 60)});
    // The lens is white, the camera body black, the background the half-covered grey.
    Rect lens, body;
    camera->ZoneRect(2, lens);
    camera->ZoneRect(3, body);
    EXPECT_EQ(h.Pixel(lens.left + 10, (lens.top + lens.bottom) / 2), ColorWhite);
    EXPECT_EQ(h.Pixel(body.left + 30, body.top + 30), ColorBlack);
    EXPECT_NE(h.Pixel(360, 20), ColorBlack);
    EXPECT_NE(h.Pixel(360, 20), ColorWhite);

    camera->SetMode(1);
    camera->SetOpacity(0);
    h.Play({Step(S::Wait, 60)});
    const uint32_t underneath = h.Pixel(360, 240);  // nothing drawn over the panel behind
    camera->SetOpacity(1.0);
    camera->SetNeedsUpdate(true);
    h.Play({Step(S::Wait, 60)});
    EXPECT_EQ(h.Pixel(360, 240) & 0xFFFFFF, BigCamera::kCoverGrey & 0xFFFFFF);
    EXPECT_NE(underneath & 0xFFFFFF, BigCamera::kCoverGrey & 0xFFFFFF);
}

}  // namespace
