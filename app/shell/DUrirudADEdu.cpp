#include "app/shell/DUrirudADEdu.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/HostMode.h"
#include "app/model/Preferences.h"
#include "app/model/Registry.h"
#include "app/model/TextCatalog.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DIvazevAVAzer.h"
#include "app/shell/PreviewPanel.h"
#include "app/shell/VErazorOREdo.h"
#include "app/shell/images/JpegReader.h"
#include "platform/ExceptionInfo.h"
#include "platform/paths/Paths.h"
#include "platform/process/Environment.h"
#include "platform/window/Window.h"
#include "render/cpu/CpuContext.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/WindowContext.h"

#include <cstdio>

namespace {

DUrirudADEdu* gApplication = nullptr;

const char* Text(const char* key, const char* english) { return TextCatalog::Instance().Lookup(key, english); }

// A start-up step that failed: code and catalogue text.
App::ExceptionInfo Failure(const char* key, const char* english) {
    return App::ExceptionInfo{App::ExceptionInfo::kResource, Text(key, english)};
}

}  // namespace

DUrirudADEdu::DUrirudADEdu(AppFrame::WindowFactory windowFactory)
    : Application(std::move(windowFactory)), renderThread_(pipeline_, [] { return IsLeftButtonDown(); }) {
    if (!gApplication) gApplication = this;
    programFolder_ = Platform::ModuleFolder();
}

DUrirudADEdu::~DUrirudADEdu() {
    // The view's panels read the Pipeline, and the render thread uses it: both go first.
    loadingDialog_.DestroyWindow();
    renderThread_.Stop(4000);
    ReleaseMainWindow();
    if (gApplication == this) gApplication = nullptr;
}

DUrirudADEdu* DUrirudADEdu::Instance() { return gApplication; }

std::string DUrirudADEdu::GenericError(int code, const std::string& text) {
    char formatted[300];
    std::snprintf(formatted, sizeof formatted, Text("err.generic", "Sorry, an error occurred (%ld).\r\r%s"),
                  static_cast<long>(code), text.c_str());
    return formatted;
}

DIvazevAVAzer* DUrirudADEdu::ActiveView() const {
    return MainWindow() ? dynamic_cast<DIvazevAVAzer*>(MainWindow()->GetActiveView()) : nullptr;
}

bool DUrirudADEdu::InitInstance() {
    // The OpenMP run time's start-up chatter stays off whatever the environment held.
    Platform::SetEnvironmentVariable("KMP_WARNINGS", "0");
    Platform::SetEnvironmentVariable("KMP_AFFINITY", "nowarnings");

    auto docTemplate = std::make_unique<AppFrame::SingleDocTemplate>(
        kDocumentStrings, [] { return std::make_unique<VErazorOREdo>(); },
        [this] { return std::make_unique<CMainFrame>(*this); }, [] { return std::make_unique<DIvazevAVAzer>(); });
    AddDocTemplate(std::move(docTemplate));

    std::string error;
    if (!ProcessShellCommand(error)) {
        // Without a window there is nothing to show a box in: the error goes to the error stream.
        AppFrame::MessageBox(nullptr, GenericError(App::ExceptionInfo::kResource, error), false, false);
        return false;
    }

    try {
        StartUp();
    } catch (const App::ExceptionInfo& e) {
        pendingErrorCode_ = e.code;
        pendingErrorText_ = e.message;
    } catch (...) {
        pendingErrorCode_ = App::ExceptionInfo::kUnknown;
        pendingErrorText_ = Text("err.failedinit", "Application initialization failed.");
    }
    if (pendingErrorCode_ != 0) {
        startUpFailed_ = true;
        MainWindow()->ShowWindow(true);
    }
    return true;
}

