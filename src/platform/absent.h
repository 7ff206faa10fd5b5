/*
 * Implements the four service interfaces with empty bodies, so callers can hold a working object
 * and need no null checks. Every query answers false, and no state is kept between calls.
 */
#pragma once

#include "platform/ads.h"
#include "platform/game_services.h"
#include "platform/sound.h"
#include "platform/system.h"

// Services a device lacks: every call does nothing.
namespace platform {

class AbsentSound : public Sound {
 public:
  void play(const std::string&) override {}
  bool is_playing(const std::string&) const override { return false; }
  void stop(const std::string&) override {}
};

// The listener is dropped, so neither on_rewarded nor on_closed ever comes. load_rewarded changes
// nothing: code that waits for is_rewarded_loaded to turn true would wait forever.
class AbsentAds : public Ads {
 public:
  void set_listener(AdsListener*) override {}
  void configure(bool, const std::string&, const std::string&) override {}
  void show_banner() override {}
  void hide_banner() override {}
  void load_rewarded() override {}
  bool is_rewarded_loaded() const override { return false; }
  void show_rewarded() override {}
};

// Subscribers are not kept and get no reports, even after sign_in.
class AbsentGameServices : public GameServices {
 public:
  bool available() const override { return false; }
  void initialise(bool, bool, bool, const std::string&) override {}
  void subscribe(GameServicesListener*) override {}
  void unsubscribe(GameServicesListener*) override {}
  bool is_signed_in() override { return false; }
  void sign_in() override {}
  void submit_score(const std::string&, long long) override {}
  void show_leaderboard(const std::string&) override {}
};

// quit returns to its caller and the program runs on.
class AbsentSystem : public System {
 public:
  bool has_share() const override { return false; }
  void share(const std::string&, const std::string&, const std::string&) override {}
  void open_url(const std::string&) override {}
  void quit() override {}
};

}  // namespace platform
