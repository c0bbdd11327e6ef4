#include "platform/process/Process.h"

#include <signal.h>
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
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // An ignored signal stays ignored across exec: the file-size signal this program ignores is not
    // the started program's choice.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    bool ok = posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
              posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
    ok = ok && (workingFolder.empty() || posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0);
    pid_t child = 0;
    ok = ok && posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) return false;
    pid = static_cast<int>(child);
    return true;
}

void ReportFileSizeLimitAsError() { (void)signal(SIGXFSZ, SIG_IGN); }

bool ReapProcess(int pid, int* exitStatus) {
    if (pid <= 0) return false;
    int status = 0;
    if (waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != pid) return false;
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

}  // namespace Platform
