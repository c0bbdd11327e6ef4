// Tool faces, the tool palette with its ghosts, and user tools, driven on the headless window.
#include "ui/panels/PanelFixture.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/DoubleParameter.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/CustomToolList.h"
#include "support/ToolsOf.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/ToolPalette.h"
#include "ui/tools/ToolTray.h"
#include "ui/tools/UserTools.h"
#include "ui/tools/art/ToolArt.h"
#include "ui/tools/expo_ExposureTool.h"

#include <png.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

int Grey(uint32_t p) { return static_cast<int>(p & 0xFF); }
int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }

// pipeline: where the tool posts and renders its face's preview.
std::unique_ptr<ToolControl> MakeTool(ToolId id, Pipeline* pipeline = nullptr) {
    std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {0, 0, 100, 132}, id, pipeline));
    if (tool) tool->DeclareParameters();
    return tool;
}

void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids, std::initializer_list<int> categories = {}) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        auto c = categories.begin();
        for (ToolId id : ids) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            tool->flags = c != categories.end() ? *c++ : 0;
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
    f.requests.clear();
}

// The library in the fixture's own folders, empty at the start.
void FreshLibrary(PanelFixture& f) {
    const std::filesystem::path data = std::filesystem::path(f.folders->Dir().Path()) / "data";
    std::filesystem::create_directories(data);
    CustomToolList::Instance().InitFolders("", data.string());
    CustomToolList::Instance().Reload();
}

void WritePng(const std::string& path, const ImageBuffer& image) {
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(image.Width()) * 3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.PixelAt(x, y);
            row[3 * x] = uint8_t(p >> 16), row[3 * x + 1] = uint8_t(p >> 8), row[3 * x + 2] = uint8_t(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// The pane drawn into a buffer of its own size, over a mid grey.
ImageBuffer Snapshot(ControlPane& pane) {
    ImageBuffer image;
    const Rect r = pane.GetRect();
    image.Allocate(r.Width(), r.Height(), false);
    image.FillRect(0, 0, r.Width(), r.Height(), 0xFF303030, 256, nullptr);
    pane.DrawTree({0, 0, r.Width(), r.Height()}, {0, 0}, image);
    return image;
}

}  // namespace

// ---- Faces

TEST(ToolFace, ShadesGreysAndTheFlatIconFollowTheTable) {
    auto tool = MakeTool('vign');  // no icon image: the flat tool colour
    ASSERT_NE(tool, nullptr);
    tool->RenderFace(nullptr);
    const ImageBuffer& face = tool->Face();
    ASSERT_EQ(face.Width(), 100);
    ASSERT_EQ(face.Height(), 396);
    struct Case {
        int background, text, icon;
    };
    // 179 tinted toward black by 40/256, then that by 120/256.
    const Case cases[3] = {{106, 204, 179}, {86, 164, 151}, {74, 112, 80}};
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        const int top = v * 132;
        EXPECT_EQ(face.PixelAt(3, top + 50), 0xFF000000u | cases[v].background * 0x010101u) << "tile";
        EXPECT_EQ(face.PixelAt(9, top + 50), 0xFF000000u) << "icon frame";
        EXPECT_EQ(face.PixelAt(50, top + 50), 0xFF000000u | cases[v].icon * 0x010101u) << "icon";
        EXPECT_EQ(face.PixelAt(8, top + 105), 0xFF000000u | cases[v].background * 0x010101u) << "connector";
        EXPECT_EQ(Alpha(face.PixelAt(2, top + 120)), 0) << "outside the tile";
        EXPECT_EQ(Alpha(face.PixelAt(0, top)), 0) << "rounded corner";
        int brightest = 0;
        for (int y = top + 102; y < top + 118; ++y)
            for (int x = 18; x < 100; ++x)
                if (Alpha(face.PixelAt(x, y)) == 255) brightest = std::max(brightest, Grey(face.PixelAt(x, y)));
        EXPECT_EQ(brightest, cases[v].text) << "title text";
    }
}

TEST(ToolFace, TheTitleFontSwitchesAtFifteenCharactersAndLongTitlesEndAtTheRight) {
    struct Case {
        const char* name;
        const BitmapFont* font;
    };
    const Case cases[] = {{"Abcdefghijklmn", GetFont12_13()},    // 14
                          {"Abcdefghijklmno", GetFont10_11()},   // 15
                          {"A long long name of a tool", GetFont10_11()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = MakeTool('expo');
        std::strcpy(tool->userName, c.name);
        tool->RenderFace(nullptr);
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(c.font);
        const int width = labeler.TextWidth(c.name);
        const Rect text{width > 82 ? 100 - width : 18, 102, 100, 118};
        ImageBuffer expected;
        expected.Allocate(100, 132, false);
        labeler.DrawText(expected, c.name, text, Labeler::kLeft, 0xFFCCCCCC, 0xFF000000, true, &text, 256);
        int differing = 0, ink = 0, rightmost = 0;
        for (int y = 102; y < 118; ++y)
            for (int x = std::max(0, text.left); x < 100; ++x) {
                const int a = Alpha(tool->Face().PixelAt(x, y)), b = Alpha(expected.PixelAt(x, y));
                differing += a != b;
                if (a) ++ink, rightmost = std::max(rightmost, x);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(ink, 20);
        if (width > 82) {
            EXPECT_GE(rightmost, 96) << "a long title runs to the tile's right edge";
        }
    }
}

TEST(ToolFace, AUserToolShowsItsNameTheCustomWordAndItsKind) {
    auto tool = MakeTool('lift');
    std::strcpy(tool->userName, "Night");
    tool->RenderFace(nullptr);
    std::string title;
    tool->GetTitle(title);
    EXPECT_EQ(title, "Night");
    const ImageBuffer& face = tool->Face();
    int word = 0, kind = 0;
    for (int y = 119; y < 128; ++y) {
        for (int x = 18; x < 42; ++x) word += Alpha(face.PixelAt(x, y)) > 0;
        for (int x = 44; x < 100; ++x) kind += Alpha(face.PixelAt(x, y)) > 0;
    }
    EXPECT_GT(word, 30) << "the word Custom";
    EXPECT_GT(kind, 30) << "the kind's short name";
    EXPECT_EQ(face.PixelAt(8, 120), 0xFF6A6A6Au) << "the second connector";
    // Clearing the name draws the plain face again.
    tool->ClearUserName();
    tool->GetTitle(title);
    EXPECT_EQ(title, "Crush");
    EXPECT_EQ(Alpha(face.PixelAt(8, 120)), 0);
}

TEST(ToolFace, StoredIconsAreUsedOnlyAtEightyByEighty) {
    for (int size : {80, 79}) {
        SCOPED_TRACE(size);
        ToolControl::StoredIcon icon;
        ASSERT_TRUE(icon.AllocatePixels(size, size, false));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) icon.Row(y)[x].argb = 0xFF2040A0;
        auto tool = MakeTool('vign');
        tool->RenderFace(&icon);
        EXPECT_EQ(tool->Face().PixelAt(50, 50), size == 80 ? 0xFF2040A0u : 0xFFB3B3B3u);
        EXPECT_NE(tool->Face().PixelAt(50, 182), tool->Face().PixelAt(50, 50)) << "variant 1 is tinted";
    }
}

TEST(ToolFace, IconImagesScaleTheUnshadedTile) {
    auto tool = MakeTool('dflr');
    tool->RenderFace(nullptr);
    for (auto [height, width] : {std::pair{66, 50}, {100, 75}, {132, 100}}) {
        auto image = tool->IconImage(height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), width);
        EXPECT_EQ(image->Height(), height);
        EXPECT_EQ(Alpha(image->PixelAt(width / 2, height / 3)), 255) << "the icon is drawn";
    }
}

