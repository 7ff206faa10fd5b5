/*
 * Runs a program as a child with pipes for its standard input and output, and reads its
 * newline-ended answers back, either counted or collected. Two file helpers read a file whole and
 * write a starting save. The caller owns the pid and both descriptors it gets: nothing here waits
 * for the child or closes them.
 */
#include "killed_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "data/game_data.h"

Child spawn(const std::string& program, const std::vector<std::string>& args) {
  int to[2];
  int from[2];
  // Close-on-exec drops the original pipe ends at execv, while the copies dup2 makes stay open.
  if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(to[0], 0);
    ::dup2(from[1], 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(to[0]);
  ::close(from[1]);
  return {pid, to[1], from[0]};
}

bool await_answers(int fd, int count) {
  char buf[4096];
  while (count > 0) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) count -= buf[i] == '\n' ? 1 : 0;
  }
  return true;
}

std::vector<std::string> read_answers(int fd, std::size_t count, std::string& rest) {
  std::vector<std::string> lines;
  char buf[4096];
  while (lines.size() < count) {
    // Text past the last line wanted stays in rest, so the caller must pass the same string to the
    // next call.
    const std::size_t end = rest.find('\n');
    if (end != std::string::npos) {
      lines.push_back(rest.substr(0, end));
      rest.erase(0, end + 1);
      continue;
    }
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    rest.append(buf, static_cast<std::size_t>(n));
  }
  return lines;
}

std::optional<std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_new_game(const std::filesystem::path& save) {
  data::Globals g;
  g.score = 1;
  g.bestScore = 1;
  std::ofstream(save, std::ios::binary) << data::GameData::save_text(g);
}
