/*
 * Tests the image panel and its info panel inside a PanelFixture, which supplies a display image
 * of a given size and colour, the pipeline and the main panel. The size and paint tests call
 * SizeToImage and Draw into fresh ImageBuffers. ScaleImageRect is tested as a free function, first
 * on chosen pixels and then pixel by pixel against a reference conversion. The pointer tests send
 * hover, press and drag events, then read back the info panel's values or the slice graph's
 * position.
 */
#include "PanelFixture.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "ui/panels/ImagePanel.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/toolkit/ScrollPane.h"

// The picture is 400 × 2 × 1.5 = 1200 wide and 300 × 2 = 600 high. The expected 1232 × 620 adds 16
// pixels on each side and 10 above and below, the offsets at which the paint test finds the
// picture.
TEST(ImagePanel, SizeFollowsZoomAndPixelAspect) {
    PanelFixture f;
    f.SetDisplay(400, 300, 0.5f, 0.5f, 0.5f);
    f.pipeline.SetPixelAspect(1.5);
    f.panel->SetZoomFactor(2);
    ImagePanel* image = f.Look().GetImagePanel();
    image->SizeToImage();
    EXPECT_EQ(image->GetRect(), (Rect{0, 0, 1232, 620}));
}

TEST(ImagePanel, ScaleImageRectSamplesWhenEnlargingAndAveragesWhenShrinking) {
    FloatBufferRGBA source;
    ASSERT_TRUE(source.AllocatePixels(4, 4, false));
    source.Row(0)[3] = {1, 1, 1, 1};  // white in the last column
    source.Row(1)[3] = {1, 1, 1, 1};  // and below it
    source.Row(3)[3] = {1, 1, 1, 1};  // the bottom-right corner
    // This pixel holds channel values outside 0..1, so one pixel tests rounding and both clamps.
    source.Row(2)[0] = {0.5f, 2.0f, -1.0f, 1};
    ImageBuffer out;
    out.Allocate(8, 8, false);
    // Enlarging 4 × 4 to 8 × 8 samples: destination (x, y) reads source (x/2, y/2), so (6, 0)
    // reads the white (3, 0) and (0, 4) reads (0, 2).
    ScaleImageRect(source, {0, 0, 4, 4}, out, {0, 0, 8, 8}, {});
    EXPECT_EQ(out.PixelAt(6, 0), 0xFFFFFFFFu);
    EXPECT_EQ(out.PixelAt(0, 4), 0xFF80FF00u) << "rint(127.5) is 128; above 1 clamps to 255, below 0 to 0";
    out.Allocate(2, 2, false);
    ScaleImageRect(source, {0, 0, 4, 4}, out, {0, 0, 2, 2}, {});
    // Shrinking reads pixel (2k, 2k) with its right and lower neighbours, past the edge as black.
    ImageBuffer half;
    half.Allocate(2, 2, false);
    // The 2 × 2 block from (2, 0) to (3, 1) holds two whites. Four pixels summed and scaled by 255
    // / 4 give 2 × 63.75 = 127.5 for red.
    ScaleImageRect(source, {2, 0, 4, 2}, half, {0, 0, 1, 1}, {});
    EXPECT_EQ(half.PixelAt(0, 0) & 0xFF, 128u) << "two whites of four: 127.5, halves to even";
    // With a ratio of 1 nothing is averaged, and the lone source pixel (3, 3) is copied.
    ScaleImageRect(source, {3, 3, 4, 4}, half, {0, 0, 1, 1}, {});
    EXPECT_EQ(half.PixelAt(0, 0) & 0xFF, 255u) << "a 1 x 1 copy samples";
}

