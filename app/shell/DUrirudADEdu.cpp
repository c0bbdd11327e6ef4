#include "app/shell/DUrirudADEdu.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/HostMode.h"
#include "app/model/Preferences.h"
#include "app/model/Registry.h"
#include "app/model/TextCatalog.h"
#include "app/model/TextFormat.h"
#include "app/shell/AppCommands.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DIvazevAVAzer.h"
#include "app/shell/commands/MenuCommands.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/ToolFactory.h"
#include "app/shell/LookLibraries.h"
#include "app/shell/RendererChoice.h"
#include "app/shell/VErazorOREdo.h"
#include "app/shell/images/ImageFiles.h"
#include "app/shell/images/JpegWriter.h"
#include "app/shell/images/TiffWriter.h"
#include "lookfiles/PresetFile.h"
#include "platform/ExceptionInfo.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/files/Directory.h"
#include "platform/fs/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/process/Environment.h"
#include "platform/window/Window.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/OGLContext.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

DUrirudADEdu* gApplication = nullptr;


constexpr const char* kDefaultPictureMissing =
    "The picture the editor starts with (default.jpg) is missing or cannot be read. Open a picture of your own "
    "with Open Image.";

// A start-up step that failed: code and catalogue text.
App::ExceptionInfo Failure(const char* key, const char* english) {
    return App::ExceptionInfo{App::ExceptionInfo::kResource, CatalogText(key, english)};
}

}  // namespace

DUrirudADEdu::DUrirudADEdu(AppFrame::WindowFactory windowFactory)
    : Application(std::move(windowFactory)), renderThread_(pipeline_, [] { return IsLeftButtonDown(); }) {
    if (!gApplication) gApplication = this;
    programFolder_ = Platform::ModuleFolder();
    menuCommands_ = std::make_unique<MenuCommands>(*this);
    menuCommands_->MapCommands();
}

DUrirudADEdu::~DUrirudADEdu() {
    // The panels destroyed below still write their settings, and no box can be shown any more.
    if (gApplication == this) SetRegistryWriteFailureReport({}, false);
    // The view's panels read the Pipeline, and the render thread uses it: both go first.
    loadingDialog_.DestroyWindow();
    StopRenderThread();
    ReleaseMainWindow();
    if (gApplication == this) gApplication = nullptr;
}

DUrirudADEdu* DUrirudADEdu::Instance() { return gApplication; }

std::string DUrirudADEdu::GenericError(int code, const std::string& text) {
    // At most 300 characters, as the box's text always was.
    std::string formatted = FailureText(code, text);
    if (formatted.size() > 299) formatted.resize(299);
    return formatted;
}

DIvazevAVAzer* DUrirudADEdu::ActiveView() const {
    return MainWindow() ? dynamic_cast<DIvazevAVAzer*>(MainWindow()->GetActiveView()) : nullptr;
}

MainPanel* DUrirudADEdu::ActivePanel() const {
    DIvazevAVAzer* view = ActiveView();
    return view ? view->MainPanel() : nullptr;
}

bool DUrirudADEdu::InitInstance() {
    // The OpenMP run time's start-up chatter stays off whatever the environment held.
    Platform::SetEnvironmentVariable("KMP_WARNINGS", "0");
    Platform::SetEnvironmentVariable("KMP_AFFINITY", "nowarnings");

    auto docTemplate = std::make_unique<AppFrame::SingleDocTemplate>(
        kDocumentStrings, [] { return std::make_unique<VErazorOREdo>(); },
        [this] { return std::make_unique<CMainFrame>(*this); }, [this] { return std::make_unique<DIvazevAVAzer>(*this); });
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
        pendingErrorText_ = CatalogText("err.failedinit", "Application initialization failed.");
    }
    if (pendingErrorCode_ != 0) {
        startUpFailed_ = true;
        MainWindow()->ShowWindow(true);
    }
    return true;
}

