// A stand-in for the editor program, built for the link tests only: it speaks the editor's side of
// the modal link (window word, frame intake, hand-back, exit) and behaves as RZ_STANDIN_MODE asks:
//   confirm   hands back the look it got (or an empty one) with an 'edit' chunk added, result 1
//   cancel    result 0, no look
//   die       takes the frame, then is killed without a word
//   hide      never shows its window
//   oversize  claims more look bytes than its session block holds
//   bogus     stores a result code that means nothing
//   quit      takes the frame, then exits as a closed editor does
//   hold      takes the frame, then confirms only once the file RZ_STANDIN_REPORT.go exists
//   garbage   confirms the header of the look it got followed by 4096 random bytes
//   shrink    confirms a 32 MB session block that it keeps shrinking to nothing for a moment and
//             growing back (as zeros) from before it signals until a second after, then leaves
//             it empty
//   stomp     takes the frame, names pid 1 in its window word and exits without a word
// It serves window requests only while its window word names it.
// With RZ_STANDIN_VARIANT=plain it answers the plain variant of the link instead of the alternate one.
// It writes the mode word and the frame block it received to RZ_STANDIN_REPORT.
#include <signal.h>
#include <unistd.h>

#include <random>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineState.h"
#include "engine/FrameBlockHeader.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedObject.h"

namespace {

using Block = SharedControlBlock;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Report(uint32_t mode, const uint8_t* bytes, size_t count) {
    const std::string path = Env("RZ_STANDIN_REPORT");
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&mode, 4, 1, f);
        std::fwrite(bytes, 1, count, f);
        std::fclose(f);
    }
}

// Takes the frame as the editor does; false when the block is missing or its sizes do not add up.
bool TakeFrame(Block& block, std::vector<uint8_t>& look) {
    Platform::SharedMemory frame;
    if (!frame.Open(FrameBlockHeader::kName, false)) return false;
    Block::Store(block.frameState, 1);
    FrameBlockHeader h{};
    if (frame.Size() < sizeof h) return false;
    std::memcpy(&h, frame.Data(), sizeof h);
    const auto* bytes = static_cast<const uint8_t*>(frame.Data());
    if (h.imageBytes < 0 || h.sessionBytes < 0 ||
        sizeof h + static_cast<size_t>(h.imageBytes) + static_cast<size_t>(h.sessionBytes) > frame.Size())
        return false;
    look.assign(bytes + sizeof h + h.imageBytes, bytes + sizeof h + h.imageBytes + h.sessionBytes);
    Report(Block::Load(block.modeWord), bytes, frame.Size());
    Block::Store(block.frameState, 2);
    return true;
}

}  // namespace

