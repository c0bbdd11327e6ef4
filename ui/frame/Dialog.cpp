#include "ui/frame/Dialog.h"

#include "ui/frame/Application.h"
#include "ui/frame/View.h"
#include "platform/text/Utf8.h"
#include "platform/window/Window.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/toolkit/WindowHost.h"
#include "ui/toolkit/ChildPanes.h"

#include <cstdio>
#include <functional>

namespace AppFrame {

namespace {
constexpr int kCaptionHeight = 20;
constexpr uint32_t kBoxColour = 0xFF2E2E2E;
constexpr uint32_t kCaptionColour = 0xFF1C1C1C;
constexpr uint32_t kTextColour = 0xFFE6E6E6;
}  // namespace

std::vector<std::string> WrapDialogText(const std::string& text, int width) {
    std::vector<std::string> lines;
    Labeler& labeler = Labeler::Shared();
    std::string line;
    // The longest start of word, whole characters, that fits; one character at least.
    const auto fitting = [&](const std::string& word) {
        size_t end = Utf8::NextBoundary(word, 0);
        for (size_t next; end < word.size(); end = next) {
            next = Utf8::NextBoundary(word, end);
            if (labeler.TextWidth(std::string_view(word).substr(0, next)) > width) break;
        }
        return end;
    };
    auto flush = [&] {
        // Greedy word wrap; a word wider than the line (a file's path) goes on lines of its own,
        // broken after a '/' where one fits, so that none of it is cut off at the box's edge.
        std::string current, word;
        auto put = [&] {
            if (word.empty()) return;
            const std::string tried = current.empty() ? word : current + " " + word;
            if (labeler.TextWidth(tried) <= width) {
                current = tried;
                word.clear();
                return;
            }
            if (!current.empty()) lines.push_back(current);
            while (!word.empty() && labeler.TextWidth(word) > width) {
                size_t cut = fitting(word);
                const size_t slash = word.rfind('/', cut - 1);
                if (slash != std::string::npos && slash > 0) cut = slash + 1;
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            current = word;
            word.clear();
        };
        for (char c : line) {
            if (c == ' ') put();
            else word += c;
        }
        put();
        lines.push_back(current);
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            flush();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    flush();
    return lines;
}

// The captioned box; its buttons' command notices end up here.
class DialogBox : public ControlPane {
public:
    DialogBox(Dialog& dialog, ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), dialog_(dialog) {}
    // The tree may delete the box with the root it stands in (the window closing); the dialog must
    // not reach for it afterwards.
    ~DialogBox() override {
        if (dialog_.box_ == this) {
            dialog_.box_ = nullptr;
            dialog_.host_ = nullptr;
        }
    }

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        const Rect b = BoundsInBuffer(*this, clip, offset);
        const Rect area = ClipInBuffer(clip, offset);
        DrawDialogFrame(buffer, b, area, dialog_.caption_);
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont10_13());
        for (const Dialog::Item& item : dialog_.items_) {
            if (item.button) continue;
            const int left = b.left + Dialog::UnitsToPixelsX(item.x);
            const int top = b.top + kCaptionHeight + Dialog::UnitsToPixelsY(item.y);
            const int width = Dialog::UnitsToPixelsX(item.width);
            const int lineHeight = labeler.LineHeight() + 2;
            int y = top;
            for (const std::string& line : WrapDialogText(item.text, width)) {
                labeler.DrawText(buffer, line, {left, y, left + width, y + lineHeight}, item.align, kTextColour,
                                 ColorBlack, true, &area, 256);
                y += lineHeight;
            }
        }
    }

    int NotifyCommand(ControlPane* sender) override {
        dialog_.OnCommand(sender->Id());
        return 1;
    }

private:
    Dialog& dialog_;
};

namespace {
// The window under a modal dialog: a dimmed picture of what the window showed, with the box on top.
class ModalRoot : public TopControlPane {
public:
    ModalRoot(Dialog& dialog, const Rect& rect, std::vector<uint32_t> picture, int width, int height)
        : TopControlPane(rect), dialog_(dialog), picture_(std::move(picture)), pictureWidth_(width), pictureHeight_(height) {}

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        DrawDimmedPicture(buffer, clip, offset, picture_, pictureWidth_, pictureHeight_);
    }

