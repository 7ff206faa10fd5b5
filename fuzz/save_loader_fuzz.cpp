// Feeds arbitrary text to the save file loader and checks that nothing
// impossible reaches the game state, and that what it took saves and loads back.
#include <cstdint>
#include <string>

#include "data/game_data.h"
#include "data/globals.h"
#include "invariant.h"

namespace {

// Counts lines instead of printing them. The first load may log as much as it likes, but the
// reload of saved text must leave its own counter at 0.
class NoLog : public platform::Log {
 public:
  void line(const std::string&) override { ++lines; }
  int lines = 0;
};

// The loader under test never reaches the disk.
class NoStorage : public platform::Storage {
 public:
  platform::ReadResult read(const std::string&, std::size_t) override { return {}; }
  bool write(const std::string&, const std::string&) override { return false; }
  bool append(const std::string&, const std::string&) override { return false; }
  bool set_aside(const std::string&, const std::string&) override { return false; }
  platform::SetAsideResult set_aside_stamped(const std::string&, const std::string&,
                                             std::size_t) override {
    return {};
  }
  std::string location() const override { return "(none)"; }
};

// Holds for the state after a load whether the text was taken or refused, since the caller runs it
// without looking at the outcome.
void check_state(const data::Globals& g) {
  check(in(g.sound, 0, 1), "sound is a flag");
  // The size test comes first and short-circuits, so an empty myLevel fails the check instead of
  // being indexed.
  check(g.myLevel.size() == 1 && in(g.myLevel[0], 'A', 'Z'), "myLevel is a tier letter");
  check(g.score >= 0 && g.bestScore >= 0 && g.myDiamonds >= 0, "totals are not negative");
  check(in(g.maxOcta, 0, data::kBlockCount), "maxOcta is a block id or 0");
  check(data::Catalogue::is_tier_multiplier(g.myScoreMultiplier), "multiplier of a tier");
  check(in(g.gameover, 0, 1), "gameover is a flag");
  // Day and month are bounded separately: 31 with month 2 passes here.
  check(in(g.day, 1, 31) && in(g.month, 1, 12), "gift date is a date");
  for (int id : g.numbers) check(data::Catalogue::is_block(id), "spawn set of block ids");
  for (int lane = 0; lane < data::kLanes; ++lane) {
    for (int row = 0; row < data::kRows; ++row) {
      const auto& cell = g.LanesArray[lane][row];
      if (data::is_playing_cell(lane, row)) {
        check(in(cell[2], 0, data::kBlockCount), "cell holds a block id or 0");
        // The label is dropped: the call is there to run the lookup for each id found on the
        // board, 0 included, once the range check above has held.
        data::Dict_numbers().label(cell[2]);
      } else {
        check(cell[0] == 0 && cell[1] == 0 && cell[2] == 0, "border is empty");
      }
    }
  }
}

}  // namespace

// Loads the input, checks the state, saves it, loads that text into a fresh Globals and saves
// again. The first outcome is ignored because arbitrary text may rightly be refused; the second
// must be Loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  NoStorage storage;
  NoLog log;
  data::GameData game_data(storage, log);
  data::Globals g;
  // Built from pointer and length, so zero bytes inside the input reach the loader too.
  game_data.load_from_text(std::string(reinterpret_cast<const char*>(bytes), size), g);
  check_state(g);

  // Whatever was taken must come back unchanged and without complaint.
  const std::string saved = data::GameData::save_text(g);
  data::Globals again;
  NoLog quiet;
  data::GameData reader(storage, quiet);
  check(reader.load_from_text(saved, again) == data::GameData::LoadOutcome::Loaded,
        "saved text loads");
  check(quiet.lines == 0, "saved text loads without a log line");
  // Compares the two texts rather than the two states, so a field that save_text leaves out would
  // not be noticed here.
  check(data::GameData::save_text(again) == saved, "save and load are a round trip");
  return 0;
}
