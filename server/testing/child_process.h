#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace server::testing {

// A program run as a child, its output into a file; killed and reaped at the end.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& output);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool running();
  // Sends `signal` and waits for the child to end.
  void stop(int signal);

 private:
  pid_t pid_ = -1;
};

// The program's path: as given when it holds a slash, else found on PATH or
// in /usr/bin and /usr/sbin; empty when there is none.
std::filesystem::path find_program(const std::string& name);

}  // namespace server::testing
