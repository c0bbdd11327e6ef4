#pragma once
#include "ui/frame/View.h"

#include <memory>

class Pipeline;
class PreviewPanel;

// The editor's view: the root of the software-drawn widget tree, which gets every window event of
// the client area through the view's host.
class DIvazevAVAzer : public AppFrame::View {
public:
    DIvazevAVAzer();
    ~DIvazevAVAzer() override;

    // The shared back and scratch buffers and the panel tree over the client area; false (and no
    // panel) when any of it cannot be made.
    bool CreateControlObjects(Pipeline& pipeline);
    PreviewPanel* MainPanel() const { return mainPanel_.get(); }

private:
    std::unique_ptr<PreviewPanel> mainPanel_;
};
