#pragma once
#include "engine/FrameBlockHeader.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedObject.h"
#include "platform/sync/Event.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

// Why a frame block was refused. The block comes from another program: its header's counts are
// believed only when the header, the pixels and the look all lie inside the bytes mapped, the rows
// are at least as long as the width and the pixel bytes hold stride x height pixels of the format.
enum class FrameBlockFault { kNone, kShortHeader, kNegativeCount, kBeyondBlock, kUnknownFormat, kShortRows, kShortPixels };
FrameBlockFault CheckFrameBlock(const void* block, size_t mappedBytes, FrameBlockHeader& header);

// The editor's side of the host link: the control block (mapped once at start-up), the event the
// editor signals the host with, the frame event's watch, and the session block the edited look is
// handed back in. The control block's words are shared with the host process word by word.
class HostLink {
public:
    static constexpr const char* kFrameEventName = "RA5VivEdaviVuvuz";
    static constexpr const char* kPluginEventName = "ZA5DeduziRazer";
    static constexpr const char* kSessionBlockName = SharedControlBlock::kAltSessionBlockName;

    HostLink() = default;
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // Maps the control block and opens the host's event; true when the block is mapped. The host an
    // editor serves is the one whose engine started it, as its environment says; an editor a person
    // started serves none.
    bool Map();
    bool Mapped() const { return segment_.IsMapped(); }
    // The host is connected while the block names the host this editor serves and its process still
    // runs: a host that died leaves its id behind, and nobody would ever answer the editor for it.
    bool HostConnected() const;
    uint32_t HostProcess() const { return Load(&SharedControlBlock::hostProcessId); }
    // The block's host when it is the one this editor serves, else 0.
    uint32_t ServedHostProcess() const;
    uint32_t Load(uint32_t SharedControlBlock::*word) const;
    void Store(uint32_t SharedControlBlock::*word, uint32_t value);

    // The editor's process id and its window token (the host finds the window by it) once start-up
    // has succeeded; a window request still in the block is cleared first.
    void Announce(uint32_t processId, uint32_t windowToken);
    // The request the host left for the editor's window (close, show maximised, bring forward),
    // cleared by taking it; 0 for none, and while the window word names another editor (the request
    // is that one's).
    uint32_t TakeWindowRequest();
    // Wakes the host waiting for the hand-back.
    void SignalHost();
    // Exit: the editor's words cleared (while they still name this process) and a host still
    // waiting released.
    void Leave(uint32_t processId);

    // Forwards each signal of the host's frame event to the render thread's frame event until
    // StopFrameWatch. The named event is reset when it is forwarded: one frame, one intake.
    bool StartFrameWatch(Platform::Event& frameEvent);
    void StopFrameWatch();

    // Hands read a private copy of the host's frame block, up to the end of what its header
    // describes; false when there is none. A block that cannot be copied so (too large to hold, or
    // shrunk by the host while it was read) is handed over as no bytes at all, which the reader
    // refuses.
    static bool ReadFrameBlock(const std::function<void(const uint8_t*, size_t)>& read);

    // Closes the last session block and makes a new one of exactly bytes, filled by fill. The block
    // is made new or not at all: when a living process still holds the old one, it is not reused at
    // its old size. False when it cannot be made or filled (no block is then held).
    bool MakeSessionBlock(size_t bytes, const std::function<bool(void*, size_t)>& fill);
    bool SessionBlockHeld() const { return sessionBlock_.IsOpen(); }
    void CloseSessionBlock() { sessionBlock_.Close(); }

private:
    SharedSegment segment_;
    Platform::NamedEvent pluginEvent_;
    Platform::NamedEvent frameEvent_;
    Platform::SharedObject sessionBlock_;
    uint32_t servedHost_ = 0;  // the host process that started this editor; 0 for none
    uint32_t announced_ = 0;   // this editor's window token once announced
    std::thread watch_;
    std::atomic<bool> watching_{false};
};
