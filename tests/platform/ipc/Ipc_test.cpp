#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>
#include <cstring>
#include <string>

#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/NamedSemaphore.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedObject.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

using Platform::NamedEvent;
using Platform::NamedSemaphore;
using Platform::SharedMemory;
using TestSupport::ChildProcess;

namespace {

// The product's names are fixed; tests add their process id so parallel runs never meet.
std::string Name(const char* what) { return std::string("rz_test_") + what + "_" + std::to_string(getpid()); }

// A child that opens the event, says it is ready ('r'), waits and reports 's' (signalled) or 't'.
ChildProcess EventWaiter(const std::string& name, uint32_t timeoutMs) {
    return ChildProcess([name, timeoutMs](int fd) {
        NamedEvent e;
        if (!e.Open(name)) return 1;
        ChildProcess::Report(fd, 'r');
        ChildProcess::Report(fd, e.Wait(timeoutMs) == NamedEvent::WaitResult::Signalled ? 's' : 't');
        return 0;
    });
}

}  // namespace

TEST(NamedEvent, AutoResetReleasesOneWaiterPerSetAcrossProcesses) {
    NamedEvent event;
    ASSERT_TRUE(event.Create(Name("auto"), false, false));
    ChildProcess a = EventWaiter(Name("auto"), 10000), b = EventWaiter(Name("auto"), 10000);
    ASSERT_EQ(a.Read(5000), 'r');
    ASSERT_EQ(b.Read(5000), 'r');

    event.Set();
    // Exactly one of the two wakes; which one is not fixed.
    char first = 0;
    for (int i = 0; i < 50 && !first; ++i) {
        if (a.Read(100) == 's') first = 'a';
        else if (b.Read(0) == 's') first = 'b';
    }
    ASSERT_NE(first, 0) << "no waiter woke";
    ChildProcess& other = first == 'a' ? b : a;
    EXPECT_EQ(other.Read(300), 0) << "one Set released two waiters";
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Timeout) << "the released waiter reset it";

    event.Set();
    EXPECT_EQ(other.Read(5000), 's');
}

TEST(NamedEvent, ManualResetReleasesAllAndStaysSignalledUntilReset) {
    NamedEvent event;
    ASSERT_TRUE(event.Create(Name("manual"), true, false));
    ChildProcess a = EventWaiter(Name("manual"), 10000), b = EventWaiter(Name("manual"), 10000);
    ASSERT_EQ(a.Read(5000), 'r');
    ASSERT_EQ(b.Read(5000), 'r');
    event.Set();
    EXPECT_EQ(a.Read(5000), 's');
    EXPECT_EQ(b.Read(5000), 's');
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Signalled);
    event.Reset();
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Timeout);
}

TEST(NamedEvent, WaitKeepsItsTimeoutAndAnExistingEventKeepsItsRule) {
    NamedEvent event, second;
    ASSERT_TRUE(event.Create(Name("timeout"), false, false));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(150), NamedEvent::WaitResult::Timeout);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));

    // Opening by create keeps the first creator's auto-reset rule, as a Win32 event does.
    ASSERT_TRUE(second.Create(Name("timeout"), true, false));
    second.Set();
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Timeout);

    NamedEvent missing;
    EXPECT_FALSE(missing.Open(Name("never_made")));
    EXPECT_FALSE(missing.Create("bad/name", true, false));
}

// A peer may write any value into an event's word. Whatever is not 0 is a set event (an auto-reset
// waiter takes it whole); the wait never turns into a spin that runs out its time-out.
TEST(NamedEvent, AnyValueAPeerWritesIsSetAndTheWaitStaysAWait) {
    for (const bool manual : {false, true}) {
        const std::string name = Name(manual ? "stomped_manual" : "stomped_auto");
        NamedEvent event;
        ASSERT_TRUE(event.Create(name, manual, false));
        ChildProcess peer([name](int) {
            SharedMemory record;
            if (!record.Open(name, true) || record.Size() < 8) return 1;
            static_cast<volatile uint32_t*>(record.Data())[1] = 7;  // the signalled word
            return 0;
        });
        ASSERT_EQ(peer.Wait(), 0);
        EXPECT_EQ(event.Wait(5000), NamedEvent::WaitResult::Signalled) << manual;
        if (manual) {
            EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Signalled) << "a manual event stays set";
            event.Reset();
        }
        EXPECT_EQ(event.Wait(100), NamedEvent::WaitResult::Timeout) << "taken or reset, the event is reset";
    }
}