    void DeclareParameters() override {}

    bool OnKeyDown(int key, const ModifierKeys& keys) override {
        if (key == Key::kReturn) dialog_.OnOK();
        else if (key == Key::kEscape) dialog_.OnCancel();
        else return TopControlPane::OnKeyDown(key, keys);
        return true;
    }

private:
    Dialog& dialog_;
    std::vector<uint32_t> picture_;
    int pictureWidth_, pictureHeight_;
};
}  // namespace

void DrawDimmedPicture(ImageBuffer& buffer, const Rect& clip, Point offset, const std::vector<uint32_t>& picture, int width,
                       int height) {
    for (int y = clip.top; y < clip.bottom; ++y) {
        uint32_t* row = buffer.Row(offset.y + y - clip.top) + offset.x;
        for (int x = clip.left; x < clip.right; ++x) {
            uint32_t p = 0xFF202020;
            if (x >= 0 && y >= 0 && x < width && y < height)
                p = 0xFF000000 | ((picture[static_cast<size_t>(y) * width + x] >> 1) & 0x7F7F7F);
            row[x - clip.left] = p;
        }
    }
}

void DrawDialogFrame(ImageBuffer& buffer, const Rect& b, const Rect& area, const std::string& caption) {
    buffer.FillRect(b.left, b.top, b.right, b.bottom, kBoxColour, 256, &area);
    buffer.FillRect(b.left, b.top, b.right, b.top + kCaptionHeight, kCaptionColour, 256, &area);
    buffer.FrameRect(b, ColorGray102, 1, 256, &area);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    labeler.DrawText(buffer, caption, {b.left + 8, b.top, b.right - 8, b.top + kCaptionHeight}, Labeler::kLeft, kTextColour,
                     ColorBlack, true, &area, 256);
}

namespace {
// What stands around a pane dialog's content: the dimmed window and the box's frame and caption.
class PaneBackdrop : public TopControlPane {
public:
    PaneBackdrop(const Rect& rect, std::vector<uint32_t> picture, int width, int height, Rect box, std::string caption)
        : TopControlPane(rect), picture_(std::move(picture)), width_(width), height_(height), box_(box), caption_(std::move(caption)) {}
    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        DrawDimmedPicture(buffer, clip, offset, picture_, width_, height_);
        const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
        const Rect box = box_.Offset(offset.x - clip.left, offset.y - clip.top);
        // Without a caption the box is a plain thin border around the content.
        if (caption_.empty()) buffer.FrameRect(box, ColorGray102, 1, 256, &area);
        else DrawDialogFrame(buffer, box, area, caption_);
    }

private:
    std::vector<uint32_t> picture_;
    int width_, height_;
    Rect box_;
    std::string caption_;
};
}  // namespace

namespace {
// The modal loop of a dialog over the main window: the window's events go to root the dialog's way
// and the application's idle passes run between them, until done. The close button cancels; a
// request to end the program (SIGTERM) cancels and goes on to the application, which ends as on a
// close request. A close request an idle pass makes (a host's) cancels as well and is left for the
// application: the box may stand over a window hidden for the host, where nobody can answer it.
// backdrop, when given, paints what stands around root first, on every paint and size change (root
// keeps its own size and place then). Afterwards the main view gets its window,
// its timer and its picture back, unless a dialog under this one takes them itself.
void RunModalLoop(Application& app, Platform::Window& window, TopControlPane& root, const std::function<void()>& backdrop,
                  const std::function<bool()>& done, const std::function<void()>& cancel) {
    app.ModalStarted();
    {
        WindowHost host(window, WindowHost::Kind::Dialog);
        host.SetFailureReport([&app](int code, const std::string& text) { app.ReportFailure(code, text); });
        host.SetRoot(&root);
        Platform::WindowEvent paint;
        paint.kind = Platform::WindowEventKind::Paint;
        auto paintAll = [&] {
            if (backdrop) backdrop();
            host.Dispatch(paint);
        };
        paintAll();
        Platform::WindowEvent event;
        long idleCount = 0;  // -1 once the idle passes asked for no more, until the next event
        unsigned modalsEnded = app.ModalsEnded();
        while (!done()) {
            if (window.WaitEvent(event, idleCount < 0 ? 50 : 0)) {
                idleCount = 0;
                if (event.kind == Platform::WindowEventKind::Close || event.kind == Platform::WindowEventKind::Quit) {
                    cancel();
                    if (event.kind == Platform::WindowEventKind::Quit) app.PostClose();
                    break;
                }
                const bool repaint = backdrop && (event.kind == Platform::WindowEventKind::Paint ||
                                                  event.kind == Platform::WindowEventKind::Size);
                if (repaint) paintAll();
                else host.Dispatch(event);
            } else if (idleCount >= 0 && !app.OnIdle(idleCount++)) {
                idleCount = -1;
            }
            if (app.CloseRequested()) {
                cancel();
                break;
            }
            if (app.ModalsEnded() != modalsEnded) {
                // A box opened over this one and is gone: the window, its timer and its picture are ours again.
                modalsEnded = app.ModalsEnded();
                SetInputWindow(&window);
                window.StartTimer(20);
                paintAll();
            }
        }
        host.SetRoot(nullptr);
    }
    // The press that closed the box was the box's.
    window.ClaimKeyPresses();
    app.ModalEnded();
    if (View* view = app.MainWindow() ? app.MainWindow()->GetActiveView() : nullptr; view && !app.InModalLoop()) {
        SetInputWindow(&window);
        window.StartTimer(20);
        view->OnDraw();
    }
}
}  // namespace

