/*
 * Implements the Window interface on SDL2: it opens the window and renderer, turns SDL events into
 * WindowEvents, and draws by blitting into a WindowFrame whose changed rectangle goes up to a
 * streaming texture on Present. Translate queues one or more events in pending_. WaitEvent hands
 * them out one at a time through LiveInput, which tracks the pointer and keys and may withhold
 * claimed presses, and it runs the timer, owed presents and requested passes itself between
 * events. Mouse motion goes through PointerMotion, which gives each move its delta and, in
 * relative mode, asks for a warp. Inject pushes script steps onto SDL's own queue as SDL events,
 * so scripted input takes the same path as real input.
 */
#include "platform/window/SdlWindow.h"

#include "platform/window/LiveInput.h"
#include "platform/window/PointerMotion.h"
#include "platform/window/WindowFrame.h"

#include "platform/window/X11Readback.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>

namespace Platform {

namespace {

// The one table from SDL keys to the editor's virtual-key codes.
const std::map<int, int>& KeyTable() {
    // The table is built once, on first use, by an immediately run lambda.
    static const std::map<int, int> table = [] {
        std::map<int, int> t = {
            {SDLK_BACKSPACE, VirtualKey::Back},   {SDLK_TAB, VirtualKey::Tab},          {SDLK_RETURN, VirtualKey::Return},
            {SDLK_ESCAPE, VirtualKey::Escape},    {SDLK_SPACE, VirtualKey::Space},      {SDLK_PAGEUP, VirtualKey::Prior},
            {SDLK_PAGEDOWN, VirtualKey::Next},    {SDLK_END, VirtualKey::End},          {SDLK_HOME, VirtualKey::Home},
            {SDLK_LEFT, VirtualKey::Left},        {SDLK_UP, VirtualKey::Up},            {SDLK_RIGHT, VirtualKey::Right},
            {SDLK_DOWN, VirtualKey::Down},        {SDLK_INSERT, VirtualKey::Insert},    {SDLK_DELETE, VirtualKey::Delete},
            {SDLK_LSHIFT, VirtualKey::Shift},     {SDLK_LCTRL, VirtualKey::Control},    {SDLK_LALT, VirtualKey::Menu},
            {SDLK_KP_MULTIPLY, VirtualKey::Multiply}, {SDLK_KP_PLUS, VirtualKey::Add}, {SDLK_KP_MINUS, VirtualKey::Subtract},
            {SDLK_KP_PERIOD, VirtualKey::Decimal}, {SDLK_KP_DIVIDE, VirtualKey::Divide},
        };
        // Letters map to their uppercase codes: SDLK_a + 2 maps to 'A' + 2, that is 'C'.
        for (int i = 0; i < 26; ++i) t[SDLK_a + i] = 'A' + i;
        for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = '0' + i;
        // The loop relies on F1 to F12 being consecutive codes on both sides.
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = VirtualKey::F1 + i;
        // SDL numbers the keypad 1..9 then 0.
        t[SDLK_KP_0] = VirtualKey::Numpad0;
        // SDLK_KP_1 + 0 maps to Numpad0 + 1, up to SDLK_KP_9 mapping to Numpad0 + 9.
        for (int i = 0; i < 9; ++i) t[SDLK_KP_1 + i] = VirtualKey::Numpad0 + 1 + i;
        return t;
    }();
    return table;
}

// Keys with a second SDL key of the same meaning; only SDL-to-virtual uses them.
int AliasKey(int sdlKey) {
    // Folding happens before the table lookup, so a right Shift's down and up both track as
    // VirtualKey::Shift in LiveInput.
    switch (sdlKey) {
    case SDLK_RSHIFT: return SDLK_LSHIFT;
    case SDLK_RCTRL: return SDLK_LCTRL;
    case SDLK_RALT: return SDLK_LALT;
    case SDLK_KP_ENTER: return SDLK_RETURN;
    default: return sdlKey;
    }
}

class SdlWindow final : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    bool Open(const std::string& title, int width, int height, std::string& error);

    bool WaitEvent(WindowEvent& event, int timeoutMs) override;
    void Inject(const ScriptStep& step) override;
    void ClaimKeyPresses() override { live_.ClaimKeyPresses(); }