// The worst moment: a peer shrinks the object after the reader learnt its size and before it copies.
// The copy fails instead of raising SIGBUS, and what is still there reads.
TEST(SharedObject, ACopyOutOfAnObjectAPeerShrankFailsInsteadOfFaulting) {
    const std::string name = Name("shrunk");
    Platform::SharedObject made, reader;
    ASSERT_TRUE(made.Open(name, 65536, Platform::SharedObject::Mode::CreateOrOpen));
    const std::vector<uint8_t> bytes(65536, 0xAB);
    ASSERT_TRUE(made.Write(0, bytes.data(), bytes.size()));
    ASSERT_TRUE(reader.Open(name, 0, Platform::SharedObject::Mode::OpenExisting));
    ASSERT_EQ(reader.Size(), 65536u);
    ChildProcess peer([name](int) {
        Platform::SharedObject o;
        if (!o.Open(name, 0, Platform::SharedObject::Mode::OpenExisting)) return 1;
        return ftruncate(o.Descriptor(), 100) == 0 ? 0 : 2;
    });
    ASSERT_EQ(peer.Wait(), 0);
    std::vector<uint8_t> out(65536, 0);
    EXPECT_FALSE(reader.Read(0, out.data(), out.size()));
    ASSERT_TRUE(reader.Read(0, out.data(), 100));
    EXPECT_EQ(out[99], 0xAB);
}

TEST(SharedMemory, ZeroFilledAndSeenByBothProcesses) {
    SharedMemory block;
    ASSERT_TRUE(block.Create(Name("shm"), 4096));
    EXPECT_TRUE(block.Created());
    const auto* bytes = static_cast<const unsigned char*>(block.Data());
    size_t nonZero = 0;
    for (size_t i = 0; i < 4096; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);

    ChildProcess child([name = Name("shm")](int) {
        SharedMemory view;
        if (!view.Open(name, true) || view.Size() != 4096 || static_cast<unsigned char*>(view.Data())[100] != 0) return 1;
        std::memcpy(static_cast<char*>(view.Data()) + 100, "from the child", 15);
        return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes) + 100, "from the child");

    SharedMemory larger, existing;
    EXPECT_FALSE(larger.Create(Name("shm"), 8192)) << "an existing block smaller than asked must not be mapped";
    ASSERT_TRUE(existing.Create(Name("shm"), 4096));
    EXPECT_FALSE(existing.Created());
    EXPECT_FALSE(SharedMemory().Open(Name("shm_never_made"), false));
}

TEST(NamedEvent, ProcessesMakingTheSameEventAtOnceAllGetAWholeEvent) {
    // Rounds in step across processes: each round both make a fresh event of one name at the same moment.
    constexpr int kProcesses = 4, kRounds = 200;
    struct Shared {
        std::atomic<int> arrived;
        std::atomic<int> failures;
    };
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared{};
    auto stepTogether = [shared](int step) {
        shared->arrived.fetch_add(1);
        while (shared->arrived.load() < kProcesses * step) sched_yield();
    };
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int p = 0; p < kProcesses; ++p)
        children.push_back(std::make_unique<ChildProcess>([&, p](int) {
            for (int round = 0; round < kRounds; ++round) {
                stepTogether(2 * round + 1);
                NamedEvent event;
                const bool manual = (round + p) % 2 == 0;
                if (!event.Create(Name("together") + "_" + std::to_string(round), manual, false)) shared->failures.fetch_add(1);
                stepTogether(2 * round + 2);
            }
            return 0;
        }));
    for (auto& child : children) EXPECT_EQ(child->Wait(), 0);
    EXPECT_EQ(shared->failures.load(), 0);
    munmap(mem, sizeof(Shared));

    // Whatever the timing: the moment the maker's open returns, before it maps or writes anything,
    // another process already finds the whole event.
    Platform::SharedObject maker;
    const uint32_t record[2] = {2, 1};  // manual reset, signalled
    ASSERT_TRUE(maker.Open(Name("whole"), sizeof record, Platform::SharedObject::Mode::CreateOrOpen, record, sizeof record));
    ChildProcess opener([name = Name("whole")](int) {
        NamedEvent e;
        return e.Open(name) && e.Wait(0) == NamedEvent::WaitResult::Signalled ? 0 : 1;
    });
    EXPECT_EQ(opener.Wait(), 0);
}

