// The editor's side of a host's editing session: the frame block taken in on the render thread, the
// host's look applied on the user-interface thread, and the edited look handed back.
#include "app/model/TextCatalog.h"
#include "app/shell/AppCommands.h"
#include "app/shell/DIvazevAVAzer.h"
#include "app/shell/DUrirudADEdu.h"
#include "core/imaging/BufferDesc.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/window/Window.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/OGLContext.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/WindowContext.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace {

using Block = SharedControlBlock;
using LookPreset::PresetFile;

// Header words in units of 2^-16, read unsigned.
double Fixed16(int32_t word) { return static_cast<float>(static_cast<uint32_t>(word)) * 1.52587890625e-05f; }

uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

bool DUrirudADEdu::HasIncomingLook() {
    std::lock_guard<std::mutex> hold(hostLock_);
    return incomingLook_ != nullptr;
}

void DUrirudADEdu::ReadFrameBlock(const uint8_t* block, size_t mappedBytes) {
    FrameBlockHeader h{};
    const FrameBlockFault fault = CheckFrameBlock(block, mappedBytes, h);
    {
        std::lock_guard<std::mutex> hold(hostLock_);
        keptFrameHeader_ = h;
    }
    hostLink_.Store(&Block::frameState, 1);
    if (fault != FrameBlockFault::kNone) {
        // Counts that do not fit the block would read outside it: nothing of it is used.
        renderThread_.SetPendingMessage(CatalogText("err.img.frameblock",
                                             "The frame the host program sent cannot be read: its description does not "
                                             "match its data. The editing session was cancelled."));
        cancelHandBack_.store(true, std::memory_order_release);
        return;
    }

    const auto width = static_cast<uint32_t>(h.width), height = static_cast<uint32_t>(h.height);
    if (width == 0 || height == 0) {
        renderThread_.SetPendingMessage(CatalogText("err.img.frameempty",
                                             "The frame the host program sent has no pixels. The editing session was cancelled."));
        cancelHandBack_.store(true, std::memory_order_release);
        return;
    }
    // A frame too large to edit is refused, not edited as the picture shown before it: the host
    // hears result 0 and the user reads the size message.
    if (!CheckImageSize(width, height, false)) {
        cancelHandBack_.store(true, std::memory_order_release);
        return;
    }

    const bool processor = pipeline_.RenderMethod() == 1;
    {
        CriticalSectionLock hold(pipeline_.renderLock);
        if (h.pixelAspect16 != 0) pipeline_.SetPixelAspect(Fixed16(h.pixelAspect16));
        // A linear-light frame is encoded with the 2.2 transfer as it is loaded.
        pipeline_.linearSource = hostLink_.Load(&Block::modeWord) == Block::kModeLine ? 1 : 0;
    }
    if (processor) pipeline_.ResizeDisplayImage(h.width, h.height);
    else pipeline_.SetDisplaySize(h.width, h.height);

    BufferDesc desc;
    desc.format = h.format;
    // The block is mapped read-only; the loads only read through the descriptor.
    desc.pixels = const_cast<uint8_t*>(block) + sizeof h;
    desc.width = h.width;
    desc.height = h.height;
    desc.stride = h.stride;
    desc.gain = static_cast<float>(Fixed16(h.gain16));
    desc.channelOrder = 0;
    desc.pixelAspect = 1.0f;
    desc.rangeMin = -1000.0f;
    desc.rangeMax = 1000.0f;
    const bool loaded = processor ? pipeline_.SetSourceImageCPU(&desc, true, true, true, false)
                                  : pipeline_.SetSourceImage(&desc, true, true, true, true, 1.0);

    if (h.sessionBytes > 0) {
        std::lock_guard<std::mutex> hold(hostLock_);
        // A look still waiting for the after-frame step stays: it belongs to the frame before.
        if (!incomingLook_) {
            incomingLook_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(h.sessionBytes)]);
            if (incomingLook_) {
                std::memcpy(incomingLook_.get(), block + sizeof h + h.imageBytes, static_cast<size_t>(h.sessionBytes));
                incomingLookBytes_ = static_cast<uint32_t>(h.sessionBytes);
            }
        }
    }

    if (CheckFrameLoadError() || !loaded) {
        if (!loaded && renderThread_.PeekPendingMessage().empty())
            renderThread_.SetPendingMessage(CatalogText("err.host.frameload", "An error occurred while attempting to load the frame."));
        cancelHandBack_.store(true, std::memory_order_release);
        return;
    }
    afterFrame_.store(true, std::memory_order_release);
    hostLink_.Store(&Block::frameState, 2);
}