// Every written pixel against the conversion's definition, over values at its edges (NaN, the
// infinities, ties, out of range), enlarging and shrinking, from an offset source into a clip.
TEST(ImagePanel, ScaleImageRectConvertsEveryChannelByItsDefinition) {
    const float kValues[] = {0.0f,  -0.0f, 1.0f,        0.5f,        2.0f,      -1.0f,      NAN,       INFINITY, -INFINITY,
                             1e30f, 0.25f, 0.5f / 255, 1.5f / 255, 2.5f / 255, 0.1234f, 0.9999f, 0.002f, 0.51f};
    constexpr int kSide = 13;
    FloatBufferRGBA source;
    ASSERT_TRUE(source.AllocatePixels(kSide, kSide, false));
    size_t next = 0;
    // Values are handed out in turn, four per pixel, so neighbouring pixels hold different mixes
    // of the edge values.
    auto value = [&] { return kValues[next++ % std::size(kValues)]; };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) source.Row(y)[x] = {value(), value(), value(), value()};
    // Reference conversion: anything not above zero, NaN included, gives 0. The rest is capped at
    // 255 and rounded by rint, so ties go to even under the default rounding mode.
    auto byte = [](float level) -> uint32_t {
        if (!(level > 0.0f)) return 0;  // NaN and below
        return static_cast<uint32_t>(std::rint(std::min(level, 255.0f)));
    };
    struct Case {
        Rect sourceRect, destRect, clip;
    };
    const Case kCases[] = {
        {{0, 0, kSide, kSide}, {0, 0, 29, 31}, {}},         // enlarging: samples
        {{3, 2, 11, 13}, {2, 1, 21, 30}, {4, 3, 18, 25}},   // enlarging, offset and clipped
        {{0, 0, kSide, kSide}, {0, 0, 6, 5}, {}},           // shrinking: 2 x 2 sums, black past the edges
        {{1, 2, kSide, kSide}, {3, 1, 9, 7}, {4, 2, 40, 40}},
    };
    for (const Case& c : kCases) {
        ImageBuffer out;
        out.Allocate(40, 40, false);
        // The sentinel colour shows up any pixel written outside the clipped destination.
        out.FillRect(0, 0, 40, 40, 0x12345678u, 256, nullptr);
        ScaleImageRect(source, c.sourceRect, out, c.destRect, c.clip);
        // Source pixels per destination pixel on each axis. Case 2 has 13 / 6 and 13 / 5 and
        // averages; case 0 has 13 / 29 and 13 / 31 and samples.
        const double sx = double(c.sourceRect.Width()) / c.destRect.Width(), sy = double(c.sourceRect.Height()) / c.destRect.Height();
        const bool average = sx > 1 || sy > 1;
        // An empty clip means the whole destination; in case 3 only {4, 2, 9, 7} is written.
        const Rect written = c.clip.IsEmpty() ? c.destRect : Intersect(c.clip, c.destRect);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                uint32_t expected = 0x12345678u;
                if (written.Contains({x, y})) {
                    double column = c.sourceRect.left + (written.left - c.destRect.left) * sx;
                    // The column is stepped by adding sx once per pixel from the written area's
                    // left edge, not by one multiplication. A sum and a product can round
                    // differently, and each pixel is compared exactly.
                    for (int i = written.left; i < x; ++i) column += sx;
                    const int sc = static_cast<int>(column), sr = static_cast<int>(c.sourceRect.top + (y - c.destRect.top) * sy);
                    const FloatPixelRGBA& p = source.Row(sr)[sc];
                    float sum[3] = {p.r, p.g, p.b};
                    if (average) {
                        for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
                            // A neighbour past the right or bottom edge adds nothing, as black
                            // would.
                            if (sc + dx >= kSide || sr + dy >= kSide) continue;
                            const FloatPixelRGBA& n = source.Row(sr + dy)[sc + dx];
                            sum[0] += n.r;
                            sum[1] += n.g;
                            sum[2] += n.b;
                        }
                    }
                    // Averaging divides the sum of up to four pixels by four, so an edge pixel
                    // with missing neighbours comes out darker.
                    const float scale = average ? 63.75f : 255.0f;
                    expected = 0xFF000000u | byte(sum[0] * scale) << 16 | byte(sum[1] * scale) << 8 | byte(sum[2] * scale);
                }
                ASSERT_EQ(out.PixelAt(x, y), expected) << "case " << (&c - kCases) << " at " << x << ", " << y;
            }
        }
    }
}

TEST(ImagePanel, PaintsItsMarginsAndFramesThePicture) {
    PanelFixture f;
    f.SetDisplay(100, 50, 1.0f, 0.0f, 0.0f);
    ImagePanel* image = f.Look().GetImagePanel();
    image->SizeToImage();
    const Rect r = image->GetRect();
    ImageBuffer target;
    target.Allocate(r.Width(), r.Height(), false);
    // The buffer is filled first so that any pixel Draw skips keeps this colour.
    target.FillRect(0, 0, r.Width(), r.Height(), 0xFF12AB34, 256, nullptr);  // stale pixels
    ASSERT_TRUE(image->CoversRect({0, 0, r.Width(), r.Height()}));
    image->Draw({0, 0, r.Width(), r.Height()}, target, {0, 0});
    EXPECT_EQ(target.PixelAt(2, 2), 0xFF2E2E2Eu) << "the margin is painted, not left stale";
    EXPECT_EQ(target.PixelAt(15, 9), 0xFF000000u) << "the frame";
    EXPECT_EQ(target.PixelAt(16, 10), 0xFFFF0000u) << "the picture";
    EXPECT_EQ(target.PixelAt(r.Width() - 3, r.Height() - 3), 0xFF2E2E2Eu);
}

