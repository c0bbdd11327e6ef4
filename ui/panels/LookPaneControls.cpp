// The look pane's small controls, its name display and the chain snapshot.
#include "ui/panels/LookPane.h"

#include "lookfiles/PresetList.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/ImagePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PanelHelp.h"
#include "ui/panels/ToolViews.h"
#include "ui/panels/art/TrashCanMask.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

Rect BoundsInBuffer(const ControlPane& pane, const Rect& clip, Point offset) {
    return {offset.x - clip.left, offset.y - clip.top, offset.x - clip.left + pane.GetRect().Width(),
            offset.y - clip.top + pane.GetRect().Height()};
}

Rect ClipArea(const Rect& clip, Point offset, const ImageBuffer& buffer) {
    return Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
}

}  // namespace

// Draws the 35 by 44 mask at the pane's top-left corner. It is white while State() is 2, which
// MainPanel::HighlightTrashCan sets while the can is highlighted, and black otherwise.
void LookPane::TrashCan::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset), area = ClipArea(clip, offset, buffer);
    TrashCanMask().Draw(0, 0, 35, 44, buffer, b.left, b.top, State() == 2 ? ColorWhite : ColorBlack, 256, &area);
}

// Fills the button grey, then stacks the label vertically with one character per row, each centred
// in its own band.
void LookPane::PaletteButton::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset), area = ClipArea(clip, offset, buffer);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, ColorGray25, 256, &area);
    const std::string& title = OnLabel();
    const int n = static_cast<int>(title.size());
    // With an empty label only the background is drawn, and the division by n below is never
    // reached.
    if (n <= 0) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont12_12());
    int t = b.top, bottom = b.bottom;
    // Taller buttons keep their letters in a centred band 100 pixels high. For example, a height
    // of 160 gives d = 30, and the letters run from top+30 to bottom-30.
    if (bottom - t > 100) {
        const int d = (bottom - t - 100) >> 1;
        t += d;
        bottom -= d;
    }
    // Each character gets an equal share of the band, and the remainder of the integer division
    // stays blank at the bottom. For example, a band of 100 with 7 letters gives h = 14 and leaves
    // 2 pixels unused.
    const int h = (bottom - t) / n;
    for (int i = 0; i < n; ++i, t += h)
        labeler.DrawText(buffer, title.substr(static_cast<size_t>(i), 1), {b.left, t, b.right, t + h}, Labeler::kCentre, ColorGray204,
                         ColorBlack, true, &area, 256);
}

// Draws nothing until a faces image with pixels is set. The image holds two 12 by 6 lamps side by
// side, and a disabled button is blitted at 150 instead of 256.
void LookPane::BypassButton::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    if (!faces_ || faces_->IsEmpty()) return;
    const Rect b = BoundsInBuffer(*this, clip, offset), area = ClipArea(clip, offset, buffer);
    // On (bypassed) shows the dark lamp, off the red one: the lamp lights while the look applies.
    const Rect source = IsDown() ? Rect{0, 0, 12, 6} : Rect{12, 0, 24, 6};
    faces_->Blit(source, buffer, b.left, b.top, IsEnabled() ? 256 : 150, &area);
}

// ---- Graphs panel

LookPane::GraphsPanel::GraphsPanel(ControlPane* parent, const Rect& rect, Pipeline* pipeline) : ControlPane(parent, rect) {
    // The divider is added as a child here. The two graphs below are not; SwitchMode adds
    // whichever one the mode calls for.
    auto* divider = NewPane<Divider>(this, Rect{0, 0, 1, 100});
    divider->LeftAnchor() = {2, 0};
    divider->RightAnchor() = {4, 2};
    divider->TopAnchor() = {2, 0};
    divider->BottomAnchor() = {2, 0};
    AddChild(divider, true);
    tabs = NewPane<TabControl>(this, Rect{0, 0, 100, 100}, GetFont13_13());
    tabs->AddTab("RGB Parade", PanelHelp(PanelHelpTopic::RGBParade));
    tabs->AddTab("Slice Graph", PanelHelp(PanelHelpTopic::SliceGraph));
    tabs->LeftAnchor() = {2, 2};
    tabs->RightAnchor() = {2, 0};
    tabs->TopAnchor() = {2, 2};
    tabs->BottomAnchor() = {4, 19};
    AddChild(tabs, true);
    // Both graphs read the same pipeline and get identical anchors, so they occupy the same place.
    // Only one is ever a child at a time.
    parade = NewPane<RGBParade>(this, Rect{0, 0, 100, 100}, 0, pipeline);
    slice = NewPane<SliceGraph>(this, Rect{0, 0, 100, 100}, 0, pipeline);
    for (ControlPane* graph : {static_cast<ControlPane*>(parade), static_cast<ControlPane*>(slice)}) {
        graph->LeftAnchor() = {2, 2};
        graph->RightAnchor() = {2, 0};
        graph->TopAnchor() = {2, 22};
        graph->BottomAnchor() = {2, 0};
    }
    parade->SetHelpEntry(PanelHelp(PanelHelpTopic::RGBParade));
    slice->SetHelpEntry(PanelHelp(PanelHelpTopic::SliceGraph));
    // SwitchMode runs last so that the graph for the starting mode is put into the tree and the
    // other is hidden.
    tabs->SetNeedsUpdate(true);
    SwitchMode();
}