TEST(ToolFace, TheVariantFollowsSelectionCategoryAndPlace) {
    PanelFixture f;
    LoadLook(f, {'expo', 'dflr', 'lift'}, {0, 0, 2});
    f.panel->SetCategory(0);
    ToolChain* chain = ChainOf(f.Look());
    f.Look().SelectToolAt(0);
    EXPECT_EQ(chain->ToolAt(0)->FaceVariant(), 0) << "selected";
    EXPECT_EQ(chain->ToolAt(1)->FaceVariant(), 1) << "current category";
    EXPECT_EQ(chain->ToolAt(2)->FaceVariant(), 2) << "another category";
    f.panel->SetCategory(2);
    EXPECT_EQ(chain->ToolAt(2)->FaceVariant(), 1);
    auto loose = MakeTool('lift');
    EXPECT_EQ(loose->FaceVariant(), 0) << "outside the chain view";
}

TEST(ToolFace, TheOffSignAndTheLampShowTheSwitches) {
    PanelFixture f;
    LoadLook(f, {'vign'});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
    f.Look().SelectToolAt(0);
    const Rect b = tool->GetRect();
    struct Case {
        bool off, master;
        int lampRed, signRed;  // lamp interior at row 3; the sign's bar at the icon centre
    };
    // Sign over the flat grey 179: red at 200/256 and 100/256.
    const Case cases[] = {{false, false, 255, 179}, {true, false, 0, 179 + ((255 - 179) * 200 >> 8)},
                          {false, true, 255, 179 + ((255 - 179) * 100 >> 8)}, {true, true, 0, 179 + ((255 - 179) * 100 >> 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.off << c.master);
        tool->bypassed = c.off;
        f.Look().SetMasterBypass(c.master);
        ImageBuffer image;
        image.Allocate(b.Width(), b.Height(), false);
        tool->Draw({0, 0, b.Width(), b.Height()}, image, {0, 0});
        EXPECT_EQ(Red(image.PixelAt(50, 50)), c.signRed);
        const uint32_t lamp = image.PixelAt(b.Width() - 26 + 5, 3);
        if (!c.master) EXPECT_EQ(Red(lamp), c.lampRed);
        else EXPECT_NE(lamp, c.off ? 0xFF000000u : 0xFFFF0000u) << "the lamp is faded";
    }
}

TEST(ToolFace, TheLampSpriteHasTheThreeCells) {
    const ImageBuffer& sprite = ToolArt::ToolLampSprite();
    ASSERT_EQ(sprite.Width(), 36);
    ASSERT_EQ(sprite.Height(), 6);
    const uint32_t lamp[3] = {0xFF000000, 0xFFFF0000, 0xFFFF4242};
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE(cell);
        const int x = cell * 12;
        EXPECT_EQ(sprite.PixelAt(x, 3), 0xFF565656u);
        EXPECT_EQ(sprite.PixelAt(x + 11, 3), 0xFF565656u);
        EXPECT_EQ(sprite.PixelAt(x + 5, 0), 0xFF2E2E2Eu);
        EXPECT_EQ(sprite.PixelAt(x + 5, 1), cell == 2 ? 0xFF7B7B7Bu : 0xFF2E2E2Eu);
        for (int y = 2; y <= 4; ++y) EXPECT_EQ(sprite.PixelAt(x + 5, y), lamp[cell]);
        EXPECT_EQ(sprite.PixelAt(x + 5, 5), 0xFF565656u);
    }
    const AlphaMask& sign = ToolArt::BypassSignMask();
    EXPECT_EQ(sign.pixels[25 * 50 + 25], 255) << "the bar crosses the centre";
    EXPECT_EQ(sign.pixels[25 * 50 + 3], 255) << "the ring";
    EXPECT_EQ(sign.pixels[17 * 50 + 33], 0) << "inside the ring, off the bar";
    EXPECT_EQ(ToolArt::CustomWordMask().width, 24);
}

TEST(ToolFace, TheExposureFaceShowsTheStripFrameOfItsStops) {
    for (double stops : {0.0, 4.0, -1.5}) {
        SCOPED_TRACE(stops);
        auto tool = MakeTool('expo');
        dynamic_cast<DoubleParameter*>(tool->At(0))->SetValue(stops);
        tool->RenderFace(nullptr);
        const int frame = ExposureTool::FaceFrame(stops);
        const AlphaMask& strip = ToolArt::ExposureStrip();
        // White blended over black by the strip's coverage: the coverage, within the blend's rounding.
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                differing += std::abs(Grey(tool->Face().PixelAt(10 + x, 10 + y)) - strip.pixels[(frame * 80 + y) * 80 + x]) > 1;
        EXPECT_EQ(differing, 0);
    }
}

