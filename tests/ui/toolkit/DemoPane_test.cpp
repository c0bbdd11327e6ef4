// Every font, shape and button state of the toolkit in one pane, drawn headless through the window
// host and saved as toolkit_demo.png beside the test program in the build folder.
#include "ui/toolkit/AlphaMask.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TextLabel.h"
#include "ui/toolkit/Twirly.h"

#include "platform/window/HeadlessWindow.h"
#include "support/PngWriter.h"
#include "support/ToolkitPanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// Size shared by the root pane, the headless window and the back buffer, and the row stride the
// pixel lambda uses to index the finished frame.
constexpr int kWidth = 720;
constexpr int kHeight = 430;
// The background DemoRoot paints; the checks at the end count any pixel that differs from it
// (alpha forced to 0xFF) as ink.
constexpr uint32_t kPanelGrey = 0xFF2E2E2E;

// The rasterizer's and the filler's shapes, drawn straight into the buffer.
class ShapesPane : public ControlPane {
public:
    // Builds a 16 x 16 radial coverage mask: 255 at the centre, falling linearly to 0 at radius 8
    // from (7.5, 7.5). For example, (7, 7) lies 0.707 away, so d is about 0.088 and the byte is
    // 232; (0, 7) gives d of about 0.94 and 15.
    ShapesPane(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
                // Pixels at or beyond radius 8, such as the corners, get 0, so each copy of the
                // mask draws as a soft disc.
                mask_[y * 16 + x] = uint8_t(d >= 1 ? 0 : 255 * (1 - d));
            }
    }

    // Each shape is set into the shared path and filled at once, before the next Set call, so
    // every fill draws only the shape set just before it.
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // b is the pane's bounds in buffer coordinates; area is the dirty clip in the same
        // coordinates, and every fill below takes it so nothing lands outside the region being
        // redrawn.
        const Rect b = BoundsInBuffer(*this, clip, offset);
        const Rect area = ClipInBuffer(clip, offset);
        VectorPath& path = VectorPath::Shared();
        Rasterizer& raster = Rasterizer::Shared();
        // Turns offsets from the pane's top-left corner into buffer rectangles, so the layout
        // below does not change wherever the pane sits.
        const auto at = [&](int l, int t, int r, int bottom) { return Rect{b.left + l, b.top + t, b.left + r, b.top + bottom}; };
        const auto fill = [&](uint32_t colour, double outline = 0, int opacity = 256) {
            raster.FillPath(path, buffer, colour, opacity, false, &area, outline);
        };

        // The four flags pick which corners are rounded; the next shape rounds only two of them.
        path.SetRoundRectCorners(at(0, 0, 50, 30), 6, true, true, true, true);
        fill(ColorGold);
        path.SetRoundRectCorners(at(60, 0, 110, 30), 6, true, false, false, true);
        fill(ColorWhite, 1.5);
        path.SetTabShape(at(120, 0, 170, 30), 6);
        fill(ColorGray153);
        // The first capsule is wide and the second tall; the tall one's radius of 10 is half its
        // 20-pixel width.
        path.SetCapsule(at(180, 5, 250, 25), 10);
        fill(ColorOrange);
        path.SetCapsule(at(260, 0, 280, 40), 10);
        fill(ColorBlue, 1);

        // Pairs of slanted shapes with slants of +10 and -10, first with the last flag true and
        // then false.
        path.SetSlantedRoundRect(at(0, 45, 60, 70), 3, 10, true);
        fill(ColorGray204);
        path.SetSlantedRoundRect(at(70, 45, 130, 70), 3, -10, true);
        fill(ColorGray204, 1);
        path.SetSlantedRoundRect(at(140, 40, 170, 80), 3, 10, false);
        fill(ColorNavy);
        path.SetSlantedRoundRect(at(180, 40, 210, 80), 3, -10, false);
        fill(ColorGreen, 1);

        // A circle of radius 18 at opacity 180, centred inside the ellipse that is filled next, so
        // the two overlap.
        path.SetEllipse({b.left + 240.0, b.top + 60.0}, 18, 18);
        fill(ColorRed, 0, 180);
        path.SetEllipseInRect(at(225, 45, 285, 75));
        fill(ColorWhite, 1);

        PolygonFiller& filler = PolygonFiller::Shared();
        // Row of filler shapes 95 pixels below the pane's top: three triangles, a fan of rays and
        // a graph line.
        const double x0 = b.left, y0 = b.top + 95;
        const PathPoint right[3] = {{x0, y0}, {x0 + 16, y0 + 9}, {x0, y0 + 18}};
        const PathPoint down[3] = {{x0 + 24, y0}, {x0 + 44, y0}, {x0 + 34, y0 + 14}};
        const PathPoint thin[3] = {{x0 + 52, y0 + 18}, {x0 + 58, y0}, {x0 + 61, y0 + 18}};
        filler.FillTriangle(right, ColorGold, buffer, 256, false, &area);
        filler.FillTriangle(down, ColorWhite, buffer, 256, false, &area);
        filler.FillTriangle(thin, ColorOrange, buffer, 256, false, &area);
        // Six rays at angles i × π/10, from 0° to 90° in 18° steps, with widths from 1 up to 3.5.
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265 / 10;
            filler.DrawThickLine(x0 + 80, y0 + 18, x0 + 80 + 40 * std::cos(a), y0 + 18 - 40 * std::sin(a), 1 + i * 0.5,
                                 ColorGray230, buffer, 256, false, &area);
        }
        // A graph line: one thick segment per step.
        for (int i = 0; i < 40; ++i)
            filler.DrawThickLine(x0 + 140 + i * 3, y0 + 10 + 8 * std::sin(i * 0.3), x0 + 143 + i * 3,
                                 y0 + 10 + 8 * std::sin((i + 1) * 0.3), 1.5, ColorGold, buffer, 256, false, &area);

        // The mask is drawn as four copies 22 pixels apart in different colours, the last at
        // opacity 128.
        const AlphaMask mask{16, 16, 16, mask_};
        const uint32_t colours[4] = {ColorRed, ColorGreen, ColorBlue, ColorWhite};
        for (int i = 0; i < 4; ++i)
            mask.Draw(0, 0, 16, 16, buffer, b.left + i * 22, b.top + 125, colours[i], i == 3 ? 128 : 256, &area);
        // Half of the mask only, through its source rectangle.
        mask.Draw(8, 0, 16, 16, buffer, b.left + 92, b.top + 125, ColorGold, 256, &area);
    }

