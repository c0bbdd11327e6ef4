#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A pane that opens as the root's popup and places itself next to the pane that opened it.
class PopupEnclosure : public ControlPane {
public:
    using ControlPane::ControlPane;
    bool IsPopup() const override { return true; }
    virtual void RefreshContent() {}
    // Size kept, top-left at the anchor's bottom-right corner less (10, 2); out is the old and new
    // area together, what the caller repaints.
    virtual void PlaceAt(const Rect& anchor, Point point, Rect& out);
};

// A list of text items; the item released on becomes the bound parameter's step and is announced
// with a command notice.
class MenuControl : public PopupEnclosure {
public:
    struct Item {
        bool enabled = true;
        int insetX = 14;
        int insetY = 2;
        int top = 0;
        int width = 0;
        int height = 0;
        const BitmapFont* font = nullptr;
        std::string text;
    };

    MenuControl(ControlPane* parent, const Rect& rect, const BitmapFont* font, const BitmapFont* selectedFont);
    ~MenuControl() override;

    // Items from the bound parameter's steps, else from the list, else none; the menu is resized.
    virtual bool SetItems(const std::vector<std::string>* texts);
    virtual void ClearItems();
    virtual void DrawItem(int index, ImageBuffer& buffer, const Rect& rect, const Rect* clip);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool CoversRect(const Rect& rect) const override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void Tick(WindowContext* context) override;
    bool WantsTicks() const override { return ControlPane::WantsTicks() || flashItem_ >= 0; }
    bool SyncFromParameters() override;
    void RefreshContent() override { SetItems(nullptr); }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    const Item& ItemAt(int index) const { return *items_[static_cast<size_t>(index)]; }
    Rect ItemRect(int index) const;
    int ItemAtPoint(Point local) const;
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index) { selected_ = index; }
    int HoverIndex() const { return hover_; }

private:
    static constexpr int kFlashMilliseconds = 50;

    int selected_ = 0;
    int hover_ = -1;
    int flashItem_ = -1;  // the chosen item while it flashes, before the menu closes
    uint32_t flashStart_ = 0;
    const BitmapFont* font_;
    const BitmapFont* selectedFont_;
    std::vector<std::unique_ptr<Item>> items_;
    int marginX_ = 1;
    int marginY_ = 1;
    // (text, background) for disabled, normal, hovered and selected items.
    uint32_t colours_[4][2];
};
