#pragma once
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/ControlPane.h"

class EditPanel;
class MainPanel;
class MomentaryButton;

// The base of the main panel's four tab panes: the grey page, the edit panel shown while a tool is
// current, and the host's OK and Cancel and the image queue's Save and Cancel buttons.
class MainTab : public ControlPane {
public:
    // Made by the main panel, which adds it while its tab is current.
    MainTab(MainPanel& owner, const Rect& rect);

    // The main panel while this tab is in its tree: a tab switched out acts on nothing.
    MainPanel* Owner() const { return Parent() ? &owner_ : nullptr; }

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool CoversRect(const Rect& rect) const override;
    virtual void EditPanelShown(bool) {}

    ::EditPanel* EditPanel() const { return editPanel_; }
    ::EditPanel* ShownEditPanel() const;
    void ShowEditPanel();
    void HideEditPanel();
    void SetEditPanelTitle(const char* text);
    void ShowOkCancel(bool show);
    void ShowSaveCancel(bool show);
    bool IsOkShown() const;
    void PressOk(bool pressed);
    void PressCancel(bool pressed);
    bool IsOkOrCancelPressed() const;

protected:
    // The main panel the tab was made for, handed on to what the tab makes.
    MainPanel& owner_;
    ::EditPanel* editPanel_ = nullptr;
    MomentaryButton* okButton_ = nullptr;
    MomentaryButton* cancelButton_ = nullptr;
    MomentaryButton* queueCancelButton_ = nullptr;
    MomentaryButton* queueSaveButton_ = nullptr;

private:
    void ShowButton(ControlPane* button, bool show);
    bool okPressed_ = false, cancelPressed_ = false;
};

// The panes' grey (46, 46, 46).
inline constexpr uint32_t kPanelGrey = 0xFF2E2E2E;
