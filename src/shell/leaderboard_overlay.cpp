/*
 * Draws a service's ranked list as one card over the app and takes it away again. show_scores()
 * counts its lines first, because the card's height is fixed when the OverlayCard is made, then
 * fills the card and keeps the node that close() later discards. The constructor hooks this object
 * into both the app and the service and the destructor unhooks it, so both must outlive the
 * overlay.
 */
#include "shell/leaderboard_overlay.h"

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

constexpr float kRowsTop = 252;

// A rank of 0 counts as not given, and the entry's place in the list, from 1, stands in.
void add_row(Node& card, std::size_t place, const platform::ScoreEntry& e, bool mine, float y) {
  score_rows::add_row(card, "", e.rank == 0 ? place : e.rank, e.player, e.score, mine, y);
}

}  // namespace

LeaderboardOverlay::LeaderboardOverlay(App& app, platform::ViewedGameServices& services)
    : app_(app), services_(services) {
  // Reports are queued on the clock under the service's address as owner, which lets the
  // destructor cancel those still waiting.
  services_.attach(this, [this](std::function<void()> report) {
    app_.scene().clock().after(0, &services_, std::move(report));
  });
  app_.back_over_screens = [this] { return close(); };
}

LeaderboardOverlay::~LeaderboardOverlay() {
  app_.back_over_screens = nullptr;
  // Detached before the cancel below, so no new report can be queued through this object after the
  // queue is cleared.
  services_.attach(nullptr, nullptr);
  app_.scene().clock().cancel_owner(&services_);
  close();
}

bool LeaderboardOverlay::close() {
  if (node_ == nullptr) return false;
  app_.scene().discard(node_);
  node_ = nullptr;
  return true;
}

void LeaderboardOverlay::show_scores(const std::vector<platform::ScoreEntry>& ranked,
                                     const std::string& player) {
  // An older list goes first; otherwise node_ would be overwritten and that list could no longer
  // be closed.
  close();
  // The card grows with its rows.
  std::size_t lines = std::min(ranked.size(), kRows);
  // A player below the first ten needs two lines, one for the dots and one for the row: 15th of 25
  // gives 10 + 2 = 12.
  for (std::size_t i = kRows; i < ranked.size(); ++i)
    if (platform::is_player(ranked[i], player)) lines += 2;
  if (ranked.empty()) lines = 3;
  const std::string note = app_.leaderboard_note ? app_.leaderboard_note() : std::string();
  const float note_h = note.empty() ? 0 : 64;
  // The 76 under the rows leaves 20 clear above the hint, which OverlayCard puts 56 from the
  // bottom.
  const float height = kRowsTop + kRowH * static_cast<float>(lines) + 76 + note_h;
  // Any tap closes the list.
  OverlayCard overlay(kName, "LEADERBOARD", height, [this] { close(); });
  Node& card = overlay.card();
  text(card, "LocalLeaderboard_subtitle", {0, 176}, {kCardW, 32}, services_.subtitle(),
       style::kBody - 2, style::dim(), false);

  if (ranked.empty()) {
    // An empty list still shows where the scores will go.
    auto well = scene::make_group("LocalLeaderboard_emptyWell", {24, kRowsTop},
                                  {kCardW - 48, kRowH * 3 - 6});
    well->draw_box = true;
    well->radius = style::kRadius;
    well->tint = style::slot();
    card.add(std::move(well));
    text(card, "LocalLeaderboard_empty", {0, kRowsTop}, {kCardW, kRowH * 3 - 6},
         "No scores yet.\nPress the trophy after a game!", style::kBody, style::dim(), false);
  } else {
    score_rows::add_header(card, "LocalLeaderboard_", kRowsTop - 26);
  }
  float y = kRowsTop;
  for (std::size_t i = 0; i < ranked.size() && i < kRows; ++i, y += kRowH)
    add_row(card, i + 1, ranked[i], platform::is_player(ranked[i], player), y);
  // y now stands on the line after the tenth row: the dots take it and the player's row goes one
  // line lower.
  for (std::size_t i = kRows; i < ranked.size(); ++i) {
    if (!platform::is_player(ranked[i], player)) continue;
    text(card, "LocalLeaderboard_gap", {0, y}, {kCardW, kRowH - 6}, "\u2022 \u2022 \u2022",
         style::kBody, style::dim(), true);
    add_row(card, i + 1, ranked[i], true, y + kRowH);
  }
  if (!note.empty())
    text(card, "LocalLeaderboard_note", {24, height - 56 - note_h}, {kCardW - 48, note_h - 8}, note,
         style::kBody - 2, style::dim(), false);
  node_ = overlay.show(app_.scene().root());
}

}  // namespace shell
