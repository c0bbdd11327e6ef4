#pragma once
#include "app/shell/AppCommands.h"
#include "app/shell/HostLink.h"
#include "app/shell/RenderThread.h"
#include "app/shell/commands/Dialogs.h"
#include "core/pipeline/Pipeline.h"
#include "ui/frame/Application.h"
#include "ui/frame/SingleDocTemplate.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DIvazevAVAzer;
class MainPanel;
class MenuCommands;

// The editor's application object: start-up, the idle pass that serves what the render thread and
// the other steps leave for the user-interface thread, and the exit. It owns the Pipeline and the
// preview render thread; the render thread goes before the Pipeline it renders with.
class DUrirudADEdu : public AppFrame::Application {
public:
    // The document strings: window title, document name, file extension and type names.
    static constexpr const char* kDocumentStrings = "Revivazero\n\nRevivazero\n\n.vu5\nVU5.Document\nVU5.Document";
    // The main window's title from the moment the look pane stands.
    static constexpr const char* kMainWindowTitle = "Revivazero (Radivaro)";

    explicit DUrirudADEdu(AppFrame::WindowFactory windowFactory);
    ~DUrirudADEdu() override;

    // The one application object while it exists (the message boxes find their window through it).
    static DUrirudADEdu* Instance();

    bool InitInstance() override;
    bool OnIdle(long count) override;
    bool NeedsPolling() const override;
    int ExitInstance() override;

    // Reads a JPEG or TIFF file into the render thread's pending image. With report set every failure
    // is shown; otherwise failures stay silent except the size check's, which goes to PendingMessage.
    // A failure leaves the picture shown and the look as they were, and the library's reason in a
    // line on the error stream. True when it was loaded or its size refused with the size message.
    bool LoadImageFile(const std::string& path, bool report);
    // True when a picture of that size fits the active renderer; otherwise its message is shown at
    // once (report) or left in PendingMessage.
    bool CheckImageSize(uint32_t width, uint32_t height, bool report);
    // Writes the display image in the format the path's extension names, or, for a name without any
    // extension, the hint's ('JPEG', 'JPG ', 'TIFF', 'TIF '). The file is replaced only when complete.
    void SaveImageFile(uint32_t formatHint, const std::string& path);
    // The file queue: the JPEG and TIFF files of inputFolder, in name order, each graded into
    // outputFolder under its own name; never into the folder the files are read from. False (queue
    // unchanged) when a folder cannot be listed, they are the same folder or the queue is busy. The
    // first file opens on the next idle pass.
    bool QueueImageFolder(const std::string& inputFolder, const std::string& outputFolder);
    void LoadFirstQueuedImage();
    // Finishes the front file (saved first when asked) and opens the next; the last one ends the program.
    void StepImageQueue(bool saveFirst);
    const std::vector<std::string>& ImageFileQueue() const { return imageFileQueue_; }
    uint32_t LoadedImageType() const { return loadedImageType_; }
    // Sets QuitEvent and waits up to 4 seconds for the render thread.
    void StopRenderThread();

    Pipeline& GetPipeline() { return pipeline_; }
    RenderThread& GetRenderThread() { return renderThread_; }
    const RenderThread& GetRenderThread() const { return renderThread_; }
    // The loading note stands over the picture while the render thread takes a new one in.
    bool LoadingNoteShown() const { return loadingDialog_.HasWindow(); }
    DIvazevAVAzer* ActiveView() const;
    // The main panel of the active view; null when the view or its panel is missing.
    MainPanel* ActivePanel() const;
    // Refreshes the active main panel's look pane and repaints its view at once.
    void RefreshActiveView();
    // The look commands and Edit menu hooks on the active main panel.
    const AppCommands& Looks() const { return looks_; }
    int PendingErrorCode() const { return pendingErrorCode_; }
    const std::string& PendingErrorText() const { return pendingErrorText_; }
    // The folder "default.jpg" is looked for in (the program's own, unless a test sets another).
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
    const std::string& ProgramFolder() const { return programFolder_; }
    // The picture opened last (empty before any), the base of the name Save Image proposes.
    const std::string& LastImagePath() const { return lastImagePath_; }
    MenuCommands& Commands() { return *menuCommands_; }

