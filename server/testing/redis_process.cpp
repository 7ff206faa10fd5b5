/*
 * Runs a real redis-server as a child process that a test can kill and start again. Each start
 * writes a new config with a new port, launches the program and polls it with PING until it
 * answers. The folder and password stay the same across starts but the port does not, so address()
 * has to be read again after every start.
 */
#include "server/testing/redis_process.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "server/testing/loopback.h"

namespace server::testing {

namespace {

// Each attempt may use the whole start timeout, so a server that runs but does not answer holds
// start for about 5 * 10 = 50 seconds before it throws.
constexpr int kAttempts = 5;
constexpr auto kStartTimeout = std::chrono::seconds(10);

}  // namespace

RedisProcess::RedisProcess(std::filesystem::path dir, std::string password)
    : dir_(std::move(dir)), password_(std::move(password)) {}

void RedisProcess::start() {
  const std::filesystem::path program = find_program("redis-server");
  if (program.empty())
    throw std::runtime_error("redis-server not found (scripts/install-deps.sh installs it)");
  // The data and the log are the owner's alone, as scripts/serve.sh keeps them.
  std::filesystem::create_directories(dir_);
  // Set on every start, because create_directories leaves the permissions of an existing folder
  // alone.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  // A port taken in the meantime ends the child at once: another try then.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    port_ = free_port();
    const std::filesystem::path conf = dir_ / "redis.conf";
    {
      // The inner block closes the stream, and so flushes it, before the child reads the file.
      std::ofstream out(conf, std::ios::trunc);
      // Narrowed before the password is written into it.
      std::filesystem::permissions(
          conf, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      // With appendfsync always a write is on disk before Redis confirms it, so confirmed writes
      // outlast the SIGKILL in kill; the empty save turns snapshots off.
      out << "bind 127.0.0.1\nprotected-mode yes\nport " << port_ << "\n"
          << "dir \"" << dir_.string() << "\"\n"
          << "appendonly yes\nappendfsync always\nsave \"\"\n"
          << "requirepass " << password_ << "\n";
    }
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{program.string(), conf.string()}, dir_ / "redis.log");
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // A child that has ended leaves the loop at once instead of using up the timeout.
    while (process_->running() && std::chrono::steady_clock::now() < deadline) {
      if (answers()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    process_.reset();
  }
  throw std::runtime_error("redis-server did not start; see " + (dir_ / "redis.log").string());
}

void RedisProcess::kill() {
  // SIGKILL leaves Redis no orderly shutdown, as in a crash. Without a process this does nothing,
  // so a second kill is harmless.
  if (process_) process_->stop(SIGKILL);
  process_.reset();
}

bool RedisProcess::answers() {
  try {
    RedisConnection connection(address());
    const Reply reply = connection.command({"PING"});
    // PONG comes as a status reply; a refusal, such as for a wrong password or while data is
    // loading, comes as an error reply and counts as not ready.
    return reply->type == REDIS_REPLY_STATUS;
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace server::testing
