/*
 * Connects the game to the page's gameServices object: requests go out through small JavaScript
 * functions, and the JSON that comes back is checked before use. Seeds are answered within the
 * call, while sign-ins, submissions and boards are answered by a later call from the page into the
 * public methods here. The parsers test a field's presence and type before reading it and refuse
 * the whole text on a mismatch. Listener reports and answered boards go through post_ when attach
 * set one, and otherwise run inside the page's call.
 */
#include "web/page_game_services.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// A missing object or method gives 0, the same as a falsy answer, so callers see an absent service
// as unavailable or signed out.
EM_JS(int, js_services_call, (const char* what), {
  const s = Module.gameServices;
  if (!s || typeof s[UTF8ToString(what)] != 'function') return 0;
  return s[UTF8ToString(what)]() ? 1 : 0;
});

EM_JS(void, js_services_board_call, (const char* what, const char* board, double score), {
  const s = Module.gameServices;
  if (s && typeof s[UTF8ToString(what)] == 'function')
    s[UTF8ToString(what)](UTF8ToString(board), score);
});

// The seed as JSON text in `out`; 0 when the page has none or it does not fit.
EM_JS(int, js_take_seed, (char* out, int size), {
  const s = Module.gameServices;
  if (!s || typeof s.takeSeed != 'function') return 0;
  const text = s.takeSeed();
  if (typeof text != 'string' || !text || lengthBytesUTF8(text) >= size) return 0;
  stringToUTF8(text, out, size);
  return 1;
});

// lengthBytesUTF8 leaves out the closing zero, hence >= rather than >: a buffer of 1024 takes at
// most 1023 bytes of text.
EM_JS(int, js_daily_seed, (char* out, int size), {
  const s = Module.gameServices;
  if (!s || typeof s.dailySeed != 'function') return 0;
  const text = s.dailySeed();
  if (typeof text != 'string' || !text || lengthBytesUTF8(text) >= size) return 0;
  stringToUTF8(text, out, size);
  return 1;
});

EM_JS(void, js_submit_daily, (const char* date, double score, const char* log), {
  const s = Module.gameServices;
  if (s && typeof s.submitDaily == 'function')
    s.submitDaily(UTF8ToString(date), score, UTF8ToString(log));
});

// An exception from the page becomes 0 here, so the caller can answer the waiting callbacks itself
// instead of leaving them to wait.
EM_JS(int, js_daily_boards, (), {
  const s = Module.gameServices;
  if (!s || typeof s.dailyBoards != 'function') return 0;
  try {
    s.dailyBoards();
    return 1;
  } catch (e) {
    console.warn('Game services: no daily boards (' + e.message + ')');
    return 0;
  }
});

// As the page bounds them; the log's header takes no longer.
constexpr std::size_t kMaxTicket = 511;
// Two days of a few rows with names of up to 24 letters come well under these.
constexpr std::size_t kMaxBoardsText = 16 * 1024;
// Compared with size(), so it counts bytes: 24 characters of four UTF-8 bytes each just fit.
constexpr std::size_t kMaxPlayer = 96;

// Tests the shape alone: ten characters, dashes at indexes 4 and 7, and nothing but digits and
// dashes.
bool is_date(const std::string& date) {
  return date.size() == 10 && date[4] == '-' && date[7] == '-' &&
         date.find_first_not_of("0123456789-") == std::string::npos;
}

std::optional<platform::DailyRow> daily_row_of(const nlohmann::json& r) {
  // The order matters: operator[] on a const object needs the key to exist, so each contains comes
  // before its read. A rank of -1 parses as signed and 1.0 as a float, and both are refused.
  const bool ok = r.is_object() && r.contains("rank") && r["rank"].is_number_unsigned() &&
                  r.contains("player") && r["player"].is_string() && r.contains("score") &&
                  r["score"].is_number_integer() && r.contains("mine") && r["mine"].is_boolean();
  if (!ok) return std::nullopt;
  platform::DailyRow row{r["rank"].get<std::size_t>(), r["player"].get<std::string>(),
                         r["score"].get<long long>(), r["mine"].get<bool>()};
  if (row.rank < 1 || row.score < 0 || row.player.empty() || row.player.size() > kMaxPlayer)
    return std::nullopt;
  return row;
}

bool base64url(const std::string& text) {
  return text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

}  // namespace

