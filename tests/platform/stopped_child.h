// A child process that does some file work and is stopped at one of its
// steps (SetFileStepHook): killed, as by a crash or a power cut, or given a
// file-size limit, as by a full disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace stopped_child