bool DUrirudADEdu::CheckFrameLoadError() {
    const bool processor = pipeline_.RenderMethod() == 1;
    const char* error = nullptr;
    if (processor) error = pipeline_.GetCpuContext()->PopError();
    else if (OGLContext* context = pipeline_.GraphicsContext()) error = context->NextErrorMessage();
    if (!error || !*error) return false;
    const char* lead = processor ? CatalogText("err.img.frameload", "An error occurred while attempting to load the frame ")
                                 : CatalogText("err.img.glframeload", "An OpenGL error occurred while attempting to load the frame ");
    // The catalogue's texts end with or without a space; the reason follows after one.
    std::string text = lead;
    if (!text.empty() && text.back() != ' ') text += ' ';
    renderThread_.SetPendingMessage(text + error + ".");
    return true;
}

void DUrirudADEdu::AfterFrameLoaded() {
    RefreshActiveView();
    FrameBlockHeader header{};
    std::unique_ptr<uint8_t[]> look;
    uint32_t lookBytes = 0;
    {
        std::lock_guard<std::mutex> hold(hostLock_);
        header = keptFrameHeader_;
        look = std::move(incomingLook_);
        lookBytes = std::exchange(incomingLookBytes_, 0);
    }
    inHostSession_ = true;
    hiddenForHost_ = false;
    if (const uint32_t host = hostLink_.ServedHostProcess()) sessionHost_ = host;

    MainPanel* panel = ActivePanel();
    if (panel) {
        panel->ShowOkCancel(true);
        if (panel->CurrentTab() != MainPanel::kLookTab) panel->SwitchTab(MainPanel::kLookTab);
    }

    bool applied = false;
    hostLookName_.clear();
    if (look && panel) {
        PresetFile preset;
        const uint32_t mask = PresetFile::kTools | PresetFile::kInputTool | PresetFile::kOutputTool | PresetFile::kPreviewTool;
        LookPane* lookPane = panel->GetLookPane();
        applied = lookPane && lookPane->LoadLook(preset, XFileSpec(look.get(), lookBytes), mask);
        if (applied) {
            hostLookName_ = preset.name;
            panel->SetValueByName("Strength", std::lround(preset.strength * 1000.0) / 10.0);
            // The library's look of that name is selected; a look of the host's own keeps its name.
            LookSelection& selection = LookSelection::Current();
            int category = -1, index = -1;
            if (PresetList::Instance().FindLookByName(nullptr, preset.name.c_str(), category, index)) {
                selection.category = category;
                selection.index = index;
                lookPane->RefreshLookName();
            } else {
                selection = LookSelection{};
                lookPane->ShowLookName(preset.name.c_str());
            }
        } else {
            // Said once the host's frame is on screen: the box dims the picture it stands over.
            noticeAfterFrame_ = CatalogText("err.host.look", "The look the host program sent cannot be read. Editing starts from an "
                                                      "empty look; Cancel keeps the host's look as it was.");
            noticeAfterResult_ = panel->ResultsShown();
        }
    }
    if (!applied && panel) {
        panel->ClearToolChain();
        panel->SetValueByName("Strength", 100);
    }
    // Each session's history starts with the host's look: an undo never reaches the look of the
    // session before.
    if (panel) panel->PostCommand(new MainPanel::ClearUndoCommand);

    // A frame without an aspect keeps the current one; the input pane shows it either way. The frame's
    // intake set the frame's own.
    const double aspect = header.pixelAspect16 != 0 ? Fixed16(header.pixelAspect16) : pipeline_.StoredPixelAspect();
    if (aspect != 0.0) looks_.SetInputPaneValue(aspect);
    pipeline_.SetChangeBits(1u << Pipeline::kChangeGeometry);
    renderThread_.SetInteractive(IsLeftButtonDown());
    renderThread_.Event(RenderThread::RenderEvent).Set();
}