void DUrirudADEdu::StartUp() {
    InitBlendTable();

    // Preferences live in the settings store. One that cannot keep them leaves the editor on its
    // defaults, and the file (if any) as it is; the user is told once.
    const bool settingsKept = RegistryKept();
    // A write that fails later (a full disk, the file-size limit) loses the change: said as it happens.
    SetRegistryWriteFailureReport(
        [] {
            if (DUrirudADEdu* app = Instance())
                app->renderThread_.AddPendingNotice(
                    CatalogText("err.settings.write", "The settings could not be written: the change to them will not be kept."));
        },
        !settingsKept);
    Preferences& preferences = Preferences::Instance();
    preferences.Load();
    pipeline_.SetRenderMethod(preferences.RenderMethod, false);

    // The card as the engine judges it: on Mesa, the only driver here, the processor renders unless
    // the vendor override asks for the card.
    AppFeatureFlags& flags = AppFeatureFlags::Instance();
    const auto* frame = dynamic_cast<const CMainFrame*>(MainWindow());
    flags.gpuUsable = frame && ProbeCardOnContext(frame->GraphicsContext(), *pipeline_.GraphicsContext());
    flags.cpuUsable = pipeline_.GetCpuContext()->HasAdvancedCpu();
    if (!flags.gpuUsable && flags.cpuUsable) pipeline_.SetRenderMethod(1, false);
    if (!flags.gpuUsable && !flags.cpuUsable)
        throw Failure("err.card", "An error has occurred trying to run Ziduvori Vodiru using your graphics card. Please "
                                  "be sure that your graphics card supports the minimum requirements for Ziduvori "
                                  "Vodiru, and the latest graphics drivers are installed.");

    MapHostLink();
    const bool hostWaiting = hostWaiting_;
    if (hostWaiting && hostLink_.Load(&SharedControlBlock::modeWord) == SharedControlBlock::kModeBase) {
        // The simplified editor: no tool palette button, no graphs, no I/O tabs; the help panel once.
        flags.toolsButton = false;
        flags.graphsToggle = false;
        preferences.ShowIOTabs = false;
        WriteRegistryDword("GraphsPanel", 0);
        if (ReadRegistryDword("RunCount") == 0) {
            WriteRegistryDword("HelpPanel", 1);
            WriteRegistryDword("RunCount", 1);
        }
    }

    LoadLookLibraries(preferences);

    pipeline_.SetRenderRequestHook([this](uint32_t kind, int32_t requestFlags) {
        renderThread_.RequestRender(static_cast<int>(kind), requestFlags);
    });
    // The prototypes are built on the render thread; their map is read only once it reports them done.
    renderThread_.SetStartupWork([this] { BuildToolPrototypes(&pipeline_); });
    renderThread_.SetHostFrameIntake([this] {
        HostLink::ReadFrameBlock([this](const uint8_t* block, size_t bytes) { ReadFrameBlock(block, bytes); });
    });
    if (frame) {
        Platform::Window* window = frame->Window();
        renderThread_.SetWakeUp([window] {
            if (window) window->RequestPass();
        });
        renderThread_.SetGraphicsContext([frame] { return frame->CreateRenderContext(); },
                                         [](Platform::GlContextHandle& context) { CMainFrame::DeleteRenderContext(context); });
    }
    if (!renderThread_.Start(100000)) throw Failure("err.failedinit", "Application initialization failed.");
    // A render thread without a context of its own has gone over to the processor.
    if (renderThread_.Ready() && !renderThread_.HasGraphicsContext()) flags.gpuUsable = false;
    // Only an editor started for a host serves hosts: one the user started keeps its look, picture
    // and undo to itself, and a host that finds no editor of its own starts one.
    if (hostWaiting) hostLink_.StartFrameWatch(renderThread_.Event(RenderThread::FrameEvent));

    pipeline_.ioToolsHidden = !preferences.ShowIOTabs;

    if (!hostWaiting) {
        // Without its picture the preview is an empty square: the user is told why, once.
        const std::string path = Platform::JoinPath(programFolder_, "default.jpg");
        if (!LoadImageFile(path, false)) renderThread_.SetPendingMessage(CatalogText("err.img.default", kDefaultPictureMissing));
    }
    if (!settingsKept)
        renderThread_.AddPendingNotice(CatalogText("err.settings", "The settings file or its folder cannot be read or written: the "
                                                                   "editor runs with its default settings, and changes to them "
                                                                   "will not be kept."));

    if (!DocTemplate() || !DocTemplate()->FirstDocument())
        throw Failure("err.docptr", "Can't get document pointer.");
    DIvazevAVAzer* view = dynamic_cast<DIvazevAVAzer*>(DocTemplate()->FirstDocument()->FirstView());
    if (!view) throw Failure("err.mainwin", "Can't open main window.");
    if (!view->CreateControlObjects()) throw Failure("err.cobjs", "Can't create control objects.");
    menuCommands_->AttachMenuBar();
    // The look, the pixel aspect and the selection of the last session.
    looks_.RestoreSessionState();

    MainWindow()->ShowWindow(true);
    SetHostMode(hostWaiting);
    // Only now can a host find the editor: its window token is the process id, which the host
    // checks for life.
    if (hostWaiting) {
        const auto self = static_cast<uint32_t>(Platform::CurrentProcessId());
        hostLink_.Announce(self, MainWindow() ? self : 0);
        sessionHost_ = hostLink_.ServedHostProcess();
    }
}

