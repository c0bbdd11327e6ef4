#pragma once
#include "app/model/ParameterOwner.h"
#include "core/tools/ToolId.h"
#include "ui/toolkit/ControlPane.h"

#include <string>

class DoubleParameter;

// The panel of one grading tool in the chain view. The faces, parameter rows and edit groups of
// each tool come with the tool panels; this base carries what the look pane and the main panel
// ask of every tool: its kind, category, selection, bypass and the image handles it uses.
class ToolControl : public ControlPane, public ParameterOwner, public TitleString {
public:
    ToolControl(ControlPane* parent, const Rect& rect, ToolId id, int category);
    ~ToolControl() override;

    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

    virtual const std::string& DisplayName() const { return displayName; }
    virtual bool UsesImageOverlay() const { return OverlayKind() != 0; }
    // 0 none, 1 a spot (centre, radius, softness), 2 a line (two end points and a split).
    virtual int OverlayKind() const { return 0; }
    virtual DoubleParameter* OverlayParameter(int) const { return nullptr; }
    virtual void UpdateEnabledControls() {}
    virtual void EndEdit() {}
    virtual void BeginUndoAction() {}
    virtual void ResetGroup(int) {}
    virtual void PublishAllValues() { PublishParameters(true); }

    ToolId toolId;
    int category;
    bool trackball = false;
    std::string displayName;
    bool bypassed = false;
    int trackballFocus = 0;
    bool selected = false;
};