// Mode 0 shows the parade and any other mode shows the slice graph. The shown graph is brought to
// the front or added, and the other is removed and hidden, so the two never overlap in the tree.
// The image panel's slice marker is turned on only for mode 1.
void LookPane::GraphsPanel::SwitchMode() {
    ControlPane* shown = mode == 0 ? static_cast<ControlPane*>(parade) : slice;
    ControlPane* other = mode == 0 ? static_cast<ControlPane*>(slice) : parade;
    if (HasChild(shown)) BringChildToFront(shown);
    else AddChild(shown, true);
    shown->SetState(kNormal);
    if (HasChild(other)) RemoveChild(other);
    other->SetState(kHidden);
    LayoutChildren();
    SetNeedsUpdate(true);
    // The marker update only happens when the parent really is a LookPane with an image panel;
    // otherwise dynamic_cast or the null check skips it.
    if (LookPane* look = dynamic_cast<LookPane*>(Parent()); look && look->GetImagePanel()) {
        look->GetImagePanel()->showSliceMarker = mode == 1;
        look->GetImagePanel()->SetNeedsUpdate(true);
    }
}

// Reacts only to this panel's tab control. Indices other than 0 and 1 leave mode unchanged, but
// SwitchMode still runs and re-asserts the current graph. Returns 0 in every case.
int LookPane::GraphsPanel::NotifyValueChanged(ControlPane* sender, int) {
    if (sender != tabs) return 0;
    const int i = tabs->SelectedIndex();
    if (i == 0 || i == 1) mode = i;
    tabs->SetNeedsUpdate(true);
    SwitchMode();
    return 0;
}

// ---- Name display

void LookPane::RefreshLookName() {
    // Reads the selected look's name from the preset list. An empty name ends with the editor
    // removed, because ShowLookName hides it first.
    std::string name;
    PresetList::Instance().GetSelectedLookName(name);
    ShowLookName(name.c_str());
}

// The editor is always taken out first. A null or empty name, or a missing editor, therefore
// leaves no name shown. Otherwise the editor is re-added, sized to its text and anchored
// sideWidth_ + 10 from the left.
void LookPane::ShowLookName(const char* name) {
    HideNameEditor();
    if (!name || !*name || !nameEditor_) return;
    AddChild(nameEditor_, true);
    nameEditor_->SetTitle(name);
    nameEditor_->FitWidthToText();
    nameEditor_->LeftAnchor() = {2, double(sideWidth_ + 10)};
    nameEditor_->Layout();
    nameEditor_->SetNeedsUpdate(true);
}

// An empty name is never saved and returns false. The tray is refreshed only after a successful
// save, but the name is refreshed either way, so after a refusal the editor shows the selected
// look's name again.
bool LookPane::SaveLookAs(const std::string& name) {
    // The library asks before it replaces a look and says why a name or a save was refused.
    const bool saved = !name.empty() && PresetList::Instance().SaveCustomLook(name);
    if (saved) RefreshPresetTray();
    RefreshLookName();
    return saved;
}

// Once the editor already has focus, clicks go to the normal text editing. Clearing enterPressed_
// here keeps an Enter from an earlier session from saving this one.
void LookPane::NameEditor::MouseDown(WindowContext* context, int x, int y) {
    TopControlPane* root = RootPane();
    if (!root || root->FocusControl() == this) return TextEditor::MouseDown(context, x, y);
    // One click starts editing, with the whole name selected.
    enterPressed_ = false;
    root->SetFocusControl(this, true);
}

// The Return key is recorded on release, before the base handles it; FocusLost reads the flag.
bool LookPane::NameEditor::KeyUp(WindowContext* context, int key, const ModifierKeys& keys) {
    if (key == Key::kReturn) enterPressed_ = true;
    return TextEditor::KeyUp(context, key, keys);
}

void LookPane::NameEditor::FocusLost(bool) {
    // Only Enter saves: a click elsewhere or Escape puts the shown name back.
    const bool save = enterPressed_;
    // The flag is cleared at once, so each save needs its own Enter.
    enterPressed_ = false;
    std::string typed;
    GetTitle(typed);
    SetNeedsUpdate(true);
    // Only while shown in the editor the look pane belongs to.
    LookPane* look = HostWhileInTree(*this, look_.Owner()) ? &look_ : nullptr;
    if (!look) return;
    std::string shown;
    PresetList::Instance().GetSelectedLookName(shown);
    // A save happens only for an Enter with a non-empty name that differs from the selected
    // look's. For example, pressing Enter on an unchanged name just refreshes the display.
    if (save && !typed.empty() && typed != shown) look->SaveLookAs(typed);
    else look->RefreshLookName();
}

// Does nothing if the editor is not a child. Its rectangle is marked for repaint before it is
// removed so that the area it covered is redrawn, and the chain view is flagged for update as
// well.
void LookPane::HideNameEditor() {
    if (!nameEditor_ || !HasChild(nameEditor_)) return;
    RepaintRect(nameEditor_->GetRect());
    RemoveChild(nameEditor_);
    if (chainView_) chainView_->SetNeedsUpdate(true);
}