// Two refreshes while the first is queued: the first is given up to the Pipeline, never rendered
// into after it is freed (AddressSanitizer) nor leaked (LeakSanitizer); the newest comes back.
TEST(ToolFace, ASecondPreviewReplacesAQueuedOneAndTheFinishedOneIsTaken) {
    PanelFixture f;
    f.pipeline.RenderThumbnailsCPU();  // the palette's own previews
    auto tool = MakeTool('mono', &f.pipeline);  // Black & White: a colourful icon, a grey preview
    tool->RenderFace(nullptr);
    ASSERT_TRUE(tool->PreviewPending());
    tool->PaintIcon();
    tool->TakePreview();
    EXPECT_TRUE(tool->PreviewPending()) << "not rendered yet";
    int queued = 0;
    std::vector<PipelineScope::ToolBase*> taken;
    while (PipelineScope::ToolBase* t = f.pipeline.NextThumbnail()) taken.push_back(t), queued += t->toolId == 'mono';
    EXPECT_EQ(queued, 1) << "only the newest request stays queued";
    for (auto* t : taken) f.pipeline.QueueThumbnail(t);
    const uint32_t before = tool->Face().PixelAt(28, 52);  // the red fruit
    EXPECT_GT(Red(before), Grey(before) + 50);
    f.pipeline.RenderThumbnailsCPU();
    tool->TakePreview();
    EXPECT_FALSE(tool->PreviewPending());
    const uint32_t after = tool->Face().PixelAt(28, 52);
    EXPECT_LE(std::abs(Red(after) - Grey(after)), 2) << "the grey preview is in the face";
    // A pending preview of a destroyed control is given up too.
    auto other = MakeTool('dflr', &f.pipeline);
    other->RenderFace(nullptr);
    EXPECT_TRUE(other->PreviewPending());
    other.reset();
    f.pipeline.RenderThumbnailsCPU();
}

// The prototypes are made before any editor, with the Pipeline the program hands them: their face
// previews render there, and a palette item takes the finished face.
TEST(ToolFace, PrototypesRenderTheirPreviewsOnThePipelineTheyAreHanded) {
    PanelFixture f;
    f.pipeline.RenderThumbnailsCPU();  // the palette's own previews
    DestroyToolPrototypes();
    BuildToolPrototypes(&f.pipeline);
    ToolControl* prototype = FindToolPrototype('mono');
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(prototype->PreviewPending());
    f.pipeline.RenderThumbnailsCPU();
    auto item = MakeTool('mono');
    item->AdoptPrototypeFace();
    EXPECT_FALSE(prototype->PreviewPending());
    const uint32_t fruit = item->Face().PixelAt(28, 52);
    EXPECT_LE(std::abs(Red(fruit) - Grey(fruit)), 2) << "the prototype's grey preview is in the item's face";
    DestroyToolPrototypes();
}

// ---- The palette

namespace {
ToolControl* ItemOf(ControlPane& page, ToolId id) {
    for (int i = 0; i < page.ChildCount(); ++i)
        if (auto* t = dynamic_cast<ToolControl*>(page.ChildAt(i)); t && t->toolId == id && !t->userName[0]) return t;
    return nullptr;
}
}  // namespace

TEST(ToolPalette, PageGeometryDividerAndUserTools) {
    PanelFixture f;
    FreshLibrary(f);
    ToolTray* tray = TrayOf(f.Look());
    ASSERT_NE(tray, nullptr);
    ToolPalette* page = tray->Page();
    EXPECT_EQ(page->GetRect().Width(), 433);
    EXPECT_EQ(ToolPalette::Pitch(433), 106);
    EXPECT_EQ(ToolPalette::Margin(433), 3);
    f.panel->SetCategory(2);  // "Lens": 9 tools
    tray->SyncFromParameters();
    ASSERT_EQ(page->ChildCount(), 9);
    const int lefts[4] = {7, 113, 219, 325};
    for (int i = 0; i < 9; ++i) {
        ToolControl* item = ItemOf(*page, CategoryToolId(2, i));
        ASSERT_NE(item, nullptr);
        const Rect r = item->GetRect();
        EXPECT_EQ(r.left, lefts[i % 4]);
        EXPECT_EQ(r.top, (i / 4) * 136 + 10);
        EXPECT_EQ(r.Width(), 100);
        EXPECT_EQ(r.Height(), 132);
        EXPECT_FALSE(item->Face().IsEmpty());
        EXPECT_EQ(item->category, 2);
    }
    EXPECT_EQ(page->GetRect().Height(), 2 * 136 + 10 + 136);
    // A user tool of the category comes below a divider.
    auto lens = MakeTool('dflr');
    lens->category = 2;
    std::strcpy(lens->userName, "Soft Lens");
    lens->RenderFace(nullptr);
    ASSERT_TRUE(CustomToolList::Instance().AddTool(UserToolRecord(*lens), nullptr));
    tray->RefreshPalette();
    ASSERT_EQ(page->ChildCount(), 11);
    Divider* divider = nullptr;
    ToolControl* user = nullptr;
    for (int i = 0; i < page->ChildCount(); ++i) {
        if (auto* d = dynamic_cast<Divider*>(page->ChildAt(i))) divider = d;
        if (auto* t = dynamic_cast<ToolControl*>(page->ChildAt(i)); t && t->userName[0]) user = t;
    }
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->GetRect().top, 407);
    EXPECT_EQ(divider->GetRect().Width(), 433);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetRect().left, 7);
    EXPECT_EQ(user->GetRect().top, 418);
    EXPECT_STREQ(user->userName, "Soft Lens");
    EXPECT_EQ(page->GetRect().Height(), 418 + 132 + 4);
    // Another category has none, and the same tab again rebuilds nothing.
    f.panel->SetCategory(1);
    tray->SyncFromParameters();
    for (int i = 0; i < page->ChildCount(); ++i) EXPECT_EQ(dynamic_cast<Divider*>(page->ChildAt(i)), nullptr);
    ControlPane* first = page->ChildAt(0);
    EXPECT_FALSE(tray->SyncFromParameters());
    EXPECT_EQ(page->ChildAt(0), first);
}

namespace {
// Drags the pane from its centre by (dx, dy) in window coordinates and releases it there; returns the
// ghost.
GhostTool* DragAndRelease(PanelFixture& f, ToolControl* from, int toX, int toY) {
    Rect r;
    from->GetWindowRect(r);
    const int x = r.left + 50, y = r.top + 50;
    from->BeginPress(&f.context, x, y, {}, false, 0);
    Point local{x, y};
    from->WindowToLocal(local);
    from->MouseDrag(&f.context, local.x + 10, local.y);
    auto* ghost = dynamic_cast<GhostTool*>(f.panel->CapturedPane());
    if (!ghost) return nullptr;
    f.panel->OnMouseMove(toX, toY, float(toX - x), float(toY - y), {}, 0);
    f.panel->OnMouseUp(toX, toY, 0);
    return ghost;
}

void FinishFades(PanelFixture& f) {
    std::this_thread::sleep_for(std::chrono::milliseconds(260));
    f.panel->UpdateTree();
    f.panel->UpdateTree();
}
}  // namespace