// The maker of an event is stopped by a tracer at the very moment its object can first be opened by
// others: just after it shares its lock on the object (the only non-waiting read-lock request the
// maker makes). Another process opening the event then must find it whole: its mode and state were
// written before that moment, not after the maker's open returned.
TEST(NamedEvent, AnEventIsWholeAtTheFirstMomentAnotherProcessCanOpenIt) {
    ChildProcess maker([name = Name("traced")](int fd) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) return 3;
        raise(SIGSTOP);
        NamedEvent event;
        ChildProcess::Report(fd, event.Create(name, true, true) ? 'c' : 'f');
        for (;;) pause();
    });
    int status = 0;
    ASSERT_EQ(waitpid(maker.Pid(), &status, 0), maker.Pid());
    if (!WIFSTOPPED(status)) GTEST_SKIP() << "processes cannot be traced here (exit status " << status << ")";
    ASSERT_EQ(ptrace(PTRACE_SETOPTIONS, maker.Pid(), nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL), 0);

    // Syscall stops alternate entry and exit; stop at the exit of fcntl(fd, F_OFD_SETLK, {F_RDLCK}).
    bool entering = true, sharing = false, found = false;
    int signal = 0;
    while (!found) {
        ASSERT_EQ(ptrace(PTRACE_SYSCALL, maker.Pid(), nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal))), 0);
        signal = 0;
        ASSERT_EQ(waitpid(maker.Pid(), &status, 0), maker.Pid());
        ASSERT_TRUE(WIFSTOPPED(status)) << "the maker ended before it shared its lock";
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
            continue;
        }
        user_regs_struct regs{};
        ASSERT_EQ(ptrace(PTRACE_GETREGS, maker.Pid(), nullptr, &regs), 0);
        if (entering) {
            sharing = false;
            if (regs.orig_rax == SYS_fcntl && regs.rsi == F_OFD_SETLK) {
                errno = 0;
                const long word = ptrace(PTRACE_PEEKDATA, maker.Pid(), reinterpret_cast<void*>(regs.rdx), nullptr);
                struct flock lock {};
                std::memcpy(&lock.l_type, &word, sizeof lock.l_type);
                sharing = errno == 0 && lock.l_type == F_RDLCK;
            }
        } else {
            found = sharing && static_cast<long>(regs.rax) == 0;
        }
        entering = !entering;
    }

    // The maker stands still just after sharing: nothing it does afterwards can help the opener.
    ChildProcess opener([name = Name("traced")](int) {
        NamedEvent e;
        if (!e.Open(name)) return 1;
        return e.Wait(0) == NamedEvent::WaitResult::Signalled ? 0 : 2;
    });
    EXPECT_EQ(opener.Wait(), 0) << "1: the event was not yet an event; 2: its state was not yet set";
    ASSERT_EQ(ptrace(PTRACE_DETACH, maker.Pid(), nullptr, nullptr), 0);
    EXPECT_EQ(maker.Read(5000), 'c');
    maker.Kill();
}

TEST(NamedSemaphore, ExcludesAnotherProcessUntilReleased) {
    NamedSemaphore sem;
    ASSERT_TRUE(sem.Create(Name("sem")));
    ASSERT_TRUE(sem.Wait());
    ChildProcess child([name = Name("sem")](int fd) {
        NamedSemaphore s;
        if (!s.Create(name)) return 1;
        ChildProcess::Report(fd, 'r');
        if (!s.Wait()) return 2;
        ChildProcess::Report(fd, 'g');
        s.Release();
        return 0;
    });
    ASSERT_EQ(child.Read(5000), 'r');
    EXPECT_EQ(child.Read(300), 0) << "the child got in while the parent held it";
    EXPECT_TRUE(sem.Release());
    EXPECT_FALSE(sem.Release()) << "the count is already at its maximum";
    EXPECT_EQ(child.Read(5000), 'g');
    EXPECT_EQ(child.Wait(), 0);
}

