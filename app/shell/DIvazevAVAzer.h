#pragma once
#include "ui/frame/View.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/ToolFactory.h"

#include <memory>

class DUrirudADEdu;

// The editor's view: the root of the software-drawn widget tree, the main panel, which gets every
// window event of the client area through the view's host. It answers the main panel's calls on
// the program: the host hand-back, the image queue, the window's title and message boxes.
class DIvazevAVAzer : public AppFrame::View, public MainPanelHost {
public:
    // Made by its application, which outlives it.
    explicit DIvazevAVAzer(DUrirudADEdu& app) : app_(app) {}
    ~DIvazevAVAzer() override;

    // The shared back and scratch buffers and the main panel over the client area; false (and no
    // panel) when any of it cannot be made.
    bool CreateControlObjects();
    ::MainPanel* MainPanel() const { return mainPanel_.get(); }

    void HandBackLook(int code) override;
    void ProcessNextQueuedImage(bool save) override;
    void SetMainWindowTitle() override;
    void ShowMessage(const std::string& text) override;
    bool HandOver(PipelineScope::Handover& handover) override;
    void SaveSession() override;

private:
    DUrirudADEdu& app_;
    PanelToolMaker tools_;
    std::unique_ptr<::MainPanel> mainPanel_;
};
