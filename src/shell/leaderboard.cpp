/*
 * Sends scores to the game service and opens its ranking list. The submit_score hook and the
 * ranking button start the work; answers return through the listener methods once the button has
 * subscribed this object. scoresubmitted_invisible links a submission to its later success: at 1
 * the success passes silently, at 0 it opens the list and sets the flag back to 1. Daily runs stay
 * off the main board on every path that submits a score.
 */
#include "shell/leaderboard.h"

#include <cmath>

#include "platform/settings.h"
#include "rules/game_log.h"
#include "shell/leaderboard_layout.h"

namespace shell {

namespace {

constexpr double kUnreachable = 2.5;

// The profile is checked and let go: nothing of the player is kept, and the
// text (it holds the token) goes nowhere.
bool valid_profile(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value, which is no object, so the
  // next test rejects it as well.
  const nlohmann::json profile = nlohmann::json::parse(text, nullptr, false);
  if (!profile.is_object()) return false;
  for (const char* key : {"displayName", "email", "token", "id"}) {
    const auto it = profile.find(key);
    if (it == profile.end() || !it->is_string()) return false;
  }
  return true;
}

}  // namespace

Leaderboard::Leaderboard(screen::Home& home) : h_(home) {
  Node_leaderboard = leaderboard_layout::build(*h_.root);
  Node_GameOver2 = h_.node("Node_GameOver2");
  Node_leaderboard->require("btn_leaderboard_back")->on_pressed = [this] {
    _on_btn_leaderboard_back_pressed();
  };
  unreachable_ = leaderboard_layout::build_unreachable(*h_.root);
  h_.node("btn_ranking")->on_pressed = [this] { _on_btn_ranking_pressed(); };
  h_.hooks.submit_score = [this] { submit_score(); };
}

Leaderboard::~Leaderboard() {
  // The service holds a bare pointer to this object from subscribe() on, so it has to be taken
  // back before the object goes.
  if (subscribed_) services().unsubscribe(this);
}

void Leaderboard::submit_score() {
  // A daily run is for its day's board alone, once it has ended.
  if (h_.game.daily()) {
    if (h_.game.over())
      services().submit_daily(h_.game.log().daily, h_.g.score, rules::to_text(h_.game.log()));
    return;
  }
  // The daily branch has already returned, so a finished daily run is handed over without asking
  // whether the services are available.
  if (!services().available()) return;
  services().initialise(true, false, false, "");
  is_signed_in = services().is_signed_in();
  if (!is_signed_in) return;
  // Set before the submission, so that an answer coming back at once already finds it.
  scoresubmitted_invisible = 1;
  services().submit_score(settings::kLeaderboardId, h_.g.score);
}

// Without game services the trophy does nothing else: a word says so, so
// the tap is not taken for a fault.
void Leaderboard::tell_unreachable() {
  scene::Node* card = unreachable_;
  // A second tap drops the tween still running, so the card gets its full 2.5 s again and is not
  // hidden by the earlier tap's ending.
  h_.clock().cancel_owner(card);
  card->visible = true;
  h_.clock().tween(
      kUnreachable, card,
      [card](float eased) {
        const float u = std::sqrt(eased);
        // Full strength from u = 0.1 to 0.8, with a ramp at each end: eased 0.81 gives u = 0.9 and
        // so an alpha of 0.5.
        const float a = u < 0.1f ? u / 0.1f : u > 0.8f ? (1 - u) / 0.2f : 1.0f;
        card->tint = card->tint.with_alpha(a);
      },
      [card] { card->visible = false; });
}

void Leaderboard::_on_btn_ranking_pressed() {
  h_.play("click");
  if (!services().available()) {
    tell_unreachable();
    return;
  }
  services().initialise(true, false, false, "");
  if (!subscribed_) {
    services().subscribe(this);
    subscribed_ = true;
  }
  is_signed_in = services().is_signed_in();
  if (is_signed_in) {
    scoresubmitted_invisible = 0;
    if (!h_.game.daily()) services().submit_score(settings::kLeaderboardId, h_.g.score);
  } else {
    services().sign_in();
  }
}

void Leaderboard::on_sign_in_succeeded(const std::string& profile_json) {
  if (!valid_profile(profile_json)) {
    h_.sv.log.line(
        "Leaderboard: the sign-in profile is not a JSON object with the texts displayName, email, "
        "token and id; taken as a failed sign-in");
    on_sign_in_failed(0);
    return;
  }
  if (!h_.game.daily()) services().submit_score(settings::kLeaderboardId, h_.g.score);
}

// A failed sign-in shows nothing; the ranking button may try again.
void Leaderboard::on_sign_in_failed(int) {}

void Leaderboard::on_score_submitted(const std::string&) {
  // This test comes before the flag is touched, so a success under the final panel leaves the flag
  // as it was.
  if (Node_GameOver2->shown()) return;
  if (scoresubmitted_invisible == 1) return;
  scoresubmitted_invisible = 1;
  services().show_leaderboard(settings::kLeaderboardId);
}

void Leaderboard::on_score_submit_failed(const std::string&) {
  services().show_leaderboard(settings::kLeaderboardId);
}

void Leaderboard::_on_btn_leaderboard_back_pressed() {
  h_.play("click");
  Node_leaderboard->visible = false;
}

nlohmann::json Leaderboard::fields() const {
  return {{"is_signed_in", is_signed_in}, {"scoresubmitted_invisible", scoresubmitted_invisible}};
}

}  // namespace shell
