#pragma once
#include "core/tools/ToolId.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ControlPane.h"

class Pipeline;
class ToolControl;

// The tool-control factory, the five category lists and the prototype map.
//
// Categories: 0 "Subject", 1 "Matte", 2 "Lens", 3 "Camera", 4 "Post".
int CategoryToolCount(int category);
ToolId CategoryToolId(int category, int index);
void FillCategoryList(int category);

// The 48 palette ids, in palette order.
int PaletteToolCount();
ToolId PaletteToolId(int index);

// A new control of the id's class, posting to pipeline, or null for an id outside the 48. The caller
// owns it; it has no parameters until DeclareParameters or CopyValuesFrom.
ToolControl* CreateToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline);
// The same, but every grading kind gets a control: kinds without a panel get a PanelLessTool.
// Null only for an id that is no grading kind at all.
ToolControl* CreateChainToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline);

// The prototype map: built once by the render thread before it reports ready, read on the
// user-interface thread only after that, destroyed after the render thread has stopped. The
// prototypes render their face previews through pipeline.
void BuildToolPrototypes(Pipeline* pipeline);
void DestroyToolPrototypes();
// The prototype of the id, or null while the map is not completely built.
ToolControl* FindToolPrototype(ToolId id);
bool ToolPrototypesReady();

// The panels' maker of the tools' panes: the chain view, the palette tray, and controls made by the
// factories here and the I/O tools'. Each posts to its editor's Pipeline.
class PanelToolMaker final : public ToolMaker {
public:
    ToolChainView* NewChainView(EditorServices* host, ControlPane* parent, const Rect& rect) const override;
    PaletteTray* NewToolTray(EditorServices* host, ControlPane* parent, const Rect& rect, const char* title,
                             ParameterOwner* params) const override;
    ToolPane* NewTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const override;
    ToolPane* NewIOTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const override;
    const ImageBuffer* IOToolIcon(ToolId id) const override;
    ImageBuffer* IOLinkPicture(bool large) const override;
};