ModalScene TakeModalScene(Application& app) {
    ModalScene scene;
    FrameWindow* frame = app.MainWindow();
    scene.window = frame ? frame->Window() : nullptr;
    if (!scene.window) return scene;
    // The press that opened the box was meant for the window behind it.
    scene.window->ClaimKeyPresses();
    scene.width = scene.window->ClientWidth();
    scene.height = scene.window->ClientHeight();
    if (!scene.window->ReadPixels(scene.picture, scene.pictureWidth, scene.pictureHeight))
        scene.pictureWidth = scene.pictureHeight = 0;
    EnsureBackBuffer(scene.width, scene.height);
    return scene;
}

int PaneDialog::DoModal(Application& app, TopControlPane& content) {
    ModalScene scene = TakeModalScene(app);
    Platform::Window* window = scene.window;
    if (!window) return -1;
    const int w = scene.width, h = scene.height;
    const int cw = content.GetRect().Width(), ch = content.GetRect().Height();
    const int captionHeight = caption_.empty() ? 0 : kCaptionHeight;
    const int left = (w - cw) / 2, top = (h - ch + captionHeight) / 2;
    content.SetRect({left, top, left + cw, top + ch});
    PaneBackdrop backdrop({0, 0, w, h}, std::move(scene.picture), scene.pictureWidth, scene.pictureHeight,
                          {left - 1, top - captionHeight - 1, left + cw + 1, top + ch + 1}, caption_);
    ended_ = false;
    result_ = Dialog::kCancel;
    RunModalLoop(app, *window, content, [&] {
        WindowContextScope scope(backdrop, *window);
        backdrop.Repaint();
    }, [this] { return ended_; }, [this] { EndDialog(Dialog::kCancel); });
    return result_;
}

