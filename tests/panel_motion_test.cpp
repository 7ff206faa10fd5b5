/*
 * Opens and closes three panels and follows the card of each through the draw list, frame by
 * frame. The scene's nodes tell the panel's state, which flips on the tap or key, while the drawn
 * items tell what the player sees, which lags behind it. The steps build on each other: the open
 * picture is the measure for the fade that follows.
 */
#include "shell/panel_motion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_fixture.h"

namespace {

// The card's box in the drawing: its fill and rim, the biggest of them.
std::optional<scene::DrawItem> card_item(Harness& h, const std::string& card_name) {
  const scene::Node* card = h.app().scene().lookup(card_name).node;
  std::optional<scene::DrawItem> found;
  for (const scene::DrawItem& d : h.app().draw()) {
    // Alpha and size are left out of the match, because they are what the motion changes.
    const bool same = d.kind == scene::DrawItem::Kind::Box && d.color.r == card->tint.r &&
                      d.color.g == card->tint.g && d.color.b == card->tint.b &&
                      d.border_color.r == card->border_color.r &&
                      d.border_color.g == card->border_color.g && d.border_width > 0;
    if (same && (!found || d.rect.w > found->rect.w)) found = d;
  }
  // Empty when no such box is drawn, which is how the test sees that a fade is over.
  return found;
}

// One panel: what opens it, the node whose visibility flips, the card whose box is followed, and
// the button that closes it.
struct Case {
  const char* opener;  // a button, or "back" for the back key
  const char* panel;
  const char* card;
  const char* closer;
};

// Every case opens and closes on the moments the game always had: only the
// picture between them changes.
TEST(PanelMotion, APanelGrowsInAndFadesOutWhileItsStatesChangeAtOnce) {
  for (const Case& c :
       {Case{"btn_menu", "Node_settings", "Node_settings_card", "btn_settings_back"},
        Case{"back", "Node_backButton", "Node_quit_card", "btn_quit_no"},
        Case{"btn_dailyGift", "Node_dailyGift", "Node_DG_card", "btn_DG_back"}}) {
    SCOPED_TRACE(c.panel);
    Harness h;
    start_game(h, SaveSpec{});
    if (std::string(c.opener) == "back")
      h.cmd("back");
    else
      h.tap(c.opener);
    EXPECT_TRUE(h.shown(c.panel));
    // Read from the node before any frame passes, as the size the drawn card has to reach.
    const scene::Rect full = h.app().scene().lookup(c.card).node->world_rect();
    h.advance(scene::Clock::kFrame);
    std::optional<scene::DrawItem> first = card_item(h, c.card);
    ASSERT_TRUE(first);
    EXPECT_LT(first->color.a, 60);
    EXPECT_LT(first->rect.w, full.w);
    int alpha = first->color.a;
    // One frame has already passed, so t starts there and equals the time since opening; the loop
    // ends once kOpen is reached.
    for (double t = scene::Clock::kFrame; t < shell::PanelMotion::kOpen;
         t += scene::Clock::kFrame) {
      h.advance(scene::Clock::kFrame);
      const std::optional<scene::DrawItem> now = card_item(h, c.card);
      ASSERT_TRUE(now);
      // Equal is allowed, since alpha is a whole number and two frames may round alike.
      EXPECT_GE(now->color.a, alpha);
      alpha = now->color.a;
    }
    const std::optional<scene::DrawItem> open = card_item(h, c.card);
    // Fully open means the node's own alpha, whatever that is, not a fixed 255.
    EXPECT_EQ(open->color.a, h.app().scene().lookup(c.card).node->tint.a);
    EXPECT_FLOAT_EQ(open->rect.w, full.w);
    EXPECT_FLOAT_EQ(open->rect.x, full.x);

    // Hidden at once; the picture fades after it.
    h.tap(c.closer);
    EXPECT_FALSE(h.shown(c.panel));
    h.advance(scene::Clock::kFrame);
    const std::optional<scene::DrawItem> closing = card_item(h, c.card);
    ASSERT_TRUE(closing);
    EXPECT_LT(closing->color.a, open->color.a);
    // With the frame above, this goes one frame past kClose, so nothing of the card may remain.
    h.advance(shell::PanelMotion::kClose);
    EXPECT_FALSE(card_item(h, c.card));
  }
}

}  // namespace
