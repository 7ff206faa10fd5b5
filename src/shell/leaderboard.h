#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/game_services.h"
#include "screen/home.h"

namespace shell {

// The leaderboard: silent score submissions during play, and the ranking
// button that signs in, submits and shows the platform's leaderboard.
class Leaderboard : public platform::GameServicesListener {
 public:
  explicit Leaderboard(screen::Home& home);
  ~Leaderboard() override;
  Leaderboard(const Leaderboard&) = delete;
  Leaderboard& operator=(const Leaderboard&) = delete;

  // Submits the score when the player is signed in; starts no sign-in.
  void submit_score();
  void _on_btn_ranking_pressed();
  void _on_btn_leaderboard_back_pressed();

  void on_sign_in_succeeded(const std::string& profile_json) override;
  void on_sign_in_failed(int error_code) override;
  void on_score_submitted(const std::string& leaderboard) override;
  void on_score_submit_failed(const std::string& leaderboard) override;

  nlohmann::json fields() const;

  bool is_signed_in = false;
  // The next submission's answer opens no list: it was sent in the background.
  int scoresubmitted_invisible = 0;

 private:
  platform::GameServices& services() { return h_.sv.game_services; }
  void tell_unreachable();

  screen::Home& h_;
  scene::Node* Node_leaderboard = nullptr;
  scene::Node* unreachable_ = nullptr;
  // The final game-over panel: a score submitted under it opens no leaderboard.
  const scene::Node* Node_GameOver2 = nullptr;
  bool subscribed_ = false;
};

}  // namespace shell
