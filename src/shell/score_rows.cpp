/*
 * Builds the rows and column heads of a score table inside a card. The caller chooses each row's
 * y, while add_row() and add_header() fix the columns from shared offsets, so a column moved in
 * one has to move in the other. The card owns all the nodes made here.
 */
#include "shell/score_rows.h"

#include "board/style.h"
#include "data/comma_sep.h"

namespace shell::score_rows {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

constexpr std::size_t kNameChars = 16;

// At most `n` characters of UTF-8 text, with an ellipsis when cut.
std::string shorten(const std::string& text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them counts
    // characters and keeps the cut from splitting one.
    const bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    // The count is compared before it grows, so the cut falls where character n + 1 begins: 16
    // characters pass whole, and 17 become 16 and the ellipsis.
    if (starts_char && chars++ == n) return text.substr(0, i) + "\u2026";
  }
  return text;
}

// Gold, silver and bronze discs mark the first three places.
Color medal(std::size_t rank) {
  constexpr const char* kMedals[] = {"f8e55b", "c9d0e8", "e09a5b"};
  // Valid for ranks 1 to 3 only; add_row() checks the upper end, and its callers must count ranks
  // from 1.
  return Color::hex(kMedals[rank - 1]);
}

}  // namespace

Node* text(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& words,
           float font, Color color, bool bold, scene::HAlign align) {
  auto l = scene::make_label(name, pos, size, words, font);
  l->text_color = color;
  l->bold = bold;
  l->halign = align;
  return parent.add(std::move(l));
}

void add_row(Node& card, const std::string& prefix, std::size_t rank, const std::string& player,
             long long score, bool mine, float y) {
  const std::string id = prefix + "Row_" + std::to_string(rank);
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
    // A square with half its side as radius is a circle, with 5 clear above and below it in the
    // row.
    auto disc = scene::make_group(id + "_medal", {14, 5}, {kH - 10, kH - 10});
    disc->draw_box = true;
    disc->radius = (kH - 10) / 2;
    disc->tint = medal(rank);
    b.add(std::move(disc));
  }
  // Dark digits stand out on the bright medal; the other ranks have no disc behind them and take
  // the dim colour.
  const Color rank_color = rank <= 3 ? Color::hex("141628") : style::dim();
  text(b, id + "_rank", {14, 0}, {kH - 10, kH}, std::to_string(rank), style::kBody - 2, rank_color,
       true);
  // The name starts at 70 and the score at 300. A width of 230 fills that gap; in the player's own
  // row 170 ends at 240, before the tag that spans 246 to 300.
  const float name_w = mine ? 170 : 230;
  text(b, id + "_player", {70, 0}, {name_w, kH}, shorten(player, kNameChars), style::kBody,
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
  // Starting at 300 with a width of kW - 316, the score ends 16 short of the row's right edge.
  text(b, id + "_score", {300, 0}, {kW - 316, kH}, data::comma_sep(score), style::kBody,
       mine ? style::gold() : style::white(), true, scene::HAlign::Right);
}

void add_header(Node& card, const std::string& prefix, float y) {
  // Heads lie on the card and not in a row, so the row's offset of 24 is added: 94 is 24 + 70 for
  // the name and 324 is 24 + 300 for the score.
  text(card, prefix + "rankHead", {24, y}, {kRowH + 8, 20}, "RANK", style::kCaption - 2,
       style::dim(), true);
  text(card, prefix + "playerHead", {94, y}, {200, 20}, "PLAYER", style::kCaption - 2, style::dim(),
       true, scene::HAlign::Left);
  text(card, prefix + "scoreHead", {324, y}, {kCardW - 48 - 316, 20}, "SCORE", style::kCaption - 2,
       style::dim(), true, scene::HAlign::Right);
}

}  // namespace shell::score_rows
