#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/game_transfer.h"
#include "platform/leaderboard_view.h"
#include "platform/listener_list.h"
#include "platform/log.h"
#include "platform/online/issued_seed_pool.h"
#include "platform/online/leaderboard_client.h"
#include "platform/online/online_daily.h"
#include "platform/online/request_worker.h"
#include "platform/storage.h"

namespace platform {

struct OnlineSettings {
  // http://HOST[:PORT] or https://HOST[:PORT], no path.
  std::string url;
  ClientTimeouts timeouts{};
  // How long an unanswered server is left alone before it is asked again.
  std::chrono::milliseconds recheck{10000};
  // The log of the game in play, which every submission carries for the
  // server to replay; read on the main loop. Unset, submissions carry none.
  std::function<std::string()> game_log{};
};

// Game services over the leaderboard server's API. Requests run on a worker
// thread of the service's own; their outcomes wait until the main loop calls
// pump(), which reports them through the attached post. The player is made
// anonymously at the first sign-in, and their id and token are kept in the
// service's own file in the data folder, never handed to the game's save.
// The server ranks only games on seeds it issued: a few of them wait in the
// player's IssuedSeedPool, for the next games.
class OnlineGameServices : public ViewedGameServices, public GameTransfer {
 public:
  static constexpr const char* kFileName = "online_player.json";
  static constexpr const char* kSetAsideName = "online_player.damaged.json";
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  // The list's rows; the player's own comes after them when it ranks below.
  static constexpr int kTop = 10;

  // Reads the credentials and starts asking whether the server is there.
  OnlineGameServices(Storage& storage, Log& log, OnlineSettings settings);
  ~OnlineGameServices() override;
  OnlineGameServices(const OnlineGameServices&) = delete;
  OnlineGameServices& operator=(const OnlineGameServices&) = delete;

  void attach(LeaderboardView* view, Post post) override;
  std::string subtitle() const override { return "Best scores online"; }

  // The server answered its last health check.
  bool available() const override;
  void initialise(bool, bool, bool, const std::string&) override {}
  void subscribe(GameServicesListener* listener) override { listeners_.add(listener); }
  void unsubscribe(GameServicesListener* listener) override { listeners_.remove(listener); }
  bool is_signed_in() override { return player_.has_value(); }
  void sign_in() override;
  void submit_score(const std::string& leaderboard, long long score) override;
  void show_leaderboard(const std::string& leaderboard) override;
  // The oldest seed of the pool, gone from it for good; more are asked for
  // when few are left. None until the server issued some.
  std::optional<IssuedSeed> take_seed() override;
  bool ranks_issued_seeds_only() const override { return true; }
  // Today's run as the server last handed it out, while it answers.
  std::optional<DailySeed> daily_seed() override;
  void refresh_daily() override;
  void submit_daily(const std::string& date, long long score, const std::string& log) override;
  void daily_boards(std::function<void(std::vector<DailyBoard>)> done) override;

  GameTransfer* transfer() override { return this; }

  // Moving the game to another device (online_transfer.cpp).
  void listen(TransferListener* listener) override { transfer_listener_ = listener; }
  void make_code() override;
  void redeem_code(const std::string& code) override;
  void decline(const HeldGame& game) override;

  // Runs on the caller's (main) thread what the server answered meanwhile.
  void pump();
  // Called on the worker when an answer waits for pump(); the window wakes its loop with it.
  void set_wake(std::function<void()> wake) { worker_->set_wake(std::move(wake)); }
  // Waits, at most `limit`, until every request so far is answered, then pumps;
  // false when some were still out.
  bool settle(std::chrono::milliseconds limit);

 private:
  struct Player {
    std::string id;
    std::string display_name;
    std::string token;
  };

  void load();
  bool save();
  // Asks for seeds when the player has few and none are on their way.
  void top_up_seeds();
  void seeds_issued(const ApiAnswer& answer, const std::string& player_id);
  // The server no longer knows the token (its key changed): a new player next time.
  void forget_player();
  void check_health() const;
  // The outcome of an unanswered request: the server counts as gone.
  void lost(const ApiAnswer& answer, const std::string& doing) const;
  void report(std::function<void(GameServicesListener&)> what);
  void signed_in(const ApiAnswer& answer);
  void submitted(const std::string& leaderboard, const ApiAnswer& answer);
  void listed(const ApiAnswer& top, const ApiAnswer& mine, const std::string& player_id);
  std::string profile() const;
  // Asks whether the server holds the game in play further along.
  void check_ahead();
  void found_ahead(const ApiAnswer& held);
  void redeemed(const ApiAnswer& answer);
  void tell(std::function<void(TransferListener&)> what);

  Storage& storage_;
  Log& log_;
  OnlineSettings settings_;
  std::shared_ptr<LeaderboardClient> client_;
  LeaderboardView* view_ = nullptr;
  Post post_;
  ListenerList listeners_;
  std::optional<Player> player_;
  // Every server's player as the file holds them, this one's among them.
  nlohmann::json players_ = nlohmann::json::object();
  bool making_player_ = false;
  // Made once the stored player is read: the file's pool is kept only for them.
  std::unique_ptr<IssuedSeedPool> seeds_;
  bool asking_seeds_ = false;
  TransferListener* transfer_listener_ = nullptr;
  // The server's game the player said no to, by its log's hash.
  std::optional<std::size_t> declined_;
  // Mutable: available() asks the server again when it has been gone a while.
  mutable bool available_ = false;
  mutable bool checking_ = false;
  mutable bool told_ = false;
  mutable std::chrono::steady_clock::time_point checked_at_;
  // Last, so its thread ends before anything it reaches.
  std::unique_ptr<RequestWorker> worker_;
  std::unique_ptr<OnlineDaily> daily_;
};

}  // namespace platform
