#include "app/shell/HostLink.h"

#include "core/imaging/BufferDesc.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/process/Environment.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

FrameBlockFault CheckFrameBlock(const void* block, size_t mappedBytes, FrameBlockHeader& header) {
    if (!block || mappedBytes < sizeof header) return FrameBlockFault::kShortHeader;
    std::memcpy(&header, block, sizeof header);
    const FrameBlockHeader& h = header;
    if (h.width < 0 || h.height < 0 || h.stride < 0 || h.imageBytes < 0 || h.sessionBytes < 0)
        return FrameBlockFault::kNegativeCount;
    // 64-bit sums of 31-bit counts cannot overflow.
    if (uint64_t{sizeof h} + static_cast<uint64_t>(h.imageBytes) + static_cast<uint64_t>(h.sessionBytes) > mappedBytes)
        return FrameBlockFault::kBeyondBlock;
    // A frame of no size carries no pixels to check; the intake refuses it by its size.
    if (h.width == 0 || h.height == 0) return FrameBlockFault::kNone;
    if (h.format < 0 || h.format >= kBufferFormatCount) return FrameBlockFault::kUnknownFormat;
    if (h.stride < h.width) return FrameBlockFault::kShortRows;
    const uint64_t needed = static_cast<uint64_t>(h.stride) * static_cast<uint64_t>(h.height) *
                            static_cast<uint64_t>(BytesPerPixel(h.format));
    if (needed > static_cast<uint64_t>(h.imageBytes)) return FrameBlockFault::kShortPixels;
    return FrameBlockFault::kNone;
}

HostLink::~HostLink() {
    StopFrameWatch();
    sessionBlock_.Close();
    segment_.Unmap();
}

bool HostLink::Map() {
    if (const auto host = Platform::GetEnvironmentVariable(SharedControlBlock::kHostProcessVariable)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(host->c_str(), &end, 10);
        servedHost_ = !host->empty() && *end == '\0' && pid <= 0x7FFFFFFF ? static_cast<uint32_t>(pid) : 0;
    }
    if (!segment_.IsMapped()) segment_.Map();
    if (!segment_.IsMapped()) return false;
    if (!pluginEvent_.IsOpen()) pluginEvent_.Create(kPluginEventName, false, false);
    return true;
}

uint32_t HostLink::Load(uint32_t SharedControlBlock::*word) const {
    return segment_.IsMapped() ? SharedControlBlock::Load(segment_.View()->*word) : 0;
}

void HostLink::Store(uint32_t SharedControlBlock::*word, uint32_t value) {
    if (segment_.IsMapped()) SharedControlBlock::Store(segment_.View()->*word, value);
}

uint32_t HostLink::ServedHostProcess() const {
    const uint32_t host = HostProcess();
    return host != 0 && host == servedHost_ ? host : 0;
}

bool HostLink::HostConnected() const {
    const uint32_t host = ServedHostProcess();
    return host != 0 && Platform::IsProcessAlive(static_cast<int>(host));
}

void HostLink::Announce(uint32_t processId, uint32_t windowToken) {
    // A request left in the block was meant for an editor before this one.
    Store(&SharedControlBlock::altEditorRequest, SharedControlBlock::kRequestNone);
    Store(&SharedControlBlock::editorProcessId, processId);
    Store(&SharedControlBlock::altEditorWindow, windowToken);
    announced_ = windowToken;
}

uint32_t HostLink::TakeWindowRequest() {
    if (!segment_.IsMapped() || announced_ == 0 || Load(&SharedControlBlock::altEditorWindow) != announced_)
        return SharedControlBlock::kRequestNone;
    uint32_t& word = segment_.View()->altEditorRequest;
    uint32_t request = SharedControlBlock::Load(word);
    // Only the request read is cleared: one the host writes meanwhile stays for the next pass.
    while (request != SharedControlBlock::kRequestNone && !SharedControlBlock::Exchange(word, request, 0)) {
    }
    return request;
}