void DUrirudADEdu::StartUp() {
    InitBlendTable();

    // Preferences live in the settings store; one that cannot be written would lose every change.
    if (!RegistryWritable())
        throw Failure("err.settings", "The settings folder cannot be written. Please check the permissions of your "
                                      "configuration folder.");
    Preferences& preferences = Preferences::Instance();
    preferences.Load();
    pipeline_.SetRenderMethod(preferences.RenderMethod, false);

    // The preview renders on the processor: the graphics card's preview needs a render-thread
    // context that the editor does not make yet, so the card is not offered.
    AppFeatureFlags& flags = AppFeatureFlags::Instance();
    flags.gpuUsable = false;
    flags.cpuUsable = pipeline_.GetCpuContext()->HasAdvancedCpu();
    if (!flags.gpuUsable && flags.cpuUsable) pipeline_.SetRenderMethod(1, false);
    if (!flags.gpuUsable && !flags.cpuUsable)
        throw Failure("err.card", "An error has occurred trying to run Ziduvori Vodiru using your graphics card. Please "
                                  "be sure that your graphics card supports the minimum requirements for Ziduvori "
                                  "Vodiru, and the latest graphics drivers are installed.");

    // A waiting host, the look library and the user tools join here with the host link and the panels.
    const bool hostWaiting = false;

    pipeline_.SetRenderRequestHook([this](uint32_t kind, int32_t requestFlags) {
        renderThread_.RequestRender(static_cast<int>(kind), requestFlags);
    });
    if (!renderThread_.Start(100000)) throw Failure("err.failedinit", "Application initialization failed.");

    pipeline_.ioToolsHidden = !preferences.ShowIOTabs;

    if (!hostWaiting) {
        const std::string path = Platform::JoinPath(programFolder_, "default.jpg");
        if (Platform::FileExists(path)) LoadImageFile(path, false);
    }

    if (!DocTemplate() || !DocTemplate()->FirstDocument())
        throw Failure("err.docptr", "Can't get document pointer.");
    DIvazevAVAzer* view = dynamic_cast<DIvazevAVAzer*>(DocTemplate()->FirstDocument()->FirstView());
    if (!view) throw Failure("err.mainwin", "Can't open main window.");
    if (!view->CreateControlObjects(pipeline_)) throw Failure("err.cobjs", "Can't create control objects.");

    MainWindow()->ShowWindow(true);
    SetHostMode(hostWaiting);
}

void DUrirudADEdu::LoadImageFile(const std::string& path, bool report) {
    ImageBuffer image;
    JpegReader reader;
    if (!reader.ReadFile(path, image) || image.IsEmpty()) {
        if (report) ShowMessage(Text("err.img.loading", "Sorry, an error occurred while attempting to read the image file."));
        return;
    }
    lastImagePath_ = path;
    // A picture still waiting for the render thread is not replaced under it.
    renderThread_.SetPendingImage(std::move(image));
}

void DUrirudADEdu::StopRenderThread() { renderThread_.Stop(4000); }

bool DUrirudADEdu::OnIdle(long count) {
    if (pendingErrorCode_ != 0) {
        const int code = pendingErrorCode_;
        pendingErrorCode_ = 0;
        if (!pendingErrorText_.empty()) AppFrame::MessageBox(this, GenericError(code, pendingErrorText_), false, false);
        if (MainWindow()) PostClose();
        else PostQuit(1);
        return false;
    }

    if (!IsLeftButtonDown() && pipeline_.TestAndClearChange(Pipeline::kChangePreviewShown, true)) {
        renderThread_.SetInteractive(false);
        renderThread_.Event(RenderThread::RenderEvent).Set();
    }

    const std::string message = renderThread_.TakePendingMessage();
    if (!message.empty()) ShowMessage(message);

    DIvazevAVAzer* view = ActiveView();
    if (renderThread_.FrameIntake() && !loadingDialog_.HasWindow() && view && view->Root()) {
        loadingDialog_.SetWindowText(Text("inf.img.load", "Load Image"));
        loadingDialog_.SetDlgItemText(CLoadingDialog::kTextItem, Text("inf.img.loading", "Loading image data..."));
        loadingDialog_.Create(*view->Root());
    } else if (!renderThread_.FrameIntake() && loadingDialog_.HasWindow()) {
        loadingDialog_.DestroyWindow();
    }

    // The deferred actions of the host link and the file queue join here.
    return Application::OnIdle(count);
}

int DUrirudADEdu::ExitInstance() {
    loadingDialog_.DestroyWindow();
    renderThread_.Stop(4000);
    FreeBlendTable();
    const int code = Application::ExitInstance();
    return startUpFailed_ && code == 0 ? 1 : code;
}

void ShowMessage(const std::string& text) { AppFrame::MessageBox(DUrirudADEdu::Instance(), text, false, false); }

bool AskOkCancel(const std::string& text, const std::string&, const std::string&, bool defaultCancel) {
    return AppFrame::MessageBox(DUrirudADEdu::Instance(), text, true, defaultCancel) == AppFrame::Dialog::kOk;
}
