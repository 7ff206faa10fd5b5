// What a turn's saving costs on disk as one game grows: a bot's game of more
// than 10,000 turns played through the model and saved at its turn ends as
// the game screen saves them (the log's append, then the save's atomic
// replace and its read back), timed and its bytes counted over 40 turns from
// turns 10, 1,000 and 10,000. Beside each save, the floor: a bare atomic
// replace of a 1 KB file (write, fsync, rename, folder fsync), so both meet
// the disk as it is at that moment. Between the windows the game plays on
// unsaved; the save before a window appends what those turns chose, so the
// log on disk is the whole game's, and is not counted. One JSON line on stdout.
//   bench_save DIR                (DIR on the disk to measure; emptied and removed)
//   bench_save --floor TURNS DIR  (the bare replaces alone: how many a second)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bot_game.h"
#include "data/game_data.h"
#include "platform/file_storage.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "rules/draws.h"
#include "rules/game.h"
#include "screen/logged_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLongest = 10'000;
constexpr int kWindow = 40;
constexpr int kMeasuredAt[] = {10, 1'000, kLongest};

// The bytes the game hands the disk.
class CountingStorage : public platform::Storage {
 public:
  explicit CountingStorage(platform::Storage& inner) : inner_(inner) {}
  platform::ReadResult read(const std::string& file, std::size_t max_bytes) override {
    return inner_.read(file, max_bytes);
  }
  bool write(const std::string& file, const std::string& text) override {
    bytes += text.size();
    return inner_.write(file, text);
  }
  bool append(const std::string& file, const std::string& text) override {
    bytes += text.size();
    return inner_.append(file, text);
  }
  bool set_aside(const std::string& file, const std::string& new_name) override {
    return inner_.set_aside(file, new_name);
  }
  platform::SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                             std::size_t keep) override {
    return inner_.set_aside_stamped(file, label, keep);
  }
  std::string location() const override { return inner_.location(); }

  std::uint64_t bytes = 0;

 private:
  platform::Storage& inner_;
};

struct Turn {
  double us = 0;
  double bare_us = 0;
  std::uint64_t bytes = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

nlohmann::json summary(const std::vector<Turn>& turns, int from) {
  std::vector<double> us;
  std::vector<double> bare;
  std::uint64_t bytes = 0;
  for (const Turn& t : turns) {
    us.push_back(t.us);
    bare.push_back(t.bare_us);
    bytes += t.bytes;
  }
  const double n = static_cast<double>(std::max<std::size_t>(turns.size(), 1));
  return {{"turn", from},
          {"us", median(us)},
          {"bare_us", median(bare)},
          {"bytes", static_cast<double>(bytes) / n}};
}

// The windows' turns, by the turn each window starts at.
std::map<int, std::vector<Turn>> saved_turns(const std::filesystem::path& dir) {
  const BotGame bot = play_bot_game(2026, kLongest + kWindow, 1'000'000);
  platform::FileStorage disk(dir / "game");
  platform::FileStorage floor(dir / "bare");
  CountingStorage storage(disk);
  platform::Recorder recorder;
  platform::ScriptedSound sound(recorder);
  platform::ScriptedLog log(recorder, false);
  platform::ScriptedRandom random(1);
  platform::ScriptedCalendar calendar({2027, 3, 5});
  platform::ScriptedDayClock day_clock;
  platform::ScriptedAds ads(recorder);
  platform::ScriptedGameServices game_services(recorder);
  platform::ScriptedSystem system(recorder);
  platform::Services services{sound,     storage, log,           random, calendar,
                              day_clock, ads,     game_services, system, true};
  data::Globals g;
  rules::Draws unused(0);
  rules::Game game(g, unused);
  data::GameData save(storage, log);
  screen::LoggedGame logged(g, services, save, game);
  const std::string bare_text(1024, 'x');

  std::map<int, std::vector<Turn>> windows;
  int ended = 0;
  game.replay(bot.log, [&]() -> rules::Verdict {
    if (game.turns() == ended) return std::nullopt;
    ended = game.turns();
    for (int from : kMeasuredAt) {
      if (ended == from - 1) save.save_and_reload(g);
      if (ended < from || ended >= from + kWindow) continue;
      const std::uint64_t before = storage.bytes;
      const auto began = Clock::now();
      save.save_and_reload(g);
      const auto saved = Clock::now();
      floor.write("bare.json", bare_text);
      const auto bared = Clock::now();
      windows[from].push_back({std::chrono::duration<double, std::micro>(saved - began).count(),
                               std::chrono::duration<double, std::micro>(bared - saved).count(),
                               storage.bytes - before});
    }
    return std::nullopt;
  });
  return windows;
}

}  // namespace

// Replaces a second, for a run beside another program on the same disk.
double floor_rate(const std::filesystem::path& dir, int turns) {
  platform::FileStorage floor(dir);
  const std::string text(1024, 'x');
  const auto began = Clock::now();
  for (int i = 0; i < turns; ++i)
    if (!floor.write("bare.json", text)) return 0;
  return turns / std::chrono::duration<double>(Clock::now() - began).count();
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--floor" && std::stoi(args[1]) > 0) {
    const std::filesystem::path dir = args[2];
    const double rate = floor_rate(dir, std::stoi(args[1]));
    std::filesystem::remove_all(dir);
    std::cout << nlohmann::json{{"per_second", rate}}.dump() << '\n';
    return rate > 0 ? 0 : 1;
  }
  if (args.size() != 1) {
    std::cerr << "usage: bench_save DIR | bench_save --floor TURNS DIR\n";
    return 2;
  }
  const std::filesystem::path dir = args[0];
  std::filesystem::remove_all(dir);
  const std::map<int, std::vector<Turn>> windows = saved_turns(dir);
  std::filesystem::remove_all(dir);
  nlohmann::json out;
  for (int at : kMeasuredAt) {
    const auto it = windows.find(at);
    if (it == windows.end() || it->second.size() != static_cast<std::size_t>(kWindow)) {
      std::cerr << "bench_save: the bot's game ended before turn " << at + kWindow << "\n";
      return 1;
    }
    out["at_" + std::to_string(at)] = summary(it->second, at);
  }
  const nlohmann::json& first = out["at_10"];
  const nlohmann::json& last = out["at_10000"];
  out["ratio_us"] = last["us"].get<double>() / first["us"].get<double>();
  out["ratio_bytes"] = last["bytes"].get<double>() / first["bytes"].get<double>();
  // Each against the floor of its own moment: the disk's noise cancels.
  out["ratio_to_floor"] = (last["us"].get<double>() / last["bare_us"].get<double>()) /
                          (first["us"].get<double>() / first["bare_us"].get<double>());
  std::cout << out.dump() << '\n';
  return 0;
}
