// The tool control's face: the tile drawn once in three shades, its icon and icon preview, and the
// blending of the tile with its lamp and off sign into the widget tree.
#include "ui/tools/ToolControl.h"

#include <cstring>

#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/art/ToolArt.h"

namespace {

// Packs an opaque ARGB colour with equal red, green and blue. For example, Grey(106) is
// 0xFF6A6A6A.
constexpr uint32_t Grey(int v) { return 0xFF000000u | uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v); }

// The background and text colour of one copy of the tile.
struct Shade {
    uint32_t background, text;
};
// One shade for each of the three tiles stacked in faceImage, indexed by the variant that
// FaceVariant returns, from lightest to darkest.
constexpr Shade kShades[3] = {{Grey(106), Grey(204)}, {Grey(86), Grey(164)}, {Grey(74), Grey(112)}};
// The amount of black that TintRect lays over the icon of variant v. Variant 1 is built from
// variant 0 and variant 2 from the already darkened variant 1, so the darkening adds up.
constexpr int kTint[3] = {0, 40, 120};
// Titles of this many characters or more get the smaller font. For example, a 20-character title
// uses GetFont10_11.
constexpr int kLongTitle = 15;

}  // namespace

// ---- Drawing the face

void ToolControl::RenderFace(const StoredIcon* icon) {
    std::string title, second;
    // A tool the user has named shows that name as its title and the short name as a second line.
    // Otherwise it shows only the display name.
    if (!userName[0]) {
        title = DisplayName();
    } else {
        // strnlen keeps the copy inside the array even when userName fills it with no terminator.
        title.assign(userName, strnlen(userName, sizeof userName));
        second = ShortName();
    }
    SetTitle(title.c_str());
    const int w = kWidth, h = kHeight;
    // One image holds all three tiles stacked vertically, with variant v starting at row v *
    // kHeight. It is cleared to colour 0 so that everything outside the rounded tile stays clear.
    faceImage.Allocate(w, 3 * h, false);
    faceImage.FillRect(0, 0, w, 3 * h, 0, 256, nullptr);
    Labeler& labeler = Labeler::Shared();
    for (int v = 0; v < 3; ++v) {
        const int top = v * h;
        const Shade shade = kShades[v];
        VectorPath& path = VectorPath::Shared();
        path.SetRoundRectCorners({0, top, 100, top + 100}, 6.0, true, true, true, true);
        Rasterizer::Shared().FillPath(path, faceImage, shade.background, 256, false, nullptr, 0);
        // A black inner square, 9 pixels in from the tile's edge, which leaves a 9-pixel frame in
        // the shade's background.
        faceImage.FillRect(9, top + 9, 91, top + 91, ColorBlack, 256, nullptr);
        // A one-pixel bracket runs down from the tile and turns right toward the title at y 109.
        // With a second line, it continues down to y 124.
        faceImage.FillRect(8, top + 100, 9, top + 109, shade.background, 256, nullptr);
        faceImage.FillRect(8, top + 109, 16, top + 110, shade.background, 256, nullptr);
        if (!second.empty()) {
            faceImage.FillRect(8, top + 110, 9, top + 124, shade.background, 256, nullptr);
            faceImage.FillRect(8, top + 124, 16, top + 125, shade.background, 256, nullptr);
        }
        if (!title.empty()) {
            labeler.SetFont(title.size() < kLongTitle ? GetFont12_13() : GetFont10_11());
            const int width = labeler.TextWidth(title);
            // A long title ends at the tile's right edge and runs out to the left.
            Rect text{width > 82 ? 100 - width : 18, top + 102, 100, top + 118};
            // The text area is cleared before drawing, so a long title cuts through the bracket
            // line instead of being drawn over it.
            faceImage.FillRect(text.left, text.top, text.right, text.bottom, 0, 256, nullptr);
            labeler.DrawText(faceImage, title, text, Labeler::kLeft, shade.text, ColorBlack, true, &text, 256);
        }
        if (!second.empty()) {
            labeler.SetFont(GetFont10_11N());
            const int width = labeler.TextWidth(second);
            // The second line needs 28 pixels for the word mark plus its own width within 82. A
            // 60-pixel name therefore starts at x 12, and its text ends at 12 + 26 + 60 = 98.
            Rect text{82 - width - 28 < 0 ? 72 - width : 18, top + 118, 100, top + 132};
            faceImage.FillRect(text.left, text.top, text.right, text.bottom, 0, 256, nullptr);
            const AlphaMask& word = ToolArt::CustomWordMask();
            // The custom word mark is drawn at 180 alpha. The short name is then drawn 26 pixels
            // to its right.
            word.Draw(0, 0, word.width, word.height, faceImage, text.left, top + 119, shade.text, 180, &text);
            labeler.SetFont(GetFont10_11());
            const Rect after{text.left + 26, text.top, text.right, text.bottom};
            labeler.DrawText(faceImage, second, after, Labeler::kLeft, shade.text, ColorBlack, true, &text, 256);
        }
    }
    // A stored icon is used only if it is exactly kIconSize square. Its rows are copied by
    // rowBytes, 4 bytes per pixel, into the icon area of variant 0. Any other icon falls back to
    // the kind's own art.
    if (icon && icon->pixels && icon->width == kIconSize && icon->height == kIconSize) {
        for (int y = 0; y < kIconSize; ++y) {
            const auto* from = reinterpret_cast<const uint8_t*>(icon->pixels) + static_cast<ptrdiff_t>(y) * icon->rowBytes;
            std::memcpy(faceImage.Row(kIconTop + y) + kIconLeft, from, kIconSize * 4);
        }
        BuildShadedIcons();
    } else {
        PaintIcon();
    }
}