// A saved tool whose file was damaged after the library listed it is left out of its page, and the
// user is told so once, not on every visit to the page.
TEST(ToolPalette, ADamagedUserToolIsLeftOutAndSaidOnce) {
    PanelFixture f;
    FreshLibrary(f);
    ToolTray* tray = TrayOf(f.Look());
    ASSERT_NE(tray, nullptr);
    f.panel->SetCategory(2);
    tray->SyncFromParameters();
    auto lens = MakeTool('dflr');
    lens->category = 2;
    std::strcpy(lens->userName, "Soft Lens");
    lens->RenderFace(nullptr);
    ASSERT_TRUE(CustomToolList::Instance().AddTool(UserToolRecord(*lens), nullptr));
    std::filesystem::resize_file(std::filesystem::path(CustomToolList::Instance().UserFolder(2)) / "Soft Lens.g5t", 5);
    tray->RefreshPalette();
    EXPECT_EQ(f.panel->LastMessage(), "") << "said once the window is up, on the next pass";
    f.panel->UpdateTree();
    ToolPalette* page = tray->Page();
    for (int i = 0; i < page->ChildCount(); ++i) {
        const auto* t = dynamic_cast<ToolControl*>(page->ChildAt(i));
        EXPECT_TRUE(!t || t->userName[0] == 0) << "the damaged tool is not shown";
    }
    const std::string said = f.panel->LastMessage();
    EXPECT_NE(said.find("could not be read and are left out of the palette: Soft Lens.g5t."), std::string::npos) << said;
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    f.panel->ShowError("");
    f.panel->SetCategory(1);
    tray->SyncFromParameters();
    f.panel->SetCategory(2);
    tray->SyncFromParameters();
    f.panel->UpdateTree();
    EXPECT_EQ(f.panel->LastMessage(), "") << "said once";
}

TEST(GhostTool, APaletteItemFliesBackAChainToolOffTheChainIsDeletedAndGhostsAreFreed) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'expo', 'dflr'});
    ToolChain* chain = ChainOf(f.Look());
    const int rootChildren = f.panel->ChildCount();
    ToolTray* tray = TrayOf(f.Look());
    ToolControl* item = ItemOf(*tray->Page(), 'lift');
    ASSERT_NE(item, nullptr);
    Rect itemRect;
    item->GetWindowRect(itemRect);
    Rect image;
    f.Look().ImageArea()->GetWindowRect(image);
    // A palette item dropped where no chain place is (over the look library's column, neither the
    // chain nor the picture): back to the palette, the chain untouched.
    const Point nowhere{20, image.top + 300};
    GhostTool* ghost = DragAndRelease(f, item, nowhere.x, nowhere.y);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->dragState, 0);
    EXPECT_FALSE(ghost->accepted);
    EXPECT_EQ(ghost->AnimationTargetOpacity(), 0.0);
    Rect target;
    ghost->AnimationTargetRect(target);
    EXPECT_EQ(target, itemRect) << "the item flies back";
    EXPECT_EQ(chain->ToolCount(), 2);
    FinishFades(f);
    EXPECT_EQ(f.panel->ChildCount(), rootChildren) << "the finished ghost is freed";
    // A chain tool dropped off the chain: deleted in one undo step, and the Pipeline's chain follows.
    const int undoSteps = f.panel->UndoCount();
    ghost = DragAndRelease(f, chain->ToolAt(1), nowhere.x, nowhere.y);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->dragState, 1);
    EXPECT_EQ(chain->ToolCount(), 1);
    EXPECT_EQ(f.panel->UndoCount(), undoSteps + 1);
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        ASSERT_EQ(f.pipeline.ToolCount(), 1);
        EXPECT_EQ(f.pipeline.ToolAt(0)->toolId, static_cast<ToolId>('expo'));
    }
    f.panel->Undo();
    ASSERT_EQ(chain->ToolCount(), 2) << "one undo brings the tool back";
    EXPECT_EQ(chain->ToolAt(1)->toolId, static_cast<ToolId>('dflr'));
    f.panel->Redo();
    ASSERT_EQ(chain->ToolCount(), 1);
    // A palette item dropped on the chain: a new tool at the end, the Pipeline with it. The compact
    // layout hides the chain view, and a hidden pane takes no drop: shown here as the full layout has it.
    f.Look().ChainView()->Show();
    Rect view;
    f.Look().ChainView()->GetWindowRect(view);
    ghost = DragAndRelease(f, item, view.left + 600, view.top + 20);  // clear of the dovuz tray
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->accepted);
    ASSERT_EQ(chain->ToolCount(), 2);
    EXPECT_EQ(chain->ToolAt(1)->toolId, item->toolId);
    EXPECT_FALSE(chain->ToolAt(1)->Face().IsEmpty()) << "the new tool has the ghost's face";
    FinishFades(f);
    EXPECT_EQ(f.panel->ChildCount(), rootChildren) << "no ghost piles up in the root";
    CriticalSectionLock hold(f.pipeline.renderLock);
    EXPECT_EQ(f.pipeline.ToolCount(), 2);
}

// A chain tool moved to another place of the chain keeps every value: a kind without a panel keeps
// its kind, and film grain the values past its panel.
TEST(GhostTool, AToolMovedWithinTheChainKeepsItsKindAndEveryValue) {
    PanelFixture f;
    FreshLibrary(f);
    std::map<ToolId, std::vector<double>> values;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        f.pipeline.AppendTool(CreateTool('expo'));
        // Every value of the kind without a panel, and the grain's values past its twelve rows.
        for (auto [id, first] : {std::pair<ToolId, size_t>{'cdl1', 0}, {'fgrn', 12}}) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            for (size_t k = first; k < tool->values.size(); ++k) tool->values[k] = 0.5 + static_cast<double>(k) / 8;
            values[id] = tool->values;
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    ToolChain* chain = ChainOf(f.Look());
    ASSERT_EQ(chain->ToolCount(), 3);
    f.Look().ChainView()->Show();
    Rect view;
    f.Look().ChainView()->GetWindowRect(view);
    for (ToolId id : {ToolId('cdl1'), ToolId('fgrn')}) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&id), 4));
        ToolControl* moved = nullptr;
        for (int i = 0; i < chain->ToolCount(); ++i)
            if (chain->ToolAt(i)->toolId == id) moved = chain->ToolAt(i);
        ASSERT_NE(moved, nullptr);
        GhostTool* ghost = DragAndRelease(f, moved, view.left + 600, view.top + 20);
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(ghost->accepted);
        FinishFades(f);
        ASSERT_EQ(chain->ToolCount(), 3) << "the moved tool is back in the chain";
        CriticalSectionLock hold(f.pipeline.renderLock);
        ASSERT_EQ(f.pipeline.ToolCount(), 3);
        const PipelineScope::ToolBase* kept = nullptr;
        for (int i = 0; i < f.pipeline.ToolCount(); ++i)
            if (f.pipeline.ToolAt(i)->toolId == id) kept = f.pipeline.ToolAt(i);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->values, values[id]);
    }
}