    // ---- The host link.
    // The frame block a host sent, read on the render thread: checked, taken in as the source, and
    // its look kept for the after-frame step. A block that is refused, too large or that the renderer
    // fails on ends the session with result 0 and a message for the user.
    void ReadFrameBlock(const uint8_t* block, size_t mappedBytes);
    // True when the renderer reported an error; its text then waits in PendingMessage.
    bool CheckFrameLoadError();
    // User-interface thread, after a frame was taken in: the host's look on the chain, OK and Cancel.
    void AfterFrameLoaded();
    // 1 confirm, 0 cancel. A confirmed look that cannot be handed back keeps the session open.
    void HandBackLook(int result);
    // Writes the session block; its byte count, 0 without a main panel. failed is set when a look
    // was there but no block could be made for it.
    uint32_t WriteSessionData(bool& failed);
    HostLink& Link() { return hostLink_; }
    bool HostWaiting() const { return hostWaiting_; }
    bool InHostSession() const { return inHostSession_; }
    // The look bytes of the last frame block, until the after-frame step takes them.
    bool HasIncomingLook();

private:
    void StartUp();
    bool ImageFits(uint32_t width, uint32_t height) const;
    // The graded file of a queued one: same name, in the queue's output folder.
    std::string QueuedTarget(const std::string& source) const;
    // The catalogue's "err.generic" text for a code and a text.
    static std::string GenericError(int code, const std::string& text);
    // The processor renders pictures of up to 4096 x 4096 pixels' worth, in any shape.
    static constexpr uint64_t kMaxCpuPixels = 16777216;

    Pipeline pipeline_;
    RenderThread renderThread_;
    int pendingErrorCode_ = 0;
    std::string pendingErrorText_;
    bool startUpFailed_ = false;
    std::string programFolder_;
    std::string lastImagePath_;
    std::vector<std::string> imageFileQueue_;
    std::string queueOutputFolder_;
    bool imageLoadRequest_ = false;
    uint32_t loadedImageType_ = 0;
    CLoadingDialog loadingDialog_;
    AppCommands looks_{*this};
    std::unique_ptr<MenuCommands> menuCommands_;

    void MapHostLink();
    void ServeHost();
    // Only an editor started for a host, with the host link mapped, serves it (and polls for it).
    bool ServesHost() const { return hostLink_.Mapped() && hostWaiting_; }
    void EndSessionForLostHost();
    HostLink hostLink_;
    bool hostWaiting_ = false;
    bool inHostSession_ = false;
    bool hiddenForHost_ = false;  // hidden after a hand-back, until the host shows it again
    std::string hostLookName_;    // the name of the look the host sent, which goes back with it
    // A notice about the host's frame, shown once a render after noticeAfterResult_ is on screen.
    std::string noticeAfterFrame_;
    uint64_t noticeAfterResult_ = 0;
    uint32_t sessionHost_ = 0;  // the host process of the last session
    uint32_t lastHostCheck_ = 0;
    // The render thread's frame intake hands these to the idle pass under hostLock_; the flags are
    // set after the data they announce.
    std::mutex hostLock_;
    std::unique_ptr<uint8_t[]> incomingLook_;
    uint32_t incomingLookBytes_ = 0;
    FrameBlockHeader keptFrameHeader_{};
    std::atomic<bool> afterFrame_{false};
    std::atomic<bool> cancelHandBack_{false};
};

// The shell's message boxes: one OK button; OK and Cancel (the labels are accepted and not shown).
void ShowMessage(const std::string& text);
bool AskOkCancel(const std::string& text, const std::string& confirmLabel, const std::string& cancelLabel,
                 bool defaultCancel);
