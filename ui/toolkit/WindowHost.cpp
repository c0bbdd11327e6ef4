#include "ui/toolkit/WindowHost.h"

#include "app/model/TextCatalog.h"
#include "platform/ExceptionInfo.h"
#include "platform/window/Window.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/TopControlPane.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

namespace {

using Platform::VirtualKey::Delete;
using Platform::VirtualKey::Down;
using Platform::VirtualKey::Left;
using Platform::VirtualKey::Right;
using Platform::VirtualKey::Up;

// What the user reads of a failure that came with no text of ours: the library's own text means
// nothing to them.
App::ExceptionInfo UnexplainedFailure(const char* reason) {
    return App::ExceptionInfo(App::ExceptionInfo::kUnknown,
                              WithReason(CatalogText("err.event", "What you did last could not be finished."), reason));
}

}  // namespace

// One window message: the context scope detaches on the way out (and shows what was drawn), whatever
// the tree throws. The failing event is dropped and reported; the next one finds the tree as the
// failure left it.
template <class Calls>
void WindowHost::InContext(TopControlPane* root, Calls&& calls) {
    if (!root) return;
    std::optional<App::ExceptionInfo> failure;
    try {
        WindowContextScope scope(*root, window_);
        calls(scope.Context());
        // An input event's drawing goes out with its pass, which follows at once; a pass's with the
        // picture it asked for, when one is on its way.
        if (passFollows_ || (presentHold_ && presentHold_())) scope.PresentWithin(kHeldPresentMilliseconds);
        else if (window_.PresentOwed()) scope.Context().drawn = true;
    } catch (const App::ExceptionInfo& e) {
        failure = e;
    } catch (const std::bad_alloc&) {
        failure = UnexplainedFailure(OutOfMemoryReason());
    } catch (const std::exception&) {
        failure = UnexplainedFailure(CatalogText("err.why.internal", "The editor ran into a fault of its own."));
    } catch (...) {
        failure = App::ExceptionInfo(App::ExceptionInfo::kUnknown);
    }
    if (failure) Report(failure->code, failure->message);
}

void WindowHost::Report(int code, const std::string& text) const {
    if (report_) report_(code, text);
    else std::fprintf(stderr, "error %d: %s\n", code, text.c_str());
}

int ToolkitKeyOfPress(int virtualKey) {
    switch (virtualKey) {
    case Left: return Key::kLeft;
    case Right: return Key::kRight;
    case Up: return Key::kUp;
    case Down: return Key::kDown;
    case Delete: return Key::kDelete;
    default: return 0;
    }
}

int ToolkitKeyOfRelease(int virtualKey) {
    const int key = ToolkitKeyOfPress(virtualKey);
    return key ? key : virtualKey;
}

bool TypesCharacter(int virtualKey) {
    using namespace Platform::VirtualKey;
    return Platform::ControlCharacterOfKey(virtualKey) != 0 || virtualKey == Space || (virtualKey >= '0' && virtualKey <= '9') ||
           (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= Numpad0 && virtualKey <= Divide) ||
           (virtualKey >= 0xBA && virtualKey <= 0xE2);
}

int DialogKeyOf(int virtualKey) {
    using namespace Platform::VirtualKey;
    if (virtualKey >= Numpad0 && virtualKey <= Numpad0 + 9) return '0' + (virtualKey - Numpad0);
    if (virtualKey == Subtract) return '-';
    if (virtualKey == Decimal) return '.';
    return ToolkitKeyOfRelease(virtualKey);
}

WindowHost::WindowHost(Platform::Window& window, Kind kind) : window_(window), kind_(kind) {
    SetInputWindow(&window_);
    window_.StartTimer(kTickMilliseconds);
}

WindowHost::~WindowHost() {
    window_.StopTimer();
    if (InputWindow() == &window_) SetInputWindow(nullptr);
}

