// 'fltr' Color Filter: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ImageBuffer;

class ColorFilterTool : public ToolControl {
public:
    ColorFilterTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "ColorFilter"; }
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    // Brightens the face's icon rectangle toward the filter colour (white before any values exist).
    void RefreshPreview(ImageBuffer& face, const Rect& icon) override;
};
