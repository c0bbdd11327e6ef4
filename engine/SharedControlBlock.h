#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// The control block of the engine-editor link: 4096 bytes of little-endian 32-bit words, the same in
// a 32-bit and a 64-bit peer. Window words hold the editor's window token (its process id).
struct SharedControlBlock {
    static constexpr const char* kName = "VE5_RevideViv";
    static constexpr const char* kSemaphoreName = "VU5_Vedovuvir";
    static constexpr size_t kSize = 4096;

    // The session block the editor writes the edited look into, by link variant.
    static constexpr const char* kAltSessionBlockName = "ZI5DuvUvuziraZeze";
    static constexpr const char* kPlainSessionBlockName = "VU5SessionData";

    // Set in the environment of an editor an engine starts, to that engine's process id: an editor
    // serves a host only when the host that holds the link is the one that started it.
    static constexpr const char* kHostProcessVariable = "RADIVARO_HOST_PROCESS";

    // Mode words. 'line': the frame holds linear light, which the editor encodes for display as
    // the Pipeline's linear-source flag does (it is no vertical flip). 'base': the simplified start-up.
    static constexpr uint32_t kModeBase = 0x62617365;  // 'base'
    static constexpr uint32_t kModeLine = 0x6C696E65;  // 'line'

    // Result codes the editor stores at hand-back.
    static constexpr uint32_t kResultCancelled = 0;
    static constexpr uint32_t kResultConfirmed = 1;

    // Requests to an editor window, written into the block's unused tail and served by the editor on
    // its timer: there are no window messages between processes here.
    enum WindowRequest : uint32_t { kRequestNone = 0, kRequestClose = 1, kRequestShowMaximized = 2, kRequestBringForward = 3 };

    uint32_t editorProcessId;
    uint32_t plainEditorWindow;
    uint32_t reservedWord;
    uint32_t hostProcessId;
    uint32_t hostWindow;
    uint32_t frameState;
    uint32_t resultCode;
    uint32_t sessionBytes;
    uint32_t modeWord;
    uint32_t altEditorWindow;
    uint32_t unused40;
    uint32_t featureWord;
    uint32_t unused48[1010];
    uint32_t plainEditorRequest;  // request to the window at plainEditorWindow
    uint32_t altEditorRequest;    // request to the window at altEditorWindow

    // The peer writes the same words at any time; each word is read and written whole.
    static uint32_t Load(const uint32_t& word) { return std::atomic_ref<const uint32_t>(word).load(std::memory_order_acquire); }
    static void Store(uint32_t& word, uint32_t value) { std::atomic_ref<uint32_t>(word).store(value, std::memory_order_release); }
    // Sets the word to desired only while it holds expected; false (expected updated) otherwise.
    static bool Exchange(uint32_t& word, uint32_t& expected, uint32_t desired) {
        return std::atomic_ref<uint32_t>(word).compare_exchange_strong(expected, desired, std::memory_order_acq_rel);
    }
};

static_assert(sizeof(SharedControlBlock) == SharedControlBlock::kSize);
static_assert(offsetof(SharedControlBlock, plainEditorWindow) == 4);
static_assert(offsetof(SharedControlBlock, hostProcessId) == 12);
static_assert(offsetof(SharedControlBlock, modeWord) == 32);
static_assert(offsetof(SharedControlBlock, altEditorWindow) == 36);
static_assert(offsetof(SharedControlBlock, featureWord) == 44);
static_assert(offsetof(SharedControlBlock, plainEditorRequest) == 4088);
