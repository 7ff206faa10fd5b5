/*
 * Keeps the leaderboards and the signed-in flag in memory, loaded once at construction and written
 * back whole on each sign-in and each accepted score. Entries from the file and from the game go
 * through the same insertion, so both end up sorted, capped and with one entry per player. Results
 * reach the listeners through the attached post function, or at once when there is none. When the
 * file cannot be used, the service starts empty and signed out.
 */
#include "platform/local_game_services.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using nlohmann::json;

// Keeps `entry` if it is the player's best, below every score at least as high.
void record(std::vector<ScoreEntry>& board, const ScoreEntry& entry) {
  auto mine = std::find_if(board.begin(), board.end(),
                           [&](const ScoreEntry& e) { return e.player == entry.player; });
  if (mine != board.end()) {
    // An equal score changes nothing, so the earlier entry keeps its place among ties.
    if (mine->score >= entry.score) return;
    board.erase(mine);
  }
  // Stops at the first strictly lower score: a new 50 in 70, 50, 30 lands between the old 50 and
  // the 30.
  auto at = std::find_if(board.begin(), board.end(),
                         [&](const ScoreEntry& e) { return e.score < entry.score; });
  board.insert(at, entry);
  // On a full board a score that is too low is inserted last and cut off again here.
  if (board.size() > LocalGameServices::kTop) board.resize(LocalGameServices::kTop);
}

// The boards in the file, or a reason why there are none.
bool parse_boards(const std::string& text, bool& signed_in,
                  std::map<std::string, std::vector<ScoreEntry>>& boards, std::string& why) {
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  // With exceptions turned off, a syntax error comes back as a discarded value.
  const json file = json::parse(text, nullptr, false);
  if (file.is_discarded()) return fail("not JSON");
  if (!file.is_object()) return fail("not a JSON object");
  const auto in = file.find("signedIn");
  if (in == file.end() || !in->is_boolean()) return fail("no signedIn flag");
  const auto all = file.find("leaderboards");
  if (all == file.end() || !all->is_object()) return fail("no leaderboards object");
  for (const auto& [id, entries] : all->items()) {
    if (!entries.is_array()) return fail("a leaderboard is not a list");
    // Filled in place, so a later bad entry leaves some boards behind; load() clears them.
    std::vector<ScoreEntry>& board = boards[id];
    for (const json& e : entries) {
      // The order matters: each check guards the next, as get throws on a wrong type and [] on a
      // const object needs the key to be there.
      const bool ok = e.is_object() && e.contains("player") && e["player"].is_string() &&
                      !e["player"].get<std::string>().empty() && e.contains("score") &&
                      e["score"].is_number_integer() && e["score"].get<long long>() >= 0;
      if (!ok) return fail("a bad entry in a leaderboard");
      // Using record() sorts a list that is out of order and keeps only the best score of a
      // repeated player.
      record(board, {e["player"].get<std::string>(), e["score"].get<long long>()});
    }
  }
  signed_in = in->get<bool>();
  return true;
}

}  // namespace

LocalGameServices::LocalGameServices(Storage& storage, Log& log, std::string player)
    : storage_(storage), log_(log), player_(std::move(player)) {
  load();
}

void LocalGameServices::attach(LeaderboardView* view, Post post) {
  view_ = view;
  post_ = std::move(post);
}

void LocalGameServices::load() {
  const ReadResult file = storage_.read(kFileName, kMaxBytes);
  // Normal on a first start: the defaults stand and nothing is logged.
  if (file.status == ReadResult::Status::Missing) return;
  std::string why;
  if (file.status == ReadResult::Status::TooLarge) {
    why = "too large";
  } else if (file.status == ReadResult::Status::Error) {
    why = "unreadable";
  } else if (parse_boards(file.text, signed_in_, boards_, why)) {
    return;
  }
  signed_in_ = false;
  boards_.clear();
  // The next save writes to kFileName again, so the damaged text has to be moved before then to
  // survive.
  const bool aside = storage_.set_aside(kFileName, kSetAsideName);
  log_.line(std::string("Leaderboard: ") + kFileName + " is damaged (" + why + "); " +
            (aside ? std::string("set aside as ") + kSetAsideName : "it could not be set aside") +
            ", starting a new one");
}

bool LocalGameServices::save() {
  json all = json::object();
  for (const auto& [id, board] : boards_) {
    json entries = json::array();
    for (const ScoreEntry& e : board) entries.push_back({{"player", e.player}, {"score", e.score}});
    all[id] = entries;
  }
  const json file = {{"signedIn", signed_in_}, {"leaderboards", all}};
  if (storage_.write(kFileName, file.dump(1))) return true;
  log_.line(std::string("Leaderboard: cannot write ") + kFileName + " in " + storage_.location());
  return false;
}

void LocalGameServices::report(std::function<void(GameServicesListener&)> what) {
  // Captures this, so the service must outlive the posted calls. The subscribers are looked up on
  // delivery: one that has left by then is not told.
  auto deliver = [this, what = std::move(what)] { listeners_.deliver(what); };
  if (post_) {
    post_(std::move(deliver));
  } else {
    deliver();
  }
}

void LocalGameServices::subscribe(GameServicesListener* listener) {
  listeners_.add(listener);
}

void LocalGameServices::unsubscribe(GameServicesListener* listener) {
  listeners_.remove(listener);
}

void LocalGameServices::sign_in() {
  signed_in_ = true;
  // A failed write is only logged; the player is signed in for this session and success is still
  // reported.
  save();
  // A local player has no account: the token only stands in for the platform's.
  const std::string profile =
      json{{"displayName", player_}, {"email", ""}, {"token", "local"}, {"id", player_}}.dump();
  report([profile](GameServicesListener& l) { l.on_sign_in_succeeded(profile); });
}

void LocalGameServices::submit_score(const std::string& leaderboard, long long score) {
  const bool ok = signed_in_ && score >= 0;
  // Recorded before saving: when the write fails, the score is reported as failed but stays on the
  // board in memory and goes out with the next successful save.
  if (ok) record(boards_[leaderboard], {player_, score});
  // A score below the player's best leaves the board as it was, yet counts as submitted once the
  // file is written.
  if (ok && save()) {
    report([leaderboard](GameServicesListener& l) { l.on_score_submitted(leaderboard); });
  } else {
    report([leaderboard](GameServicesListener& l) { l.on_score_submit_failed(leaderboard); });
  }
}

void LocalGameServices::show_leaderboard(const std::string& leaderboard) {
  if (view_ != nullptr) view_->show_scores(scores(leaderboard), player_);
}

const std::vector<ScoreEntry>& LocalGameServices::scores(const std::string& leaderboard) {
  // An unknown id gets an empty board here, so there is always something to refer to; the next
  // save writes it too.
  return boards_[leaderboard];
}

std::string local_player_name() {
  // The account database is asked before USER, which is only an environment variable and may be
  // unset or changed.
  if (const passwd* pw = ::getpwuid(::getuid());
      pw != nullptr && pw->pw_name != nullptr && pw->pw_name[0] != '\0') {
    return pw->pw_name;
  }
  if (const char* user = std::getenv("USER"); user != nullptr && user[0] != '\0') return user;
  return "Player";
}

}  // namespace platform
