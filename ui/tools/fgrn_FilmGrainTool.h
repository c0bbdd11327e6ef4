// 'fgrn' Film Grain: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class FilmGrainTool : public ToolControl {
public:
    FilmGrainTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "FilmGrain"; }
    int GroupCount() const override { return 4; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