void ToolControl::PaintIcon() {
    // With no face yet there is nothing to paint into. Draw renders the face when it first needs
    // one.
    if (faceImage.IsEmpty()) return;
    // IconBits is packed RGB, 3 bytes per pixel with rows kIconSize * 3 apart. Each pixel keeps
    // the alpha already in the face and takes only the colour.
    if (const uint8_t* bits = IconBits()) {
        for (int y = 0; y < kIconSize; ++y) {
            uint32_t* row = faceImage.Row(kIconTop + y) + kIconLeft;
            const uint8_t* rgb = bits + static_cast<size_t>(y) * kIconSize * 3;
            for (int x = 0; x < kIconSize; ++x, rgb += 3)
                row[x] = (row[x] & 0xFF000000u) | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        }
    } else {
        faceImage.FillRect(kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize, toolColor, 256, nullptr);
    }
    // The live preview is only queued here, and its result lands later through TakePreview. The
    // shaded copies below are built from the static icon in the meantime.
    if (HasLivePreview()) RefreshPreview(faceImage, {kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize});
    BuildShadedIcons();
}

void ToolControl::BuildShadedIcons() {
    // Variants must be built in increasing order, because each one copies the icon of the one
    // above it. This must be called again whenever the icon of variant 0 changes.
    for (int v = 1; v < 3; ++v) {
        const Rect from{kIconLeft, kIconTop + (v - 1) * kHeight, kIconLeft + kIconSize, kIconTop + (v - 1) * kHeight + kIconSize};
        const int top = kIconTop + v * kHeight;
        faceImage.Blit(from, faceImage, kIconLeft, top, 256, nullptr);
        faceImage.TintRect(kIconLeft, top, kIconLeft + kIconSize, top + kIconSize, ColorBlack, kTint[v], nullptr);
    }
}

// ---- The icon preview

void ToolControl::RefreshPreview(ImageBuffer& face, const Rect& icon) {
    Pipeline* current = GetPipeline();
    // A control with no values, or no pipeline, has nothing to preview.
    if (Count() == 0 || !current) return;
    PipelineScope::ToolBase* tool = CreateTool(toolId);
    if (!tool) return;
    // Only as many values are copied as both the control and the new tool have.
    for (int i = 0; i < Count() && i < tool->ValueCount(); ++i) tool->values[static_cast<size_t>(i)] = ToolValue(i);
    Pipeline& pipeline = *current;
    {
        // Every thumbnail field is set under the pipeline's thumbnail lock. If the pixel
        // allocation fails, the new tool is deleted and any earlier preview stays in place.
        CriticalSectionLock hold(pipeline.thumbnailPassLock);
        if (!tool->thumbnail.AllocatePixels(kIconSize, kIconSize, false)) {
            delete tool;
            return;
        }
        // The current icon pixels of the face become the input image that the tool renders into
        // its preview.
        for (int y = 0; y < kIconSize; ++y)
            std::memcpy(reinterpret_cast<uint8_t*>(tool->thumbnail.pixels) + static_cast<ptrdiff_t>(y) * tool->thumbnail.rowBytes,
                        face.Row(icon.top + y) + icon.left, kIconSize * 4);
        tool->thumbnailFlags = 1;
        tool->thumbnailGain = PreviewScale();
        tool->thumbnailMask = SecondIconBits();
    }
    // Only the newest preview counts; an older one still queued may be rendering right now, so it is
    // given up to the Pipeline rather than deleted or overwritten.
    ForgetPreview();
    previewTool = tool;
    pipeline.QueueThumbnail(tool);
    pipeline.RequestRender(RenderRequest::kThumbnails, RenderRequest::kInteractive);
}

// With a pipeline, the tool is cancelled and handed over for deferred deletion. Without one, it is
// deleted here. previewTool is null afterwards in either case.
void ToolControl::ForgetPreview() {
    if (!previewTool) return;
    if (Pipeline* pipeline = GetPipeline()) {
        pipeline->CancelThumbnail(previewTool);
        pipeline->DeferDelete(previewTool);
    } else {
        delete previewTool;
    }
    previewTool = nullptr;
}

void ToolControl::TakePreview() {
    // The acquire load pairs with the flag's release, so the thumbnail pixels written before it
    // are visible here. Until the flag is set, the call does nothing.
    if (!previewTool || !previewTool->thumbnailDone.load(std::memory_order_acquire)) return;
    const auto& thumb = previewTool->thumbnail;
    // A result of the wrong size, or one that arrives while there is no face, is thrown away. The
    // tool is still freed and a redraw is still requested.
    if (thumb.pixels && thumb.width == kIconSize && thumb.height == kIconSize && !faceImage.IsEmpty()) {
        for (int y = 0; y < kIconSize; ++y)
            std::memcpy(faceImage.Row(kIconTop + y) + kIconLeft,
                        reinterpret_cast<const uint8_t*>(thumb.pixels) + static_cast<ptrdiff_t>(y) * thumb.rowBytes, kIconSize * 4);
        const Rect icon{kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize};
        DecoratePreview(faceImage, icon);
        BuildShadedIcons();
    }
    // Done: the render thread has let go of it.
    delete previewTool;
    previewTool = nullptr;
    SetNeedsUpdate(true);
}

void ToolControl::RepaintIconIfDirty() {
    // The flag is cleared before repainting, so a repaint that marks the face again is not lost.
    if (!faceDirty) return;
    faceDirty = 0;
    PaintIcon();
}

void ToolControl::Tick(WindowContext*) {
    TakePreview();
    // A changed tool's icon is rendered again once the press that changed it has ended.
    if (faceDirty) {
        const TopControlPane* root = RootPane();
        // A captured pane means a press is still in progress, so the repaint waits for a later
        // tick.
        if (!root || !root->CapturedPane()) RepaintIconIfDirty();
    }
}

void ToolControl::AdoptPrototypeFace() {
    if (ToolControl* prototype = FindToolPrototype(toolId)) {
        // The prototype's finished preview is taken first, so that the copied face already
        // includes it.
        prototype->TakePreview();
        CopyFaceFrom(*prototype);
    }
    // The title is set even when no prototype exists.
    SetTitle(DisplayName().c_str());
}

