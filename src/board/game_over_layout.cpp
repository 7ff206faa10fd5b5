/*
 * Builds the two game over panels out of panel_layout pieces and switches the final one between
 * its plain and new best looks. GameOver finds the labels and buttons by the names given here, so
 * a renamed node must be renamed there too. Each builder fills its panel first, then moves it into
 * the screen and returns a pointer to the node.
 */
#include "board/game_over_layout.h"

#include "board/panel_layout.h"
#include "board/style.h"

namespace board::game_over_layout {

namespace {

constexpr scene::Color kInk{20, 22, 40, 255};

}  // namespace

scene::Node* build_offer(scene::Node& screen) {
  auto panel = panel_layout::make_panel("Node_GameOver1", style::kZGameOver);
  panel_layout::add_card(*panel, "Node_GO1_card", {48, 220, 480, 580});
  panel_layout::add_title(*panel, "Label_GO1_title", {48, 244, 480, 52}, "NO MORE MOVES");
  panel_layout::add_caption(*panel, "Label_GO1_hint", {48, 300, 480, 30},
                            "Clear twelve cells and play on?", 21, style::dim());
  // A radius of 70, half of the 140 side, turns the box into a circle. It is centred on the card:
  // 218 + 70 = 48 + 240 = 288.
  auto ring = scene::make_group("Node_GO_ring", {218, 350}, {140, 140});
  ring->draw_box = true;
  ring->tint = style::slot();
  ring->radius = 70;
  ring->border_width = 6;
  ring->border_color = style::gold();
  scene::Node* r = panel->add(std::move(ring));
  // Placed relative to the ring, which it fills. The text matches the offer's 11 seconds until the
  // countdown writes its own.
  panel_layout::add_caption(*r, "Label_GO_remainingTime", {0, 0, 140, 140}, "11", 64, style::gold(),
                            true);
  panel_layout::add_button(*panel, "Button_continue", {98, 530, 380, 92}, "CONTINUE", style::good(),
                           kInk, 32);
  panel_layout::add_caption(*panel, "Label_GO1_video", {48, 626, 480, 26},
                            "a short video may play first", 17, style::dim());
  panel_layout::add_button(*panel, "Button_no", {168, 680, 240, 70}, "NO THANKS", style::raised(),
                           style::white(), 24);
  return screen.add(std::move(panel));
}

scene::Node* build_final(scene::Node& screen) {
  auto panel = panel_layout::make_panel("Node_GameOver2", style::kZGameOver);
  panel_layout::add_card(*panel, "Node_GO2_card", {48, 250, 480, 500});
  panel_layout::add_title(*panel, "Label_GO2_title", {48, 276, 480, 56}, "GAME OVER", 42);
  panel_layout::add_caption(*panel, "Label_GO2_score", {48, 352, 480, 24}, "SCORE", 17,
                            style::dim(), true);
  panel_layout::add_caption(*panel, "Label_GO_score", {48, 378, 480, 58}, "0", 46, style::white(),
                            true);
  panel_layout::add_caption(*panel, "Label_GO2_best", {48, 452, 480, 24}, "BEST", 17, style::dim(),
                            true);
  panel_layout::add_caption(*panel, "Label_GO_best", {48, 478, 480, 58}, "0", 46, style::gold(),
                            true);
  // Marks a game that ended on the best score: a gold ribbon over the score.
  scene::Node* ribbon = panel_layout::add_caption(*panel, "Label_GO_newBest", {198, 336, 180, 34},
                                                  "NEW BEST!", 20, kInk, true);
  // A radius of half the 34 height gives round ends. The ribbon spans y 336 to 370 and so overlaps
  // the SCORE caption at 352, which is why show_new_best shows only one of the two.
  ribbon->draw_box = true;
  ribbon->tint = style::gold();
  ribbon->radius = 17;
  ribbon->rotation = -6;
  ribbon->visible = false;
  panel_layout::add_button(*panel, "btn_restart", {138, 600, 300, 92}, "PLAY AGAIN", style::good(),
                           kInk, 32);
  return screen.add(std::move(panel));
}

// Sets all three nodes both ways, so a panel shown again after a record goes back to plain. It
// expects the panel from build_final, as the lookups are used unchecked.
void show_new_best(scene::Node& final_panel, bool new_best) {
  final_panel.find("Label_GO_newBest")->visible = new_best;
  // The score itself turns gold beside the ribbon, the caption hides under it.
  final_panel.find("Label_GO_score")->text_color = new_best ? style::gold() : style::white();
  final_panel.find("Label_GO2_score")->visible = !new_best;
}

}  // namespace board::game_over_layout
