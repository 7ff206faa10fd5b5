// Feeds arbitrary command lines to the headless driver of a fresh app and
// checks that every answer is exactly one line holding one JSON object.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/driver/scripted_app.h"
#include "platform/file_storage.h"

namespace {

// Virtual seconds per `advance` and per input: enough to pass the launch
// screens and play a few turns, little enough to keep runs fast.
constexpr double kMaxAdvance = 12;
constexpr double kMaxVirtualTime = 120;
// The driver's own bound.
constexpr double kDriverMaxAdvance = 24 * 3600;

void check(bool ok, const char* what, const std::string& line, const std::string& answer) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\ncommand: %s\nanswer: %s\n", what, line.c_str(), answer.c_str());
  std::abort();
}

const std::filesystem::path& data_dir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("blockrise-fuzz-driver-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Lowers an `advance` the driver would take to what is left of the budget,
// reading the number as the driver does; one it refuses goes through as it is.
std::string capped(const std::string& line, double& budget) {
  const std::string_view t = trim(line);
  if (t.substr(0, 8) != "advance ") return line;
  const std::string arg(trim(t.substr(8)));
  char* end = nullptr;
  const double s = std::strtod(arg.c_str(), &end);
  if (arg.empty() || end != arg.c_str() + arg.size() || !std::isfinite(s) || s < 0 ||
      s > kDriverMaxAdvance) {
    return line;
  }
  const double taken = std::min({s, kMaxAdvance, budget});
  budget -= taken;
  if (taken == s) return line;
  char text[32];
  std::snprintf(text, sizeof text, "advance %.6f", taken);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::filesystem::remove(data_dir() / "mn6.json");
  platform::FileStorage storage(data_dir());
  app::ScriptedApp rig(storage, 1, platform::Date{2027, 3, 5});
  rig.app.start();
  double budget = kMaxVirtualTime;

  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::size_t at = 0;
  while (at <= input.size() && !rig.driver.finished()) {
    const std::size_t newline = std::min(input.find('\n', at), input.size());
    const std::string line = capped(std::string(input.substr(at, newline - at)), budget);
    at = newline + 1;

    const std::string answer = rig.driver.handle(line);
    check(answer.find('\n') == std::string::npos, "answer spans lines", line, answer);
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    check(j.is_object(), "answer is not a JSON object", line, answer);
    check(j.contains("ok") && j["ok"].is_boolean(), "answer lacks ok", line, answer);
    if (!j["ok"].get<bool>()) {
      check(j.contains("error") && j["error"].is_string(), "error lacks its reason", line, answer);
    }
  }
  return 0;
}
