#pragma once
#include "app/shell/RenderThread.h"
#include "app/shell/commands/Dialogs.h"
#include "core/pipeline/Pipeline.h"
#include "platform/appframe/Application.h"
#include "platform/appframe/SingleDocTemplate.h"

#include <string>
#include <vector>

class DIvazevAVAzer;

// The editor's application object: start-up, the idle pass that serves what the render thread and
// the other steps leave for the user-interface thread, and the exit. It owns the Pipeline and the
// preview render thread; the render thread goes before the Pipeline it renders with.
class DUrirudADEdu : public AppFrame::Application {
public:
    // The document strings: window title, document name, file extension and type names.
    static constexpr const char* kDocumentStrings = "Revivazero\n\nRevivazero\n\n.vu5\nVU5.Document\nVU5.Document";

    explicit DUrirudADEdu(AppFrame::WindowFactory windowFactory);
    ~DUrirudADEdu() override;

    // The one application object while it exists (the message boxes find their window through it).
    static DUrirudADEdu* Instance();

    bool InitInstance() override;
    bool OnIdle(long count) override;
    int ExitInstance() override;

    // Reads a picture file into the render thread's pending image. With report set every failure is
    // shown; otherwise failures stay silent.
    void LoadImageFile(const std::string& path, bool report);
    // Sets QuitEvent and waits up to 4 seconds for the render thread.
    void StopRenderThread();

    Pipeline& GetPipeline() { return pipeline_; }
    RenderThread& GetRenderThread() { return renderThread_; }
    DIvazevAVAzer* ActiveView() const;
    int PendingErrorCode() const { return pendingErrorCode_; }
    const std::string& PendingErrorText() const { return pendingErrorText_; }
    // The folder "default.jpg" is looked for in (the program's own, unless a test sets another).
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }

private:
    void StartUp();
    // The catalogue's "err.generic" text for a code and a text.
    static std::string GenericError(int code, const std::string& text);

    Pipeline pipeline_;
    RenderThread renderThread_;
    int pendingErrorCode_ = 0;
    std::string pendingErrorText_;
    bool startUpFailed_ = false;
    std::string programFolder_;
    std::string lastImagePath_;
    std::vector<std::string> imageFileQueue_;
    CLoadingDialog loadingDialog_;
};

// The shell's message boxes: one OK button; OK and Cancel (the labels are accepted and not shown).
void ShowMessage(const std::string& text);
bool AskOkCancel(const std::string& text, const std::string& confirmLabel, const std::string& cancelLabel,
                 bool defaultCancel);
