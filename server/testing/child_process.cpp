/*
 * Runs a program by fork and exec and looks programs up by name. A pid_ of 0 or more stands for a
 * child not yet reaped; running() and stop() set it to -1 once they have waited for it, so no
 * later call signals a pid the system may have given to another process.
 */
#include "server/testing/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace server::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& output) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  // These pointers borrow the strings of `command`, which outlives the exec.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The descriptor itself closes on exec; the copies dup2 makes stay open.
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (out < 0) throw std::runtime_error("cannot open " + output.string());
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    // The parent's blocked signals would keep the child from stopping.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A test that dies does not leave its servers running.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  if (pid_ < 0) throw std::runtime_error("cannot start " + command.front());
}

ChildProcess::~ChildProcess() {
  stop(SIGKILL);
}

bool ChildProcess::running() {
  if (pid_ < 0) return false;
  int status = 0;
  // 0 means still running; otherwise the child was reaped or cannot be waited for.
  if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

// The wait has no time limit, so `signal` has to be one that ends the child.
void ChildProcess::stop(int signal) {
  if (pid_ < 0) return;
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::filesystem::path find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string dirs = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // Added last, so a match on PATH wins.
  dirs += ":/usr/bin:/usr/sbin";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');) {
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace server::testing
