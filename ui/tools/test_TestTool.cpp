// 'test' Test: panel.
#include "ui/tools/test_TestTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Amount:", "Param 1:", "Param 2:", "Param 3:", "Param 4:"};
}

TestTool::TestTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'test') { displayName = "TEST"; }

void TestTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 100, 50, 2, 10001, 0.01, 0.05, true);
    for (int i = 1; i < 5; ++i) PanelKit::AddSigned(*this, kLabels[i], "%", -100, 100, 0, 2, 201, 1, 5);
}

const char* TestTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 5, index); }