TEST(NamedObjects, AKilledPeerLeavesNothingThatHangsOrMisleads) {
    ChildProcess peer([sem = Name("dead_sem"), ev = Name("dead_event"), shm = Name("dead_shm")](int fd) {
        static NamedSemaphore s;
        static NamedEvent e;
        static SharedMemory m;
        if (!s.Create(sem) || !s.Wait() || !e.Create(ev, true, true) || !m.Create(shm, 64)) return 1;
        std::memset(m.Data(), 0xAB, 64);
        ChildProcess::Report(fd, 'r');
        pause();
        return 0;
    });
    ASSERT_EQ(peer.Read(5000), 'r');
    const int pid = peer.Pid();
    EXPECT_TRUE(Platform::IsProcessAlive(pid));
    peer.Kill();
    EXPECT_FALSE(Platform::IsProcessAlive(pid));

    // The dead peer held the semaphore: the kernel gave it back (a wait that hung would time the test out).
    NamedSemaphore sem;
    ASSERT_TRUE(sem.Create(Name("dead_sem")));
    EXPECT_TRUE(sem.Wait());
    sem.Release();

    // Its signalled event and its block went with it: the next run starts fresh.
    NamedEvent event;
    EXPECT_FALSE(event.Open(Name("dead_event")));
    ASSERT_TRUE(event.Create(Name("dead_event"), true, false));
    EXPECT_EQ(event.Wait(0), NamedEvent::WaitResult::Timeout);
    SharedMemory block;
    ASSERT_TRUE(block.Create(Name("dead_shm"), 64));
    EXPECT_TRUE(block.Created());
    EXPECT_EQ(static_cast<unsigned char*>(block.Data())[0], 0);
}

TEST(ProcessAlive, EndedButUncollectedChildCountsAsGone) {
    EXPECT_TRUE(Platform::IsProcessAlive(Platform::CurrentProcessId()));
    EXPECT_FALSE(Platform::IsProcessAlive(0));
    EXPECT_FALSE(Platform::IsProcessAlive(-1));
    ChildProcess child([](int) { return 0; });
    // Not collected yet: a zombie, which still answers kill().
    for (int i = 0; i < 100 && Platform::IsProcessAlive(child.Pid()); ++i) usleep(10000);
    EXPECT_FALSE(Platform::IsProcessAlive(child.Pid()));
    child.Wait();
}

TEST(NamedObjects, LastHolderRemovesTheObject) {
    {
        SharedMemory a, b;
        ASSERT_TRUE(a.Create(Name("last"), 16));
        ASSERT_TRUE(b.Open(Name("last"), true));
        a.Close();
        SharedMemory c;
        EXPECT_TRUE(c.Open(Name("last"), false)) << "b still holds it";
    }
    EXPECT_FALSE(SharedMemory().Open(Name("last"), false));
}

TEST(NamedObjects, ANamespaceKeepsSideBySideRunsApart) {
    SharedMemory mine, other;
    {
        TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_ns_a" + std::to_string(getpid()));
        ASSERT_TRUE(mine.Create(Name("spaced"), 16));
        EXPECT_TRUE(other.Open(Name("spaced"), false));
        other.Close();
    }
    {
        TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_ns_b" + std::to_string(getpid()));
        EXPECT_FALSE(other.Open(Name("spaced"), false));
    }
    EXPECT_FALSE(other.Open(Name("spaced"), false)) << "without a namespace: the plain name";
    TestSupport::ScopedEnv bad("RADIVARO_IPC_NAMESPACE", "../escape");
    ASSERT_TRUE(other.Create(Name("spaced"), 16));
    EXPECT_TRUE(other.Created()) << "a namespace that is not a plain token is ignored";
}

TEST(NamedObjects, NamesArePerUserAndAnObjectOthersCanReachIsRefused) {
    const std::string posix = Platform::SharedObject::PosixName(Name("squat"));
    EXPECT_NE(posix.find(".u" + std::to_string(geteuid())), std::string::npos) << posix;
    EXPECT_EQ(Platform::SharedObject::PosixName("a/b"), "");

    // Made first by someone else's rules: readable and writable by every user.
    const int fd = shm_open(posix.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    ASSERT_EQ(ftruncate(fd, 64), 0);
    SharedMemory block;
    EXPECT_FALSE(block.Create(Name("squat"), 64));
    EXPECT_FALSE(block.Open(Name("squat"), false));
    NamedEvent event;
    EXPECT_FALSE(event.Create(Name("squat"), true, false));
    ASSERT_EQ(fchmod(fd, 0600), 0);
    EXPECT_TRUE(block.Open(Name("squat"), false) || block.Create(Name("squat"), 64)) << "private again: usable";
    block.Close();
    close(fd);
    shm_unlink(posix.c_str());
}
