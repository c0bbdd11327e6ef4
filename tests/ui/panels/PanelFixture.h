#pragma once
// A main panel on a headless window beside a Pipeline whose render requests are recorded, with
// the settings in a temporary folder.
#include "core/pipeline/Pipeline.h"
#include "platform/window/HeadlessWindow.h"
#include "support/TempDir.h"
#include "support/ToolsOf.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct PanelFixture {
    std::optional<TestSupport::ScopedUserFolders> folders;
    Pipeline pipeline;
    std::vector<std::pair<uint32_t, int32_t>> requests;
    Platform::HeadlessWindow window;
    WindowContext context{&window};
    PanelToolMaker tools;
    std::unique_ptr<MainPanel> panel;

    // ownFolders false: the caller's settings folder is used (a restart keeps its settings).
    explicit PanelFixture(int width = 1200, int height = 760, bool ownFolders = true)
        : window(width, height) {
        if (ownFolders) folders.emplace();
        InitBlendTable();
        pipeline.SetRenderRequestHook([this](uint32_t kind, int32_t flags) { requests.emplace_back(kind, flags); });
        EnsureBackBuffer(width, height);
        EnsureScratchBuffer(200, 100);
        panel = std::make_unique<MainPanel>(Rect{0, 0, width, height}, tools, &pipeline);
        panel->AttachWindowContext(&context);
    }
    ~PanelFixture() {
        if (panel) panel->DetachWindowContext();
        panel.reset();
        FreeBackBuffer();
        FreeScratchBuffer();
    }

    LookPane& Look() { return *panel->GetLookPane(); }

    // A display image of that size, every pixel the given colour.
    void SetDisplay(int width, int height, float r, float g, float b) {
        CriticalSectionLock hold(pipeline.displayLock);
        pipeline.displayImage.AllocatePixels(width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pipeline.displayImage.Row(y)[x] = {r, g, b, 1.0f};
    }

    // The ids of the Pipeline's chain, in order.
    std::vector<ToolId> PipelineIds() {
        CriticalSectionLock hold(pipeline.renderLock);
        std::vector<ToolId> ids;
        for (int i = 0; i < pipeline.ToolCount(); ++i) ids.push_back(pipeline.ToolAt(i)->toolId);
        return ids;
    }

    // The compact layout hides the chain view; the full one shows it along the picture's foot, here
    // width pixels wide (the picture's width when 0).
    ToolChain* ShowChain(int width = 0) {
        ScrollPane* view = Look().ChainView();
        const Rect image = Look().ImageArea()->GetRect();
        view->SetRect({image.left, image.bottom - 200, width > 0 ? image.left + width : image.right, image.bottom});
        view->LayoutChildren();
        view->Show();
        ChainOf(Look())->Relayout(false);
        return ChainOf(Look());
    }

    // The records the render thread has not read yet.
    std::vector<Pipeline::ParamChangeEvent> Changes() {
        std::vector<Pipeline::ParamChangeEvent> out;
        Pipeline::ParamChangeEvent e;
        while (reader.Pop(e)) out.push_back(e);
        return out;
    }
    MessageQueue<Pipeline::ParamChangeEvent>::Reader reader{&pipeline.ChangeQueue()};
};