// ---- Chain snapshot

namespace {

// The icon of the pane's I/O tool into the snapshot at x (-1: ending at the right edge), from row
// 3, at most `side` columns and the snapshot's rows. A pane without a tool leaves its side empty.
void CopyIOIcon(const InputPane* pane, GenericWorld<Int8PixelARGB>& image, int x, int side) {
    const ToolPane* tool = pane ? pane->IOToolPanel() : nullptr;
    // The icon is requested at size 36. A pane without a tool, or a missing or zero-width icon,
    // leaves the side untouched.
    const std::unique_ptr<ImageBuffer> icon = tool ? tool->IconImage(36) : nullptr;
    if (!icon || icon->Width() <= 0) return;
    // An x of -1 puts the icon's right edge on the image's right edge. For example, a 40-wide icon
    // in a 100-wide image starts at x = 60; with a side of 32, columns 60 to 91 are filled.
    if (x < 0) x = image.width - icon->Width();
    const int columns = std::min(side, icon->Width());
    // Rows stop at the image's height, so a 48-row snapshot takes at most 45 icon rows. Columns
    // outside the image are skipped.
    for (int r = 0; r < icon->Height() && 3 + r < image.height; ++r)
        for (int c = 0; c < columns; ++c)
            if (x + c >= 0 && x + c < image.width) image.Row(3 + r)[x + c].argb = icon->PixelAt(c, r);
}

}  // namespace

// Throws only when there is no chain. A zero-sized chain, a scaled width of 0, a failed pixel
// allocation or an ExceptionInfo raised while drawing all return null. On success the caller takes
// the released image: 48 rows high, w48 wide plus a 32-pixel margin on each side when I/O icons
// are asked for.
GenericWorld<Int8PixelARGB>* LookPane::SnapshotChain(bool withIOIcons) {
    if (!toolChain_) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    Rect r;
    toolChain_->GetBounds(r);
    const int h = r.Height();
    // A chain with no height (or width) has no picture to scale to 48 rows.
    if (r.Width() <= 0 || h <= 0) return nullptr;
    // Only what the icon can show is drawn: its start, at most kChainIconWidth wide at 48 rows, so a
    // save takes the same time and room at any length of chain.
    r.right = r.left + static_cast<int>(std::min<int64_t>(r.Width(), (int64_t{kChainIconWidth} * h + 47) / 48));
    const int w = r.Width();
    try {
        ImageBuffer scratch;
        scratch.Allocate(w, h, false);
        // The chain is drawn with every tool selected and snapshotDrawing set only around
        // DrawTree. Afterwards the selection is cleared and the previously selected tool is marked
        // again.
        ToolPane* selected = toolChain_->SelectedTool();
        toolChain_->SetAllSelected(true);
        toolChain_->snapshotDrawing = true;
        toolChain_->DrawTree(r, {0, 0}, scratch);
        toolChain_->snapshotDrawing = false;
        toolChain_->DeselectAll();
        if (selected) toolChain_->MarkSelected(selected);
        // Two halfband low-pass passes and three soften passes smooth the full-size picture before
        // StretchBlit shrinks it to 48 rows.
        HalfbandFilterRows(scratch);
        HalfbandFilterColumns(scratch);
        for (int i = 0; i < 3; ++i) scratch.SoftenRect(r.left, r.top, r.right, r.bottom, nullptr);
        // The width keeps the chain's aspect at 48 rows, capped at kChainIconWidth. For example, w
        // = 300 and h = 96 give 150 when the cap allows it; a very tall, narrow chain can give 0,
        // which returns null.
        const int w48 = static_cast<int>(std::min<int64_t>(kChainIconWidth, 48LL * w / h));
        if (w48 <= 0) return nullptr;
        ImageBuffer scaled;
        scaled.Allocate(w48, 48, false);
        const Rect target{0, 0, w48, 48};
        scaled.StretchBlit(scratch, r, target, &target, false);
        // Each side margin is 32 columns, so CopyIOIcon keeps at most 32 of an icon's 36 columns.
        const int m = withIOIcons ? 32 : 0;
        auto image = std::make_unique<GenericWorld<Int8PixelARGB>>();
        if (!image->AllocatePixels(w48 + 2 * m, 48, false)) return nullptr;
        // The scaled picture is copied between the margins; this loop writes no margin pixels.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < w48; ++x) image->Row(y)[m + x].argb = scaled.PixelAt(x, y);
        // Without an owner the margins stay, but no icons are drawn into them.
        if (MainPanel* panel = withIOIcons ? Owner() : nullptr) {
            CopyIOIcon(panel->PaneOfTab(MainPanel::kInputTab), *image, 0, m);
            // Right-aligned: an icon wider than its side is cut on the right, not the left.
            CopyIOIcon(panel->PaneOfTab(MainPanel::kOutputTab), *image, -1, m);
        }
        return image.release();
    } catch (const App::ExceptionInfo&) {
        return nullptr;
    }
}