// ---- User tools

namespace {
// Types the keys into the tool's name field and lets it lose the focus.
void Name(PanelFixture& f, ToolControl* tool, const std::string& keys, bool enter) {
    tool->OpenNameEditor();
    UserToolNameEditor* field = tool->NameEditor();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(f.panel->FocusControl(), field);
    for (char c : keys) field->KeyDown(&f.context, static_cast<unsigned char>(c), {});
    if (enter) {
        field->KeyDown(&f.context, 13, {});
        field->KeyUp(&f.context, 13, {});
    }
    f.panel->ClearFocusControl(true);
}

std::filesystem::path UserFolder(int category) { return CustomToolList::Instance().UserFolder(category); }
}  // namespace

TEST(UserTools, ANameNeedsATypedCharacterAndEnterAndRoundTrips) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'dflr', 'lift'}, {2, 1});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
    dynamic_cast<DoubleParameter*>(tool->At(0))->SetValue(70.0);
    Name(f, tool, "", true);  // the default "Custom" confirmed unchanged
    EXPECT_EQ(tool->userName[0], 0);
    Name(f, tool, "Haze", false);  // typed, not confirmed
    EXPECT_EQ(tool->userName[0], 0);
    EXPECT_EQ(CustomToolList::Instance().GetCount(2), 0);
    EXPECT_FALSE(tool->HasChild(tool->NameEditor())) << "the field closes either way";
    Name(f, tool, "Haze 1", true);
    EXPECT_STREQ(tool->userName, "Haze 1");
    ASSERT_EQ(CustomToolList::Instance().GetCount(2), 1);
    EXPECT_TRUE(std::filesystem::exists(UserFolder(2) / "Haze 1.g5t"));
    const CustomToolList::Image* icon = CustomToolList::Instance().GetEntry(2, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 80);
    // Read back as a palette item: same name, kind and values.
    std::unique_ptr<ToolControl> back(LoadUserTool(nullptr, {0, 0, 100, 132}, 2, 0, &f.pipeline));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->userName, "Haze 1");
    EXPECT_EQ(back->toolId, static_cast<ToolId>('dflr'));
    EXPECT_EQ(back->ValueAsDouble(0), 70.0);
    // The same name is refused in the same category and accepted in another.
    ToolControl* other = ChainOf(f.Look())->ToolAt(1);
    other->category = 2;
    Name(f, other, "Haze 1", true);
    EXPECT_EQ(other->userName[0], 0);
    EXPECT_EQ(f.panel->LastMessage(), "There is already an item with that name.");
    other->category = 1;
    Name(f, other, "Haze 1", true);
    EXPECT_STREQ(other->userName, "Haze 1");
    EXPECT_TRUE(std::filesystem::exists(UserFolder(1) / "Haze 1.g5t"));
    // Renaming a user tool gives its file the new name.
    Name(f, tool, "Mist", true);
    EXPECT_STREQ(tool->userName, "Mist");
    EXPECT_TRUE(std::filesystem::exists(UserFolder(2) / "Mist.g5t"));
    EXPECT_FALSE(std::filesystem::exists(UserFolder(2) / "Haze 1.g5t"));
}

TEST(UserTools, ALongNameKeepsItsFirst127Characters) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'satu'}, {3});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
    std::string name;
    for (int i = 0; i < 140; ++i) name += static_cast<char>('a' + i % 26);
    Name(f, tool, name, true);
    EXPECT_EQ(std::string(tool->userName), name.substr(0, 127));
    EXPECT_TRUE(std::filesystem::exists(UserFolder(3) / (name.substr(0, 127) + ".g5t")));
}

TEST(UserTools, NamesThatCannotBeSavedAreNotKept) {
    EXPECT_TRUE(UserToolNameEditor::AcceptsChar('a'));
    EXPECT_TRUE(UserToolNameEditor::AcceptsChar('7'));
    EXPECT_TRUE(UserToolNameEditor::AcceptsChar('_'));
    for (int key : {int{'/'}, int{'\\'}, int{':'}, 0xE9, -23, 0x20AC, 0}) EXPECT_FALSE(UserToolNameEditor::AcceptsChar(key)) << key;
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'dflr'}, {0});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
    // ".." passes the field (dots are name characters) but never becomes a path.
    Name(f, tool, "..", true);
    EXPECT_EQ(tool->userName[0], 0);
    EXPECT_FALSE(f.panel->LastMessage().empty());
    // A file the list does not show is never written over.
    const std::filesystem::path existing = UserFolder(0) / "Kept.g5t";
    std::ofstream(existing) << "not a tool";
    Name(f, tool, "Kept", true);
    EXPECT_EQ(tool->userName[0], 0);
    std::ifstream in(existing);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a tool");
    // A folder that cannot be written: the name is not left set, and the user is told.
    std::filesystem::remove_all(UserFolder(0));
    std::ofstream(UserFolder(0)) << "a file where the folder was";
    Name(f, tool, "Lost", true);
    EXPECT_EQ(tool->userName[0], 0);
    EXPECT_EQ(f.panel->LastMessage(), "Couldn't save the file.");
}

// Damaged and hostile files in the user's folder are left out of the page; the good one shows.
TEST(ToolPalette, HostileUserToolFilesAreSkipped) {
    PanelFixture f;
    FreshLibrary(f);
    const std::filesystem::path folder = UserFolder(0);
    const auto write = [](const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const std::string header("VU5t\0\0\0\x02", 8);
    write(folder / "Huge.g5t", header + std::string("icon\0\0\0\x1c\0\0\xff\xff\0\0\xff\xff\0\x03\xff\xfc", 20) + std::string(16, '\0'));
    write(folder / "Cut.g5t", header + "cs");
    write(folder / "Sneaky.g5t", header + std::string("cstl\0\0\0\x94../../Escape", 19) + std::string(128, '\0'));
    auto good = MakeTool('satu');
    std::strcpy(good->userName, "Good");
    ASSERT_TRUE(CustomToolList::Instance().AddTool(UserToolRecord(*good), nullptr));
    ToolTray* tray = TrayOf(f.Look());
    tray->RefreshPalette();
    int users = 0;
    for (int i = 0; i < tray->Page()->ChildCount(); ++i)
        if (auto* t = dynamic_cast<ToolControl*>(tray->Page()->ChildAt(i)); t && t->userName[0]) {
            ++users;
            EXPECT_STREQ(t->userName, "Good");
            EXPECT_FALSE(t->Face().IsEmpty());
        }
    EXPECT_EQ(users, 1);
}

// The look's chain snapshot (kept with the session and the library's looks) shows the faces.
TEST(ToolFace, TheChainSnapshotHoldsTheDrawnFaces) {
    PanelFixture f;
    ToolChain* chain = ChainOf(f.Look());
    chain->SetRect({0, 0, 400, 132});
    LoadLook(f, {'mono', 'lggn', 'vign'});
    for (int i = 0; i < chain->ToolCount(); ++i) chain->ToolAt(i)->SetRect({4 + i * 104, 0, 104 + i * 104, 132});
    std::unique_ptr<GenericWorld<Int8PixelARGB>> picture(f.Look().SnapshotChain(false));
    ASSERT_NE(picture, nullptr);
    int drawn = 0, darkest = 255, brightest = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const uint32_t p = picture->Row(y)[x].argb;
            if (Alpha(p) < 200) continue;
            ++drawn;
            darkest = std::min(darkest, Grey(p));
            brightest = std::max(brightest, Grey(p));
        }
    EXPECT_GT(drawn, picture->width * picture->height / 8);  // the faces, between the columns' gaps
    EXPECT_GT(brightest - darkest, 60) << "icons and frames, not a flat fill";
}

// ---- Pictures of the palette pages and of a chain of faces

TEST(ToolFacePictures, PalettePagesAndAChainOfFaces) {
    PanelFixture f;
    FreshLibrary(f);
    ToolTray* tray = TrayOf(f.Look());
    auto lens = MakeTool('chab');
    lens->category = 2;
    std::strcpy(lens->userName, "Fringe");
    lens->RenderFace(nullptr);
    ASSERT_TRUE(CustomToolList::Instance().AddTool(UserToolRecord(*lens), nullptr));
    for (int category = 0; category < 5; ++category) {
        f.panel->SetCategory(category);
        tray->SyncFromParameters();
        ToolPalette* page = tray->Page();
        ImageBuffer picture = Snapshot(*page);
        WritePng(std::string(TOOLS_PNG_DIR) + "/palette-" + std::to_string(category) + ".png", picture);
        EXPECT_EQ(picture.PixelAt(7 + 9, 10 + 50), 0xFF000000u) << "the first item's icon frame";
    }
    // A row of faces as the chain shows them: selected, current category, other, off, user tool.
    ImageBuffer row;
    row.Allocate(5 * 104, 132, false);
    row.FillRect(0, 0, row.Width(), row.Height(), 0xFF2E2E2E, 256, nullptr);
    const ToolId ids[5] = {'expo', 'lggn', '3wcc', 'fltr', 'cont'};
    for (int i = 0; i < 5; ++i) {
        auto tool = MakeTool(ids[i]);
        if (i == 4) std::strcpy(tool->userName, "Punchy");
        tool->RenderFace(nullptr);
        const int v = i == 0 || i == 4 ? 0 : i == 1 ? 1 : 2;
        tool->Face().BlendBuffer({0, v * 132, 100, v * 132 + 132}, row, i * 104, 0, 256, nullptr);
        if (i == 3) ToolArt::BypassSignMask().Draw(0, 0, 50, 50, row, i * 104 + 25, 25, 0xFFFF0000, 200, nullptr);
    }
    WritePng(std::string(TOOLS_PNG_DIR) + "/chain-faces.png", row);
}

namespace {
// A drag as the window delivers it: a press on the pane's centre, a move past the start distance
// that makes the ghost (captured by the root), then moves that bring the ghost's centre, and the
// pointer with it, to window points.
struct Drag {
    PanelFixture& f;
    Point pointer;
    GhostTool* Start(ToolControl* from) {
        Rect r;
        from->GetWindowRect(r);
        pointer = {r.left + 50, r.top + 50};
        from->BeginPress(&f.context, pointer.x, pointer.y, {}, false, 0);
        Point local = pointer;
        from->WindowToLocal(local);
        from->MouseDrag(&f.context, local.x + 10, local.y);
        return dynamic_cast<GhostTool*>(f.panel->CapturedPane());
    }
    void To(Point p) {
        // The window's own pointer too: the camera reads where it is.
        Platform::ScriptStep step;
        step.kind = Platform::ScriptStep::MoveTo;
        step.x = p.x, step.y = p.y;
        f.window.Inject(step);
        Platform::WindowEvent e;
        while (f.window.WaitEvent(e, 0) && e.kind != Platform::WindowEventKind::Timer) {
        }
        Rect g;
        f.panel->CapturedPane()->GetWindowRect(g);
        pointer = p;
        f.panel->OnMouseMove(p.x, p.y, static_cast<float>(p.x - (g.left + g.right) / 2),
                             static_cast<float>(p.y - (g.top + g.bottom) / 2), {}, 0);
    }
    void Release() { f.panel->OnMouseUp(pointer.x, pointer.y, 0); }
};

}  // namespace