    int ClientWidth() const override { return frame_.Width(); }
    int ClientHeight() const override { return frame_.Height(); }
    void Show(bool show) override { show ? SDL_ShowWindow(window_) : SDL_HideWindow(window_); }
    void Maximize() override {
        // Where no window manager maximises, the window takes the screen's usable area itself.
        SDL_Rect usable;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // The window is moved and sized only when the display and its usable bounds are valid and
        // not empty; SDL_MaximizeWindow runs in either case.
        if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            SDL_SetWindowPosition(window_, usable.x, usable.y);
            SDL_SetWindowSize(window_, usable.w, usable.h);
        }
        SDL_MaximizeWindow(window_);
    }
    // SDL then holds every later size to it, the usable area Maximize takes included.
    void SetMinimumSize(int width, int height) override {
        // A size that is zero or negative is ignored rather than passed to SDL.
        if (width > 0 && height > 0) SDL_SetWindowMinimumSize(window_, width, height);
    }
    void BringForward(bool maximize) override {
        SDL_ShowWindow(window_);
        if (maximize) SDL_MaximizeWindow(window_);
        SDL_RaiseWindow(window_);
    }
    void Minimize() override { SDL_MinimizeWindow(window_); }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void StartTimer(int periodMs) override;
    void StopTimer() override { timerPeriod_ = 0; }
    bool TimerRunning() const override { return timerPeriod_ > 0; }
    void RequestPass() override;
    uint32_t Milliseconds() const override { return SDL_GetTicks(); }
    // A negative sleep is clamped to 0 before the conversion to unsigned, where it would otherwise
    // become a huge delay.
    void Sleep(int milliseconds) override { SDL_Delay(static_cast<Uint32>(std::max(0, milliseconds))); }

    // The position is the one LiveInput last tracked, not a query of SDL, so it matches the events
    // handed out so far.
    void CursorPosition(int& x, int& y) const override { x = live_.X(); y = live_.Y(); }
    void SetCapture(bool capture) override;
    bool HasCapture() const override { return captured_; }
    void SetCursorShape(CursorShape shape) override;
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void WarpCursor(int x, int y) override;
    // SDL's own relative mode is left off: it takes motion from the device, which a pointer moved by
    // positions or one with absolute axes does not give as motion, and it reports positions of its own.
    void SetRelativeMotion(bool on) override { motion_.SetRelative(on); }
    ModifierState Modifiers() const override { return live_.Modifiers(); }
    bool IsButtonDown(int button) const override { return live_.ButtonDown(button); }

    void Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) override;
    void Present() override;
    void PresentWithin(int milliseconds) override;
    bool PresentOwed() const override { return presentOwed_; }
    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) override;

private:
    bool Translate(const SDL_Event& e);
    bool MakeTexture(int width, int height);
    PointerMotion::Area PointerArea() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowFrame frame_;
    SDL_Rect dirty_{0, 0, 0, 0};
    std::deque<WindowEvent> pending_;
    LiveInput live_;
    PointerMotion motion_;
    // Scripted button events need their own coordinates, and Inject takes them from the last
    // scripted move or warp.
    int scriptX_ = 0, scriptY_ = 0;
    // The timer is kept by WaitEvent itself: a thread of SDL's pushing events would wake the display
    // connection on every tick, which an idle editor must not pay for.
    int timerPeriod_ = 0;
    Uint32 nextTimer_ = 0;
    // A present put off by PresentWithin, and when it is due.
    bool presentOwed_ = false;
    Uint32 presentDue_ = 0;
    // A pass asked for; the first ask also pushes an event of this type, which wakes a waiting SDL.
    std::atomic<bool> passRequested_{false};
    // The value -1 means that no event type was registered; RequestPass then pushes nothing.
    Uint32 wakeEventType_ = static_cast<Uint32>(-1);
    bool captured_ = false;
    bool initialised_ = false;
    std::map<CursorShape, SDL_Cursor*> cursors_;
};

