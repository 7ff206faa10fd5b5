#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/recorder.h"
#include "platform/scripted.h"
#include "shell/app.h"

namespace app {

// What the driver may reach besides the app. Services that were not chosen
// as scripted are null; their commands then answer an error.
struct DriverHooks {
  platform::Recorder* recorder = nullptr;
  platform::ScriptedRandom* random = nullptr;
  platform::ScriptedCalendar* calendar = nullptr;
  platform::ScriptedDayClock* day_clock = nullptr;
  platform::ScriptedAds* ads = nullptr;
  platform::ScriptedGameServices* game_services = nullptr;
  // Renders the current scene into a PNG; false with a reason when it cannot.
  std::function<bool(const scene::DrawList&, const std::string& file, std::string& error)>
      screenshot;
};

// The headless driver: one command in, exactly one line of JSON out.
class Driver {
 public:
  Driver(shell::App& app, DriverHooks hooks) : app_(app), hooks_(std::move(hooks)) {}

  // Answers one command line (without its newline).
  std::string handle(const std::string& line);
  // Answers each line of `in` on `out` until `quit` or the input's end.
  void serve(std::istream& in, std::ostream& out);
  // True once `quit` was answered.
  bool finished() const { return finished_; }

 private:
  nlohmann::json run(const std::string& line);
  nlohmann::json state();
  nlohmann::json node(const std::string& name);
  // The named button, or null with `failure` set to the error answer.
  scene::Node* button(const std::string& name, nlohmann::json& failure);
  nlohmann::json tap(const std::string& name);
  nlohmann::json finger(const std::string& name);
  nlohmann::json ads(const std::string& what);
  nlohmann::json game_services(const std::string& what);

  shell::App& app_;
  DriverHooks hooks_;
  bool finished_ = false;
};

}  // namespace app