// A palette item dragged over the chain view's columns: the drop marker follows the nearest slot,
// the view scrolls while the ghost nears its edge, and the release places the tool at the marked
// slot, in the Pipeline's chain too, as one undo step; it is selected once its fade has ended.
TEST(GhostTool, ADraggedPaletteItemTracksItsSlotScrollsAndIsPlacedThere) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'expo', 'cont', 'dflr'}, {0, 0, 2});
    ToolChain* chain = f.ShowChain(300);
    ScrollPane* view = f.Look().ChainView();
    f.panel->SetCategory(0);
    f.panel->UpdateTree();
    ToolControl* item = ItemOf(*TrayOf(f.Look())->Page(), 'satu');
    ASSERT_NE(item, nullptr);
    const int undoSteps = f.panel->UndoCount();
    auto over = [&](int chainX) {
        Point p{chainX, 70};
        chain->LocalToWindow(p);
        return p;
    };
    Drag drag{f, {}};
    GhostTool* ghost = drag.Start(item);
    ASSERT_NE(ghost, nullptr);
    // Over the Subject column: the marker at the slot edge nearest the ghost's centre.
    for (const auto& [x, index] : {std::pair{14, 0}, std::pair{126, 1}, std::pair{240, 2}}) {
        drag.To(over(x));
        EXPECT_TRUE(ghost->accepted) << x;
        EXPECT_EQ(chain->DropColumn(), 0) << x;
        EXPECT_EQ(chain->DropIndex(), index) << x;
    }
    // Near the view's right edge the view scrolls on every timer pass.
    Rect shown;
    view->GetWindowRect(shown);
    drag.To({shown.right - 10, shown.top + 70});
    EXPECT_GT(chain->ScrollSpeed(), 1.0) << "no scroll towards the right edge";
    const int scrolled = view->ScrollX();
    chain->Tick(&f.context);
    EXPECT_GT(view->ScrollX(), scrolled);
    view->ScrollBy(-10000, 0);
    // Back between the two Subject tools, and let go.
    drag.To(over(126));
    ASSERT_EQ(chain->DropIndex(), 1);
    drag.Release();
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'satu', 'cont', 'dflr'}));
    EXPECT_EQ(f.panel->UndoCount(), undoSteps + 1);
    FinishFades(f);
    EXPECT_EQ(f.Look().SelectedIndex(), 1) << "the new tool is selected once it has faded in";
    f.panel->Undo();
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'cont', 'dflr'}));
}

// A chain tool dragged and let go over its old place is put back there; let go elsewhere in its
// column it moves there; each is one undo step.
TEST(GhostTool, AChainToolLetGoOverItsPlaceStaysAndElsewhereMoves) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'expo', 'cont', 'satu'}, {0, 0, 0});
    ToolChain* chain = f.ShowChain(700);
    auto edge = [&](int index) {
        Point p{12 + ToolChain::kSlot * index, 70};
        chain->LocalToWindow(p);
        return p;
    };
    struct Case {
        int from, edgeAfterRemoval;
        std::vector<ToolId> expected;
    };
    for (const Case& c : {Case{1, 1, {'expo', 'cont', 'satu'}}, Case{2, 0, {'satu', 'expo', 'cont'}}}) {
        SCOPED_TRACE("tool " + std::to_string(c.from));
        const int undoSteps = f.panel->UndoCount();
        Drag drag{f, {}};
        GhostTool* ghost = drag.Start(chain->ToolAt(c.from));
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->dragState, 1);
        ASSERT_EQ(chain->ToolCount(), 2) << "the dragged tool left the chain";
        drag.To(edge(c.edgeAfterRemoval));
        EXPECT_TRUE(ghost->accepted);
        EXPECT_EQ(chain->DropIndex(), c.edgeAfterRemoval);
        drag.Release();
        EXPECT_EQ(f.PipelineIds(), c.expected);
        EXPECT_EQ(f.panel->UndoCount(), undoSteps + 1);
        FinishFades(f);
    }
    f.panel->Undo();
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'cont', 'satu'})) << "one undo takes the move back";
}

// A palette item over the picture's camera zone goes to the end of that zone's column; a double click
// on a palette item adds its tool in one undo step and selects it when its fade ends.
TEST(GhostTool, CameraZonesAndADoubleClickOnThePalette) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'expo', 'dflr'}, {0, 2});
    ToolControl* item = ItemOf(*TrayOf(f.Look())->Page(), 'satu');
    ASSERT_NE(item, nullptr);
    // The last column besides the Subject one that the tool may stand in: its camera zone.
    int column = -1;
    for (int c = 4; c > 0 && column < 0; --c)
        if (item->InCategoryList(c)) column = c;
    ASSERT_GT(column, 0);
    Drag drag{f, {}};
    GhostTool* ghost = drag.Start(item);
    ASSERT_NE(ghost, nullptr);
    Rect image;
    f.Look().ImageArea()->GetWindowRect(image);
    drag.To({image.left + image.Width() / 2, image.top + image.Height() / 2});
    ASSERT_NE(f.Look().Camera(), nullptr) << "the camera shows while the item is over the picture";
    Rect zone;
    f.Look().Camera()->ZoneRect(column, zone);
    Point centre{(zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2};
    f.Look().Camera()->LocalToWindow(centre);
    drag.To(centre);
    EXPECT_TRUE(ghost->accepted);
    EXPECT_EQ(ChainOf(f.Look())->DropColumn(), column);
    drag.Release();
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        ASSERT_EQ(f.pipeline.ToolCount(), 3);
        int placed = -1;
        for (int i = 0; i < 3; ++i)
            if (f.pipeline.ToolAt(i)->toolId == static_cast<ToolId>('satu')) placed = i;
        ASSERT_GE(placed, 0);
        EXPECT_EQ(f.pipeline.ToolAt(placed)->flags, column) << "in the zone's column";
        EXPECT_TRUE(placed == 2 || f.pipeline.ToolAt(placed + 1)->flags > column) << "at the end of it";
    }
    EXPECT_EQ(f.Look().Camera(), nullptr) << "the camera goes with the release";
    FinishFades(f);

    // The drop made the zone's column the current one: the palette shows its page now.
    item = ItemOf(*TrayOf(f.Look())->Page(), 'satu');
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->category, column);
    const int undoSteps = f.panel->UndoCount();
    Rect r;
    item->GetWindowRect(r);
    // The compact layout hides the tool tray: its item is pressed as the tree would press it.
    item->BeginPress(&f.context, r.left + 50, r.top + 50, {}, true, 0);
    item->MouseDown(&f.context, 50, 50);
    f.panel->OnMouseUp(r.left + 50, r.top + 50, 0);
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'dflr', 'satu', 'satu'})) << "the end of the item's column";
    EXPECT_EQ(f.panel->UndoCount(), undoSteps + 1);
    FinishFades(f);
    EXPECT_EQ(f.Look().SelectedIndex(), 3) << "the added tool is selected once it has faded in";
}

