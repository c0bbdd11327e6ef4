// The engine's side of the modal-editor link: claim the control block, start or wake the editor,
// hand it the frame and the look in the frame block, wait for its answer and copy the edited look
// back out of its session block.
//
// Everything the editor writes (words of the control block, the session block) and everything the
// host passes (its frame descriptor, its look bytes) is checked before it is used: the editor is
// another program, possibly an older or broken one, and the host's descriptor is all we know of its
// memory.
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "engine/EngineState.h"
#include "engine/FrameBlockHeader.h"
#include "engine/RenderEngine.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/ipc/SharedObject.h"
#include "platform/process/Process.h"

namespace {

constexpr int kLineMode = 1 << 0;
constexpr int kAlternateLink = 1 << 1;
constexpr int kResultFailed = 10;
// How often the session wait looks whether the editor still lives. The editor's own answer wakes
// the wait at once; this only bounds how long a vanished editor keeps the host waiting.
constexpr uint32_t kSessionPollMs = 1000;

struct SessionFailed {};

// The words of the variant the call asked for.
struct Variant {
    const char* frameEventName;
    const char* sessionBlockName;
    uint32_t SharedControlBlock::*editorWindow;
    uint32_t SharedControlBlock::*editorRequest;
    Platform::NamedEvent EngineState::*frameEvent;
};

constexpr Variant kAlternate{EngineState::kAltFrameEventName, SharedControlBlock::kAltSessionBlockName,
                             &SharedControlBlock::altEditorWindow, &SharedControlBlock::altEditorRequest,
                             &EngineState::altFrameEvent};
constexpr Variant kPlain{EngineState::kFrameEventName, SharedControlBlock::kPlainSessionBlockName,
                         &SharedControlBlock::plainEditorWindow, &SharedControlBlock::plainEditorRequest,
                         &EngineState::frameEvent};

// value x 65536 truncated toward zero; out of range (or NaN) saturates, 0 for NaN.
int32_t Fixed16(float value) {
    const double v = std::trunc(static_cast<double>(value) * 65536.0);
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The header for the host's frame, or false when the descriptor does not describe a frame the block
// can carry: it must hold its pixels (see BufferDesc::HoldsFrame), name a known format, and fit the
// block's 32-bit sizes together with the look.
bool BuildHeader(const BufferDesc& frame, int32_t lookBytes, FrameBlockHeader& h) {
    if (!frame.HoldsFrame() || frame.format < 0 || frame.format >= kBufferFormatCount) return false;
    const int64_t imageBytes = int64_t{frame.stride} * frame.height * frame.BytesPerPixel();
    if (imageBytes > std::numeric_limits<int32_t>::max() - int64_t{sizeof(FrameBlockHeader)} - lookBytes) return false;
    h.format = frame.format;
    h.width = frame.width;
    h.height = frame.height;
    h.stride = frame.stride;
    h.imageBytes = static_cast<int32_t>(imageBytes);
    h.sessionBytes = lookBytes;
    h.pixelAspect16 = Fixed16(frame.pixelAspect);
    h.gain16 = Fixed16(frame.gain);
    return true;
}

// True once the editor this engine started has ended (it is collected then) or when there is none.
bool EditorGone(EngineState& s) {
    if (OwnEditorChild(s) > 0 && (Platform::ReapProcess(s.editorChildPid) || !Platform::IsProcessAlive(s.editorChildPid)))
        s.editorChildPid = 0;
    return s.editorChildPid <= 0;
}

// The editor of this engine's sessions is the one it started, whatever the window word says: an
// editor a person or another host started serves nobody else, and a word a peer wrote may name any
// process. A word left by an editor that died is cleared; a living one that is not ours stays. Our
// own editor takes the word back for this session. 0 when the engine has no editor running.
uint32_t OwnEditor(EngineState& s, SharedControlBlock& block, const Variant& v) {
    uint32_t word = SharedControlBlock::Load(block.*v.editorWindow);
    if (word != 0 && !Platform::IsProcessAlive(static_cast<int>(word))) SharedControlBlock::Exchange(block.*v.editorWindow, word, 0);
    if (EditorGone(s)) return 0;
    const auto own = static_cast<uint32_t>(s.editorChildPid);
    SharedControlBlock::Store(block.*v.editorWindow, own);
    return own;
}

// Takes the link for this process: from free, from ourselves, or from a claim that no host holds
// (a host that died, or an id that names a process without the control block, such as one a peer
// wrote).
bool Claim(const SharedSegment& segment, SharedControlBlock& block, uint32_t self) {
    for (;;) {
        uint32_t owner = SharedControlBlock::Load(block.hostProcessId);
        if (owner != 0 && owner != self && Platform::IsProcessAlive(static_cast<int>(owner)) &&
            segment.HeldBy(static_cast<int>(owner)))
            return false;
        if (SharedControlBlock::Exchange(block.hostProcessId, owner, self)) return true;
    }
}

bool EnsureEvent(Platform::NamedEvent& event, const char* name, bool manualReset) {
    return event.IsOpen() || event.Create(name, manualReset, false);
}

// What a session holds until it ends, released on every way out.
struct Session {
    SharedControlBlock* block = nullptr;
    uint32_t self = 0;
    bool claimed = false;
    Platform::SharedObject frameBlock;
    Platform::NamedEvent* frameEvent = nullptr;

    ~Session() {
        frameBlock.Close();
        // A frame event left set would send the editor after a frame block that is gone.
        if (frameEvent && frameEvent->IsOpen()) frameEvent->Reset();
        if (!claimed) return;  // another host's claim is not ours to clear
        SharedControlBlock::Store(block->resultCode, 0);
        SharedControlBlock::Store(block->reservedWord, 0);
        SharedControlBlock::Store(block->hostWindow, 0);
        uint32_t expected = self;
        SharedControlBlock::Exchange(block->hostProcessId, expected, 0);
    }
};

}  // namespace

int OwnEditorChild(EngineState& s) {
    if (s.editorChildPid > 0 && s.editorStarter != Platform::CurrentProcessId()) s.editorChildPid = 0;
    return s.editorChildPid;
}

uint32_t RenderEngine::StartEditor(bool alternate, SharedControlBlock& block, uint32_t SharedControlBlock::*windowWord) {
    EngineState& s = Engine();
    const std::string program = FindUIProgram(alternate);
    if (editorWorkingFolder[0] == '\0') {
        const size_t slash = program.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
        std::strncpy(editorWorkingFolder, folder.c_str(), sizeof editorWorkingFolder - 1);
    }
    int pid = 0;
    const std::string host = std::string(SharedControlBlock::kHostProcessVariable) + "=" + std::to_string(Platform::CurrentProcessId());
    if (!Platform::StartProcess(program, {}, editorWorkingFolder, pid, {host})) return 0;
    s.editorChildPid = pid;
    s.editorStarter = Platform::CurrentProcessId();
    for (int check = 0; check < editorPollChecks; ++check) {
        // Only the editor just started answers for it: a word naming any other process is not its.
        const uint32_t editor = SharedControlBlock::Load(block.*windowWord);
        if (editor == static_cast<uint32_t>(pid)) return editor;
        // An editor that has already ended will not answer: no need to wait out the checks.
        if (Platform::ReapProcess(pid)) {
            s.editorChildPid = 0;
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(editorPollIntervalMs));
    }
    return 0;
}

int RenderEngine::DoModalUI(const BufferDesc* frame, const void* session, int sessionSize, int flags) {
    EngineState& s = Engine();
    std::unique_lock<std::mutex> only(s.modalSession, std::try_to_lock);
    if (!only.owns_lock()) return kResultFailed;  // as for another host in session
    const Variant& v = (flags & kAlternateLink) ? kAlternate : kPlain;
    // A look of fewer than 5 bytes holds no chunk: it is sent as no look.
    if (!session || sessionSize < 5) sessionSize = 0;

    int result = kResultFailed;
    uint32_t confirmedBytes = 0;
    {
        Session link;
        try {
            FrameBlockHeader header{};
            if (!frame || !BuildHeader(*frame, sessionSize, header)) throw SessionFailed{};
            if (!s.segment) throw SessionFailed{};
            if (!s.segment->IsMapped() && s.segment->Map() != 0) throw SessionFailed{};
            SharedControlBlock& block = *s.segment->View();
            link.block = &block;
            link.self = static_cast<uint32_t>(Platform::CurrentProcessId());
            if (!Claim(*s.segment, block, link.self)) throw SessionFailed{};
            link.claimed = true;

            SharedControlBlock::Store(block.reservedWord, 0);
            SharedControlBlock::Store(block.hostWindow, s.hostWindow);
            const uint32_t mode = s.xrMode ? SharedControlBlock::kModeBase
                                  : (flags & kLineMode) ? SharedControlBlock::kModeLine
                                                        : static_cast<uint32_t>(flags);
            SharedControlBlock::Store(block.modeWord, mode);
            SharedControlBlock::Store(block.resultCode, 0);
            SharedControlBlock::Store(block.frameState, 0);
            SharedControlBlock::Store(block.sessionBytes, 0);

            Platform::NamedEvent& frameEvent = s.*v.frameEvent;
            if (!EnsureEvent(frameEvent, v.frameEventName, true) ||
                !EnsureEvent(s.pluginEvent, EngineState::kPluginEventName, false))
                throw SessionFailed{};
            link.frameEvent = &frameEvent;

            uint32_t editor = OwnEditor(s, block, v);
            if (editor != 0)
                SharedControlBlock::Store(block.*v.editorRequest, SharedControlBlock::kRequestShowMaximized);
            else if ((editor = StartEditor((flags & kAlternateLink) != 0, block, v.editorWindow)) == 0)
                throw SessionFailed{};

            s.pluginEvent.Reset();

            // A block of that name that is still held belongs to an earlier session; the editor must
            // see this frame only, so the block has to be new. It is written with write calls, not
            // through a mapping, so an editor that shrinks it cannot fault the host.
            const size_t blockBytes = sizeof header + static_cast<size_t>(header.imageBytes) + static_cast<size_t>(sessionSize);
            Platform::SharedObject& out = link.frameBlock;
            if (!out.Open(FrameBlockHeader::kName, blockBytes, Platform::SharedObject::Mode::CreateOrOpen) || !out.Created() ||
                !out.Write(0, &header, sizeof header) ||
                // Only the bytes the descriptor holds are read: the last row ends at the frame's width,
                // its padding up to the stride stays zero.
                !out.Write(sizeof header, frame->pixels, frame->SpanBytes()) ||
                (sessionSize > 0 && !out.Write(sizeof header + static_cast<size_t>(header.imageBytes), session,
                                               static_cast<size_t>(sessionSize))))
                throw SessionFailed{};

            frameEvent.Set();

            // No overall limit: the user edits as long as it takes. The wait ends with the editor's
            // signal, when the editor clears its window word, or when the editor this engine started
            // is gone, whatever the words say.
            for (;;) {
                if (SharedControlBlock::Load(block.*v.editorWindow) == 0 || EditorGone(s)) break;
                const auto waited = s.pluginEvent.Wait(kSessionPollMs);
                if (waited == Platform::NamedEvent::WaitResult::Signalled) break;
                if (waited == Platform::NamedEvent::WaitResult::Failed) throw SessionFailed{};
            }
            // Anything but a confirmation counts as a cancel; the size is taken before the link is
            // released, since the next host may clear it at once.
            result = SharedControlBlock::Load(block.resultCode) == SharedControlBlock::kResultConfirmed ? 1 : 0;
            confirmedBytes = SharedControlBlock::Load(block.sessionBytes);
        } catch (...) {
            result = kResultFailed;
        }
    }
    if (result != 1) return result;
    return TakeEditedLook(v.sessionBlockName, confirmedBytes) ? 1 : kResultFailed;
}

bool RenderEngine::TakeEditedLook(const char* blockName, uint32_t bytes) {
    if (bytes == 0) {
        storedLook.reset();
        storedLookBytes = 0;
        return true;
    }
    // The count is the editor's word: it is honoured only when the block really holds that many
    // bytes and the host can be told the size as an int. Otherwise the confirmed look cannot be
    // fetched, which is a failed session; the look stored before stays. The bytes are read, not
    // mapped: an editor that shrinks the block meanwhile gives a short read, not a SIGBUS.
    if (bytes > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
    Platform::SharedObject block;
    if (!block.Open(blockName, 0, Platform::SharedObject::Mode::OpenExisting) || block.Size() < bytes) return false;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
    if (!copy || !block.Read(0, copy.get(), bytes)) return false;
    // A confirmation of bytes that do not read as a look would hand the host a look every render
    // refuses; the host keeps the one it has.
    if (!ReadsAsLook(copy.get(), static_cast<int32_t>(bytes))) return false;
    storedLook = std::move(copy);
    storedLookBytes = static_cast<int32_t>(bytes);
    return true;
}
