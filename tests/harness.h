#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/driver/driver.h"
#include "platform/file_storage.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "shell/app.h"

// The whole app with scripted services in a temp data folder and virtual
// time, driven through the same commands as the headless driver.
class Harness {
 public:
  struct Options {
    std::uint64_t seed = 1;
    platform::Date date{2027, 3, 5};
    // The game's services in place of the scripted ones (which the driver still answers for).
    platform::GameServices* game_services = nullptr;
    // The next blocks from each game's seeded draws, as the window and the page draw them.
    bool game_draws = false;
  };

  Harness();
  explicit Harness(Options options);
  ~Harness();

  // Starts the app at its splash screen.
  void launch();
  // Starts the app and runs through the launch screens to the game screen.
  void launch_to_game();

  // One driver command, answered as parsed JSON.
  nlohmann::json cmd(const std::string& line);
  // The driver's own loop over a stream of command lines, as headless runs it.
  void serve(std::istream& in, std::ostream& out) { driver_->serve(in, out); }
  // Taps a button by name; fails the test when the name is unknown.
  nlohmann::json tap(const std::string& name);
  void advance(double seconds);
  nlohmann::json state() { return cmd("state"); }
  nlohmann::json node(const std::string& name);
  std::string text(const std::string& name) { return node(name)["text"].get<std::string>(); }
  bool shown(const std::string& name) { return node(name)["shown"].get<bool>(); }

  // The save file's path, and writing one before launch.
  std::filesystem::path save_path() const { return dir_ / "mn6.json"; }
  void write_save(const std::string& text);

  shell::App& app() { return *app_; }
  data::Globals& g() { return app_->globals(); }
  platform::Recorder& recorder() { return recorder_; }
  platform::ScriptedAds& ads() { return ads_; }
  platform::ScriptedGameServices& game_services() { return game_services_; }
  platform::ScriptedRandom& random() { return random_; }
  platform::ScriptedCalendar& calendar() { return calendar_; }
  platform::ScriptedDayClock& day_clock() { return day_clock_; }
  platform::ScriptedSound& sound() { return sound_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  platform::Recorder recorder_;
  platform::ScriptedSound sound_;
  platform::FileStorage storage_;
  platform::ScriptedLog log_;
  platform::ScriptedRandom random_;
  platform::ScriptedCalendar calendar_;
  platform::ScriptedDayClock day_clock_;
  platform::ScriptedAds ads_;
  platform::ScriptedGameServices game_services_;
  platform::ScriptedSystem system_;
  std::unique_ptr<shell::App> app_;
  std::unique_ptr<app::Driver> driver_;
};