int main() {
    const std::string mode = Env("RZ_STANDIN_MODE");
    const bool plain = Env("RZ_STANDIN_VARIANT") == "plain";
    SharedSegment segment;
    if (segment.Map() != 0) return 2;
    Block& block = *segment.View();
    uint32_t& window = plain ? block.plainEditorWindow : block.altEditorWindow;
    uint32_t& request = plain ? block.plainEditorRequest : block.altEditorRequest;
    const auto self = static_cast<uint32_t>(getpid());
    const auto served = static_cast<uint32_t>(std::strtoul(Env(Block::kHostProcessVariable).c_str(), nullptr, 10));
    Block::Store(block.editorProcessId, self);

    Platform::NamedEvent frameEvent, pluginEvent;
    if (!frameEvent.Create(plain ? EngineState::kFrameEventName : EngineState::kAltFrameEventName, true, false) ||
        !pluginEvent.Create(EngineState::kPluginEventName, false, false))
        return 3;
    if (mode == "hide") {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        return 0;
    }
    Block::Store(request, 0);  // a request left in the block was meant for an editor before this one
    Block::Store(window, self);

    Platform::SharedMemory sessionBlock;  // kept until the next hand-back, as the editor keeps it
    Platform::SharedObject shrinking;
    const auto idleLimit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < idleLimit) {
        const bool mine = Block::Load(window) == self;
        if (mine && Block::Load(request) == Block::kRequestClose) break;
        if (mine && Block::Load(request) == Block::kRequestShowMaximized) Block::Store(request, 0);
        // Frames are served only to the host that started it, as the editor does.
        if (served == 0 || Block::Load(block.hostProcessId) != served) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (frameEvent.Wait(50) != Platform::NamedEvent::WaitResult::Signalled) continue;
        // Another host may have claimed the link while this one waited: its frame is not ours.
        if (Block::Load(block.hostProcessId) != served) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        std::vector<uint8_t> look;
        const bool taken = TakeFrame(block, look);
        frameEvent.Reset();
        if (mode == "die") kill(getpid(), SIGKILL);
        if (mode == "quit") break;
        if (mode == "stomp") {
            Block::Store(window, 1);
            return 0;
        }
        if (mode == "garbage" || mode == "shrink") {
            const char* name = plain ? Block::kPlainSessionBlockName : Block::kAltSessionBlockName;
            std::vector<uint8_t> bytes(mode == "garbage" ? 8 + 4096 : size_t{32} << 20);
            // The header of the look the host sent: a valid head, with anything after it.
            if (look.size() >= 8) std::memcpy(bytes.data(), look.data(), 8);
            std::mt19937 random(7);
            if (mode == "garbage")
                for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random());
            sessionBlock.Close();
            shrinking.Close();
            if (!shrinking.Open(name, bytes.size(), Platform::SharedObject::Mode::CreateOrOpen) ||
                !shrinking.Write(0, bytes.data(), bytes.size()))
                return 4;
            Block::Store(block.sessionBytes, static_cast<uint32_t>(bytes.size()));
            Block::Store(block.resultCode, Block::kResultConfirmed);
            if (mode == "garbage") {
                pluginEvent.Set();
                continue;
            }
            const int fd = shrinking.Descriptor();
            bool signalled = false;
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
                if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return 5;
                if (!signalled) signalled = pluginEvent.Set();
                // Mostly whole: a reader that checks the size finds it, then loses it mid-copy.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (ftruncate(fd, 0) != 0) return 5;
            continue;
        }
        if (mode == "hold") {
            const std::string go = Env("RZ_STANDIN_REPORT") + ".go";
            for (int i = 0; i < 1000 && access(go.c_str(), F_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

        uint32_t result = Block::kResultCancelled, bytes = 0;
        sessionBlock.Close();
        if (taken && (mode.empty() || mode == "confirm" || mode == "hold" || mode == "oversize" || mode == "bogus")) {
            // Without a look from the host it hands back one of its own: the look header alone.
            if (look.empty()) look = {'V', 'U', '5', 'p', 0, 0, 0, 8};
            const uint8_t edit[8] = {'e', 'd', 'i', 't', 0, 0, 0, 0};
            look.insert(look.end(), edit, edit + 8);
            if (!sessionBlock.Create(plain ? Block::kPlainSessionBlockName : Block::kAltSessionBlockName, look.size())) return 4;
            std::memcpy(sessionBlock.Data(), look.data(), look.size());
            result = mode == "bogus" ? 7 : Block::kResultConfirmed;
            bytes = static_cast<uint32_t>(look.size()) + (mode == "oversize" ? 4096 : 0);
        }
        Block::Store(block.sessionBytes, bytes);
        Block::Store(block.resultCode, result);
        if (Block::Load(block.hostProcessId) != 0) pluginEvent.Set();
    }
    // Exit as the editor does: clear its words and tell a waiting host.
    Block::Store(block.editorProcessId, 0);
    Block::Store(window, 0);
    Block::Store(request, 0);
    if (Block::Load(block.hostProcessId) != 0) pluginEvent.Set();
    return 0;
}