void HostLink::SignalHost() {
    if (pluginEvent_.IsOpen()) pluginEvent_.Set();
}

void HostLink::Leave(uint32_t processId) {
    StopFrameWatch();
    if (!segment_.IsMapped()) return;
    // Words another editor has written since are not ours to clear.
    SharedControlBlock& block = *segment_.View();
    for (uint32_t* word : {&block.editorProcessId, &block.altEditorWindow}) {
        uint32_t expected = processId;
        SharedControlBlock::Exchange(*word, expected, 0);
    }
    // Only the host this editor serves is waiting for it.
    if (ServedHostProcess() != 0) SignalHost();
}

bool HostLink::StartFrameWatch(Platform::Event& frameEvent) {
    if (watching_.load()) return true;
    if (!frameEvent_.IsOpen() && !frameEvent_.Create(kFrameEventName, true, false)) return false;
    watching_.store(true);
    watch_ = std::thread([this, &frameEvent] {
        // The short wait only bounds how long the watch takes to notice it should stop.
        while (watching_.load(std::memory_order_acquire)) {
            const auto waited = frameEvent_.Wait(100);
            if (waited == Platform::NamedEvent::WaitResult::Signalled) {
                // A frame for a host this editor does not serve is another editor's to take; the
                // event stays set for it.
                if (ServedHostProcess() == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                frameEvent_.Reset();
                frameEvent.Set();
            } else if (waited == Platform::NamedEvent::WaitResult::Failed) {
                break;
            }
        }
    });
    return true;
}

void HostLink::StopFrameWatch() {
    watching_.store(false, std::memory_order_release);
    if (watch_.joinable()) watch_.join();
}

bool HostLink::ReadFrameBlock(const std::function<void(const uint8_t*, size_t)>& read) {
    Platform::SharedObject block;
    if (!block.Open(FrameBlockHeader::kName, 0, Platform::SharedObject::Mode::OpenExisting)) return false;
    // Read, not mapped: a host that shrinks the block meanwhile gives a short read, not a SIGBUS in
    // the middle of the pixel loads. Only the header and what it describes are read: the block may
    // be far larger than its frame. A header whose counts are negative or reach past the block comes
    // alone, which the reader refuses; a block too short for a header comes whole.
    size_t bytes = block.Size();
    FrameBlockHeader h{};
    if (bytes >= sizeof h) {
        if (!block.Read(0, &h, sizeof h)) {
            read(nullptr, 0);
            return true;
        }
        const bool counted = h.imageBytes >= 0 && h.sessionBytes >= 0;
        const uint64_t described =
            counted ? uint64_t{sizeof h} + static_cast<uint64_t>(h.imageBytes) + static_cast<uint64_t>(h.sessionBytes) : 0;
        bytes = counted && described <= bytes ? static_cast<size_t>(described) : sizeof h;
    }
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
    if (!copy || !block.Read(0, copy.get(), bytes)) {
        read(nullptr, 0);
        return true;
    }
    read(copy.get(), bytes);
    return true;
}

bool HostLink::MakeSessionBlock(size_t bytes, const std::function<bool(void*, size_t)>& fill) {
    sessionBlock_.Close();
    if (bytes == 0) return false;
    // A block of that name that another process still holds would be opened, not made, at its
    // old size: it is left to its holder and the hand-back fails instead.
    // The look is made in memory of our own and written with write calls: a host that shrinks the
    // block meanwhile cannot fault the editor.
    std::unique_ptr<uint8_t[]> look(new (std::nothrow) uint8_t[bytes]);
    if (!look || !fill(look.get(), bytes)) return false;
    if (!sessionBlock_.Open(kSessionBlockName, bytes, Platform::SharedObject::Mode::CreateOrOpen)) return false;
    if (!sessionBlock_.Created() || sessionBlock_.Size() != bytes || !sessionBlock_.Write(0, look.get(), bytes)) {
        sessionBlock_.Close();
        return false;
    }
    return true;
}
