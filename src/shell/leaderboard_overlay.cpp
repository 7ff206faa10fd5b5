#include "shell/leaderboard_overlay.h"

#include <algorithm>

#include "board/panel_layout.h"
#include "board/style.h"
#include "data/comma_sep.h"
#include "shell/app.h"

namespace shell {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

// Above every screen and everything on it.
constexpr int kZOverlay = 100;
constexpr float kCardX = 36;
constexpr float kCardW = 504;
constexpr float kRowH = 48;
constexpr float kRowsTop = 252;
constexpr std::size_t kNameChars = 16;

// At most `n` characters of UTF-8 text, with an ellipsis when cut.
std::string shorten(const std::string& text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_char && chars++ == n) return text.substr(0, i) + "\u2026";
  }
  return text;
}

Node* text(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& words,
           float font, Color color, bool bold, scene::HAlign align = scene::HAlign::Center) {
  auto l = scene::make_label(name, pos, size, words, font);
  l->text_color = color;
  l->bold = bold;
  l->halign = align;
  return parent.add(std::move(l));
}

// Gold, silver and bronze discs mark the first three places.
Color medal(std::size_t rank) {
  constexpr const char* kMedals[] = {"f8e55b", "c9d0e8", "e09a5b"};
  return Color::hex(kMedals[rank - 1]);
}

void row(Node& card, std::size_t place, const platform::ScoreEntry& e, bool mine, float y) {
  const std::size_t rank = e.rank == 0 ? place : e.rank;
  const std::string id = "Row_" + std::to_string(rank);
  constexpr float kW = kCardW - 48;
  constexpr float kH = kRowH - 6;
  auto box = scene::make_group(id, {24, y}, {kW, kH});
  box->draw_box = true;
  box->radius = style::kRadiusSmall;
  // Rows alternate faintly, so the eye follows a line from name to score.
  box->tint = mine ? style::raised() : rank % 2 == 1 ? style::slot() : Color::hex("1b2045");
  box->border_width = mine ? 2 : 0;
  box->border_color = style::gold();
  Node& b = *card.add(std::move(box));
  if (rank <= 3) {
    auto disc = scene::make_group(id + "_medal", {14, 5}, {kH - 10, kH - 10});
    disc->draw_box = true;
    disc->radius = (kH - 10) / 2;
    disc->tint = medal(rank);
    b.add(std::move(disc));
  }
  const Color rank_color = rank <= 3 ? Color::hex("141628") : style::dim();
  text(b, id + "_rank", {14, 0}, {kH - 10, kH}, std::to_string(rank), style::kBody - 2, rank_color,
       true);
  const float name_w = mine ? 170 : 230;
  text(b, id + "_player", {70, 0}, {name_w, kH}, shorten(e.player, kNameChars), style::kBody,
       mine ? style::gold() : style::white(), mine, scene::HAlign::Left);
  if (mine) {
    auto you = scene::make_label(id + "_you", {246, 9}, {54, kH - 18}, "YOU", 13);
    you->bold = true;
    you->draw_box = true;
    you->radius = (kH - 18) / 2;
    you->tint = style::gold();
    you->text_color = Color::hex("141628");
    b.add(std::move(you));
  }
  text(b, id + "_score", {300, 0}, {kW - 316, kH}, data::comma_sep(e.score), style::kBody,
       mine ? style::gold() : style::white(), true, scene::HAlign::Right);
}

// The columns' captions over the first row.
void header(Node& card, float y) {
  text(card, "LocalLeaderboard_rankHead", {24, y}, {kRowH + 8, 20}, "RANK", style::kCaption - 2,
       style::dim(), true);
  text(card, "LocalLeaderboard_playerHead", {94, y}, {200, 20}, "PLAYER", style::kCaption - 2,
       style::dim(), true, scene::HAlign::Left);
  text(card, "LocalLeaderboard_scoreHead", {324, y}, {kCardW - 48 - 316, 20}, "SCORE",
       style::kCaption - 2, style::dim(), true, scene::HAlign::Right);
}

}  // namespace

LeaderboardOverlay::LeaderboardOverlay(App& app, platform::ViewedGameServices& services)
    : app_(app), services_(services) {
  services_.attach(this, [this](std::function<void()> report) {
    app_.scene().clock().after(0, &services_, std::move(report));
  });
  app_.back_over_screens = [this] { return close(); };
}

LeaderboardOverlay::~LeaderboardOverlay() {
  app_.back_over_screens = nullptr;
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
  close();
  // The whole screen is one button: any tap closes the list.
  auto screen = scene::make_button(kName, {0, 0}, {App::kWidth, App::kHeight});
  screen->z = kZOverlay;
  screen->pins = scene::Pins::panel();
  screen->on_pressed = [this] { close(); };
  // The shade is a box of its own: as the button's tint its alpha would thin the card too.
  auto dim = scene::make_group("LocalLeaderboard_shade", {0, 0}, {App::kWidth, App::kHeight});
  dim->pins = scene::Pins::whole_screen();
  dim->draw_box = true;
  dim->tint = style::shade();
  screen->add(std::move(dim));

  // The card grows with its rows and stays centred.
  std::size_t lines = std::min(ranked.size(), kRows);
  for (std::size_t i = kRows; i < ranked.size(); ++i)
    if (platform::is_player(ranked[i], player)) lines += 2;
  if (ranked.empty()) lines = 3;
  const std::string note = app_.leaderboard_note ? app_.leaderboard_note() : std::string();
  const float note_h = note.empty() ? 0 : 64;
  const float height = kRowsTop + kRowH * static_cast<float>(lines) + 76 + note_h;
  Node& card = *board::panel_layout::add_card(
      *screen, "LocalLeaderboard_card", {kCardX, (App::kHeight - height) / 2, kCardW, height});
  card.add(scene::make_sprite("LocalLeaderboard_trophy", "trophy", {kCardW / 2, 72}, {84, 84}));
  board::panel_layout::add_title(card, "LocalLeaderboard_title", {0, 124, kCardW, 50},
                                 "LEADERBOARD", style::kTitle);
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
    header(card, kRowsTop - 26);
  }
  float y = kRowsTop;
  for (std::size_t i = 0; i < ranked.size() && i < kRows; ++i, y += kRowH)
    row(card, i + 1, ranked[i], platform::is_player(ranked[i], player), y);
  for (std::size_t i = kRows; i < ranked.size(); ++i) {
    if (!platform::is_player(ranked[i], player)) continue;
    text(card, "LocalLeaderboard_gap", {0, y}, {kCardW, kRowH - 6}, "\u2022 \u2022 \u2022",
         style::kBody, style::dim(), true);
    row(card, i + 1, ranked[i], true, y + kRowH);
  }
  if (!note.empty())
    text(card, "LocalLeaderboard_note", {24, height - 56 - note_h}, {kCardW - 48, note_h - 8}, note,
         style::kBody - 2, style::dim(), false);
  text(card, "LocalLeaderboard_hint", {0, height - 56}, {kCardW, 36}, "Tap anywhere to close",
       style::kBody - 2, style::dim(), false);
  node_ = app_.scene().root().add(std::move(screen));
}

}  // namespace shell
