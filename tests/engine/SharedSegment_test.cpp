/*
 * Maps the shared control block through SharedSegment in the test process and in a child, and
 * checks that words the child stores are visible to the parent. Each test sets
 * RADIVARO_IPC_NAMESPACE to a pid-tagged value, so its shared names stay apart from other runs.
 * The root-only test pre-creates the engine's frame event and semaphore names as another user. It
 * then checks that RenderEngine::Init with kMapControlBlock still succeeds, leaves those two
 * unused and still opens the alternate frame event.
 */
#include "engine/SharedSegment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "engine/SharedControlBlock.h"
#include "platform/ipc/SharedObject.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

using TestSupport::ChildProcess;

TEST(SharedSegment, BothProcessesMapTheSameZeroedBlock) {
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_seg_" + std::to_string(getpid()));
    SharedSegment segment;
    // Unmap returns 0 when nothing was mapped and 1 after a real unmap, as the calls at 351 and
    // 357 show.
    EXPECT_EQ(segment.Unmap(), 0) << "no semaphore yet: nothing to do";
    ASSERT_EQ(segment.Map(), 0);
    ASSERT_TRUE(segment.IsMapped());
    SharedControlBlock* block = segment.View();
    EXPECT_EQ(block->altEditorWindow, 0u);

    // The child maps its own view; its exit codes 1 and 2 mark which step failed, and 0 means its
    // Unmap returned 1.
    ChildProcess editor([](int) {
        SharedSegment own;
        if (own.Map() != 0) return 1;
        SharedControlBlock::Store(own.View()->editorProcessId, static_cast<uint32_t>(getpid()));
        SharedControlBlock::Store(own.View()->altEditorWindow, 0x1234);
        return own.Unmap() == 1 ? 0 : 2;
    });
    ASSERT_EQ(editor.Wait(), 0);
    EXPECT_EQ(SharedControlBlock::Load(block->editorProcessId), static_cast<uint32_t>(editor.Pid()));
    EXPECT_EQ(SharedControlBlock::Load(block->altEditorWindow), 0x1234u);

    EXPECT_EQ(segment.Unmap(), 1);
    EXPECT_FALSE(segment.IsMapped());
    // Mapping again after Unmap must succeed, so Unmap leaves the segment reusable.
    EXPECT_EQ(segment.Map(), 0) << "mapped again after an unmap";
}

TEST(SharedSegment, TheEngineStartsWithoutTheLinkWhenAnotherUserTookItsNames) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make the objects as another user";
    TestSupport::ScopedUserFolders folders;
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_squat_" + std::to_string(getpid()));
    const std::vector<std::string> names = {
        Platform::SharedObject::PosixName(EngineState::kFrameEventName),
        Platform::SharedObject::PosixName(SharedControlBlock::kSemaphoreName)};
    ChildProcess squatter([&](int fd) {
        // The squatter drops to uid and gid 65534 first, and O_EXCL makes it fail rather than
        // reuse names that already exist.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 1;
        for (const std::string& name : names) {
            const int object = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            if (object < 0 || ftruncate(object, 64) != 0) return 2;
        }
        ChildProcess::Report(fd, 'r');
        pause();
        return 0;
    });
    // Waiting for 'r' (up to 5000) ensures the names exist as the other user before the engine
    // starts.
    ASSERT_EQ(squatter.Read(5000), 'r');

    {
        RenderEngine engine;
        EXPECT_EQ(engine.Init(RenderEngine::kMapControlBlock), 0);
        EXPECT_TRUE(engine.initialised);
        EXPECT_EQ(Engine().frameEvent.IsOpen(), false) << "another user's object is never used";
        EXPECT_FALSE(Engine().segment->IsMapped());
        EXPECT_TRUE(Engine().altFrameEvent.IsOpen()) << "the names nobody took are made as ever";
        engine.Exit(true);
    }
    squatter.Kill();
    // The objects outlive the killed child, so they are unlinked here to keep later runs from
    // finding them.
    for (const std::string& name : names) shm_unlink(name.c_str());
}
