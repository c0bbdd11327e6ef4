/*
 * Starts programs with posix_spawn from an absolute path, builds the child's environment from this
 * process's one merged with given entries, and collects ended children without blocking. The
 * file-size signal ignored by ReportFileSizeLimitAsError is put back to its default in each
 * started child.
 */
#include "platform/process/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace Platform {

bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
                  int& pid, const std::vector<std::string>& environment) {
    pid = 0;
    if (program.empty() || program[0] != '/') return false;  // never looked up through PATH
    std::vector<char*> argv;
    // The child's first argument is the full program path.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // An entry given replaces the inherited one of the same name; a bare name only removes it.
    std::vector<char*> envp;
    // With environment {"LANG=C", "DEBUG"}, inherited LANG and DEBUG entries are both dropped
    // here. A name matches only when followed by '=', so "LANGUAGE=x" stays.
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto named = [&](const std::string& set) {
            const std::string_view name = std::string_view(set).substr(0, set.find('='));
            return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
        };
        if (std::none_of(environment.begin(), environment.end(), named)) envp.push_back(*e);
    }
    // Only NAME=value entries are added back, so the child gets LANG=C and no DEBUG at all.
    for (const std::string& e : environment)
        if (e.find('=') != std::string::npos) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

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
    // argv and envp point into strings that outlive this call, so the pointers stay valid through
    // the spawn.
    ok = ok && posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) return false;
    pid = static_cast<int>(child);
    return true;
}

// The previous handler is discarded.
void ReportFileSizeLimitAsError() { (void)signal(SIGXFSZ, SIG_IGN); }

bool ReapProcess(int pid, int* exitStatus) {
    if (pid <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so false means still running or not this
    // process's child.
    if (waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != pid) return false;
    // A child that exited with 3 gives 3; one ended by a signal gives -1.
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

}  // namespace Platform
