// A game saved to a file on one device and loaded from it on another, and
// files that do not play refused with the line that fails.
#include "screen/game_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "harness.h"
#include "screen/logged_game.h"

namespace {

namespace fs = std::filesystem;

Harness::Options own_draws() {
  Harness::Options options;
  options.game_draws = true;
  return options;
}

// The tutorial, then a few shots of the player's own, to a turn end.
void play_a_while(Harness& h, int shots) {
  for (const char* lane : {"btn_lane2", "btn_lane2", "btn_lane4", "btn_lane3"}) {
    h.tap(lane);
    h.advance(4);
  }
  for (int i = 0; i < shots; ++i) {
    // Goes round the lanes, 1 to 5 and back to 1, so ten shots put two into each. The four seconds
    // after a tap let one turn end before the next begins.
    h.tap("btn_lane" + std::to_string(i % 5 + 1));
    h.advance(4);
  }
}

// The menu's message as one line, whatever its breaks.
std::string said(Harness& h) {
  // A phrase such as "Put the file" could be split by a line break and then not be found.
  std::string text = h.text("lbl_device_message");
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

void open_device_menu(Harness& h) {
  h.tap("btn_menu");
  h.tap("btn_device");
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The names of the files in the folder that start so.
std::vector<std::string> named(const fs::path& dir, const std::string& start) {
  // Matches by prefix because the rest of a kept file's name is chosen when it is set aside and is
  // not known here.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(start))
      names.push_back(entry.path().filename().string());
  return names;
}

TEST(GameFile, SavedOnOneDeviceAndLoadedOnAnotherTheGameGoesOn) {
  Harness a(own_draws());
  a.launch_to_game();
  play_a_while(a, 10);
  open_device_menu(a);
  a.tap("btn_export");
  EXPECT_NE(said(a).find(screen::GameFile::kFileName), std::string::npos);
  const std::string file = file_text(a.dir() / screen::GameFile::kFileName);
  const std::string log = file_text(a.dir() / screen::LoggedGame::kFileName);
  // The exported file must repeat the log byte for byte from its start; the save follows after it.
  ASSERT_TRUE(file.starts_with(log)) << "the log, then the save for reading";
  EXPECT_NE(file.find("{\"save\":{"), std::string::npos);

  Harness b(own_draws());
  b.launch_to_game();
  // B plays a game of its own first, so that the import has something to replace and to keep.
  play_a_while(b, 3);
  // Read before the import, which puts A's game in the place of both files.
  const std::string b_save = file_text(b.save_path());
  const std::string b_log = file_text(b.dir() / screen::LoggedGame::kFileName);
  write_file(b.dir() / screen::GameFile::kFileName, file);
  open_device_menu(b);
  b.tap("btn_import");
  // Gives the loaded game time to come up on the game screen before its score and board are
  // compared.
  b.advance(9.6);
  ASSERT_EQ(b.app().screen_name(), "Scn_Home");
  EXPECT_EQ(b.g().score, a.g().score);
  EXPECT_EQ(b.g().LanesArray, a.g().LanesArray);
  // B's log is A's log alone, without the save that follows it in the exported file.
  EXPECT_EQ(file_text(b.dir() / screen::LoggedGame::kFileName), log);
  // B's own game is kept aside, and the game goes on from A's.
  const std::vector<std::string> kept_saves = named(b.dir(), "mn6.json.replaced-");
  const std::vector<std::string> kept_logs = named(b.dir(), "mn6.log.replaced-");
  ASSERT_EQ(kept_saves.size(), 1u);
  ASSERT_EQ(kept_logs.size(), 1u);
  EXPECT_EQ(file_text(b.dir() / kept_saves[0]), b_save);
  EXPECT_EQ(file_text(b.dir() / kept_logs[0]), b_log);
  b.tap("btn_lane1");
  b.advance(4);
  // One more shot makes the log longer, so play is recorded on top of the imported moves.
  EXPECT_GT(file_text(b.dir() / screen::LoggedGame::kFileName).size(), log.size());
}

TEST(GameFile, AFileThatDoesNotPlayIsRefusedWithItsLineAndNothingIsReplaced) {
  Harness a(own_draws());
  a.launch_to_game();
  play_a_while(a, 6);
  open_device_menu(a);
  a.tap("btn_export");
  const std::string file = file_text(a.dir() / screen::GameFile::kFileName);
  const std::size_t third = [&] {
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) at = file.find('\n', at) + 1;
    return at;
  }();
  const std::size_t third_end = file.find('\n', third);
  struct Case {
    const char* what;
    std::string text;
    std::string said;  // a part of the message
  };
  // The lanes run from 1 to 5, so a shot into 6 is well formed but cannot be played, while the
  // next case lacks the lane altogether. Text without the header is not traced to a line; it is
  // called no game.
  const std::vector<Case> cases = {
      {"a shot outside the lanes, on line 4",
       file.substr(0, third) + R"(["shoot",6])" + file.substr(third_end), "line 4"},
      {"a line that is no choice", file.substr(0, third) + R"(["shoot"])" + file.substr(third_end),
       "line 4"},
      {"a forged header", "{\"blockrise_log\":1}\n" + file.substr(file.find('\n') + 1), "line 1"},
      {"no game at all", "hello\n", "not a game"},
      {"an empty file", "", "not a game"},
  };
  Harness b(own_draws());
  b.launch_to_game();
  play_a_while(b, 2);
  const std::string b_save = file_text(b.save_path());
  open_device_menu(b);
  // No file has been put there yet, so the first press only asks for one.
  b.tap("btn_import");
  EXPECT_NE(said(b).find("Put the file"), std::string::npos);
  // The cases overwrite one file and press the same button again, which works because a refused
  // import leaves the menu open.
  for (const Case& c : cases) {
    write_file(b.dir() / screen::GameFile::kFileName, c.text);
    b.tap("btn_import");
    EXPECT_NE(said(b).find(c.said), std::string::npos)
        << c.what << ": " << said(b);
    EXPECT_EQ(b.app().screen_name(), "Scn_Home") << c.what;
  }
  // The save is compared only after all the refusals, and no copy was set aside, so none of them
  // got as far as replacing B's game.
  EXPECT_EQ(file_text(b.save_path()), b_save);
  EXPECT_TRUE(named(b.dir(), "mn6.json.replaced-").empty());
}

}  // namespace
