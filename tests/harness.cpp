/*
 * Builds a complete app on scripted services and steers it through the driver with virtual time.
 * Each harness has a temp folder of its own for the save. A save has to be written before launch
 * to be picked up; after that, cmd carries the taps and queries while advance moves the clock.
 */
#include "harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

// The process id keeps parallel test runs apart and the counter keeps harnesses within one run
// apart. Removing the folder first clears leftovers from an earlier process that had the same id.
std::filesystem::path fresh_dir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("blockrise-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options)
    : dir_(fresh_dir()),
      sound_(recorder_),
      storage_(dir_),
      log_(recorder_, false),
      random_(options.seed),
      calendar_(options.date),
      ads_(recorder_),
      game_services_(recorder_),
      system_(recorder_) {
  // Only the app gets the replacement; the driver hooks below keep pointing at the scripted
  // services.
  platform::GameServices& game_services =
      options.game_services != nullptr ? *options.game_services : game_services_;
  platform::Services services{sound_,     storage_, log_,          random_, calendar_,
                              day_clock_, ads_,     game_services, system_, options.game_draws};
  game_services_.set_calendar(&calendar_);
  app_ = std::make_unique<shell::App>(services);
  app::DriverHooks hooks;
  hooks.recorder = &recorder_;
  hooks.random = &random_;
  hooks.calendar = &calendar_;
  hooks.day_clock = &day_clock_;
  hooks.ads = &ads_;
  hooks.game_services = &game_services_;
  driver_ = std::make_unique<app::Driver>(*app_, hooks);
}

Harness::~Harness() {
  // The driver works on the app, so it goes first, and both are gone before their folder is
  // removed.
  driver_.reset();
  app_.reset();
  // With an error code a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Harness::launch() {
  app_->start();
}

void Harness::launch_to_game() {
  launch();
  advance(9.6);
  EXPECT_EQ(app_->screen_name(), "Scn_Home");
}

nlohmann::json Harness::cmd(const std::string& line) {
  return nlohmann::json::parse(driver_->handle(line));
}

nlohmann::json Harness::tap(const std::string& name) {
  // An ignored tap still answers ok; only a refused command, such as one for an unknown name,
  // fails the test.
  nlohmann::json r = cmd("tap " + name);
  EXPECT_TRUE(r["ok"].get<bool>()) << name << ": " << r.dump();
  return r;
}

void Harness::advance(double seconds) {
  app_->advance(seconds);
}

nlohmann::json Harness::node(const std::string& name) {
  nlohmann::json r = cmd("node " + name);
  EXPECT_TRUE(r["ok"].get<bool>()) << name << ": " << r.dump();
  return r;
}

void Harness::write_save(const std::string& text) {
  // The stream closes on return, so the text is on file before launch.
  std::ofstream out(save_path(), std::ios::binary);
  out << text;
}
