#include "web/page_game_services.h"

#include <emscripten.h>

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

}  // namespace

namespace web {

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
