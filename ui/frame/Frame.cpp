/*
 * Builds the single-document chain and carries events and commands through it. The template makes
 * a document, a frame and a view; the frame makes the platform window and owns the view; the view
 * hosts the toolkit's control tree in that window. The frame's DispatchEvent offers each window
 * event to the menu bar, then the accelerator table, then the view. RouteCommand sends a command
 * to the view, the document, the frame and the application in turn. Document and view point at
 * each other, and the view clears the document's link when it goes.
 */
#include "ui/frame/Application.h"
#include "ui/frame/Document.h"
#include "ui/frame/FrameWindow.h"
#include "ui/frame/MenuBar.h"
#include "ui/frame/SingleDocTemplate.h"
#include "ui/frame/View.h"
#include "platform/window/Window.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowHost.h"

namespace AppFrame {

// ---- View

View::View() = default;

// Clears the document's back pointer only when it names this view, so the going of a view that
// never became the document's view leaves the link alone.
View::~View() {
    if (document_ && document_->view_ == this) document_->view_ = nullptr;
}

bool View::Create(FrameWindow& frame, Document& document) {
    frame_ = &frame;
    document_ = &document;
    // Only the first view made for a document becomes its view. The links are set even when Create
    // then fails for want of a platform window.
    if (!document.view_) document.view_ = this;
    if (!frame.Window()) return false;
    host_ = std::make_unique<WindowHost>(*frame.Window(), WindowHost::Kind::MainView);
    if (Application* app = frame.App())
        host_->SetFailureReport([app](int code, const std::string& text) { app->ReportFailure(code, text); });
    return OnCreate();
}

void View::SetRoot(TopControlPane* root) {
    if (host_) host_->SetRoot(root);
}

TopControlPane* View::Root() const { return host_ ? host_->Root() : nullptr; }

Platform::Window* View::Window() const { return frame_ ? frame_->Window() : nullptr; }

// Paint is always drawn through OnDraw. Without a host, every other event counts as handled except
// Close and Quit, which still come back false.
bool View::OnWindowEvent(const Platform::WindowEvent& event) {
    if (event.kind == Platform::WindowEventKind::Paint) {
        OnDraw();
        return true;
    }
    return host_ ? host_->Dispatch(event)
                 : event.kind != Platform::WindowEventKind::Close && event.kind != Platform::WindowEventKind::Quit;
}

// Redraws by handing the host a fresh paint event whose other fields keep their defaults.
void View::OnDraw() {
    if (!host_) return;
    Platform::WindowEvent paint;
    paint.kind = Platform::WindowEventKind::Paint;
    host_->Dispatch(paint);
}

// ---- FrameWindow

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow() {
    // The view, whose host was made on the platform window, goes before that window.
    view_.reset();
    window_.reset();
}

bool FrameWindow::Create(Application& app, const WindowFactory& factory, std::string& error) {
    app_ = &app;
    // PreCreateWindow may change the title, size and minimum before the factory reads them.
    PreCreateWindow(params_);
    if (!factory) {
        error = "no window system";
        return false;
    }
    window_ = factory(params_.title, params_.width, params_.height, error);
    if (!window_) return false;
    window_->SetTitle(params_.title);
    // Below it the panels run into each other (the top bar's read-out into its Help switch), also
    // where the window would fill a smaller screen.
    window_->SetMinimumSize(params_.minWidth, params_.minHeight);
    // A failed OnCreate drops the window, so the frame keeps no half-made one.
    if (!OnCreate()) {
        error = "the main window could not be set up";
        window_.reset();
        return false;
    }
    return true;
}

void FrameWindow::SetView(std::unique_ptr<View> view) { view_ = std::move(view); }

void FrameWindow::ShowWindow(bool show) {
    if (!window_) return;
    // Maximises only on the first show. shown_ remembers any show, so a later show keeps the size
    // the window has.
    if (show && params_.maximized && !shown_) window_->Maximize();
    shown_ = shown_ || show;
    window_->Show(show);
    if (show && view_) view_->OnDraw();
}

void FrameWindow::OnClose() { DestroyWindow(); }

WaitCursor::WaitCursor(FrameWindow& frame) : window_(frame.Window()) {
    if (window_) window_->SetCursorShape(Platform::CursorShape::Wait);
}

WaitCursor::~WaitCursor() {
    if (window_) window_->SetCursorShape(Platform::CursorShape::Arrow);
}

void FrameWindow::DestroyWindow() {
    // OnDestroy runs while the view still exists. The menu bar pointer is dropped before the view
    // because the bar lives in the view's tree.
    OnDestroy();
    menuBar_ = nullptr;
    view_.reset();
    window_.reset();
    if (app_) app_->PostQuit(app_->ExitCode());
}

bool FrameWindow::DispatchEvent(const Platform::WindowEvent& event) {
    // False tells the caller that a close was asked for. The menu bar sees events only while there
    // is a view, since it lives in the view's tree.
    if (event.kind == Platform::WindowEventKind::Close || event.kind == Platform::WindowEventKind::Quit) return false;
    if (menuBar_ && view_ && menuBar_->HandleEvent(event)) return true;
    if (event.kind == Platform::WindowEventKind::KeyDown && window_) {
        const Platform::ModifierState m = window_->Modifiers();
        if (const uint32_t command = accelerators_.Translate(event.key, m.control, m.shift, m.alt)) {
            // A null state makes the chosen target run the command rather than report its state.
            RouteCommand(command, nullptr);
            return true;
        }
    }
    return view_ ? view_->OnWindowEvent(event) : true;
}

bool FrameWindow::RouteCommand(uint32_t id, CommandState* state) {
    // A non-null state asks for enabled, checked and text state (as the menu bar does when it
    // opens); null runs the command.
    if (view_ && view_->OnCmdMsg(id, state)) return true;
    if (view_ && view_->GetDocument() && view_->GetDocument()->OnCmdMsg(id, state)) return true;
    if (OnCmdMsg(id, state)) return true;
    return app_ && app_->OnCmdMsg(id, state);
}

// ---- SingleDocTemplate

SingleDocTemplate::SingleDocTemplate(std::string documentStrings, DocumentFactory document, FrameFactory frame,
                                     ViewFactory view)
    : strings_(std::move(documentStrings)),
      makeDocument_(std::move(document)),
      makeFrame_(std::move(frame)),
      makeView_(std::move(view)) {}

SingleDocTemplate::~SingleDocTemplate() = default;

// The title is the document strings up to the first newline, or all of them when there is none:
// "Look\nx" gives "Look".
std::string SingleDocTemplate::Title() const { return strings_.substr(0, strings_.find('\n')); }

bool SingleDocTemplate::OpenDocumentFile(Application& app, std::string& error) {
    std::unique_ptr<Document> document = makeDocument_ ? makeDocument_() : nullptr;
    std::unique_ptr<FrameWindow> frame = makeFrame_ ? makeFrame_() : nullptr;
    std::unique_ptr<View> view = makeView_ ? makeView_() : nullptr;
    if (!document || !frame || !view) {
        error = "the document, its frame or its view could not be made";
        return false;
    }
    if (!frame->Create(app, app.Factory(), error)) return false;
    View* v = view.get();
    // The view is handed to the frame before its Create, so the frame owns it whatever follows.
    // The template keeps the document, and the application takes the frame, only after every step
    // succeeds. On any earlier return the local owners destroy what was made.
    frame->SetView(std::move(view));
    if (!v->Create(*frame, *document)) {
        error = "the view could not be made";
        return false;
    }
    if (!document->OnNewDocument()) {
        error = "the new document could not be opened";
        return false;
    }
    document_ = std::move(document);
    app.SetMainWindow(std::move(frame));
    return true;
}

void SingleDocTemplate::CloseAllDocuments() { document_.reset(); }

}  // namespace AppFrame
