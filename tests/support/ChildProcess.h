#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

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

}  // namespace TestSupport
