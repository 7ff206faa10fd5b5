#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace server::testing {

// Runs the server's program on `args` (no quoting: plain words), at most
// 10 s: its exit status and what it wrote.
inline std::pair<int, std::string> run_server_program(const std::string& args) {
  const std::string command =
      std::string("timeout 10 ") + BLOCKRISE_SERVER_PROGRAM + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace server::testing
