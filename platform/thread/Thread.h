#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace Platform {

// A thread that can be waited for with a time limit, as the render threads' owners stop them.
class Thread {
public:
    enum class Priority { Normal, TimeCritical };

    Thread() = default;
    // Joins a thread that has finished; one still running is detached, never waited for here.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs body on a new thread. The priority is raised where the system allows it and silently left
    // as it is otherwise. False when a thread was started before or none can be created.
    bool Start(std::function<void()> body, Priority priority = Priority::Normal);

    // True when the thread has ended (it is then joined) within timeoutMs; true when none was started.
    bool Wait(uint32_t timeoutMs);

    bool Started() const { return thread_.joinable(); }

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the thread, which may outlive a detaching owner
    std::thread thread_;
};

}  // namespace Platform
