/*
 * Builds the shell's dialogs: the exit confirmation, the loading note, the preferences box and the
 * about box. The preferences dialog keeps one PrefsPanel for its whole life. Prepare makes the
 * panel at the first opening and reloads it at every opening, and DoModal gives the panel a
 * message handler that lives only for the modal run. The about dialog picks its picture id when it
 * is built and makes its SplashPane on first need. That pane loads the picture at its first draw
 * and ends the owning dialog when Escape, Enter or a mouse press arrives.
 */
#include "app/shell/commands/Dialogs.h"

#include "app/model/TextCatalog.h"
#include "app/shell/art/SplashPictures.h"
#include "app/shell/HostLink.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/PrefsPanel.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VersionString.h"

#include <new>
#include <string>

// The files-remaining form is wider (307 against 268 units) to fit its longer first line; both
// forms are 73 units high and place their buttons to suit their own width.
ExitDialog::ExitDialog(bool filesRemaining) : Dialog("Exit Revivazero", filesRemaining ? 307 : 268, 73) {
    if (filesRemaining) {
        AddText(1012, "There are files remaining to be worked on. Are you sure you want to quit?", 21, 14, 243, 12, 1);
        AddText(0, " (To continue working press cancel.)", 21, 25, 242, 12, 1);
        AddButton(kOk, "Exit", 78, 48, 60, 14, true);
        AddButton(kCancel, "Cancel", 155, 48, 57, 14, false);
    } else {
        AddText(1012, "Are you sure you want to exit before saving the current look?", 30, 12, 216, 12, 1);
        AddText(0, " (To save the look, hit cancel and highlight the look name.)", 30, 26, 212, 12, 1);
        AddButton(kOk, "Exit", 72, 48, 60, 14, true);
        AddButton(kCancel, "Cancel", 144, 48, 57, 14, false);
    }
}

CLoadingDialog::CLoadingDialog() : Dialog("", 261, 68) { AddText(kTextItem, "", 41, 18, 168, 21, 0); }

// ---- Preferences

CPrefsPanelDialog::CPrefsPanelDialog() : PaneDialog(CatalogText("dlg.prefs", "Revivazero Preferences")) {}

CPrefsPanelDialog::~CPrefsPanelDialog() = default;

PrefsPanel& CPrefsPanelDialog::Prepare(PreferenceEffects* effects) {
    // The panel is made only once, so the close handler that captures this is set only once;
    // effects and the load from preferences run at every call, so a reopened panel shows the
    // stored values rather than what a cancelled run left behind.
    if (!panel_) {
        // The client area is 357 x 199 dialog units, converted to pixels.
        const Rect client{0, 0, AppFrame::Dialog::UnitsToPixelsX(kWidthUnits), AppFrame::Dialog::UnitsToPixelsY(kHeightUnits)};
        // With the nothrow form, a failed allocation becomes an App::ExceptionInfo with kResource
        // instead of std::bad_alloc.
        panel_.reset(new (std::nothrow) PrefsPanel(client));
        if (!panel_) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        panel_->SetCloseHandler([this] { EndDialog(0); });
    }
    panel_->SetEffects(effects);
    panel_->LoadFromPreferences();
    return *panel_;
}

int CPrefsPanelDialog::DoModal(AppFrame::Application& app, PreferenceEffects* effects) {
    PrefsPanel& panel = Prepare(effects);
    // The handler captures app by reference, so it is cleared after the modal run and the panel,
    // which outlives this call in panel_, holds no reference to app.
    panel.SetMessageHandler([&app](const std::string& text) { AppFrame::MessageBox(&app, text, false, false); });
    const int result = PaneDialog::DoModal(app, panel);
    panel.SetMessageHandler({});
    return result;
}

// ---- About

uint32_t HostFeatureWord(const HostLink& link) { return link.Load(&SharedControlBlock::featureWord); }

namespace {

// The title picture with the version over it; Escape, Enter and a click end the box.
class SplashPane : public TopControlPane {
public:
    SplashPane(AppFrame::PaneDialog& dialog, int pictureId)
        : TopControlPane({0, 0, CSplashDialog::kWidth, CSplashDialog::kHeight}), dialog_(dialog), pictureId_(pictureId) {}

    void DeclareParameters() override {}

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // tried_ makes the load happen at most once; a picture that fails to load is not tried
        // again at later draws.
        if (!tried_) {
            tried_ = true;
            loaded_ = LoadSplashPicture(pictureId_, picture_);
        }
        // A picture that cannot be had leaves the box unpainted.
        if (!loaded_) return;
        picture_.Blit(clip, buffer, offset.x, offset.y, 256, nullptr);
        // area bounds the text to the painted part of the buffer, and dx, dy move picture
        // coordinates into buffer coordinates; with offset.x 0 and clip.left 100, dx is -100, so
        // the "DL" label at picture x 138 lands at buffer x 38.
        const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
        const int dx = offset.x - clip.left, dy = offset.y - clip.top;
        std::string version;
        ReadVersionString(version);
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont14_15());
        labeler.DrawTextAt(buffer, "DL", 138 + dx, 200 + dy, false, 0xFFE6E6E6, 0xFF000000, true, &area, 256);
        labeler.DrawTextAt(buffer, version, 160 + dx, 200 + dy, false, 0xFFE6E6E6, 0xFF000000, true, &area, 256);
    }

    bool CoversRect(const Rect& rect) const override {
        Rect b;
        GetBounds(b);
        // This is true only for a non-empty rect that lies wholly inside the pane; a rect 600 wide
        // meets the 570-wide bounds in a smaller rect, so the pane does not cover it.
        return !rect.IsEmpty() && Intersect(rect, b) == rect;
    }

    bool OnKeyDown(int key, const ModifierKeys&) override {
        // Other keys return false, so they go on to other handlers.
        if (key != 27 && key != 13) return false;
        dialog_.EndDialog(0);
        return true;
    }
    bool OnMouseDown(int, int, const ModifierKeys&, bool, intptr_t) override {
        dialog_.EndDialog(0);
        return true;
    }

private:
    AppFrame::PaneDialog& dialog_;
    int pictureId_;
    ImageBuffer picture_;
    bool tried_ = false, loaded_ = false;
};

}  // namespace

// A feature word of exactly 15 selects picture 1002; any other value selects 1001.
CSplashDialog::CSplashDialog(uint32_t hostFeatureWord) : PaneDialog(""), pictureId_(hostFeatureWord == 15 ? 1002 : 1001) {}

CSplashDialog::~CSplashDialog() = default;

TopControlPane& CSplashDialog::Content() {
    // The pane is made once per dialog object, so a second DoModal reuses it together with its
    // loaded picture.
    if (!content_) content_ = std::make_unique<SplashPane>(*this, pictureId_);
    return *content_;
}

int CSplashDialog::DoModal(AppFrame::Application& app) { return PaneDialog::DoModal(app, Content()); }