// A double click on a chain tool's name strip opens its name field only where the palette (and with
// it the user tools) is offered.
TEST(UserTools, TheNameStripOpensOnlyWithThePalette) {
    PanelFixture f;
    FreshLibrary(f);
    LoadLook(f, {'expo'});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
    ASSERT_NE(tool, nullptr);
    AppFeatureFlags& flags = AppFeatureFlags::Instance();
    const bool before = flags.toolsButton;
    for (bool offered : {false, true}) {
        flags.toolsButton = offered;
        Point strip{50, 110};
        tool->LocalToWindow(strip);
        tool->BeginPress(&f.context, strip.x, strip.y, {}, true, 0);
        tool->MouseDown(&f.context, 50, 110);
        EXPECT_EQ(tool->HasChild(tool->NameEditor()), offered) << (offered ? "with" : "without") << " the palette";
        f.panel->ClearFocusControl(false);
    }
    flags.toolsButton = before;
}

namespace {
// The face's 80 x 80 icon, unshaded.
std::vector<uint32_t> IconOf(const ToolPane& tool) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < ToolControl::kIconSize; ++y)
        for (int x = 0; x < ToolControl::kIconSize; ++x)
            pixels.push_back(tool.Face().PixelAt(ToolControl::kIconLeft + x, ToolControl::kIconTop + y));
    return pixels;
}

// The timer passes that bring a tool's icon up to date: the repaint a finished edit asks for, the
// preview rendered, and taken.
void SettlePreviews(PanelFixture& f, ToolControl* tool) {
    tool->Tick(&f.context);
    f.pipeline.RenderThumbnailsCPU();
    tool->Tick(&f.context);
}
}  // namespace

// Undo and redo of a value edit bring the icon back with the values: the preview of the undone edit
// must not stay in the tile (nor in the chain picture made from it).
TEST(ToolFace, UndoAndRedoOfAValueRepaintTheIcon) {
    struct Case {
        ToolId id;
        double value;  // of the first parameter, far from its default
    };
    for (const Case& c : {Case{'expo', 2.5}, Case{'huer', 120.0}}) {
        SCOPED_TRACE(std::string(1, char(c.id >> 24)) + char(c.id >> 16) + char(c.id >> 8) + char(c.id));
        PanelFixture f;
        LoadLook(f, {c.id});
        ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
        ASSERT_NE(tool, nullptr);
        tool->RenderFace(nullptr);  // as its first showing does
        SettlePreviews(f, tool);
        const std::vector<uint32_t> before = IconOf(*tool);
        dynamic_cast<DoubleParameter*>(tool->At(0))->SetValue(c.value);
        f.panel->OnMouseUp(0, 0, 0);  // the press ends: the action is committed, the icon repainted
        SettlePreviews(f, tool);
        const std::vector<uint32_t> edited = IconOf(*tool);
        ASSERT_NE(edited, before) << "the edit shows in the icon";
        f.panel->Undo();
        SettlePreviews(f, tool);
        EXPECT_EQ(IconOf(*tool), before) << "undone";
        f.panel->Redo();
        SettlePreviews(f, tool);
        EXPECT_EQ(IconOf(*tool), edited) << "redone";
    }
}

// A user tool added from the palette keeps its stored icon, whether double-clicked or dragged in.
TEST(ToolPalette, AUserToolAddedFromThePaletteKeepsItsStoredIcon) {
    for (bool doubleClick : {true, false}) {
        SCOPED_TRACE(doubleClick ? "double click" : "drag");
        PanelFixture f;
        FreshLibrary(f);
        LoadLook(f, {'expo'});
        ToolChain* chain = f.ShowChain(700);
        // A checkerboard of magenta and green: nothing a tool renders looks like it.
        CustomToolFile::Image icon;
        ASSERT_TRUE(icon.AllocatePixels(80, 80, false));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) icon.Row(y)[x].argb = ((x / 8 + y / 8) % 2) ? 0xFF00FF00u : 0xFFFF00FFu;
        auto saved = MakeTool('satu');
        saved->category = 0;
        std::strcpy(saved->userName, "Checkers");
        ASSERT_TRUE(CustomToolList::Instance().AddTool(UserToolRecord(*saved), &icon));
        f.panel->SetCategory(0);
        f.panel->UpdateTree();
        TrayOf(f.Look())->RefreshPalette();
        ControlPane& page = *TrayOf(f.Look())->Page();
        ToolControl* item = nullptr;
        for (int i = 0; i < page.ChildCount(); ++i)
            if (auto* t = dynamic_cast<ToolControl*>(page.ChildAt(i)); t && t->userName[0]) item = t;
        ASSERT_NE(item, nullptr);
        const std::vector<uint32_t> stored = IconOf(*item);
        ASSERT_EQ(stored[0], 0xFFFF00FFu);
        ASSERT_EQ(stored[8], 0xFF00FF00u);
        Rect r;
        item->GetWindowRect(r);
        if (doubleClick) {
            item->BeginPress(&f.context, r.left + 50, r.top + 50, {}, true, 0);
            item->MouseDown(&f.context, 50, 50);
            f.panel->OnMouseUp(r.left + 50, r.top + 50, 0);
        } else {
            Drag drag{f, {}};
            ASSERT_NE(drag.Start(item), nullptr);
            Point end{12 + ToolChain::kSlot, 70};  // after the exposure
            chain->LocalToWindow(end);
            drag.To(end);
            drag.Release();
        }
        ASSERT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'satu'}));
        FinishFades(f);
        ToolControl* added = chain->ToolAt(1);
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->userName, "Checkers");
        EXPECT_EQ(IconOf(*added), stored);
    }
}

// The chain view as the Look tab shows it, tools and section pictures, for a look at it by eye; the
// empty Post column shows its picture darker than the view around it.
TEST(ToolFacePictures, TheChainViewWithItsSectionPictures) {
    PanelFixture f;
    LoadLook(f, {'expo', 'satu', 'dflr'}, {0, 0, 2});
    ToolChain* chain = f.ShowChain(900);
    f.panel->SetCategory(2);
    f.panel->UpdateTree();
    ImageBuffer picture = Snapshot(*f.Look().ChainView());
    WritePng(std::string(TOOLS_PNG_DIR) + "/chain-view.png", picture);
    Point post{chain->ColumnLeft(4) + chain->ColumnWidth(4) / 2, chain->ViewHeight() - 22};
    chain->LocalToWindow(post);
    Rect view;
    f.Look().ChainView()->GetWindowRect(view);
    const int x = post.x - view.left, t = post.y - view.top;
    EXPECT_LT(Grey(picture.PixelAt(x, t - 6)), Grey(picture.PixelAt(x, t - 40)) - 20);
}