SdlWindow::~SdlWindow() {
    StopTimer();
    for (auto& [shape, cursor] : cursors_) SDL_FreeCursor(cursor);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The window objects above are null-checked, so a window that failed partway through Open
    // still tears down; the SDL subsystems are released only if Open initialised them.
    if (!initialised_) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    // The last user of SDL also lets it close what it opened on the side (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string& error) {
    // SDL_QUIT then comes only from its SIGTERM and SIGINT handlers, never from the close button.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    initialised_ = true;
    // SDL_RegisterEvents returns (Uint32)-1 when no user event type is left, which matches the
    // field's unset value.
    wakeEventType_ = SDL_RegisterEvents(1);
    // Without a display SDL falls back to drivers that show nothing; a program nobody can see would
    // run for ever. Such a driver serves only when SDL_VIDEODRIVER names it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    // With SDL_VIDEODRIVER=dummy the dummy driver is let through; if SDL_VIDEODRIVER is unset and
    // SDL picks dummy, Open fails with the message below.
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("no display to show the window on (only the video driver \"") + driver + "\" was found)";
        return false;
    }
    // The window is created hidden; Show or BringForward makes it visible.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    // An accelerated renderer is tried first, then the software one.
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window_ || !renderer_) {
        error = SDL_GetError();
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The texture is sized from the window's actual size, which may differ from the width and
    // height asked for.
    if (!MakeTexture(w, h)) {
        error = SDL_GetError();
        return false;
    }
    // SDL sends SDL_TEXTINPUT events only while text input is started, and Translate turns those
    // events into Character events.
    SDL_StartTextInput();
    return true;
}

bool SdlWindow::MakeTexture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    frame_.Resize(width, height);
    dirty_ = {0, 0, frame_.Width(), frame_.Height()};
    // Even at zero size, the frame is resized and marked wholly dirty; no texture then exists, and
    // Present returns early.
    if (width <= 0 || height <= 0) return true;
    // ARGB8888 is our pixel word, so rows go up without conversion; alpha is not blended.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

void SdlWindow::StartTimer(int periodMs) {
    // A period of zero or less becomes 1 ms, so StartTimer(0) still starts a timer that ticks
    // every millisecond.
    timerPeriod_ = std::max(1, periodMs);
    nextTimer_ = SDL_GetTicks() + static_cast<Uint32>(timerPeriod_);
}

void SdlWindow::RequestPass() {
    // exchange returns the old flag, so only the first request before WaitEvent clears it pushes a
    // wake event; later requests just leave the flag set.
    if (passRequested_.exchange(true, std::memory_order_acq_rel) || wakeEventType_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wakeEventType_;
    SDL_PushEvent(&e);
}

bool SdlWindow::WaitEvent(WindowEvent& event, int timeoutMs) {
    // The timeout counts from here across all passes of the loop.
    const Uint32 start = SDL_GetTicks();
    // A tick or a requested pass is delivered as a Timer event at the tracked pointer position.
    auto timerEvent = [&] {
        event = WindowEvent{};
        event.kind = WindowEventKind::Timer;
        event.x = live_.X();
        event.y = live_.Y();
        return true;
    };
    for (;;) {
        // Each queued event goes through Track before Deliverable, so even a withheld event
        // updates the pointer, buttons and modifiers.
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            live_.Track(event);
            if (live_.Deliverable(event)) return true;
            continue;
        }
        // A due tick comes before SDL's next event, so that a stream of moves never starves it.
        const Uint32 now = SDL_GetTicks();
        // Tick times are Uint32 and wrap, hence the signed difference: with presentDue_ at
        // 4294967290 and now at 5 after the wrap, the difference is 11, so the present is due.
        if (presentOwed_ && static_cast<int32_t>(now - presentDue_) >= 0) Present();
        if (timerPeriod_ > 0 && static_cast<int32_t>(now - nextTimer_) >= 0) {
            // Like a window timer, a late tick fires once, not once per missed period.
            nextTimer_ = now + static_cast<Uint32>(timerPeriod_);
            // The tick is the pass asked for.
            passRequested_.store(false, std::memory_order_release);
            return timerEvent();
        }
        SDL_Event e;
        if (SDL_PollEvent(&e)) {
            // Whatever Translate queued is drained by the next pass of the loop.
            Translate(e);
            continue;
        }
        // Only with nothing queued or due does a requested pass become a Timer event; the wake
        // event itself falls to Translate's default case.
        if (passRequested_.exchange(false, std::memory_order_acq_rel)) return timerEvent();
        // A negative timeout waits without limit; otherwise the wait is what remains, so a
        // timeoutMs of 100 with 30 elapsed gives 70.
        int wait = timeoutMs < 0 ? -1 : timeoutMs - static_cast<int>(now - start);
        if (timeoutMs >= 0 && wait <= 0) return false;
        if (timerPeriod_ > 0) {
            const int untilTick = static_cast<int>(nextTimer_ - now);
            // The wait is cut to the next tick: 70 left with a tick due in 16 gives 16; with no
            // timeout, the tick alone bounds the wait.
            wait = wait < 0 ? untilTick : std::min(wait, untilTick);
        }
        if (presentOwed_) {
            // The clamp keeps the wait from going negative, which would mean waiting without
            // limit.
            const int untilPresent = std::max(static_cast<int>(presentDue_ - now), 0);
            wait = wait < 0 ? untilPresent : std::min(wait, untilPresent);
        }
        // An event that arrives during the wait is translated here; a timeout loops round to check
        // the timer and the deadline again.
        if (wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait)) Translate(e);
    }
}