TEST(ImagePanel, ThePointerOverDarkAndBrightPointsShowsTheirLinearValues) {
    PanelFixture f;
    f.SetDisplay(200, 100, 0.2f, 0.2f, 0.2f);
    {
        CriticalSectionLock hold(f.pipeline.displayLock);
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x) f.pipeline.displayImage.Row(y)[x] = {1.0f, 0.5f, 0.0f, 1.0f};
    }
    // At zoom 1 a window pixel is one picture pixel, so the hover at 16 + 50, 10 + 50 lands on
    // picture pixel (50, 50), left of the split at column 100.
    f.panel->SetZoomFactor(1);
    f.Look().ApplyZoom();
    ImagePanel* image = f.Look().GetImagePanel();
    InfoPanel* info = f.Look().GetInfoPanel();
    ModifierKeys keys;
    image->MouseHover(&f.context, 16 + 50, 10 + 50, keys);
    // Shown values are linear: the display's 0.2 raised to 2.2.
    EXPECT_NEAR(info->red, std::pow(0.2, 2.2), 1e-6);
    image->MouseHover(&f.context, 16 + 150, 10 + 50, keys);
    EXPECT_NEAR(info->red, 1.0, 1e-6);
    EXPECT_NEAR(info->green, std::pow(0.5, 2.2), 1e-6);
    EXPECT_EQ(info->blue, 0.0);
    // Outside the picture: zeros.
    f.Look().ShowPixelInfo(1.5, 0.5);
    EXPECT_EQ(info->red, 0.0);
}

TEST(ImagePanel, TheSliceMarkerFollowsAPressInTheRightMargin) {
    PanelFixture f;
    // With 101 rows the press at 10 + 50 hits row 50, and the expected 0.5 fits row / (rows − 1) =
    // 50 / 100.
    f.SetDisplay(100, 101, 0.5f, 0.5f, 0.5f);
    ImagePanel* image = f.Look().GetImagePanel();
    image->SizeToImage();
    image->showSliceMarker = true;
    const Rect r = image->GetRect();
    // x = r.Width() − 5 lies in the right margin, past the picture, where a press starts a
    // slice-marker drag.
    image->MouseDown(&f.context, r.Width() - 5, 10 + 50);
    EXPECT_TRUE(image->DraggingSliceMarker());
    EXPECT_DOUBLE_EQ(SliceGraph::Position(), 0.5);
    image->MouseDrag(&f.context, r.Width() - 5, -40);
    EXPECT_DOUBLE_EQ(SliceGraph::Position(), 0.0) << "above the image area";
    image->MouseDrag(&f.context, r.Width() - 5, r.Height() + 40);
    EXPECT_DOUBLE_EQ(SliceGraph::Position(), 1.0) << "below it";
    image->EndPress();
    EXPECT_FALSE(image->DraggingSliceMarker());
}

TEST(InfoPanel, ClampsItsValuesForShow) {
    PanelFixture f;
    InfoPanel* info = f.Look().GetInfoPanel();
    // Red far above 1 and green below 0 must still draw. Counting pixels with non-zero alpha
    // checks only that something was inked.
    info->SetValues(1234.5, -0.2, 0.5);
    ImageBuffer target;
    target.Allocate(156, 16, false);
    info->Draw({0, 0, 156, 16}, target, {0, 0});
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 156; ++x) inked += (target.PixelAt(x, y) >> 24) != 0;
    EXPECT_GT(inked, 30);
    // Each column carries its channel's help.
    Rect w;
    info->GetBounds(w);
    // Help lookup takes window coordinates, so the bounds are converted before the three columns
    // are probed at x offsets 10, 60 and 120.
    info->LocalToWindow(w);
    EXPECT_STREQ(info->HelpEntryAt({w.left + 10, w.top + 5})->title, "Red");
    EXPECT_STREQ(info->HelpEntryAt({w.left + 60, w.top + 5})->title, "Green");
    EXPECT_STREQ(info->HelpEntryAt({w.left + 120, w.top + 5})->title, "Blue");
}