bool WindowHost::Dispatch(const Platform::WindowEvent& event) {
    using Platform::WindowEventKind;
    TopControlPane* root = root_;
    auto pointer = [](WindowContext& c) {
        Point p;
        c.CursorPosition(p);
        return p;
    };
    auto keys = [](WindowContext& c) {
        ModifierKeys k;
        c.ReadModifierKeys(k);
        return k;
    };
    passFollows_ = event.kind != WindowEventKind::Timer && event.kind != WindowEventKind::Paint;
    switch (event.kind) {
    case WindowEventKind::Close:
    case WindowEventKind::Quit:
        return false;
    case WindowEventKind::Timer:
        InContext(root, [&](WindowContext& c) {
            root->TickTree();
            root->UpdateTree();
            const Point p = pointer(c);
            root->OnMouseHover(p.x, p.y, keys(c));
        });
        break;
    case WindowEventKind::MouseDown:
        if (event.button != 1) break;
        window_.SetCapture(true);
        InContext(root, [&](WindowContext& c) {
            const Point p = pointer(c);
            if (releaseOutstanding_) {
                root->OnMouseUp(p.x, p.y, 0);
                c.ShowMouseCursor(true);
            }
            releaseOutstanding_ = true;
            root->OnMouseDown(p.x, p.y, keys(c), event.doubleClick, 0);
        });
        break;
    case WindowEventKind::MouseMove:
        // The window gives the pointer's motion between its positions, a warp of the pointer not counted.
        if (!window_.IsButtonDown(1) && !(root && root->WantsPointerMotion())) break;
        InContext(root, [&](WindowContext& c) {
            const Point p = pointer(c);
            root->OnMouseMove(p.x, p.y, event.dx, event.dy, keys(c), 0);
        });
        break;
    case WindowEventKind::MouseUp:
        if (event.button != 1) break;
        window_.SetCapture(false);
        InContext(root, [&](WindowContext& c) {
            const Point p = pointer(c);
            root->OnMouseUp(p.x, p.y, 0);
        });
        releaseOutstanding_ = false;
        break;
    case WindowEventKind::Wheel:
        InContext(root, [&](WindowContext& c) {
            const Point p = pointer(c);
            // 120 per notch becomes 2.5 steps; the horizontal wheel counts the other way.
            const double steps = (event.wheelVertical ? event.wheelDelta : -event.wheelDelta) / 48.0;
            root->OnMouseWheel(p.x, p.y, keys(c), steps, event.wheelVertical);
        });
        break;
    case WindowEventKind::Character:
        InContext(root, [&](WindowContext& c) { root->OnKeyDown(event.key, keys(c)); });
        if (kind_ == Kind::Dialog && window_.HasCapture()) window_.SetCapture(false);
        // A key that turned the pointer-steered mode on keeps the motion coming beyond the window;
        // one that turned it off lets the pointer go, unless a press still holds it.
        if (kind_ == Kind::MainView && root) {
            const bool steered = root->WantsPointerMotion();
            if (steered && !window_.HasCapture()) window_.SetCapture(true);
            else if (!steered && window_.HasCapture() && !window_.IsButtonDown(1)) window_.SetCapture(false);
        }
        break;
    case WindowEventKind::KeyDown: {
        // A key that types arrives once more as its character, which is what a field reads.
        const int key = kind_ == Kind::MainView ? ToolkitKeyOfPress(event.key)
                        : TypesCharacter(event.key) ? 0
                                                    : DialogKeyOf(event.key);
        if (key) InContext(root, [&](WindowContext& c) { root->OnKeyDown(key, keys(c)); });
        break;
    }
    case WindowEventKind::KeyUp: {
        const int key = kind_ == Kind::Dialog ? DialogKeyOf(event.key) : ToolkitKeyOfRelease(event.key);
        InContext(root, [&](WindowContext& c) { root->OnKeyUp(key, keys(c)); });
        break;
    }
    case WindowEventKind::Size:
        InContext(root, [&](WindowContext&) {
            const Rect r = root->GetRect();
            if (r.Width() == event.width && r.Height() == event.height) return;
            root->SetRect({0, 0, event.width, event.height});
            root->LayoutChildren();
            root->Repaint();
        });
        break;
    case WindowEventKind::Paint:
        InContext(root, [&](WindowContext&) { root->Repaint(); });
        break;
    case WindowEventKind::FocusLost:
        // No release will come for a press in progress: end it here, and the pointer a drag hid or
        // held in place comes back.
        window_.SetCapture(false);
        InContext(root, [&](WindowContext& c) {
            if (releaseOutstanding_) {
                const Point p = pointer(c);
                root->OnMouseUp(p.x, p.y, 0);
            }
            root->OnWindowFocusLost();
            c.ShowMouseCursor(true);
        });
        releaseOutstanding_ = false;
        break;
    }
    if (event.kind == WindowEventKind::Timer) KeepTimer();
    // What the event changed reaches the render thread and the screen in the pass that follows it,
    // not on the next tick.
    else if (passFollows_) window_.RequestPass();
    return true;
}

void WindowHost::KeepTimer() {
    // A dialog's modal loop keeps its own timer.
    if (kind_ != Kind::MainView) return;
    const bool wanted = root_ && root_->TreeWantsTicks();
    if (wanted && !window_.TimerRunning()) window_.StartTimer(kTickMilliseconds);
    else if (!wanted) window_.StopTimer();
}

bool WindowHost::RunFor(int milliseconds) {
    const uint32_t start = window_.Milliseconds();
    Platform::WindowEvent event;
    for (;;) {
        const int elapsed = static_cast<int>(window_.Milliseconds() - start);
        const int remaining = milliseconds - elapsed;
        if (!window_.WaitEvent(event, remaining > 0 ? remaining : 0)) {
            if (remaining <= 0) return true;
            continue;
        }
        if (!Dispatch(event)) return false;
    }
}