// Returns whether an event was queued; each event starts at the tracked pointer position.
bool SdlWindow::Translate(const SDL_Event& e) {
    WindowEvent w;
    w.x = live_.X();
    w.y = live_.Y();
    switch (e.type) {
    case SDL_QUIT:
        w.kind = WindowEventKind::Quit;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            w.kind = WindowEventKind::Close;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // A size change that leaves the frame's size as it was is dropped, so the texture is
            // not rebuilt and no Size event is sent.
            if (e.window.data1 == frame_.Width() && e.window.data2 == frame_.Height()) return false;
            // The frame takes the new size first, so the Size event reports the frame's own width
            // and height.
            MakeTexture(e.window.data1, e.window.data2);
            w.kind = WindowEventKind::Size;
            w.width = frame_.Width();
            w.height = frame_.Height();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            w.kind = WindowEventKind::Paint;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Key releases that happen elsewhere never arrive here.
            live_.ReleaseAll();
            w.kind = WindowEventKind::FocusLost;
        } else {
            return false;
        }
        break;
    case SDL_MOUSEMOTION: {
        // Mouse events that SDL makes from touch input are ignored.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        // The area is computed only while relative motion is on, since PointerMotion ignores it
        // otherwise.
        const PointerMotion::Step step = motion_.Move(e.motion.x, e.motion.y, motion_.Relative() ? PointerArea() : PointerMotion::Area{});
        w.kind = WindowEventKind::MouseMove;
        w.x = e.motion.x;
        w.y = e.motion.y;
        // The delta is the motion as PointerMotion counts it, not SDL's xrel and yrel.
        w.dx = step.dx;
        w.dy = step.dy;
        if (step.warp) {
            // The X server reports the warp as a move of its own, behind those already on their way.
            SDL_WarpMouseInWindow(window_, step.warpX, step.warpY);
            motion_.Warped(step.warpX, step.warpY, true);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        const int b = e.button.button;
        // Only left, middle and right map to buttons 1 to 3; any other button gives 0 and is
        // dropped.
        w.button = b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b == SDL_BUTTON_RIGHT ? 3 : 0;
        if (!w.button) return false;
        w.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
        // Any click count of 2 or more marks a double click, so a triple click does too.
        w.doubleClick = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks >= 2;
        w.x = e.button.x;
        w.y = e.button.y;
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel's values are negated, so that a positive delta always means the same
        // direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const float y = e.wheel.preciseY * flip, x = e.wheel.preciseX * flip;
        if (y != 0) {
            w.kind = WindowEventKind::Wheel;
            // Each axis makes its own Wheel event, vertical first; 1.25 notches give 150.
            w.wheelDelta = static_cast<int>(std::lround(y * 120));
            w.wheelVertical = true;
            pending_.push_back(w);
        }
        if (x != 0) {
            w.kind = WindowEventKind::Wheel;
            w.wheelDelta = static_cast<int>(std::lround(x * 120));
            w.wheelVertical = false;
            pending_.push_back(w);
        }
        // This case queues its own events and returns here; when both axes are 0, it queues
        // nothing.
        return x != 0 || y != 0;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A key absent from the table gives 0, so both its down and its up are dropped.
        const int vk = VirtualKeyOfSdlKey(e.key.keysym.sym);
        if (!vk) return false;
        w.kind = e.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
        w.key = vk;
        pending_.push_back(w);
        // Characters for printable keys come from SDL_TEXTINPUT; only the control keys add one
        // here, and only on the down.
        if (e.type == SDL_KEYDOWN) {
            if (const int c = ControlCharacterOfKey(vk)) {
                w.kind = WindowEventKind::Character;
                w.key = c;
                pending_.push_back(w);
            }
        }
        return true;
    }
    case SDL_TEXTINPUT: {
        ScriptStep text;
        text.kind = ScriptStep::Text;
        text.text = e.text.text;
        int x = w.x, y = w.y;
        // Going through EventsOfStep's Text case makes decoding, and the replacement of malformed
        // bytes, match scripted text; the copies of the position keep the real pointer as it is.
        std::vector<WindowEvent> chars = EventsOfStep(text, x, y);
        pending_.insert(pending_.end(), chars.begin(), chars.end());
        return !chars.empty();
    }
    default:
        return false;
    }
    // The single-event cases end here.
    pending_.push_back(w);
    return true;
}

