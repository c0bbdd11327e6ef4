#include "engine/SharedSegment.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/SharedControlBlock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

using TestSupport::ChildProcess;

TEST(SharedSegment, BothProcessesMapTheSameZeroedBlock) {
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_seg_" + std::to_string(getpid()));
    SharedSegment segment;
    EXPECT_EQ(segment.Unmap(), 0) << "no semaphore yet: nothing to do";
    ASSERT_EQ(segment.Map(), 0);
    ASSERT_TRUE(segment.IsMapped());
    SharedControlBlock* block = segment.View();
    EXPECT_EQ(block->altEditorWindow, 0u);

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
    EXPECT_EQ(segment.Map(), 0) << "mapped again after an unmap";
}