namespace web {

std::optional<platform::IssuedSeed> issued_seed(const std::string& text) {
  // With exceptions off, bad JSON yields a discarded value, which fails is_object below like any
  // other wrong type.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || j.size() != 2 || !j.contains("seed") || !j["seed"].is_string() ||
      !j.contains("ticket") || !j["ticket"].is_string())
    return std::nullopt;
  const std::string& hex = j["seed"].get_ref<const std::string&>();
  const std::string& ticket = j["ticket"].get_ref<const std::string&>();
  std::uint64_t seed = 0;
  const char* end = hex.data() + hex.size();
  const auto [rest, error] = std::from_chars(hex.data(), end, seed, 16);
  // Sixteen hex digits fill the 64 bits exactly, so leading zeros are required: "00000000000000ff"
  // is 255, while "ff" is refused. Comparing rest with end catches a stray character after valid
  // digits.
  if (hex.size() != 16 || error != std::errc() || rest != end) return std::nullopt;
  if (ticket.empty() || ticket.size() > kMaxTicket || !base64url(ticket)) return std::nullopt;
  return platform::IssuedSeed{seed, ticket};
}

std::optional<platform::DailySeed> daily_seed_of(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("date") || !j["date"].is_string() || !j.contains("streak") ||
      !j["streak"].is_number_integer() || !j.contains("played") || !j["played"].is_boolean())
    return std::nullopt;
  const std::string date = j["date"].get<std::string>();
  const int streak = j["streak"].get<int>();
  const bool played = j["played"].get<bool>();
  long long next_in_seconds = 0;
  // The one optional field: absent it counts as 0, a negative number is raised to 0, and a wrong
  // type refuses the whole daily.
  if (j.contains("nextInSeconds")) {
    if (!j["nextInSeconds"].is_number_integer()) return std::nullopt;
    next_in_seconds = std::max(j["nextInSeconds"].get<long long>(), 0LL);
    j.erase("nextInSeconds");
  }
  if (!is_date(date) || streak < 1) return std::nullopt;
  // issued_seed accepts exactly two keys, so the daily's own fields are taken out first. A field
  // not known here stays in and makes it refuse the text.
  j.erase("date");
  j.erase("streak");
  j.erase("played");
  std::optional<platform::IssuedSeed> seed = issued_seed(j.dump());
  if (!seed) return std::nullopt;
  return platform::DailySeed{date, seed->seed, seed->ticket, streak, played, next_in_seconds};
}