void SdlWindow::Inject(const ScriptStep& step) {
    const Uint32 id = SDL_GetWindowID(window_);
    SDL_Event e{};
    switch (step.kind) {
    case ScriptStep::MoveTo:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = step.x;
        e.motion.y = step.y;
        // SDL's button events carry their own position, so the move is remembered for the button
        // events that follow.
        scriptX_ = step.x;
        scriptY_ = step.y;
        SDL_PushEvent(&e);
        break;
    case ScriptStep::Press:
    case ScriptStep::DoubleClick:
    case ScriptStep::Release:
        e.type = step.kind == ScriptStep::Release ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        e.button.windowID = id;
        // Any button number other than 2 or 3 presses the left button.
        e.button.button = static_cast<Uint8>(step.button == 2 ? SDL_BUTTON_MIDDLE : step.button == 3 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        e.button.state = step.kind == ScriptStep::Release ? SDL_RELEASED : SDL_PRESSED;
        e.button.clicks = static_cast<Uint8>(step.kind == ScriptStep::DoubleClick ? 2 : 1);
        e.button.x = scriptX_;
        e.button.y = scriptY_;
        SDL_PushEvent(&e);
        break;
    case ScriptStep::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        (step.vertical ? e.wheel.preciseY : e.wheel.preciseX) = static_cast<float>(step.wheel);
        (step.vertical ? e.wheel.y : e.wheel.x) = static_cast<Sint32>(step.wheel);
        SDL_PushEvent(&e);
        break;
    case ScriptStep::Key:
    case ScriptStep::KeyPress:
    case ScriptStep::KeyRelease: {
        // A virtual key with no SDL key gives SDLK_UNKNOWN, which Translate then drops because it
        // maps to no virtual key.
        const int sdlKey = SdlKeyOfVirtualKey(step.key);
        e.key.windowID = id;
        e.key.keysym.sym = sdlKey;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKey);
        // Key pushes a down and then an up; KeyPress pushes only the down, and KeyRelease only the
        // up.
        if (step.kind != ScriptStep::KeyRelease) {
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            SDL_PushEvent(&e);
        }
        if (step.kind != ScriptStep::KeyPress) {
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        }
        break;
    }
    case ScriptStep::Text:
        // SDL carries typed text in chunks of at most 31 bytes; split on character boundaries.
        for (size_t i = 0; i < step.text.size();) {
            // Each chunk leaves room for the terminating zero, and t is zero-filled, so the copy
            // stays terminated.
            size_t n = std::min<size_t>(step.text.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
            while (n > 0 && i + n < step.text.size() && (static_cast<unsigned char>(step.text[i + n]) & 0xC0) == 0x80) --n;
            // n reaches 0 only when 31 bytes in a row are continuation bytes; the rest of the text
            // is then not sent.
            if (n == 0) break;
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            t.text.windowID = id;
            std::memcpy(t.text.text, step.text.data() + i, n);
            SDL_PushEvent(&t);
            i += n;
        }
        break;
    case ScriptStep::Resize:
        // The Size event comes later, from SDL's report of the new size, through Translate.
        SDL_SetWindowSize(window_, step.x, step.y);
        break;
    case ScriptStep::FocusLoss: {
        SDL_Event f{};
        f.type = SDL_WINDOWEVENT;
        f.window.windowID = id;
        f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&f);
        break;
    }
    case ScriptStep::Wait:
        break;
    }
}

void SdlWindow::SetCapture(bool capture) {
    // HasCapture reports the last request.
    captured_ = capture;
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetCursorShape(CursorShape shape) {
    // A cursor is created once per shape, kept in cursors_ and freed in the destructor; a creation
    // that fails stays null and is tried again on the next call.
    SDL_Cursor*& cursor = cursors_[shape];
    if (!cursor) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (shape) {
        case CursorShape::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
        case CursorShape::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case CursorShape::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
        case CursorShape::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case CursorShape::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
        case CursorShape::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
        case CursorShape::Crosshair: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case CursorShape::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
        }
        cursor = SDL_CreateSystemCursor(id);
    }
    if (cursor) SDL_SetCursor(cursor);
}

