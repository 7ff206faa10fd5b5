/*
 * Guards the string names by which the game's code finds scene nodes. One test reads the .cpp
 * sources as text, picks out lookups by string literal with a regular expression and tries each in
 * the tree that belongs to the source file's name; Trees builds those trees by running a Harness
 * through the launch screens. The other two tests start from fixed lists of names and look them up
 * in a fresh game screen and a fresh popup. Renaming a node therefore means changing the layout,
 * its lookups and any list here together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/new_block_popup_layout.h"
#include "harness.h"
#include "shell/screen.h"
#include "shell/test_ads_layout.h"

namespace {

namespace fs = std::filesystem;

// Two steps up from tests/node_names_test.cpp is the project's root. The path is the one the
// compiler was given, so the sources must still be there when the test runs, and a relative path
// depends on the working directory.
const fs::path kSources = fs::path(__FILE__).parent_path().parent_path() / "src";

// The trees the game's code looks names up in.
struct Trees {
  std::unique_ptr<Harness> h = std::make_unique<Harness>();
  // Borrowed from the app inside h, so it is valid only while h lives and stays on the game
  // screen.
  scene::Node* home = nullptr;
  scene::Node popup{"ScnNewBlock"};
  scene::Node ads{"ads"};

  Trees() {
    h->launch();
    // The names have to be copied before time moves on. The two advances below follow the length
    // of the launch screens: 3.5 reaches the loading screen and 6.0 more the game screen. If those
    // lengths change, names would be collected from the wrong screen.
    copy_names(*h->app().screen(), splash_names);
    h->advance(3.5);
    copy_names(*h->app().screen(), loading_names);
    h->advance(6.0);
    home = h->app().screen();
    board::new_block_popup_layout::build(popup);
    // The card and the banner share one root, so a name from the ads code passes if either of them
    // holds it.
    shell::test_ads_layout::build_card(ads);
    shell::test_ads_layout::build_banner(ads);
  }

  // The splash and loading screens are gone once the game screen is up.
  static void copy_names(const scene::Node& n, std::set<std::string>& out) {
    // Walks the whole subtree but stores bare names without the root's own, so a path such as
    // "A/B" cannot resolve against these sets.
    for (const auto& c : n.children()) {
      out.insert(c->name());
      copy_names(*c, out);
    }
  }
  std::set<std::string> splash_names;
  std::set<std::string> loading_names;

  // Whether `path` ("A/B" or a name) resolves in the tree the file works on.
  bool resolves(const fs::path& file, const std::string& path) const {
    // The file's name alone decides which tree is searched. A new source file that works on a tree
    // of its own needs a branch here, or its names are looked up in the game screen.
    const std::string stem = file.stem().string();
    if (stem.starts_with("new_block_popup")) return popup.find_path(path) != nullptr;
    if (stem.starts_with("test_ads")) return ads.find_path(path) != nullptr;
    if (stem == "splash_screen") return splash_names.count(path) > 0;
    if (stem == "load_ads_screen") return loading_names.count(path) > 0;
    // This file's names may belong to either launch screen, so being in one of the two sets is
    // enough.
    if (stem == "launch_layout") return splash_names.count(path) + loading_names.count(path) > 0;
    return home->find_path(path) != nullptr;
  }
};

std::string read(const fs::path& p) {
  // A file that cannot be opened yields an empty string and so adds no names, rather than raising
  // an error.
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every name the game's code finds a node by, as a string literal, is a
// node of the tree that code works on: a renamed node in a layout cannot
// leave a lookup behind that finds nothing.
TEST(NodeNames, EveryNameTheCodeLooksUpIsInItsTree) {
  ASSERT_TRUE(fs::is_directory(kSources)) << kSources;
  Trees trees;
  // Matches only a call whose whole argument is one literal, so a name put together at run time,
  // like "btn_" + cell, is passed over. The object before .find is not looked at: a string or map
  // searched for a lone literal counts as a node lookup too, and needs an exemption like the one
  // below.
  const std::regex lookup(
      R"re((?:\bnode|->find|\.find|find_path|require)\("([A-Za-z][A-Za-z0-9_/]*)"\))re");
  int checked = 0;
  // Lookups in other folders under src, or in headers, are not checked. An area that does not
  // exist makes the iterator throw, which fails the test.
  for (const char* area : {"board", "tools", "rewards", "shell", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSources / area)) {
      if (entry.path().extension() != ".cpp") continue;
      // Kept in a named variable because the regex iterator points into the text while the loop
      // runs.
      const std::string text = read(entry.path());
      for (std::sregex_iterator m(text.begin(), text.end(), lookup), end; m != end; ++m) {
        const std::string name = (*m)[1];
        // Keys of JSON documents, not nodes.
        if (entry.path().filename() == "local_game_services.cpp") continue;
        // EXPECT rather than ASSERT, so that one run reports every name that does not resolve.
        EXPECT_TRUE(trees.resolves(entry.path(), name))
            << name << " looked up in " << entry.path().filename();
        ++checked;
      }
    }
  }
  // Without this floor, a pattern that stopped matching would let the test pass with nothing
  // checked. Repeated lookups of the same name each count.
  EXPECT_GT(checked, 100);
}

// The names the game is specified with, present in a freshly built screen.
TEST(NodeNames, TheGameScreenHoldsEveryNamedNode) {
  Harness h;
  h.launch_to_game();
  // Lbl_1 and Sprite_Max2 stand under both Node_NewMax and Node_NewMin, so they are listed by path
  // to say which one is meant.
  std::vector<std::string> names = {"Button_DG_claim",
                                    "Button_continue",
                                    "Button_start",
                                    "Button_yes1",
                                    "Button_yes2",
                                    "Label_100",
                                    "Label_10",
                                    "Label_1",
                                    "Label_GO_best",
                                    "Label_GO_remainingTime",
                                    "Label_GO_score",
                                    "Label_training",
                                    "Label_training2",
                                    "Node_GameOver1",
                                    "Node_GameOver2",
                                    "Node_Labels",
                                    "Node_NewMax",
                                    "Node_NewMin",
                                    "Node_RewardedAnim",
                                    "Node_Scn_Instances",
                                    "Node_Sprites",
                                    "Node_Start",
                                    "Node_adBreak",
                                    "Node_backButton",
                                    "Node_btnPlayAd",
                                    "Node_btn_claim",
                                    "Node_combo",
                                    "Node_combo_gems",
                                    "Node_communication",
                                    "Node_dailyGift",
                                    "Node_hammer",
                                    "Node_leaderboard",
                                    "Node_restartDialog",
                                    "Node_settings",
                                    "Node_swap",
                                    "Node_training",
                                    "Node_undo",
                                    "Spr_SlidingAnim",
                                    "Spr_finger",
                                    "Spr_redMark",
                                    "Spr_wave",
                                    "Sprite100",
                                    "Sprite10",
                                    "Sprite1",
                                    "Sprite_bigHammer",
                                    "Sprite_explosion1",
                                    "Sprite_next",
                                    "Sprite_smasheffect1",
                                    "Sprite_smasheffect2",
                                    "Sprite_swap_1st",
                                    "Sprite_swap_2nd",
                                    "Node_dailyGift/Sprite_diamond",
                                    "btn_DG_back",
                                    "btn_DG",
                                    "btn_PlayAd_back",
                                    "btn_contact",
                                    "btn_dailyGift",
                                    "btn_hammer_back",
                                    "btn_hammer",
                                    "btn_leaderboard_back",
                                    "btn_like",
                                    "btn_menu",
                                    "btn_playAd",
                                    "btn_quit_no",
                                    "btn_quit_yes",
                                    "btn_ranking",
                                    "btn_rate",
                                    "btn_restart1",
                                    "btn_restart_no",
                                    "btn_restart_yes",
                                    "btn_restart",
                                    "btn_settings_back",
                                    "btn_share",
                                    "btn_sound",
                                    "btn_swap_back",
                                    "btn_swap",
                                    "btn_undo",
                                    "lbl_Combo_1",
                                    "lbl_Combo_2",
                                    "lbl_bestScore",
                                    "lbl_cost_hammer",
                                    "lbl_cost_swap",
                                    "lbl_cost_undo",
                                    "lbl_daily_00",
                                    "lbl_daily_1",
                                    "lbl_daily_2",
                                    "lbl_level2",
                                    "lbl_myDiamonds",
                                    "lbl_reward_ad",
                                    "lbl_scoreMultiplier",
                                    "lbl_score",
                                    "lbl_version",
                                    "node_anim_instances",
                                    "Node_NewMax/Lbl_1",
                                    "Node_NewMax/Sprite_Max2",
                                    "Node_NewMin/Lbl_1",
                                    "Node_NewMin/Sprite_Max2",
                                    "Node_btnPlayAd/Label",
                                    "Sprite_next/Label"};
  // Adds 5 lane buttons and two names for each of the 35 cells, 75 in all. Lane 2, row 3 gives
  // "btn_2_3" and "btn_2_3/lbl_2_3", which also checks that the label is reached through its own
  // button.
  for (int lane = 1; lane <= 5; ++lane) {
    names.push_back("btn_lane" + std::to_string(lane));
    for (int row = 1; row <= 7; ++row) {
      const std::string cell = std::to_string(lane) + "_" + std::to_string(row);
      names.push_back("btn_" + cell);
      names.push_back("btn_" + cell + "/lbl_" + cell);
    }
  }
  for (const std::string& name : names) {
    const scene::Scene::Lookup found = h.app().scene().lookup(name);
    EXPECT_NE(found.node, nullptr) << name << ": " << found.error;
  }
}

TEST(NodeNames, ThePopupHoldsEveryNamedNode) {
  // The layout builder needs only a bare root node, so the popup is checked without launching the
  // game.
  scene::Node popup("ScnNewBlock");
  board::new_block_popup_layout::build(popup);
  for (const char* name :
       {"Lbl_1", "Lbl_2", "Lbl_4", "Label_Goal", "Sprite_Max1", "Sprite_Max2", "Sprite_Max3",
        "Sprite_Max4", "Sprite_Max3/Label2", "Sprite_Max3/Sprite_lock", "Sprite_Max1/Label",
        "Button_yes", "Button_no", "Node_Loading", "Label_loading", "Sprite_diamond"}) {
    EXPECT_NE(popup.find_path(name), nullptr) << name;
  }
}

}  // namespace
