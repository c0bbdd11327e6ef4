#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A forked child running a function, with a pipe on which it reports single characters. The child
// ends with _exit, never returning into the test framework.
class ChildProcess {
public:
    explicit ChildProcess(std::function<int(int reportFd)> body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int code = body(fds[1]);
            _exit(code);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (readFd_ >= 0) close(readFd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Pid() const { return pid_; }

    // The next character the child reported within timeoutMs, or 0.
    char Read(int timeoutMs) {
        pollfd p{readFd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1) return 0;
        char c = 0;
        return read(readFd_, &c, 1) == 1 ? c : 0;
    }

    void Kill() {
        kill(pid_, SIGKILL);
        Wait();
    }
    // The child's exit code (-1 when it did not exit normally).
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static void Report(int fd, char c) { (void)!write(fd, &c, 1); }

private:
    int pid_ = -1;
    int readFd_ = -1;
    bool reaped_ = false;
};

// Another process holding a lock on each file until it is destroyed: LOCK_SH as a reader that shares
// the file holds one (`flock -s`), LOCK_EX as a writer in place. Null when a lock could not be taken.
inline std::unique_ptr<ChildProcess> HoldFileLocks(const std::vector<std::string>& files, int lock) {
    auto holder = std::make_unique<ChildProcess>([&](int report) {
        for (const std::string& file : files) {
            const int fd = open(file.c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, lock) != 0) return 1;
        }
        ChildProcess::Report(report, 'h');
        for (;;) pause();
    });
    return holder->Read(10000) == 'h' ? std::move(holder) : nullptr;
}

}  // namespace TestSupport
