#pragma once

#include <string>

namespace platform {

// Reports of the game-services platform; they arrive on the main loop.
class GameServicesListener {
 public:
  virtual ~GameServicesListener() = default;
  virtual void on_sign_in_succeeded(const std::string& profile_json) = 0;
  virtual void on_sign_in_failed(int error_code) = 0;
  virtual void on_score_submitted(const std::string& leaderboard) = 0;
  virtual void on_score_submit_failed(const std::string& leaderboard) = 0;
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool available() const = 0;
  virtual void initialise(bool a, bool b, bool c, const std::string& d) = 0;
  // Subscribing the same listener again adds no second delivery.
  virtual void subscribe(GameServicesListener* listener) = 0;
  virtual void unsubscribe(GameServicesListener* listener) = 0;
  virtual bool is_signed_in() = 0;
  virtual void sign_in() = 0;
  virtual void submit_score(const std::string& leaderboard, long long score) = 0;
  virtual void show_leaderboard(const std::string& leaderboard) = 0;
};

}  // namespace platform
