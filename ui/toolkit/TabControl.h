#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <string>
#include <vector>

// A strip of equal-width tabs, exactly one selected; the selected tab is its bound parameter's step.
// The selection follows the pointer across the tabs while the button is held, with a value-changed
// notice (flag 0) for each; a double click on the selected tab sends flag 1.
class TabControl : public ControlPane {
public:
    TabControl(ControlPane* parent, const Rect& rect, const BitmapFont* font);
    ~TabControl() override;

    void AddTab(const char* title, const HelpEntry* help);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    bool SyncFromParameters() override;
    const HelpEntry* HelpEntryAt(Point windowPoint) const override;

    int TabCount() const { return static_cast<int>(titles_.size()); }
    int TabWidth() const;
    int TabAt(Point local) const;
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index) { selected_ = index; }

private:
    int selected_ = 0;
    std::vector<std::string> titles_;
    const BitmapFont* font_;
    std::vector<const HelpEntry*> helpEntries_;
};
