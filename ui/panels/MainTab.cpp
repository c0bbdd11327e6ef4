/*
 * Base of the tab panes: it paints the page grey, keeps one edit panel that it adds and removes as
 * a child on demand, and shows or hides the OK/Cancel and Save/Cancel buttons. ShowEditPanel and
 * HideEditPanel each tell a subclass through EditPanelShown after the change. The buttons stay
 * null until a subclass sets them, and every button call here passes over a null one. The pressed
 * flags only record and redraw: the main panel's key handlers set them on key down and read them
 * back on key up.
 */
#include "ui/panels/MainTab.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TopControlPane.h"

// The edit panel is made once here, with the main panel as its owner, and the same panel is reused
// each time it is shown.
MainTab::MainTab(MainPanel& owner, const Rect& rect) : ControlPane(&owner, rect), owner_(owner) {
    editPanel_ = NewPane<::EditPanel>(this, Rect{0, 0, 200, 500}, &owner_);
    editPanel_->SetId('edit');
}

void MainTab::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Fills an area the size of the clip, starting at the offset, with the panel grey.
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), kPanelGrey, 256, nullptr);
}

// True only when a non-empty rect lies wholly inside the tab's non-empty bounds; an empty rect
// never counts as covered.
bool MainTab::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    return !rect.IsEmpty() && !b.IsEmpty() && Intersect(rect, b) == rect;
}

::EditPanel* MainTab::ShownEditPanel() const { return HasChild(editPanel_) ? editPanel_ : nullptr; }

// Showing a panel that is already a child does nothing, so repeated calls are harmless.
void MainTab::ShowEditPanel() {
    if (!editPanel_ || HasChild(editPanel_)) return;
    AddChild(editPanel_, true);
    editPanel_->SetNeedsUpdate(true);
    EditPanelShown(true);
}

void MainTab::HideEditPanel() {
    if (!editPanel_ || !HasChild(editPanel_)) return;
    // Focus, hover and the focusables list are dropped first because they may point into the edit
    // panel's children, which are deleted a few lines below.
    if (TopControlPane* root = RootPane()) {
        root->ClearFocusControl(false);
        root->ClearHover();
        root->ClearFocusables();
    }
    const Rect r = editPanel_->GetRect();
    RemoveChild(editPanel_);
    RepaintRect(r);
    // Only the children are deleted; the panel itself is kept for the next ShowEditPanel.
    editPanel_->DeleteAllChildren();
    EditPanelShown(false);
}

void MainTab::SetEditPanelTitle(const char* text) {
    if (!ShownEditPanel()) return;
    // A null or empty title keeps the old one, but the panel is still redrawn.
    if (text && *text) editPanel_->SetTitle(text);
    editPanel_->SetNeedsUpdate(true);
}

void MainTab::ShowButton(ControlPane* button, bool show) {
    if (!button) return;
    // A hidden button stays a child; a shown one is brought to the front so that it draws over the
    // page.
    button->SetState(show ? kNormal : kHidden);
    button->SetNeedsUpdate(true);
    if (show) BringChildToFront(button);
}

void MainTab::ShowOkCancel(bool show) {
    ShowButton(okButton_, show);
    ShowButton(cancelButton_, show);
}

void MainTab::ShowSaveCancel(bool show) {
    ShowButton(queueSaveButton_, show);
    ShowButton(queueCancelButton_, show);
}

bool MainTab::IsOkShown() const { return okButton_ && okButton_->IsVisible(); }

// Only records the state and redraws; nothing is pressed in effect here.
void MainTab::PressOk(bool pressed) {
    okPressed_ = pressed;
    if (okButton_) okButton_->SetNeedsUpdate(true);
}

void MainTab::PressCancel(bool pressed) {
    cancelPressed_ = pressed;
    if (cancelButton_) cancelButton_->SetNeedsUpdate(true);
}

bool MainTab::IsOkOrCancelPressed() const { return okPressed_ || cancelPressed_; }
