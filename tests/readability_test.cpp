#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/block_style.h"
#include "board/home_layout.h"
#include "board/style.h"
#include "data/comma_sep.h"
#include "data/globals.h"
#include "harness.h"
#include "rewards/price_tint_layout.h"
#include "scene/text_metrics.h"

namespace {

// The one text item a label draws.
scene::DrawItem drawn_text(const scene::Node& label) {
  scene::DrawList list;
  label.draw(list);
  for (const scene::DrawItem& item : list)
    if (item.kind == scene::DrawItem::Kind::Text) return item;
  ADD_FAILURE() << label.name() << " draws no text";
  return {};
}

bool inside(const scene::Rect& inner, const scene::Rect& outer) {
  return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
         inner.x + inner.w <= outer.x + outer.w + 0.01f &&
         inner.y + inner.h <= outer.y + outer.h + 0.01f;
}

TEST(Readability, EveryBlockLabelContrastsWithItsTintToWcagAa) {
  for (int id = 1; id <= data::kBlockCount; ++id) {
    const scene::Color tint = data::Dict_numbers().tint(id);
    const double ratio = board::contrast_ratio(tint, board::label_color_for(tint));
    EXPECT_GE(ratio, board::kLabelContrast) << data::Dict_numbers().label(id);
  }
}

TEST(Readability, ContrastRatioFollowsWcag) {
  const scene::Color black{0, 0, 0, 255};
  const scene::Color white{255, 255, 255, 255};
  EXPECT_NEAR(board::contrast_ratio(black, white), 21.0, 1e-9);
  EXPECT_NEAR(board::contrast_ratio(white, black), 21.0, 1e-9);
  EXPECT_NEAR(board::contrast_ratio(white, white), 1.0, 1e-9);
  // A mid green that neither the ink nor white lifts to 4.5:1 gets black.
  EXPECT_EQ(board::label_color_for(scene::Color::hex("538d22")), black);
}

TEST(Readability, EveryBlockLabelFitsItsTileAndStaysLarge) {
  auto tile = board::home_layout::make_tile("btn_1_1", "lbl_1_1", {61, 80});
  scene::Node& label = *tile->find("lbl_1_1");
  tile->tint = scene::Color{200, 100, 50, 255};
  for (int id = 1; id <= data::kBlockCount; ++id) {
    label.text = data::Dict_numbers().label(id);
    const scene::DrawItem item = drawn_text(label);
    SCOPED_TRACE(label.text);
    EXPECT_LE(scene::text_width(label.text, item.font_size, item.bold), tile->size.x - 8);
    EXPECT_GE(item.font_size, 22);
  }
}

// The width estimate against the face's real advances, measured with SDL_ttf.
TEST(Readability, TextWidthsFollowTheFace) {
  EXPECT_NEAR(scene::text_width("512W", 1000, true), 3191, 0.5);
  EXPECT_NEAR(scene::text_width("9.999.999.999.999", 1000, true), 10568, 0.5);
  EXPECT_NEAR(scene::text_width("512W", 1000, false), 2897, 0.5);
  EXPECT_EQ(scene::widest_line("ab\nabc\n", 10, false), scene::text_width("abc", 10, false));
  EXPECT_EQ(scene::text_width("\u2026", 10, false), 10);
  EXPECT_EQ(scene::font_to_fit("12", 20, true, 100), 20);
  EXPECT_NEAR(scene::font_to_fit("9.999.999.999.999", 32, true, 100), 100 / 10.568, 1e-3);
}

// Scores, the best score and the balance of thirteen digits, with their
// group points, stay inside their boxes: on the top bar, while a diamond
// count makes the balance bigger, and on the final game-over panel.
TEST(Readability, LongestNumbersStayInsideTheirBoxes) {
  Harness h;
  h.launch_to_game();
  const std::string longest = data::comma_sep(9'999'999'999'999);
  h.app().scene().lookup("Node_GameOver2").node->visible = true;
  struct Case {
    const char* label;
    const char* box;
    float font_size;
  };
  const Case cases[] = {
      {"lbl_score", "Node_scoreBox", 32},        {"lbl_bestScore", "Node_bestBox", 32},
      {"lbl_myDiamonds", "Node_counterBox", 18}, {"lbl_myDiamonds", "Node_counterBox", 26},
      {"Label_GO_score", "Node_GO2_card", 46},   {"Label_GO_best", "Node_GO2_card", 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(c.font_size));
    scene::Node& label = *h.app().scene().lookup(c.label).node;
    const scene::Node& box = *h.app().scene().lookup(c.box).node;
    label.text = longest;
    label.font_size = c.font_size;
    const scene::DrawItem item = drawn_text(label);
    EXPECT_TRUE(inside(item.rect, box.world_rect()));
    EXPECT_LE(scene::text_width(longest, item.font_size, item.bold), item.rect.w);
    EXPECT_GE(item.font_size, 11);
  }
}

// The undo starts disabled: it and its picture and price draw faded, and
// come back whole once enabled.
TEST(Readability, ADisabledButtonDrawsFadedWithWhatItHolds) {
  Harness h;
  h.launch_to_game();
  scene::Node& undo = *h.app().scene().lookup("btn_undo").node;
  ASSERT_FALSE(undo.enabled);
  const auto alphas = [&undo] {
    scene::DrawList list;
    undo.draw(list);
    std::vector<int> out;
    for (const scene::DrawItem& d : list) out.push_back(d.color.a);
    return out;
  };
  const std::vector<int> faded = alphas();
  undo.enabled = true;
  const std::vector<int> whole = alphas();
  ASSERT_EQ(faded.size(), whole.size());
  ASSERT_GE(faded.size(), 3u);  // box, picture, price at least
  for (std::size_t i = 0; i < faded.size(); ++i) EXPECT_NEAR(faded[i], whole[i] * 0.4, 1.0) << i;
}

// What a label's text is read against: its own box, or the nearest box
// under it that covers it (a button, a row, a card). None for labels that
// float over pictures or the board, whose blocks have their own test.
std::optional<scene::Color> backdrop(const scene::Node& label) {
  for (const scene::Node* n = &label; n != nullptr; n = n->parent()) {
    if (n->draw_box && n->tint.a >= 230) return n->tint;
    if (n->kind() == scene::NodeKind::Sprite) return std::nullopt;
  }
  return std::nullopt;
}

void texts(const scene::Node& n, std::vector<const scene::Node*>& out) {
  if (n.kind() == scene::NodeKind::Label && !n.text.empty() && n.text_color.a == 255)
    out.push_back(&n);
  for (const auto& c : n.children()) texts(*c, out);
}

// Every text of the game screen and its panels, prices in both colours
// included, against what it is drawn on.
TEST(Readability, EveryTextContrastsWithItsBackdropToWcagAa) {
  Harness h;
  h.launch_to_game();
  scene::Node& root = h.app().scene().root();
  std::vector<const scene::Node*> labels;
  texts(root, labels);
  ASSERT_GT(labels.size(), 40u);
  int checked = 0;
  for (const scene::Node* l : labels) {
    const std::optional<scene::Color> back = backdrop(*l);
    if (!back) continue;
    ++checked;
    EXPECT_GE(board::contrast_ratio(l->text_color, *back), board::kLabelContrast)
        << l->path() << " \"" << l->text << "\"";
  }
  EXPECT_GT(checked, 30);
  const scene::Color raised = style::raised();
  for (bool affordable : {true, false})
    EXPECT_GE(board::contrast_ratio(rewards::price_tint_layout::price_color(affordable), raised),
              board::kLabelContrast)
        << affordable;
}

}  // namespace