void PaneDialog::EndDialog(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

Dialog::Dialog(std::string caption, int widthUnits, int heightUnits)
    : caption_(std::move(caption)),
      width_(UnitsToPixelsX(widthUnits)),
      height_(UnitsToPixelsY(heightUnits)) {}

Dialog::~Dialog() { DestroyWindow(); }

void Dialog::AddText(uint32_t id, const std::string& text, int x, int y, int width, int height, int align) {
    items_.push_back({id, false, text, x, y, width, height, align, false});
}

void Dialog::AddButton(uint32_t id, const std::string& text, int x, int y, int width, int height, bool isDefault) {
    items_.push_back({id, true, text, x, y, width, height, 0, isDefault});
}

DialogBox* Dialog::MakeBox(ControlPane& parent, int left, int top) {
    auto* box = NewPane<DialogBox>(*this, &parent, Rect{left, top, left + width_, top + height_ + kCaptionHeight});
    parent.AddChild(box, true);
    for (const Item& item : items_) {
        if (!item.button) continue;
        const int x = UnitsToPixelsX(item.x), y = kCaptionHeight + UnitsToPixelsY(item.y);
        auto* button = NewPane<ButtonControl>(box, Rect{x, y, x + UnitsToPixelsX(item.width), y + UnitsToPixelsY(item.height)},
                                         nullptr, false, nullptr);
        button->SetId(item.id);
        button->SetOffLabel(item.text);
        button->SetOnLabel(item.text);
        if (item.isDefault) button->SetFillColour(0xFF3C3C3C);
        box->AddChild(button, false);
    }
    return box;
}

int Dialog::DoModal(Application& app) {
    ModalScene scene = TakeModalScene(app);
    Platform::Window* window = scene.window;
    if (!window) return -1;
    const int w = scene.width, h = scene.height;
    ModalRoot root(*this, {0, 0, w, h}, std::move(scene.picture), scene.pictureWidth, scene.pictureHeight);
    box_ = MakeBox(root, (w - width_) / 2, (h - height_ - kCaptionHeight) / 2);
    host_ = &root;
    ended_ = false;
    result_ = kCancel;
    RunModalLoop(app, *window, root, {}, [this] { return ended_; }, [this] { OnCancel(); });
    box_ = nullptr;  // the root deleted it
    host_ = nullptr;
    return result_;
}

bool Dialog::Create(TopControlPane& root) {
    if (box_) return false;
    const Rect r = root.GetRect();
    box_ = MakeBox(root, (r.Width() - width_) / 2, (r.Height() - height_ - kCaptionHeight) / 2);
    host_ = &root;
    box_->Repaint();
    return true;
}

void Dialog::DestroyWindow() {
    if (!box_ || !host_) return;
    DialogBox* box = box_;
    box_ = nullptr;
    const Rect r = box->GetRect();
    host_->DeleteChild(box);
    host_->RepaintRect(r);
    host_ = nullptr;
}

void Dialog::SetWindowText(const std::string& caption) {
    caption_ = caption;
    if (box_) box_->Repaint();
}

void Dialog::SetDlgItemText(uint32_t id, const std::string& text) {
    for (Item& item : items_)
        if (item.id == id) item.text = text;
    if (box_) box_->Repaint();
}

std::string Dialog::ItemText(uint32_t id) const {
    for (const Item& item : items_)
        if (item.id == id) return item.text;
    return {};
}

void Dialog::EndDialog(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

void Dialog::OnCommand(uint32_t id) { EndDialog(static_cast<int>(id)); }

void Dialog::OnOK() {
    for (const Item& item : items_)
        if (item.button && item.isDefault) return OnCommand(item.id);
    EndDialog(kOk);
}

void Dialog::OnCancel() { EndDialog(kCancel); }

std::unique_ptr<Dialog> MakeMessageBox(const std::string& text, bool okCancel, bool defaultCancel, const TextCatalog& catalog) {
    Labeler::Shared().SetFont(GetFont10_13());
    const int lines = static_cast<int>(WrapDialogText(text, Dialog::UnitsToPixelsX(250)).size());
    const int textUnits = (lines * (Labeler::Shared().LineHeight() + 2) * 8 + 12) / 13;
    auto box = std::make_unique<Dialog>("", 270, textUnits + 44);
    box->AddText(0, text, 10, 10, 250, textUnits, 0);
    const int buttonsY = textUnits + 22;
    const std::string ok = catalog.Lookup("btn.ok", "OK");
    if (okCancel) {
        box->AddButton(Dialog::kOk, ok, 80, buttonsY, 50, 14, !defaultCancel);
        box->AddButton(Dialog::kCancel, catalog.Lookup("btn.cancel", "Cancel"), 140, buttonsY, 50, 14, defaultCancel);
    } else {
        box->AddButton(Dialog::kOk, ok, 110, buttonsY, 50, 14, true);
    }
    return box;
}

int MessageBox(Application* app, const std::string& text, bool okCancel, bool defaultCancel) {
    Platform::Window* window = app && app->MainWindow() ? app->MainWindow()->Window() : nullptr;
    if (!window) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return Dialog::kOk;
    }
    return MakeMessageBox(text, okCancel, defaultCancel)->DoModal(*app);
}

}  // namespace AppFrame
