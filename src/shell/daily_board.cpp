/*
 * Draws the daily boards in an overlay card once the game services answer. open() only asks; the
 * answer reaches show(), which adds up the height of the sections, builds the card and then fills
 * it from the top down. node_ points to the panel on display and is null when there is none, which
 * is how close() knows whether it had anything to take away.
 */
#include "shell/daily_board.h"

#include <algorithm>

#include "board/style.h"
#include "shell/app.h"
#include "shell/overlay_card.h"
#include "shell/score_rows.h"

namespace shell {

namespace {

using scene::Node;
using score_rows::kCardW;
using score_rows::kRowH;
using score_rows::text;

constexpr float kRowsTop = 196;
constexpr float kCaptionH = 36;
constexpr float kHeadH = 26;
constexpr float kGap = 20;

// A row ranked below the one before it with places between them.
bool after_gap(const std::vector<platform::DailyRow>& rows, std::size_t i) {
  // Ranks 3 then 7 leave a gap, since 7 > 4; ranks 3 then 4, or a tie at 3, do not.
  return i > 0 && rows[i].rank > rows[i - 1].rank + 1;
}

// Must agree with what section() draws, as it sets both the card's height and where the next day
// starts. Rows ranked 1, 2 and 9 take four lines, one of them for the gap, so the height is 82
// plus four row heights. An empty board still counts one line, for its "No runs yet".
float section_height(const platform::DailyBoard& board) {
  std::size_t lines = std::max<std::size_t>(board.rows.size(), 1);
  for (std::size_t i = 0; i < board.rows.size(); ++i) lines += after_gap(board.rows, i) ? 1 : 0;
  return kCaptionH + kHeadH + kRowH * static_cast<float>(lines) + kGap;
}

// One day: its caption, then its rows or a word that it has none.
void section(Node& card, const std::string& prefix, const std::string& caption,
             const platform::DailyBoard& board, float y) {
  text(card, prefix + "caption", {24, y}, {kCardW - 48, kCaptionH - 4},
       caption + " \u00b7 " + board.date, style::kBody, style::gold(), true, scene::HAlign::Left);
  y += kCaptionH;
  if (board.rows.empty()) {
    text(card, prefix + "empty", {24, y + kHeadH}, {kCardW - 48, kRowH - 6}, "No runs yet",
         style::kBody - 2, style::dim(), false);
    return;
  }
  score_rows::add_header(card, prefix, y);
  y += kHeadH;
  for (std::size_t i = 0; i < board.rows.size(); ++i) {
    if (after_gap(board.rows, i)) {
      text(card, prefix + "gap", {0, y}, {kCardW, kRowH - 6}, "\u2022 \u2022 \u2022", style::kBody,
           style::dim(), true);
      y += kRowH;
    }
    const platform::DailyRow& row = board.rows[i];
    score_rows::add_row(card, prefix, row.rank, row.player, row.score, row.mine, y);
    y += kRowH;
  }
}

}  // namespace

DailyBoardPanel::DailyBoardPanel(App& app) : app_(app) {}

DailyBoardPanel::~DailyBoardPanel() {
  close();
}

void DailyBoardPanel::open(platform::GameServices& services) {
  // The callback holds only a weak reference, so a late answer does not keep the panel alive and
  // is dropped before `this` is used.
  services.daily_boards(
      [this, alive = std::weak_ptr<bool>(alive_)](std::vector<platform::DailyBoard> boards) {
        if (!alive.expired()) show(boards);
      });
}

bool DailyBoardPanel::close() {
  if (node_ == nullptr) return false;
  app_.scene().discard(node_);
  node_ = nullptr;
  return true;
}

void DailyBoardPanel::show(const std::vector<platform::DailyBoard>& boards) {
  // A second answer replaces the panel on display; without this its node would stay in the scene
  // with nothing pointing to it.
  close();
  float height = kRowsTop + 76;
  for (const platform::DailyBoard& board : boards) height += section_height(board);
  if (boards.empty()) height += kRowH * 2;
  // Any tap closes the panel.
  OverlayCard overlay(kName, "DAILY BOARD", height, [this] { close(); });
  Node& card = overlay.card();
  float y = kRowsTop;
  if (boards.empty())
    text(card, "DailyBoard_empty", {24, y}, {kCardW - 48, kRowH * 2},
         "The daily board needs a connection", style::kBody, style::dim(), false);
  constexpr const char* kDays[][2] = {{"DailyBoard_today_", "TODAY"},
                                      {"DailyBoard_yesterday_", "YESTERDAY"}};
  for (std::size_t i = 0; i < boards.size() && i < std::size(kDays); ++i) {
    section(card, kDays[i][0], kDays[i][1], boards[i], y);
    y += section_height(boards[i]);
  }
  node_ = overlay.show(app_.scene().root());
}

}  // namespace shell
