#pragma once
#include "ui/toolkit/ControlPane.h"

class ToolControl;

// The panel that shows the selected tool's parameters in groups. The groups, rows and trackball
// zones come with the edit panel's own work; this one holds the title, the tool shown and the
// cover that marks a bypassed tool or look.
class EditPanel : public ControlPane, public TitleString {
public:
    EditPanel(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {}

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void ShowTool(ToolControl* tool) { tool_ = tool; }
    ToolControl* Tool() const { return tool_; }
    void AddCover() { covered_ = true; SetNeedsUpdate(true); }
    void RemoveCover() { covered_ = false; SetNeedsUpdate(true); }
    bool Covered() const { return covered_; }
    void ApplyZoneDrag(double, double, double) {}
    void StepZoneFocus(bool) {}

private:
    ToolControl* tool_ = nullptr;
    bool covered_ = false;
};