uint32_t DUrirudADEdu::WriteSessionData(bool& failed) {
    failed = false;
    MainPanel* panel = ActivePanel();
    if (!panel) return 0;
    LookPane* lookPane = panel->GetLookPane();
    // The look goes back under the name it came with, edited or not, unless the user saved it
    // under a name of their own (which selects it in the library).
    std::string name;
    const LookSelection selection = LookSelection::Current();
    if (selection.category >= 0 && selection.index >= 0) PresetList::Instance().GetSelectedLookName(name);
    if (name.empty()) name = hostLookName_;
    std::unique_ptr<PresetFile::Image> icon;
    if (lookPane) {
        try {
            icon.reset(lookPane->SnapshotChain(false));
        } catch (...) {
            // A look without its picture is still the look.
        }
    }
    const uint32_t mask = pipeline_.ioToolsHidden
                              ? PresetFile::kTools | PresetFile::kImages
                              : PresetFile::kTools | PresetFile::kImages | PresetFile::kInputTool | PresetFile::kOutputTool |
                                    PresetFile::kPreviewTool;
    // One copy of the look as the panel shows it, for the size and the bytes alike.
    PipelineScope::Handover look;
    double strength = 1.0;
    if (!panel->CurrentLook(look, strength)) {
        failed = true;
        return 0;
    }
    PresetFile preset;
    const int nameLength = static_cast<int>(name.size());
    const int32_t bytes = preset.SaveSize(mask, look, icon.get(), nullptr, nullptr, name.c_str(), nameLength);
    const bool made = bytes > 0 && hostLink_.MakeSessionBlock(static_cast<size_t>(bytes), [&](void* view, size_t size) {
        return preset.Save(XFileSpec(view, static_cast<uint32_t>(size)), mask, look, strength, icon.get(), nullptr, nullptr,
                           name.c_str(), nameLength);
    });
    if (!made) {
        failed = true;
        return 0;
    }
    return static_cast<uint32_t>(bytes);
}

void DUrirudADEdu::HandBackLook(int result) {
    Platform::Window* window = MainWindow() ? MainWindow()->Window() : nullptr;
    // Writing the look for the host can take a moment; the window only hides, so the cursor comes back.
    std::optional<AppFrame::WaitCursor> wait;
    if (MainWindow()) wait.emplace(*MainWindow());
    RefreshActiveView();
    MainPanel* panel = ActivePanel();
    if (panel) panel->ShowOkCancel(false);
    uint32_t bytes = 0;
    if (result == 1) {
        bool failed = false;
        bytes = WriteSessionData(failed);
        if (failed) {
            // Said, and the session stays open: the edit is not lost and OK can be tried again.
            if (panel) panel->ShowOkCancel(true);
            renderThread_.SetPendingMessage(CatalogText("err.host.handback", "The look could not be handed back to the host program (no shared memory "
                                                  "block could be made for it). Your edit is still here: try OK again, or Cancel."));
            return;
        }
    }
    hostLink_.Store(&Block::sessionBytes, bytes);
    inHostSession_ = false;
    if (window) {
        window->Minimize();
        MainWindow()->ShowWindow(false);
        hiddenForHost_ = true;
    }
    if (hostLink_.HostConnected()) {
        hostLink_.Store(&Block::resultCode, result == 1 ? Block::kResultConfirmed : Block::kResultCancelled);
        hostLink_.SignalHost();
    }
}

void DUrirudADEdu::ServeHost() {
    // An editor the user started is never asked to show, hide or close by a host.
    if (!ServesHost()) return;
    Platform::Window* window = MainWindow() ? MainWindow()->Window() : nullptr;
    switch (hostLink_.TakeWindowRequest()) {
    case Block::kRequestClose: PostClose(); return;
    case Block::kRequestShowMaximized:
        if (MainWindow()) MainWindow()->ShowWindow(true);
        if (window) window->BringForward(true);
        hiddenForHost_ = false;
        break;
    case Block::kRequestBringForward:
        if (window) window->BringForward(false);
        break;
    default: break;
    }

    // Whether the host still runs is looked at twice a second, not on every pass.
    const uint32_t now = NowMs();
    if (now - lastHostCheck_ < 500) return;
    lastHostCheck_ = now;
    if (const uint32_t host = hostLink_.ServedHostProcess()) sessionHost_ = host;
    if (sessionHost_ == 0 || Platform::IsProcessAlive(static_cast<int>(sessionHost_))) return;
    if (inHostSession_) EndSessionForLostHost();
    // Hidden for a host that has ended, the editor would wait for nobody: it ends too.
    else if (hiddenForHost_) PostClose();
    sessionHost_ = 0;
}

void DUrirudADEdu::EndSessionForLostHost() {
    inHostSession_ = false;
    if (MainPanel* panel = ActivePanel()) panel->ShowOkCancel(false);
    renderThread_.SetPendingMessage(CatalogText("err.host.gone", "The host program that asked for this look has ended. The look "
                                                          "can no longer be handed back; it stays here to be saved."));
}
