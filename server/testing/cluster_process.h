#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/redis.h"
#include "server/testing/child_process.h"

namespace server::testing {

// scripts/cluster.sh on free loopback ports: haproxy in front of `servers`
// game servers, a Redis primary with its replica, three Sentinels; its data
// in `dir`, reused by a later start on the same folder.
class ClusterProcess {
 public:
  // What the cluster needs that this machine lacks, or nothing.
  static std::string missing();

  ClusterProcess(const std::filesystem::path& script, const std::filesystem::path& server,
                 const std::filesystem::path& dir, int servers,
                 const std::vector<std::string>& server_flags);
  // Stops all of it, as Ctrl-C does.
  ~ClusterProcess();

  int http_port() const { return http_port_; }
  int https_port() const { return https_port_; }
  int server_port(int index) const { return server_port_ + index; }
  int servers() const { return servers_; }
  // The Redis primary's port as most Sentinels name it; 0 for none.
  int primary_port() const;
  // Whether every Sentinel has learnt of a replica: before that, a failover
  // finds none to promote.
  bool sentinels_know_a_replica() const;
  RedisAddress redis(int port) const { return RedisAddress{"127.0.0.1", port, password_}; }
  // Sends `signal` to one of its processes by name: "redis-PORT", "server-PORT".
  void signal(const std::string& name, int signal) const;

 private:
  std::filesystem::path dir_;
  int servers_ = 0;
  int http_port_ = 0;
  int https_port_ = 0;
  int server_port_ = 0;
  std::vector<int> sentinel_ports_;
  std::string password_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace server::testing