void SdlWindow::WarpCursor(int x, int y) {
    // LiveInput's pointer and the script's pointer move at once, so CursorPosition and later
    // scripted clicks use the new place before SDL's motion event arrives.
    SDL_WarpMouseInWindow(window_, x, y);
    motion_.Warped(x, y, true);
    live_.SetPointer(x, y);
    scriptX_ = x;
    scriptY_ = y;
}

PointerMotion::Area SdlWindow::PointerArea() const {
    // The area starts as the whole client area and stays that way if the display's bounds cannot
    // be read.
    PointerMotion::Area area{0, 0, frame_.Width(), frame_.Height()};
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) return area;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // The screen is converted to window coordinates: for a window at x = 100 on a screen 1920
    // wide, with a client 2000 wide, left = max(0, -100) = 0 and right = min(2000, 1820) = 1820.
    area.left = std::max(area.left, screen.x - x);
    area.top = std::max(area.top, screen.y - y);
    area.right = std::min(area.right, screen.x + screen.w - x);
    area.bottom = std::min(area.bottom, screen.y + screen.h - y);
    return area;
}

void SdlWindow::Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) {
    const WindowFrame::Area a = frame_.Blit(pixels, rowBytes, width, height, destX, destY);
    // WindowFrame returns the area left after clipping; when none is left, nothing is marked.
    if (a.width <= 0) return;
    SDL_Rect r{a.x, a.y, a.width, a.height};
    // dirty_ grows to the bounding rectangle of every blit since the last present.
    if (dirty_.w <= 0 || dirty_.h <= 0)
        dirty_ = r;
    else
        SDL_UnionRect(&dirty_, &r, &dirty_);
}

void SdlWindow::PresentWithin(int milliseconds) {
    const Uint32 due = SDL_GetTicks() + static_cast<Uint32>(std::max(milliseconds, 0));
    // The earliest due time wins: a present asked within 10 ms, then within 50 ms, stays due in 10
    // ms.
    if (!presentOwed_ || static_cast<int32_t>(due - presentDue_) < 0) presentDue_ = due;
    presentOwed_ = true;
}

void SdlWindow::Present() {
    // The flag is cleared first, so the owed present counts as done even when there is no texture
    // to show.
    presentOwed_ = false;
    if (!texture_) return;
    if (dirty_.w > 0 && dirty_.h > 0) {
        // Only the dirty rectangle is uploaded; the source starts at its top-left pixel in the
        // frame, with a pitch of one full frame row of 4-byte pixels.
        SDL_UpdateTexture(texture_, &dirty_, &frame_.Pixels()[static_cast<size_t>(dirty_.y) * frame_.Width() + dirty_.x],
                          frame_.Width() * 4);
        dirty_ = {0, 0, 0, 0};
    }
    // The renderer's back buffer is undefined after a present, so the whole frame is copied each time.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    bool isX11 = false;
    // On X11 the window's pixels are read through ReadX11WindowPixels, and if that fails on X11,
    // no other way is tried.
    if (ReadX11WindowPixels(window_, pixels, width, height, isX11)) return true;
    if (isX11) return false;
    // Other drivers: read the renderer's picture of the same frame.
    if (!texture_) return false;
    // The texture is copied to the renderer first, so the read sees the current frame.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    width = frame_.Width();
    height = frame_.Height();
    pixels.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) return false;
    // Every pixel is made fully opaque, whatever alpha was read back.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return true;
}

}  // namespace

int VirtualKeyOfSdlKey(int sdlKey) {
    const auto& table = KeyTable();
    const auto it = table.find(AliasKey(sdlKey));
    return it == table.end() ? 0 : it->second;
}

int SdlKeyOfVirtualKey(int virtualKey) {
    // The search is linear; the first SDL key in map order with this virtual key wins, and aliases
    // are never returned because they are not in the table.
    for (const auto& [sdl, vk] : KeyTable())
        if (vk == virtualKey) return sdl;
    return SDLK_UNKNOWN;
}

std::unique_ptr<Window> CreateSdlWindow(const std::string& title, int width, int height, std::string& error) {
    auto window = std::make_unique<SdlWindow>();
    // A failed Open returns null with error set, and unique_ptr destroys the partly opened window
    // through its destructor.
    if (!window->Open(title, width, height, error)) return nullptr;
    return window;
}

}  // namespace Platform
