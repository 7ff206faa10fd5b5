#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "platform/game_transfer.h"
#include "platform/leaderboard_view.h"
#include "platform/listener_list.h"

namespace web {

// The page's game services: the object the page puts on the module as
// gameServices (available(), signedIn(), signIn(), submitScore(board,
// score), showLeaderboard(board), takeSeed()) does the requests, keeps the
// player and the server's seeds in localStorage and answers through the
// br_services_* calls. A page without it has no game services.
class PageGameServices : public platform::ViewedGameServices, public platform::GameTransfer {
 public:
  void attach(platform::LeaderboardView* view, Post post) override;
  std::string subtitle() const override { return "Best scores online"; }

  bool available() const override;
  void initialise(bool, bool, bool, const std::string&) override {}
  void subscribe(platform::GameServicesListener* listener) override { listeners_.add(listener); }
  void unsubscribe(platform::GameServicesListener* listener) override {
    listeners_.remove(listener);
  }
  bool is_signed_in() override;
  void sign_in() override;
  void submit_score(const std::string& leaderboard, long long score) override;
  void show_leaderboard(const std::string& leaderboard) override;
  // The oldest seed of the page's pool, gone from it; none when the page has
  // none or hands over something that is not one the server issues.
  std::optional<platform::IssuedSeed> take_seed() override;
  // The page's services are the leaderboard server's, which ranks nothing else.
  bool ranks_issued_seeds_only() const override { return available(); }
  // The page's dailySeed() and submitDaily(date, score, log) (web/daily.js):
  // today's run as the server last handed it out, and a finished run the page
  // keeps until the server has answered it.
  std::optional<platform::DailySeed> daily_seed() override;
  void submit_daily(const std::string& date, long long score, const std::string& log) override;
  // The page's dailyBoards() asks the server for today's board and the day
  // before's and answers through br_services_daily_boards; a page without it
  // has none.
  void daily_boards(std::function<void(std::vector<platform::DailyBoard>)> done) override;

  // Moving the game to another device (page_transfer.cpp): the page's
  // makeCode() and redeemCode(code) ask the server and answer through the
  // br_transfer_* calls; it asks whether the server holds the game further
  // along itself, at sign-in and before each submission.
  GameTransfer* transfer() override { return this; }
  void listen(platform::TransferListener* listener) override { transfer_listener_ = listener; }
  void make_code() override;
  void redeem_code(const std::string& code) override;
  void decline(const platform::HeldGame& game) override;
  void transfer_code(const std::string& code, const std::string& error);
  void code_redeemed(const platform::RedeemedCode& redeemed);
  void game_ahead(const platform::HeldGame& game);

  // The page's answers.
  void signed_in(const std::string& profile);
  void sign_in_failed(int code);
  void submitted(const std::string& leaderboard, bool ok);
  // {"player": id, "entries": [{"rank", "id", "displayName", "score"}...]}; false when it is not.
  bool scores(const std::string& list);
  // The boards as daily_boards_of reads them, to every panel that asked; one
  // that is not boards is told as none (false), so no panel waits on it.
  bool daily_boards_answered(const std::string& boards);

 private:
  void report(std::function<void(platform::GameServicesListener&)> what);
  void tell(std::function<void(platform::TransferListener&)> what);

  platform::LeaderboardView* view_ = nullptr;
  Post post_;
  platform::ListenerList listeners_;
  platform::TransferListener* transfer_listener_ = nullptr;
  // The server's game the player said no to, by its log's hash.
  std::optional<std::size_t> declined_;
  std::vector<std::function<void(std::vector<platform::DailyBoard>)>> boards_waiting_;
};

// {"seed": 16 hexadecimal digits, "ticket": the server's base64url text}, or
// nothing when the text is anything else.
std::optional<platform::IssuedSeed> issued_seed(const std::string& text);

// {"date": "YYYY-MM-DD", "seed", "ticket" as above, "streak": N, "played": B},
// with "nextInSeconds": N when the page knows it, or nothing when the text is
// anything else.
std::optional<platform::DailySeed> daily_seed_of(const std::string& text);

// [{"date": "YYYY-MM-DD", "rows": [{"rank", "player", "score", "mine"}...]}...]:
// at most two days of at most kDailyBoardRows rows; nothing for anything else.
inline constexpr std::size_t kDailyBoardRows = 6;
std::optional<std::vector<platform::DailyBoard>> daily_boards_of(const std::string& text);

}  // namespace web
