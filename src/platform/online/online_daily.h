#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/online/leaderboard_client.h"
#include "platform/online/request_worker.h"
#include "platform/storage.h"

namespace platform {

// The online side of the daily run: today's seed as the server handed it
// out, and a finished run kept in a file of its own until the server has
// answered it, so a run finished offline is sent when the game is next online
// (the server takes it on its day and the next).
class OnlineDaily {
 public:
  static constexpr const char* kFileName = "online_daily.json";
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kBoardRows = 5;

  OnlineDaily(Storage& storage, Log& log, RequestWorker& worker,
              std::shared_ptr<LeaderboardClient> client);

  // Asks for today's seed, and sends the run that waits, for the player of `token`.
  void refresh(const std::string& token);
  // Today's seed while the server's last answer holds it.
  const std::optional<DailySeed>& seed() const { return seed_; }
  // Keeps the run (the first finished one that waits) and sends it.
  void submit(const std::string& token, const std::string& date, long long score,
              const std::string& log);
  // Today's board and the day before's with the rows of `player_id`; none
  // without today's seed. Each day's rows are its best `kBoardRows` runs.
  void boards(const std::string& player_id, std::function<void(std::vector<DailyBoard>)> done);
  // The server is gone: no seed until it answers again.
  void lost() { seed_.reset(); }

 private:
  void send(const std::string& token);
  void sent(const ApiAnswer& answer);
  void got_seed(const ApiAnswer& answer);
  void keep_waiting();

  Storage& storage_;
  Log& log_;
  RequestWorker& worker_;
  std::shared_ptr<LeaderboardClient> client_;
  std::optional<DailySeed> seed_;
  // The finished run not yet answered: {"date","score","log"}, or null.
  nlohmann::json waiting_;
  bool sending_ = false;
};

}  // namespace platform
