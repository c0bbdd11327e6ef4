#pragma once
#include "ui/frame/Dialog.h"

#include <cstdint>
#include <memory>

class HostLink;
class PreferenceEffects;
class PrefsPanel;
class TopControlPane;

// The confirmation before quitting: "Exit" or Cancel, in its unsaved-look form or its
// files-remaining form.
class ExitDialog : public AppFrame::Dialog {
public:
    explicit ExitDialog(bool filesRemaining);
};

// The modeless note shown while a picture is read or written; its owner sets the caption and the
// text of item 1007.
class CLoadingDialog : public AppFrame::Dialog {
public:
    static constexpr uint32_t kTextItem = 1007;
    CLoadingDialog();
};

// The preferences dialog: hosts the preferences panel, made at the first opening and filled from
// the stored preferences at every opening. OK saves through the panel, Cancel and Escape drop.
class CPrefsPanelDialog : public AppFrame::PaneDialog {
public:
    static constexpr int kWidthUnits = 357, kHeightUnits = 199;
    CPrefsPanelDialog();
    ~CPrefsPanelDialog() override;

    // Throws App::ExceptionInfo {14} when the panel cannot be made.
    int DoModal(AppFrame::Application& app, PreferenceEffects* effects);
    PrefsPanel* Panel() const { return panel_.get(); }
    // Makes the panel when there is none yet and loads the stored preferences into it.
    PrefsPanel& Prepare(PreferenceEffects* effects);

private:
    std::unique_ptr<PrefsPanel> panel_;
};

// The word the host wrote at offset 44 of the control block; 0 when the block is not mapped.
uint32_t HostFeatureWord(const HostLink& link);

// The about box: a borderless 570 x 270 title picture with the program's version, closed by Escape,
// Enter or a left click. The host's feature word 15 shows the alternate picture.
class CSplashDialog : public AppFrame::PaneDialog {
public:
    static constexpr int kWidth = 570, kHeight = 270;
    explicit CSplashDialog(uint32_t hostFeatureWord);
    ~CSplashDialog() override;
    int DoModal(AppFrame::Application& app);
    // The pane the box shows (made by DoModal, or here for a look without a window).
    TopControlPane& Content();
    // Which picture it shows: 1001 the default one, 1002 the alternate one.
    int PictureId() const { return pictureId_; }

private:
    int pictureId_;
    std::unique_ptr<TopControlPane> content_;
};
