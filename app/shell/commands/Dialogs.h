#pragma once
#include "ui/frame/Dialog.h"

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
