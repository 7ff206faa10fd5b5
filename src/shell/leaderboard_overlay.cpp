#include "shell/leaderboard_overlay.h"

#include <algorithm>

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
constexpr float kRowsTop = 244;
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

void row(Node& card, std::size_t place, const platform::ScoreEntry& e, bool mine, float y) {
  const std::size_t rank = e.rank == 0 ? place : e.rank;
  const std::string id = "Row_" + std::to_string(rank);
  auto box = scene::make_group(id, {24, y}, {kCardW - 48, kRowH - 6});
  box->draw_box = true;
  box->radius = style::kRadiusSmall;
  box->tint = mine ? style::raised() : style::slot();
  box->border_width = mine ? 2 : 0;
  box->border_color = style::gold();
  Node& b = *card.add(std::move(box));
  const Color rank_color = rank <= 3 ? style::gold() : style::dim();
  text(b, id + "_rank", {8, 0}, {52, kRowH - 6}, std::to_string(rank), style::kBody, rank_color,
       true);
  text(b, id + "_player", {70, 0}, {240, kRowH - 6}, shorten(e.player, kNameChars), style::kBody,
       mine ? style::gold() : style::white(), mine, scene::HAlign::Left);
  text(b, id + "_score", {300, 0}, {kCardW - 48 - 316, kRowH - 6}, data::comma_sep(e.score),
       style::kBody, style::white(), true, scene::HAlign::Right);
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
  const float height = kRowsTop + kRowH * static_cast<float>(lines) + 76;
  auto card_box = scene::make_group("LocalLeaderboard_card", {kCardX, (App::kHeight - height) / 2},
                                    {kCardW, height});
  card_box->draw_box = true;
  card_box->tint = style::panel();
  card_box->radius = style::kRadiusLarge;
  card_box->border_width = 3;
  card_box->border_color = style::gold().with_alpha(0.6f);
  Node& card = *screen->add(std::move(card_box));
  card.add(scene::make_sprite("LocalLeaderboard_trophy", "trophy", {kCardW / 2, 72}, {84, 84}));
  text(card, "LocalLeaderboard_title", {0, 124}, {kCardW, 50}, "LEADERBOARD", style::kTitle,
       style::gold(), true);
  text(card, "LocalLeaderboard_subtitle", {0, 176}, {kCardW, 32}, services_.subtitle(),
       style::kBody - 2, style::dim(), false);

  if (ranked.empty()) {
    text(card, "LocalLeaderboard_empty", {0, kRowsTop}, {kCardW, kRowH * 3},
         "No scores yet.\nPress the trophy after a game!", style::kBody + 2, style::white(), false);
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
  text(card, "LocalLeaderboard_hint", {0, height - 56}, {kCardW, 36}, "Tap anywhere to close",
       style::kBody - 2, style::dim(), false);
  node_ = app_.scene().root().add(std::move(screen));
}

}  // namespace shell
