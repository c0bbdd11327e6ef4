// 'chab' Chromatic Aberration: panel.
#include "ui/tools/chab_ChromaticAberrationTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Red/Cyan:", "Green/Magenta:", "Blue/Yellow:"};
}

ChromaticAberrationTool::ChromaticAberrationTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'chab') {
    displayName = "Chromatic Aberration";
}

void ChromaticAberrationTool::DeclareParameters() {
    DeleteAll();
    for (const char* label : kLabels) ToolPanel::AddDouble(*this, label, "", -9999.9, 9999.9, 0, 3, 1999981, 0.01, 0.05);
}

const char* ChromaticAberrationTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }
