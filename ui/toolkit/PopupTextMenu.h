#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <string>

class ImageBuffer;
class MenuControl;

// Opens popup as the root's popup against the anchor pane's window rect: at the anchor's bottom
// right, above the anchor when it would leave the root at the bottom, shifted into the root.
void OpenPopupBeside(ControlPane& anchorPane, ControlPane& popup, Point pressWindowPoint);
// Ends the owner's press and starts the same press (point, keys, double click) on its open popup,
// which then captures the mouse.
void HandPressToPopup(ControlPane& owner, ControlPane& popup, WindowContext* context, Point pressWindowPoint);

// A pane that owns a popup (not a child of it) and opens it as the root's popup on a press; a drag
// from the pane into the open popup hands the press over to it.
class PopupBase : public ControlPane {
public:
    using ControlPane::ControlPane;
    // An open popup is closed first, so the root never keeps a pane that is gone.
    ~PopupBase() override;

    virtual void EnsurePopup() = 0;
    virtual void PreparePopup() = 0;

    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void BindParameter(Parameter* parameter) override;
    void FocusGained() override { SetNeedsUpdate(true); }
    void FocusLost(bool) override { SetNeedsUpdate(true); }

    ControlPane* Popup() const { return popup_; }

protected:
    ControlPane* popup_ = nullptr;
};

// A button showing its list parameter's current text; a press opens a menu of every entry.
class PopupTextMenu : public PopupBase {
public:
    PopupTextMenu(ControlPane* parent, const Rect& rect, const BitmapFont* font, ImageBuffer* faceImage);
    ~PopupTextMenu() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;
    void EnsurePopup() override;
    void PreparePopup() override;

    MenuControl* Menu() const;
    const std::string& Caption() const { return caption_; }

private:
    ImageBuffer* faceImage_;
    const BitmapFont* font_;
    std::string caption_;
};
