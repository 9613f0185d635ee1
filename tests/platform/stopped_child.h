// A child process that does some file work and is stopped at one of its
// steps (SetFileStepHook): killed, as by a crash or a power cut, or given a
// file-size limit, as by a full disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/text/textfile.h"

namespace stopped_child {

inline int stopAt = 0;     // the step the child dies at (1 = the first)
inline int stepsSeen = 0;  // the steps the child has reached

inline void KillAtStep(const char*) {
  if (++stepsSeen == stopAt) ::raise(SIGKILL);
}

// Runs work in a child process killed at its stop-th step. True when the
// child ran to its end before reaching that step and work returned true.
inline bool RunKilledAt(int stop, const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    stopAt = stop;
    stepsSeen = 0;
    SetFileStepHook(KillAtStep);
    ::_exit(work() ? 0 : 3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    return false;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return true;
}

// Runs work in a child process whose files may not grow beyond maxBytes (a
// write past it fails with "File too large", as on a full disk). True when
// work returned true.
inline bool RunWithFileLimit(rlim_t maxBytes, const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{maxBytes, maxBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
    ::_exit(work() ? 0 : 3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 4) << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new empty folder for the running test, named after prefix, the test and
// this process; in memory where the system has /dev/shm, since the kill
// sweeps flush hundreds of files.
inline std::filesystem::path ScratchFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path folder =
      base / (prefix + "_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

}  // namespace stopped_child
