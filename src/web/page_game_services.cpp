#include "web/page_game_services.h"

#include <emscripten.h>

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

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

// As the page bounds them; the log's header takes no longer.
constexpr std::size_t kMaxTicket = 511;

bool base64url(const std::string& text) {
  return text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

}  // namespace

namespace web {

std::optional<platform::IssuedSeed> issued_seed(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || j.size() != 2 || !j.contains("seed") || !j["seed"].is_string() ||
      !j.contains("ticket") || !j["ticket"].is_string())
    return std::nullopt;
  const std::string& hex = j["seed"].get_ref<const std::string&>();
  const std::string& ticket = j["ticket"].get_ref<const std::string&>();
  std::uint64_t seed = 0;
  const char* end = hex.data() + hex.size();
  const auto [rest, error] = std::from_chars(hex.data(), end, seed, 16);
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
  const bool day = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                   date.find_first_not_of("0123456789-") == std::string::npos;
  if (!day || streak < 1) return std::nullopt;
  j.erase("date");
  j.erase("streak");
  j.erase("played");
  std::optional<platform::IssuedSeed> seed = issued_seed(j.dump());
  if (!seed) return std::nullopt;
  return platform::DailySeed{date, seed->seed, seed->ticket, streak, played};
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
  js_submit_daily(date.c_str(), static_cast<double>(score), log.c_str());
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
  js_services_call("signIn");
}

void PageGameServices::submit_score(const std::string& leaderboard, long long score) {
  js_services_board_call("submitScore", leaderboard.c_str(), static_cast<double>(score));
}

void PageGameServices::show_leaderboard(const std::string& leaderboard) {
  js_services_board_call("showLeaderboard", leaderboard.c_str(), 0);
}

void PageGameServices::report(std::function<void(platform::GameServicesListener&)> what) {
  auto deliver = [this, what = std::move(what)] { listeners_.deliver(what); };
  if (post_) {
    post_(std::move(deliver));
  } else {
    deliver();
  }
}

void PageGameServices::signed_in(const std::string& profile) {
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
    if (!ok) return false;
    ranked.push_back({e["displayName"].get<std::string>(), e["score"].get<long long>(),
                      e["rank"].get<std::size_t>(), e["id"].get<std::string>()});
  }
  if (view_ != nullptr) view_->show_scores(ranked, j["player"].get<std::string>());
  return true;
}

}  // namespace web
