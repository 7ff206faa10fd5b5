#include "server/testing/cluster_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/secrets.h"
#include "server/testing/api_client.h"

namespace server::testing {

namespace {

// The script waits up to 30 s for the replica before it starts the servers.
constexpr auto kStartTimeout = std::chrono::seconds(60);

// Whether a listening socket may bind 127.0.0.1:`port` now.
bool bindable(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound =
      fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

// A run of `count` ports free a moment ago, the first of them. Below the
// kernel's ephemeral range, so that none is taken meanwhile by the source
// port of one of the thousands of connections the load makes.
int free_run(int count, const std::vector<int>& taken) {
  static std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> first_of(20000, 32000 - count);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int first = first_of(random);
    bool free = true;
    for (int i = 0; i < count && free; ++i)
      free = bindable(first + i) && std::find(taken.begin(), taken.end(), first + i) == taken.end();
    if (free) return first;
  }
  throw std::runtime_error("no run of free loopback ports");
}

std::string joined(const std::vector<int>& ports) {
  std::string out;
  for (int port : ports) out += (out.empty() ? "" : " ") + std::to_string(port);
  return out;
}

// The port a Redis or Sentinel file of the cluster's names.
int conf_port(const std::filesystem::path& conf) {
  std::ifstream in(conf);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("port ")) return std::stoi(line.substr(5));
  return 0;
}

}  // namespace

std::string ClusterProcess::missing() {
  for (const char* program : {"haproxy", "redis-server", "redis-cli", "openssl", "bash"}) {
    if (find_program(program).empty())
      return std::string(program) + " is missing; scripts/install-deps.sh server installs it";
  }
  return {};
}

ClusterProcess::ClusterProcess(const std::filesystem::path& script,
                               const std::filesystem::path& server,
                               const std::filesystem::path& dir, int servers,
                               const std::vector<std::string>& server_flags)
    : dir_(dir), servers_(servers) {
  std::vector<int> taken;
  server_port_ = free_run(servers, taken);
  for (int i = 0; i < servers; ++i) taken.push_back(server_port_ + i);
  // Free ports are not held, so one is not handed out twice.
  const auto another = [&](int kept) {
    const int port = kept != 0 ? kept : free_run(1, taken);
    taken.push_back(port);
    return port;
  };
  http_port_ = another(0);
  https_port_ = another(0);
  // A later start on the same folder keeps the ports its Redis and Sentinels had.
  std::vector<int> redis_ports;
  for (const char* name : {"redis-1", "redis-2"})
    redis_ports.push_back(another(conf_port(dir / name / "redis.conf")));
  for (int i = 1; i <= 3; ++i) {
    const int kept = conf_port(dir / ("sentinel-" + std::to_string(i)) / "sentinel.conf");
    sentinel_ports_.push_back(another(kept));
  }
  std::string flags;
  for (const std::string& flag : server_flags) flags += (flags.empty() ? "" : " ") + flag;
  std::filesystem::create_directories(dir);
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/env", "CLUSTER_HTTP_PORT=" + std::to_string(http_port_),
                               "CLUSTER_HTTPS_PORT=" + std::to_string(https_port_),
                               "CLUSTER_SERVER_PORT=" + std::to_string(server_port_),
                               "CLUSTER_REDIS_PORTS=" + joined(redis_ports),
                               "CLUSTER_SENTINEL_PORTS=" + joined(sentinel_ports_),
                               "CLUSTER_SERVER_FLAGS=" + flags,
                               // Time for the Sentinels to promote the replica
                               // first even on a busy machine.
                               "CLUSTER_REDIS_RESTART_SECONDS=15", "bash", script.string(), "up",
                               server.string(), dir.string(), std::to_string(servers)},
      dir.parent_path() / (dir.filename().string() + ".log"));
  ApiClient front(http_port_);
  const auto until = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < until && process_->running()) {
    if (password_.empty()) {
      if (std::filesystem::exists(dir / "secrets.json")) {
        const auto read = load_or_create_secrets(dir / "secrets.json");
        if (const auto* s = std::get_if<Secrets>(&read)) password_ = s->redis_password;
      }
    } else {
      // Ready once every server is in the balancer's rotation and answers.
      bool all = front.get("/api/v1/ready").status == 200;
      for (int i = 0; i < servers && all; ++i)
        all = ApiClient(server_port(i)).get("/api/v1/ready").status == 200;
      if (all) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // As Ctrl-C would: a kill would leave the script's children running.
  process_->stop(SIGTERM);
  throw std::runtime_error("the cluster did not start; see " + dir.string() + ".log");
}

ClusterProcess::~ClusterProcess() {
  process_->stop(SIGTERM);
}

int ClusterProcess::primary_port() const {
  // The port most Sentinels name: one that missed a failover for a moment
  // does not speak for them all.
  std::map<int, int> named;
  for (int port : sentinel_ports_) {
    try {
      RedisConnection sentinel(redis(port));
      const Reply reply = sentinel.command({"SENTINEL", "get-master-addr-by-name", "blockrise"});
      if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2)
        ++named[std::stoi(std::string(reply->element[1]->str, reply->element[1]->len))];
    } catch (const StoreError&) {
    }
  }
  const auto most = std::max_element(
      named.begin(), named.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == named.end() ? 0 : most->first;
}

bool ClusterProcess::sentinels_know_a_replica() const {
  for (int port : sentinel_ports_) {
    try {
      RedisConnection sentinel(redis(port));
      const Reply reply = sentinel.command({"SENTINEL", "replicas", "blockrise"});
      if (reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) return false;
    } catch (const StoreError&) {
      return false;
    }
  }
  return true;
}

void ClusterProcess::signal(const std::string& name, int signal) const {
  std::ifstream in(dir_ / "run" / (name + ".pid"));
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0) throw std::runtime_error("no process " + name + " runs");
  ::kill(pid, signal);
}

}  // namespace server::testing
