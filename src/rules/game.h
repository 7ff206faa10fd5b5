#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/globals.h"
#include "platform/random.h"
#include "rules/draws.h"
#include "rules/game_log.h"
#include "rules/turn.h"

namespace rules {

// Why an intent may not be carried out now; empty when it may.
using Verdict = std::optional<std::string>;

enum class Tool { Hammer, Swap, Undo };

// The new-block popup, from the turn end of a new highest block to its reward.
enum class PopupStep {
  None,
  Opening,   // the popup is made; its new blocks come into play a moment later
  Offered,   // waiting for the player: the reward now, or a video for three times it
  Watching,  // waiting for the video it asked for
};

// What a turn end left to do that no choice decides; `Game::settle` does it
// all at once, the views each step at its moment.
struct Dues {
  bool after_turn = false;  // the advert-break count and the tutorial's step
  int combo = 0;            // diamonds for the combo just praised
};

// A whole game, the one authority on play: the turn, the balance and every
// price, what a turn end makes due (the combo pay, the popup and its reward,
// the new blocks and the removal, the continue, the advert break's count,
// the tutorial's steps and fixed blocks) and game over. Every intent is
// asked (`may_…`) and done the same way, live and in a replay; each one done
// is logged, and the log holds nothing else. Like the turn it knows nothing
// of nodes, tweens, sounds or time: the views call the steps of a turn and
// of its dues at their moments and play what the model answers.
class Game {
 public:
  // `blocks` draws the next blocks until the game uses its own seeded draws.
  Game(data::Globals& g, platform::Random& blocks);

  // --- the game's start ---
  // A new game on the record (a restart): empty board, every count of the
  // old game cleared, a new log of `header` (its balance the record's).
  void new_game(GameLog header, bool own_draws);
  // Plays `log` from its start onto the record's game (board, score, tier,
  // balance; the settings, the best score and the gift's date stay), every
  // step where the game then stands, and goes on logging after it; `rest` is
  // asked after each step has settled, and may stop it with a reason. The
  // first illegal step, or none.
  Verdict replay(const GameLog& log, const std::function<Verdict()>& rest = {});
  // No known start (a save without a log that leads to it): play on unlogged.
  void unlogged();
  bool logged() const { return logging_; }
  const GameLog& log() const { return log_; }
  // A daily run: the same game for everyone, so nothing from outside the
  // rules (no videos, gifts or continues) and no diamonds to begin with.
  bool daily() const { return !log_.daily.empty(); }

  // --- asking ---
  Verdict may_shoot(int lane) const;
  // Whether a shot up the lane would land or hit, where the game stands.
  bool lane_takes(int lane) const {
    return !may_shoot(lane) && rules::lane_takes(g_.LanesArray, lane, next());
  }
  Verdict may_use(Tool tool) const;
  Verdict may_smash(data::Cell c) const;
  Verdict may_swap(data::Cell a, data::Cell b) const;
  Verdict may_undo() const;
  Verdict may_continue() const;
  Verdict may_remove() const;
  // A video may be asked for while the popup is offered; its reward taken
  // while it is offered or waits for its video.
  Verdict may_choose_popup() const;
  Verdict may_take_popup() const;
  Verdict may_play_ad() const;
  Verdict may_advert_break() const;
  Verdict may_claim_gift(int bonus) const;
  bool may_start_tutorial() const;
  std::int64_t price(Tool tool) const;
  bool affords(Tool tool) const { return g_.myDiamonds >= price(tool); }
  std::int64_t popup_reward() const;

  // --- the first next block ---
  // Draws it when the game has none yet.
  void begin();
  // The guided first game: its fixed blocks and its one lane a step.
  void start_tutorial();
  bool tutorial() const { return tutorial_turns_ >= 0; }
  // The lane the tutorial leaves open, 0 for all.
  int tutorial_lane() const;

  // --- a turn and its steps (the views call them from their waits) ---
  Shot shoot(int lane);
  void land();
  Pass checkAdjacents();
  void fill_blanks();
  TurnEnd finish_cycle();

  // --- the dues of a turn end ---
  // The advert-break count and the tutorial's step.
  void after_turn();
  // The popup's new blocks come into play, with the next block drawn from them.
  void open_popup();
  // Pays the combo the turn end praised, once; the amount paid.
  std::int64_t pay_combo();
  // Every due step at once: what the next intent finds done.
  void settle_dues();
  const Dues& dues() const { return dues_; }

  // --- tools, the continue, the removal ---
  void smash(data::Cell c);
  // Exchanges the two blocks and takes the price; the merge pass is next.
  void swap(data::Cell a, data::Cell b);
  void undo();
  void continue_game();
  void removeMinBlocks();

  // --- the popup, videos and the gift; each answers the diamonds it paid ---
  std::int64_t take_popup();
  void ask_popup_video();
  void play_ad();
  void advert_break();
  // The video shown for `flow` ended; pays only while that flow waits for it.
  std::int64_t video_ended(VideoFor flow, VideoOutcome outcome);
  bool waits_for_video(VideoFor flow) const;
  std::int64_t claim_gift(int bonus);

  // --- a relaunch and the save ---
  // A blocked board at rest is a game over, whatever the save said.
  bool recheck_game_over();
  // The record as a save must hold it: the state at the last rest point,
  // with every diamond gained since and none a turn under way has spent.
  data::Globals at_rest() const;

  // --- the replay ---
  // Carries out a logged step where the game stands, or says why it cannot.
  Verdict apply(const Event& e);
  // Plays a turn under way to its end, with every due step after it.
  void settle();

  // --- reading ---
  const Turn& turn() const { return turn_; }
  Phase phase() const { return turn_.phase(); }
  int next() const { return turn_.next(); }
  bool over() const { return g_.gameover == 1; }
  PopupStep popup() const { return popup_; }
  bool removal_due() const { return removal_due_; }
  int adBreakCounter() const { return adBreakCounter_; }
  // Brings the advert break near without playing the turns (tests, the driver).
  void set_adBreakCounter(int n) { adBreakCounter_ = n; }
  int continues() const { return continues_; }
  int turns() const { return turns_; }
  std::int64_t reached() const { return reached_; }
  // Diamonds from outside the rules: videos, advert breaks, a popup's video, gifts.
  std::int64_t earned() const { return earned_; }
  int gifts() const { return gifts_; }

 private:
  Verdict may_start_turn() const;
  // Every count and flow of a game back to its start.
  void reset_flows();
  void begin_turn();
  void record(Event e);
  void pay(std::int64_t price);
  std::int64_t gain(std::int64_t amount, bool from_outside);
  // The tutorial's block after a shot, or a draw.
  void next_block();
  void draw();

  data::Globals& g_;
  platform::Random* scripted_;
  Draws draws_{0};
  Turn turn_;
  bool logging_ = false;
  GameLog log_;
  bool begun_ = false;
  bool played_ = false;     // an intent of this game was carried out
  bool replaying_ = false;  // no save is taken during a replay: no rest point to keep
  // Turn ends of the tutorial so far; -1 without one.
  int tutorial_turns_ = -1;
  PopupStep popup_ = PopupStep::None;
  bool removal_due_ = false;
  Dues dues_;
  bool undo_ready_ = false;
  bool play_ad_waits_ = false;
  bool break_waits_ = false;
  int adBreakCounter_ = 0;
  int continues_ = 0;
  int turns_ = 0;
  std::int64_t reached_ = 0;
  std::int64_t earned_ = 0;
  int gifts_ = 0;
  // The record when the turn under way began, and what its tool cost.
  data::Globals rest_;
  std::int64_t spent_this_turn_ = 0;
};

}  // namespace rules
