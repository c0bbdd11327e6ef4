// 'expo' Exposure: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ExposureTool : public ToolControl {
public:
    ExposureTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "Exposure"; }
    // The frame of the exposure strip the face shows for a "Stops:" value.
    static int FaceFrame(double stops);
    // The face shows a frame of the exposure strip instead of a rendered preview.
    void RefreshPreview(ImageBuffer& face, const Rect& icon) override;
};