private:
    // Filled once in the constructor, row by row with a stride of 16.
    uint8_t mask_[256];
};

class DemoRoot : public TestRoot {
public:
    DemoRoot() : TestRoot({0, 0, kWidth, kHeight}) {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // Fills only the clip's width and height, at the offset where the clip sits in the buffer.
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), kPanelGrey, 256, nullptr);
    }
};

// Pairs a display name with the getter for one bitmap font.
struct FontRow {
    const char* name;
    const BitmapFont* (*get)();
};

// Thirteen rows, 20 pixels each from y = 8, so the text labels end at y = 268 and the symbol rows
// follow below them.
const FontRow kFontRows[] = {
    {"12_12", GetFont12_12}, {"13_13", GetFont13_13}, {"15_14", GetFont15_14}, {"17_16", GetFont17_16},
    {"10_11", GetFont10_11}, {"12_13", GetFont12_13}, {"10_11N", GetFont10_11N}, {"14_15", GetFont14_15},
    {"9_11", GetFont9_11},   {"9_12", GetFont9_12},   {"10_13", GetFont10_13},   {"12_16", GetFont12_16},
    {"8_10", GetFont8_10},
};

TEST(DemoPane, EveryFontShapeAndButtonStateDrawnHeadless) {
    DemoRoot root;
    std::vector<ControlPane*> labels;
    int y = 8;
    for (const FontRow& row : kFontRows) {
        // The text mixes ASCII with letters such as ö, ß and ü, so each font's Latin-1 glyphs are
        // drawn as well as its ASCII ones.
        const std::string text = std::string(row.name) + "  Größe übernehmen · AVAWay Tür (0.25) çà";
        auto* label = new TextLabel(&root, {10, y, 330, y + 20}, text.c_str(), TextLabel::kLeft, row.get(), nullptr);
        root.AddChild(label, true);
        // Collected for the ink check that runs after the frame is drawn.
        labels.push_back(label);
        y += 20;
    }
    std::string symbols;
    // The printable ASCII characters 33 to 126, 94 in all, are split into two rows of 47 for the
    // symbol font.
    for (int c = 33; c < 127; ++c) symbols += char(c);
    auto* sym1 = new TextLabel(&root, {10, y + 4, 330, y + 16}, symbols.substr(0, 47).c_str(), TextLabel::kLeft,
                               GetFont10_8(), nullptr);
    auto* sym2 = new TextLabel(&root, {10, y + 18, 330, y + 30}, symbols.substr(47).c_str(), TextLabel::kLeft,
                               GetFont10_8(), nullptr);
    root.AddChild(sym1, true);
    root.AddChild(sym2, true);
    labels.push_back(sym1);
    labels.push_back(sym2);

    // Label states: normal, highlighted, disabled; centred and right-aligned.
    auto* normal = new TextLabel(&root, {10, 340, 110, 360}, "Normal", TextLabel::kLeft, nullptr, nullptr);
    auto* bright = new TextLabel(&root, {110, 340, 210, 360}, "Hervorgehoben", TextLabel::kCentre, nullptr, nullptr);
    auto* dim = new TextLabel(&root, {210, 340, 330, 360}, "Gesperrt", TextLabel::kRight, nullptr, nullptr);
    bright->SetState(2);
    dim->SetState(ControlPane::kDisabled);
    for (ControlPane* p : {normal, bright, dim}) root.AddChild(p, true);
    root.AddChild(new Divider(&root, {10, 368, 330, 370}), true);
    auto* closed = new Twirly(&root, {10, 376, 24, 390}, ColorGray230);
    auto* open = new Twirly(&root, {30, 376, 44, 390}, ColorGray230);
    open->SetOpen(true);
    open->SetPosition(1);
    root.AddChild(closed, true);
    root.AddChild(open, true);

    // Placed at (410, 10); the last check reads the gold round rect relative to this corner.
    root.AddChild(new ShapesPane(&root, {410, 10, 700, 170}), true);

    // Buttons: up, held down, toggled on, off, disabled, focused, filled, and a face image in both states.
    struct ButtonSpec {
        const char* label;
        bool toggle;
    };
    const ButtonSpec specs[] = {{"OK", false},       {"Abbrechen", false}, {"Hilfe", true},  {"Graphen", true},
                                {"Speichern", false}, {"Fokus", false},     {"Füllung", true}, {"", false}};
    std::vector<ButtonControl*> buttons;
    // Four buttons per row on a 72 x 32 grid, each 66 x 24. For example, i = 6 gives column 2, row
    // 1, so the rectangle is (554, 222, 620, 246).
    for (int i = 0; i < 8; ++i) {
        const int col = i % 4, row = i / 4;
        const Rect r{410 + col * 72, 190 + row * 32, 410 + col * 72 + 66, 190 + row * 32 + 24};
        // The cast gives both branches of ?: the same pointer type.
        ButtonControl* b = specs[i].toggle ? static_cast<ButtonControl*>(new ToggleButton(&root, r, nullptr, nullptr))
                                           : new MomentaryButton(&root, r, nullptr, nullptr);
        b->SetOnLabel(specs[i].label);
        b->SetOffLabel(specs[i].label);
        root.AddChild(b, true);
        buttons.push_back(b);
    }
    // "Speichern" is disabled; the script still clicks it to show that a disabled button ignores
    // the press.
    buttons[4]->SetEnabled(false);
    buttons[6]->SetFillColour(ColorGray76);
    buttons[6]->SetDownColour(ColorGold);
    // Registers "Fokus" so that the Tab key in the script can move focus to it.
    root.AddFocusable(buttons[5]);

    ImageBuffer face;
    // A 48 x 24 face image holding two discs, a grey one in the left half and a gold one in the
    // right half; all three face buttons share it.
    face.Allocate(48, 24, false);
    VectorPath::Shared().SetEllipseInRect({3, 1, 21, 19});
    Rasterizer::Shared().FillPath(VectorPath::Shared(), face, ColorGray128, 256, false, nullptr, 0);
    VectorPath::Shared().SetEllipseInRect({27, 1, 45, 19});
    Rasterizer::Shared().FillPath(VectorPath::Shared(), face, ColorGold, 256, false, nullptr, 0);
    auto* faceUp = new ToggleButton(&root, {410, 260, 450, 284}, &face, nullptr);
    auto* faceDown = new ToggleButton(&root, {460, 260, 500, 284}, &face, nullptr);
    auto* faceDim = new ToggleButton(&root, {510, 260, 550, 284}, &face, nullptr);
    faceDim->SetEnabled(false);
    for (ControlPane* p : {static_cast<ControlPane*>(faceUp), static_cast<ControlPane*>(faceDown),
                           static_cast<ControlPane*>(faceDim)})
        root.AddChild(p, true);

    Platform::HeadlessWindow window(kWidth, kHeight);
    // The back buffer must exist before the host draws; it is freed only after the host's scope
    // has closed.
    EnsureBackBuffer(kWidth, kHeight);
    {
        // The host lives in an inner scope so it is destroyed before FreeBackBuffer, while the
        // window and its frame stay readable afterwards.
        WindowHost host(window);
        host.SetRoot(&root);
        const auto centre = [](ControlPane* p, int& x, int& y) {
            const Rect r = p->GetRect();
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
        };
        int x = 0, yy = 0;
        std::vector<S> script = {Step(S::Resize, kWidth, kHeight), Step(S::Wait, 40)};
        // Clicks, each a press and a release, on "Hilfe", "Füllung", the middle face button and
        // the disabled "Speichern". A single click leaves a toggle button on.
        for (ControlPane* p : {static_cast<ControlPane*>(buttons[2]), static_cast<ControlPane*>(buttons[6]),
                               static_cast<ControlPane*>(faceDown), static_cast<ControlPane*>(buttons[4])}) {
            centre(p, x, yy);
            for (const S& s : {Step(S::MoveTo, x, yy), Step(S::Press), Step(S::Release), Step(S::Wait, 40)}) script.push_back(s);
        }
        // Hold "Abbrechen" down, then focus "Fokus" with Tab (a press elsewhere would take the focus away).
        centre(buttons[1], x, yy);
        // "Abbrechen" gets a press with no release, so it stays held. Tab then moves focus to
        // "Fokus" without a second mouse press.
        for (const S& s : {Step(S::MoveTo, x, yy), Step(S::Press), Step(S::Wait, 40),
                           Step(S::Key, Platform::VirtualKey::Tab), Step(S::Wait, 60)})
            script.push_back(s);
        PlayScript(window, host, script);

        // A momentary button reads as down only while it is held, which is why "Abbrechen" is
        // checked before the release.
        EXPECT_TRUE(buttons[1]->IsDown());
        EXPECT_TRUE(buttons[2]->IsDown());
        EXPECT_FALSE(buttons[3]->IsDown());
        EXPECT_FALSE(buttons[4]->IsDown());  // disabled: the press never reached it
        EXPECT_TRUE(buttons[6]->IsDown());
        EXPECT_TRUE(faceDown->IsDown());
        EXPECT_EQ(root.FocusControl(), buttons[5]);

        const std::filesystem::path png = std::filesystem::path(DEMO_PNG_DIR) / "toolkit_demo.png";
        // Written while "Abbrechen" is still held, so the image shows the held state; the release
        // comes after.
        ASSERT_TRUE(WritePng(png.string(), window.Frame(), kWidth, kHeight)) << png;
        // After this release the frame is redrawn, so the pixel check for "Abbrechen" below
        // expects it up.
        PlayScript(window, host, {Step(S::Release), Step(S::Wait, 40)});
    }
    FreeBackBuffer();

    const std::vector<uint32_t>& frame = window.Frame();
    // ORs in full alpha so frame pixels compare with the opaque palette colours whatever alpha
    // they carry.
    const auto pixel = [&](int px, int py) { return frame[size_t(py * kWidth + px)] | 0xFF000000u; };
    // Every label drew some ink of its own colour over the panel.
    for (ControlPane* label : labels) {
        const Rect r = label->GetRect();
        int ink = 0;
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px) ink += pixel(px, py) != kPanelGrey;
        // A label passes only with more inked pixels than its width, more than one per column on
        // average.
        EXPECT_GT(ink, r.Width()) << r.left << "," << r.top;
    }
    // "Hilfe" is column 2, row 0: pixel (557, 193), three pixels inside its corner, shows the on
    // colour, while the toggle "Graphen", never clicked, leaves the panel grey there.
    EXPECT_EQ(pixel(410 + 72 * 2 + 3, 190 + 3), ColorGray204);  // "Hilfe" on
    EXPECT_EQ(pixel(410 + 72 * 3 + 3, 190 + 3), kPanelGrey);    // "Graphen" off
    EXPECT_EQ(pixel(410 + 72 + 5, 190 + 5), kPanelGrey);           // "Abbrechen" released again: up
    // "Fokus" is column 1, row 1: pixel (483, 223) lies one pixel inside its rectangle, on the
    // focus frame.
    EXPECT_EQ(pixel(410 + 72 * 1 + 1, 190 + 32 + 1), ColorWhite);  // the focused button's 2-pixel frame
    EXPECT_EQ(pixel(410 + 72 * 2 + 3, 190 + 32 + 3), ColorGold);   // filled toggle, down
    // The first round rect spans 0..50 x 0..30 from (410, 10), so (435, 25) is its centre.
    EXPECT_EQ(pixel(410 + 25, 10 + 15), ColorGold);                // the filled round rect
}

}  // namespace