void ToolControl::CopyFaceFrom(const ToolPane& other) {
    // Copying onto itself would reallocate the buffer before blitting from it.
    if (&other == this) return;
    const ImageBuffer& face = other.Face();
    if (face.IsEmpty()) {
        // An empty source leaves this control with no face, and Draw renders one on the next show.
        faceImage.Free();
        return;
    }
    faceImage.Allocate(face.Width(), face.Height(), false);
    face.Blit(face.Bounds(), faceImage, 0, 0, 256, nullptr);
}

// Only the tile of variant 0 is used. It is filtered by half-bands and softened three times, then
// stretched to the requested height with its width kept in proportion by integer division. A
// height of zero or less, or a width that rounds to zero, returns an unallocated image.
std::unique_ptr<ImageBuffer> ToolControl::IconImage(int height) const {
    ImageBuffer tile;
    tile.Allocate(kWidth, kHeight, false);
    if (!faceImage.IsEmpty()) faceImage.Blit({0, 0, kWidth, kHeight}, tile, 0, 0, 256, nullptr);
    HalfbandFilterRows(tile);
    HalfbandFilterColumns(tile);
    for (int i = 0; i < 3; ++i) tile.SoftenRect(0, 0, kWidth, kHeight, nullptr);
    auto image = std::make_unique<ImageBuffer>();
    const int width = kWidth * height / kHeight;
    if (width <= 0 || height <= 0) return image;
    image->Allocate(width, height, false);
    image->StretchBlit(tile, tile.Bounds(), {0, 0, width, height}, nullptr, false);
    return image;
}

// ---- The tile in the widget tree

int ToolControl::FaceVariant() const {
    // Variant 0 is used for a selected tool and for any tool outside a chain. A chain tool in the
    // host's current category gets 1, and any other chain tool gets 2.
    if (selected || !IsInChain()) return 0;
    const EditorServices* panel = Host();
    return panel && category == panel->Category() ? 1 : 2;
}

void ToolControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Controls made before their face was asked for draw it on first show.
    if (faceImage.IsEmpty()) RenderFace(nullptr);
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    // Shifting the clip down by variant * kHeight selects the matching tile in the stacked face.
    // Opacity is scaled to the 0 to 256 range of the blend.
    const Rect source = clip.Offset(0, FaceVariant() * kHeight);
    faceImage.BlendBuffer(source, buffer, offset.x, offset.y, static_cast<int>(Opacity() * 256), &area);
    if (!IsInChain()) return;
    const EditorServices* panel = Host();
    const LookPane* look = panel ? panel->GetLookPane() : nullptr;
    const bool master = look && look->IsMasterBypassed();
    // The control's (0, 0) in the buffer.
    const int x0 = offset.x - clip.left, y0 = offset.y - clip.top;
    const int w = GetRect().Width();
    if (bypassed || master) {
        const AlphaMask& sign = ToolArt::BypassSignMask();
        // The off sign is drawn at alpha 200 for the tool's own bypass. It is drawn at alpha 100
        // when the whole look is bypassed.
        sign.Draw(0, 0, sign.width, sign.height, buffer, x0 + 25, y0 + 25, ColorRed, master ? 100 : 200, &area);
    }
    // The lamp is clipped to a box 30 to 10 pixels in from the control's right edge, and also to
    // the drawn area.
    const Rect lampBox = Intersect(area, {x0 + w - 30, y0, x0 + w - 10, y0 + 10});
    // The sprite holds two 12 by 6 cells: cell 0 for a bypassed tool and cell 1 for an active one.
    // The lamp is dimmed to 80 under a master bypass.
    const int cell = bypassed ? 0 : 1;
    ToolArt::ToolLampSprite().Blit({cell * 12, 0, cell * 12 + 12, 6}, buffer, x0 + w - 26, y0, master ? 80 : 256, &lampBox);
}
