#include "platform/process/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
                  int& pid) {
    pid = 0;
    if (program.empty() || program[0] != '/') return false;  // never looked up through PATH
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    bool ok = workingFolder.empty() || posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0;
    pid_t child = 0;
    ok = ok && posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) return false;
    pid = static_cast<int>(child);
    return true;
}

bool ReapProcess(int pid, int* exitStatus) {
    if (pid <= 0) return false;
    int status = 0;
    if (waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != pid) return false;
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

}  // namespace Platform