std::optional<std::vector<platform::DailyBoard>> daily_boards_of(const std::string& text) {
  // Checked before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxBoardsText) return std::nullopt;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // An empty array passes and gives an empty list, which differs from nullopt; daily_boards relies
  // on that for its "[]".
  if (!j.is_array() || j.size() > 2) return std::nullopt;
  std::vector<platform::DailyBoard> boards;
  for (const nlohmann::json& b : j) {
    if (!b.is_object() || !b.contains("date") || !b["date"].is_string() || !b.contains("rows") ||
        !b["rows"].is_array() || b["rows"].size() > kDailyBoardRows)
      return std::nullopt;
    platform::DailyBoard board{b["date"].get<std::string>(), {}};
    if (!is_date(board.date)) return std::nullopt;
    for (const nlohmann::json& r : b["rows"]) {
      std::optional<platform::DailyRow> row = daily_row_of(r);
      // One bad row refuses both days rather than showing a board with a gap.
      if (!row) return std::nullopt;
      board.rows.push_back(std::move(*row));
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

std::optional<platform::DailySeed> PageGameServices::daily_seed() {
  std::array<char, 1024> text{};
  if (js_daily_seed(text.data(), static_cast<int>(text.size())) == 0) return std::nullopt;
  std::optional<platform::DailySeed> seed = daily_seed_of(text.data());
  if (!seed)
    emscripten_log(EM_LOG_WARN, "Game services: the page's daily is not one the server hands out");
  return seed;
}

void PageGameServices::submit_daily(const std::string& date, long long score,
                                    const std::string& log) {
  // JavaScript takes the score as a double, which is exact for whole numbers up to 2^53.
  js_submit_daily(date.c_str(), static_cast<double>(score), log.c_str());
}

void PageGameServices::daily_boards(std::function<void(std::vector<platform::DailyBoard>)> done) {
  // Here the callback runs before this method returns, without going through post_.
  if (!available()) return done({});
  // Every call asks: an answer the page never gives holds up no later panel.
  boards_waiting_.push_back(std::move(done));
  if (js_daily_boards() != 0) return;
  // The page took no request, so no answer will come. This one gives an empty list to the new
  // callback and to any still waiting from earlier calls.
  daily_boards_answered("[]");
}

bool PageGameServices::daily_boards_answered(const std::string& boards) {
  std::optional<std::vector<platform::DailyBoard>> read = daily_boards_of(boards);
  if (!read)
    emscripten_log(EM_LOG_WARN, "Game services: the page's daily boards are not ones to show");
  // The callbacks and boards move into the closure, which doesn't use this object. A callback that
  // asks for boards again joins a fresh waiting list, not the one being walked. Refused text still
  // reaches them, as an empty list.
  auto deliver = [waiting = std::move(boards_waiting_),
                  read = read.value_or(std::vector<platform::DailyBoard>{})] {
    for (const auto& done : waiting) done(read);
  };
  // A moved-from vector has no promised contents, so it is emptied explicitly before any callback
  // can add to it.
  boards_waiting_.clear();
  if (post_) {
    post_(std::move(deliver));
  } else {
    deliver();
  }
  return read.has_value();
}

std::optional<platform::IssuedSeed> PageGameServices::take_seed() {
  std::array<char, 1024> text{};
  if (js_take_seed(text.data(), static_cast<int>(text.size())) == 0) return std::nullopt;
  std::optional<platform::IssuedSeed> seed = issued_seed(text.data());
  if (!seed)
    emscripten_log(EM_LOG_WARN, "Game services: the page's seed is not one the server issues");
  return seed;
}

void PageGameServices::attach(platform::LeaderboardView* view, Post post) {
  view_ = view;
  post_ = std::move(post);
}

bool PageGameServices::available() const {
  return js_services_call("available") != 0;
}

bool PageGameServices::is_signed_in() {
  return js_services_call("signedIn") != 0;
}

void PageGameServices::sign_in() {
  // The result is dropped: the outcome arrives later through signed_in or sign_in_failed.
  js_services_call("signIn");
}

void PageGameServices::submit_score(const std::string& leaderboard, long long score) {
  js_services_board_call("submitScore", leaderboard.c_str(), static_cast<double>(score));
}

void PageGameServices::show_leaderboard(const std::string& leaderboard) {
  js_services_board_call("showLeaderboard", leaderboard.c_str(), 0);
}

void PageGameServices::report(std::function<void(platform::GameServicesListener&)> what) {
  // The closure keeps a pointer to this object, so a posted delivery must run while the object
  // still exists.
  auto deliver = [this, what = std::move(what)] { listeners_.deliver(what); };
  if (post_) {
    post_(std::move(deliver));
  } else {
    deliver();
  }
}

void PageGameServices::signed_in(const std::string& profile) {
  // The profile is captured by copy, since a posted report may run after the caller's string is
  // gone.
  report([profile](platform::GameServicesListener& l) { l.on_sign_in_succeeded(profile); });
}

void PageGameServices::sign_in_failed(int code) {
  report([code](platform::GameServicesListener& l) { l.on_sign_in_failed(code); });
}

void PageGameServices::submitted(const std::string& leaderboard, bool ok) {
  report([leaderboard, ok](platform::GameServicesListener& l) {
    if (ok) {
      l.on_score_submitted(leaderboard);
    } else {
      l.on_score_submit_failed(leaderboard);
    }
  });
}

bool PageGameServices::scores(const std::string& list) {
  const nlohmann::json j = nlohmann::json::parse(list, nullptr, false);
  if (!j.is_object() || !j.contains("player") || !j["player"].is_string() ||
      !j.contains("entries") || !j["entries"].is_array())
    return false;
  std::vector<platform::ScoreEntry> ranked;
  for (const nlohmann::json& e : j["entries"]) {
    const bool ok = e.is_object() && e.contains("id") && e["id"].is_string() &&
                    e.contains("displayName") && e["displayName"].is_string() &&
                    e.contains("score") && e["score"].is_number_integer() && e.contains("rank") &&
                    e["rank"].is_number_unsigned();
    // Entries are gathered first and shown only after the loop, so a bad one leaves the view
    // untouched.
    if (!ok) return false;
    ranked.push_back({e["displayName"].get<std::string>(), e["score"].get<long long>(),
                      e["rank"].get<std::size_t>(), e["id"].get<std::string>()});
  }
  // With no view attached, a well-formed list still returns true: the result tells whether the
  // list could be read, not whether it was drawn.
  if (view_ != nullptr) view_->show_scores(ranked, j["player"].get<std::string>());
  return true;
}

}  // namespace web
