#pragma once
#include <string>
#include <vector>

namespace Platform {

// Starts a program directly with an argument vector, never through a shell, so no text it is given
// can change what runs. The working folder is used when not empty. The child gets this process's
// environment with the NAME=value entries of `environment` set over it and the variables named by
// bare NAME entries left out. True with the child's id.
bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
                  int& pid, const std::vector<std::string>& environment = {});

// A write past the process's file-size limit fails with EFBIG, which every writer reports as it does a
// full disk, instead of ending the whole program with the signal the system sends by default. Programs
// started afterwards get the default back.
void ReportFileSizeLimitAsError();

// Collects a started child that has ended, without waiting; true once it has been collected, with
// its exit status in exitStatus when given (-1 when a signal ended it).
bool ReapProcess(int pid, int* exitStatus = nullptr);

}  // namespace Platform