void DUrirudADEdu::MapHostLink() {
    hostWaiting_ = hostLink_.Map() && hostLink_.HostConnected();
}

namespace {

// One line, however many messages the library left.
void LogFailure(const char* what, const std::string& path, const std::string& detail) {
    std::string line;
    for (char c : detail) {
        if (c == '\n') line += "; ";
        else if (c != '\r') line += c;
    }
    std::fprintf(stderr, "RozuvodoreZU: %s %s: %s\n", what, path.c_str(), line.empty() ? "no detail" : line.c_str());
}

const char* ReadReason(ImageFault fault) {
    switch (fault) {
    case ImageFault::kMissing: return CatalogText("err.why.missing", "The file does not exist.");
    case ImageFault::kNotAFile: return CatalogText("err.why.notafile", "The name does not belong to an ordinary file.");
    case ImageFault::kCannotOpen: return CatalogText("err.why.noaccess", "You are not allowed to open this file.");
    case ImageFault::kDamaged:
        return CatalogText("err.why.damaged", "The file is damaged, incomplete, or of a kind that cannot be read.");
    case ImageFault::kNone: break;
    }
    return nullptr;
}

const char* WriteReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return CatalogText("err.why.readonly", "The file or its folder is read-only.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CatalogText("err.why.diskfull", "There is no room left on the disk.");
    case FileIO::kNotAFile: return CatalogText("err.why.notafile", "The name does not belong to an ordinary file.");
    case ENOENT:
    case ENOTDIR: return CatalogText("err.why.nofolder", "The folder no longer exists.");
    case ENAMETOOLONG: return CatalogText("err.why.longname", "The name is too long for the file system.");
    default: return CatalogText("err.why.write", "The file could not be written completely.");
    }
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool DUrirudADEdu::ImageFits(uint32_t width, uint32_t height) const {
    if (pipeline_.RenderMethod() == 1) return static_cast<uint64_t>(width) * height <= kMaxCpuPixels;
    const OGLContext* context = pipeline_.GraphicsContext();
    const uint32_t limit = context ? static_cast<uint32_t>(std::max(context->MaxRectangleSize(), 0)) : 0;
    return width <= limit && height <= limit;
}

bool DUrirudADEdu::CheckImageSize(uint32_t width, uint32_t height, bool report) {
    if (ImageFits(width, height)) return true;
    std::string text;
    if (pipeline_.RenderMethod() == 1) {
        // The processor's limit is a pixel count, so the refusal names the count, not a side length.
        text = FormatText(TextCatalog::Instance(), "err.img.pixels",
                          "The image can't be opened because it is too large (image is %d x %d pixels, %lld in all; at most %lld pixels can be opened).",
                          {static_cast<long long>(width), static_cast<long long>(height), static_cast<long long>(uint64_t{width} * height),
                           static_cast<long long>(kMaxCpuPixels)});
    } else {
        const OGLContext* context = pipeline_.GraphicsContext();
        const int limit = context ? context->MaxRectangleSize() : 0;
        text = FormatText(TextCatalog::Instance(), "err.img.gltex",
                          "The image can't be opened because it exceeds the maximum GL texture size on this system (image is %d x %d pixels, max is %d x %d).",
                          {static_cast<long long>(width), static_cast<long long>(height), limit, limit});
    }
    if (report) ShowMessage(text);
    else renderThread_.SetPendingMessage(text);
    return false;
}

bool DUrirudADEdu::LoadImageFile(const std::string& path, bool report) {
    ImageBuffer image;
    ImageReadInfo info;
    const ImageReadResult result = ReadImageFile(path, image, [this](uint32_t w, uint32_t h) { return ImageFits(w, h); }, info);
    if (info.format != 0) loadedImageType_ = info.format;
    const char* loading = CatalogText("err.img.loading", "Sorry, an error occurred while attempting to read the image file.");
    switch (result) {
    case ImageReadResult::kUnsupportedType:
        if (report) ShowMessage(CatalogText("err.img.type", "The file could not be opened because it is not one of the supported types (JPEG or TIFF)."));
        return false;
    case ImageReadResult::kReadFailed:
        if (report) ShowMessage(WithReason(loading, ReadReason(info.fault)));
        LogFailure("cannot read", path, info.detail);
        return false;
    case ImageReadResult::kNoPixels:
        if (report) ShowMessage(CatalogText("err.img.open", "Sorry, unable to open the image file."));
        return false;
    case ImageReadResult::kTooLarge:
        // The header was refused before any pixel memory was taken. One that fits the renderer but
        // not an image buffer is too large to read at all.
        if (!CheckImageSize(info.width, info.height, report)) return true;
        if (report) ShowMessage(loading);
        LogFailure("cannot read", path, info.detail);
        return false;
    case ImageReadResult::kLoaded: break;
    }
    if (!CheckImageSize(static_cast<uint32_t>(image.Width()), static_cast<uint32_t>(image.Height()), report)) return true;
    // A picture still waiting for the render thread is not replaced under it; the refusal is said, as
    // any other failed load is.
    if (!renderThread_.SetPendingImage(std::move(image))) {
        const std::string busy = WithReason(CatalogText("err.img.open", "Sorry, unable to open the image file."),
                                            CatalogText("err.why.busy", "The image before it is still being taken in."));
        if (report) ShowMessage(busy);
        else renderThread_.SetPendingMessage(busy);
        return false;
    }
    lastImagePath_ = path;
    return true;
}

void DUrirudADEdu::SaveImageFile(uint32_t formatHint, const std::string& path) {
    // The wait cursor and the main window's repaint before the write join here with the menu commands.
    CLoadingDialog dialog;
    DIvazevAVAzer* view = ActiveView();
    TopControlPane* root = view ? view->Root() : nullptr;
    // The note is shown and painted before the write starts; no message is pumped meanwhile, so the
    // tree draws with a context of its own.
    auto onWindow = [&](auto&& step) {
        if (!root || !view->Window()) return;
        WindowContextScope scope(*root, *view->Window());
        step();
    };
    onWindow([&] {
        dialog.SetWindowText(CatalogText("inf.img.save", "Save Image"));
        dialog.SetDlgItemText(CLoadingDialog::kTextItem, CatalogText("inf.img.writing", "Writing image file..."));
        dialog.Create(*root);
    });
    const uint32_t format = ImageSaveFormat(path, formatHint);
    if (format == 0) {
        onWindow([&] { dialog.DestroyWindow(); });
        ShowMessage(CatalogText("err.img.format", "Sorry, the file could not be saved in the requested format."));
        return;
    }
    bool written = false;
    std::string detail;
    int error = 0;
    {
        // A render that writes the display image waits until the file is written.
        CriticalSectionLock hold(pipeline_.displayLock);
        const FloatBufferRGBA& image = pipeline_.displayImage;
        if (image.width <= 0 || image.height <= 0 || !image.pixels) {
            detail = "there is no picture to save";
        } else if (format == kJpegImage) {
            JpegWriter writer(image);
            written = writer.Write(path, 100, image.width, image.height);
            detail = writer.LastError();
            error = writer.LastErrorCode();
        } else {
            written = WriteTiffImage(path, image, kTiff8Bit, &detail, &error);
        }
    }
    onWindow([&] { dialog.DestroyWindow(); });
    if (!written) {
        ShowMessage(WithReason(CatalogText("err.img.writing", "Sorry, an error occurred while attempting to write the image file."),
                               WriteReason(error)));
        LogFailure("cannot write", path, detail);
    }
}

std::string DUrirudADEdu::QueuedTarget(const std::string& source) const {
    return Platform::JoinPath(queueOutputFolder_, FileName(source));
}

bool DUrirudADEdu::QueueImageFolder(const std::string& inputFolder, const std::string& outputFolder) {
    if (!imageFileQueue_.empty() || !Platform::IsDirectory(outputFolder) || Platform::SameFile(inputFolder, outputFolder))
        return false;
    std::vector<Platform::DirectoryEntry> entries;
    if (!Platform::ListDirectory(inputFolder, entries)) return false;
    std::vector<std::string> files;
    for (const Platform::DirectoryEntry& entry : entries) {
        // The rule reads the whole path, as a load does: "a.jpg" in a folder is a JPEG.
        const std::string path = Platform::JoinPath(inputFolder, entry.name);
        if (!entry.isDirectory && ImageFileFormat(path) != 0) files.push_back(path);
    }
    if (files.empty()) return false;
    std::sort(files.begin(), files.end());
    imageFileQueue_ = std::move(files);
    queueOutputFolder_ = outputFolder;
    imageLoadRequest_ = true;
    return true;
}

void DUrirudADEdu::LoadFirstQueuedImage() {
    if (imageFileQueue_.empty()) return;
    // Refreshing the active view and showing the main panel's Save and Cancel buttons on its Look tab
    // join here with the panels.
    LoadImageFile(imageFileQueue_.front(), true);
}

void DUrirudADEdu::StepImageQueue(bool saveFirst) {
    if (imageFileQueue_.empty()) return;
    if (saveFirst) {
        const std::string& source = imageFileQueue_.front();
        const std::string target = QueuedTarget(source);
        // The queue never writes over a file it reads, whatever links lead there.
        if (Platform::SameFile(source, target))
            ShowMessage(CatalogText("err.img.writing", "Sorry, an error occurred while attempting to write the image file."));
        else
            SaveImageFile(0, target);
    }
    imageFileQueue_.erase(imageFileQueue_.begin());
    if (imageFileQueue_.empty()) {
        PostQuit(0);
        return;
    }
    LoadImageFile(imageFileQueue_.front(), true);
}

void DUrirudADEdu::StopRenderThread() {
    // The window goes after this: a thread that outlives the wait must not reach it.
    renderThread_.SetWakeUp(nullptr);
    renderThread_.Stop(4000);
}

bool DUrirudADEdu::OnIdle(long count) {
    menuCommands_->ReapFinished();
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
    if (!noticeAfterFrame_.empty()) {
        const MainPanel* panel = ActivePanel();
        if (!panel || panel->ResultsShown() > noticeAfterResult_) ShowMessage(std::exchange(noticeAfterFrame_, {}));
    }

    DIvazevAVAzer* view = ActiveView();
    TopControlPane* root = view ? view->Root() : nullptr;
    const bool intake = renderThread_.FrameIntake();
    // While a modal box runs, the note waits: the box owns the window until it ends.
    if (root && view->Window() && !InModalLoop() && intake != loadingDialog_.HasWindow()) {
        // Outside a window message the tree draws only with a context attached.
        WindowContextScope scope(*root, *view->Window());
        if (intake) {
            loadingDialog_.SetWindowText(CatalogText("inf.img.load", "Load Image"));
            loadingDialog_.SetDlgItemText(CLoadingDialog::kTextItem, CatalogText("inf.img.loading", "Loading image data..."));
            loadingDialog_.Create(*root);
        } else {
            loadingDialog_.DestroyWindow();
        }
    }

    if (imageLoadRequest_) {
        imageLoadRequest_ = false;
        LoadFirstQueuedImage();
    }

    ServeHost();
    // At most one deferred action of the host link per pass; a failed frame's cancel waits its turn.
    if (afterFrame_.exchange(false, std::memory_order_acq_rel)) AfterFrameLoaded();
    else if (cancelHandBack_.exchange(false, std::memory_order_acq_rel)) HandBackLook(0);
    return Application::OnIdle(count);
}

bool DUrirudADEdu::NeedsPolling() const {
    return ServesHost() || menuCommands_->HasOpeners();
}

int DUrirudADEdu::ExitInstance() {
    loadingDialog_.DestroyWindow();
    // A render thread that does not stop may still be building the prototypes: they are left alone.
    if (renderThread_.Stop(4000)) {
        DestroyToolPrototypes();
        ReleaseGLExtensionList();
    }
    // A host still waiting takes the session as cancelled.
    hostLink_.Leave(static_cast<uint32_t>(Platform::CurrentProcessId()));
    hostLink_.CloseSessionBlock();
    ReleaseLookLibraries();
    FreeBlendTable();
    const int code = Application::ExitInstance();
    return startUpFailed_ && code == 0 ? 1 : code;
}

void DUrirudADEdu::RefreshActiveView() {
    DIvazevAVAzer* view = ActiveView();
    MainPanel* panel = view ? view->MainPanel() : nullptr;
    if (!panel || !view->Window()) return;
    panel->RefreshLookPane();
    // Outside a window message the tree draws only with a context attached.
    WindowContext context(view->Window());
    const bool attached = panel->GetWindowContext() == nullptr;
    if (attached) panel->AttachWindowContext(&context);
    panel->Repaint();
    if (attached) {
        panel->DetachWindowContext();
        view->Window()->Present();
    }
}

void ShowMessage(const std::string& text) { AppFrame::MessageBox(DUrirudADEdu::Instance(), text, false, false); }

bool AskOkCancel(const std::string& text, const std::string&, const std::string&, bool defaultCancel) {
    return AppFrame::MessageBox(DUrirudADEdu::Instance(), text, true, defaultCancel) == AppFrame::Dialog::kOk;
}
