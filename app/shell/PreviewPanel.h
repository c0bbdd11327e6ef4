#pragma once
#include "ui/toolkit/TopControlPane.h"

class Pipeline;

// The root of the view's tree until the main panel with its tabs and panes exists: the Pipeline's
// display image, centred on the window's background (cut down to fit by whole steps when larger),
// repainted whenever the render thread reports a new result.
class PreviewPanel : public TopControlPane {
public:
    PreviewPanel(const Rect& rect, Pipeline& pipeline);

    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void UpdateTree() override;

    // Where the picture stands in the panel, and its reduction (1 = full size).
    Rect PictureRect(int* reduction = nullptr) const;

private:
    Pipeline& pipeline_;
};
