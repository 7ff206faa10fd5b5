/*
 * Builds the node tree of the game screen on a 576 by 1024 design area and supplies the tiles,
 * block sprites and combo animations that go with it. build adds the backdrop, then the top bar,
 * the board frame, the bottom row and the combo gems, and returns the frame. Nodes are made as
 * unique_ptr, adjusted, then moved into their parent; after that they are reached through the
 * pointer add returns or by name. Those names are the contract with Board, which looks up its
 * cells, lanes and labels by them.
 */
#include "board/home_layout.h"

#include <string>
#include <tuple>

#include "board/merge_effects_layout.h"
#include "board/panel_layout.h"
#include "board/style.h"
#include "data/globals.h"

namespace board::home_layout {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

// Returns the box unattached, so a caller can still set pins or visibility before adding it.
std::unique_ptr<Node> panel_box(const std::string& name, Vec2 pos, Vec2 size, Color color,
                                float radius) {
  auto n = scene::make_group(name, pos, size);
  n->draw_box = true;
  n->tint = color;
  n->radius = radius;
  return n;
}

void build_top_bar(Node& screen) {
  auto bar = scene::make_group("Node_TopBar", {0, 0}, {576, 170});
  // The top row holds three boxes 176 wide with gaps of 8: they start at 16, 200 and 384, and the
  // last ends at 560, 16 short of the right edge. Captions and values are placed relative to their
  // box.
  for (auto [box, cap, value, x] : {std::tuple{"Node_scoreBox", "SCORE", "lbl_score", 16.0f},
                                    std::tuple{"Node_bestBox", "BEST", "lbl_bestScore", 200.0f}}) {
    Node* b = bar->add(panel_box(box, {x, 16}, {176, 84}, style::panel(), style::kRadius));
    board::panel_layout::add_caption(*b, std::string(box) + "_caption", {0, 8, 176, 20}, cap,
                                     style::kCaption, style::dim(), true);
    board::panel_layout::add_caption(*b, value, {0, 30, 176, 46}, "0", 32, style::white(), true);
  }
  // Only the background of the diamond counter; its gem and balance go into separate groups on the
  // screen further down.
  bar->add(panel_box("Node_counterBox", {384, 16}, {176, 84}, style::panel(), style::kRadius));
  Node* stage =
      bar->add(panel_box("Node_stageBox", {16, 108}, {88, 50}, style::panel(), style::kRadius));
  board::panel_layout::add_caption(*stage, "Label_stage", {0, 4, 88, 16}, "STAGE", 13, style::dim(),
                                   true);
  board::panel_layout::add_caption(*stage, "lbl_level2", {0, 18, 88, 30}, "A", 24, style::gold(),
                                   true);
  Node* mult =
      bar->add(panel_box("Node_multBox", {112, 108}, {88, 50}, style::panel(), style::kRadius));
  board::panel_layout::add_caption(*mult, "Label_mult", {0, 4, 88, 16}, "BONUS", 13, style::dim(),
                                   true);
  board::panel_layout::add_caption(*mult, "lbl_scoreMultiplier", {0, 18, 88, 30}, "x1", 24,
                                   style::gold(), true);
  screen.add(std::move(bar));

  // The diamond counter: an icon group and a label group, raised above the
  // big-diamond presentation while it shows.
  auto icons = scene::make_group("Node_Sprites", {0, 0}, {0, 0});
  // The gem stands where the other boxes have their caption, the balance
  // centred under it, as the score and the best are.
  icons->add(scene::make_sprite("Sprite_diamondIcon", "diamond", kCounterGem, {28, 28}));
  screen.add(std::move(icons));
  auto labels = scene::make_group("Node_Labels", {0, 0}, {0, 0});
  // Uses screen coordinates, as its group sits at the origin: x 384 and width 176 repeat those of
  // Node_counterBox, so the two must move together.
  auto balance = scene::make_label("lbl_myDiamonds", {384, 48}, {176, 40}, "0", 18);
  balance->bold = true;
  labels->add(std::move(balance));
  screen.add(std::move(labels));

  struct Side {
    const char* name;
    const char* picture;
  };
  const Side sides[] = {{"btn_dailyGift", "gift"},
                        {"btn_ranking", "trophy"},
                        {"btn_share", "share"},
                        {"btn_like", "heart"},
                        {"btn_menu", "menu"}};
  constexpr float kSideX = 226;
  constexpr float kSideStep = 68;
  constexpr float kSideW = 60;
  constexpr float kSideY = 108;
  // Five buttons of 60 in 340 are packed tighter than fingertips: their hit
  // areas tile the row from the bonus box to the screen's edge, each holding
  // its picture, the middle three sharing what lies between the outer ones;
  // they reach up over the score boxes and stop at the tool banner's top.
  constexpr float kInnerLeft = kSideX + kSideW;
  constexpr float kInnerRight = kSideX + 4 * kSideStep;
  // Six boundaries for five buttons: 206, 286, about 356.7, about 427.3, 498 and 576. Button i
  // owns the span from edges[i] to edges[i + 1].
  const float edges[] = {206,
                         kInnerLeft,
                         kInnerLeft + (kInnerRight - kInnerLeft) / 3,
                         kInnerLeft + 2 * (kInnerRight - kInnerLeft) / 3,
                         kInnerRight,
                         576};
  float x = kSideX;
  int i = 0;
  for (const Side& s : sides) {
    auto b = scene::make_button(s.name, {x, kSideY}, {kSideW, 50});
    // The margins stretch the 60 by 50 button to its span and to a height of kFinger. For the
    // second button, at x 294, that is 294 - 286 = 8 on the left and 356.7 - 354, about 2.7, on
    // the right.
    b->hit_margin = {x - edges[i], style::kFinger - 50, edges[i + 1] - x - kSideW, 0};
    ++i;
    b->draw_box = true;
    b->tint = style::raised();
    b->radius = style::kRadius;
    b->add(scene::make_sprite(std::string(s.name) + "_icon", s.picture, {30, 25}, {34, 34}));
    screen.add(std::move(b));
    // Has to equal kSideStep, from which the edges above are worked out; otherwise pictures and
    // hit areas drift apart.
    x += 68;
  }
  // The button was moved into the screen inside the loop, so it is fetched by name to receive its
  // mark, which starts hidden.
  Node* gift = screen.find("btn_dailyGift");
  auto mark = scene::make_sprite("Spr_redMark", "dot", {54, 6}, {16, 16});
  mark->tint = style::accent();
  mark->visible = false;
  gift->add(std::move(mark));
}

Node* build_board(Node& screen) {
  auto frame = scene::make_group("Node_Frame", {0, style::kFrameY}, {576, 760});
  frame->pins = scene::Pins::with_middle();
  frame->add(
      panel_box("Node_boardPanel", {47, 66}, {482, 666}, style::panel(), style::kRadiusLarge));
  auto columns = scene::make_group("Node_laneColumns", {0, 0}, {0, 0});
  auto slots = scene::make_group("Node_slots", {0, 0}, {0, 0});
  // One loop fills both groups, but the groups join the frame one after the other, so every column
  // comes before every slot among its descendants.
  for (int lane = 1; lane <= 5; ++lane) {
    const auto x = static_cast<float>(data::cell_x(lane));
    // Two units wider than the cell on either side: x - 2 and a width of 90 around a cell of 86.
    auto col = panel_box("Lane_column" + std::to_string(lane), {x - 2, 76}, {90, 646},
                         Color{255, 255, 255, 10}, style::kRadius);
    columns->add(std::move(col));
    for (int row = 1; row <= 7; ++row) {
      const auto y = static_cast<float>(data::cell_y(row));
      slots->add(panel_box("Slot_" + std::to_string(lane) + "_" + std::to_string(row), {x, y},
                           {style::kCell, style::kCell}, style::slot(), style::kRadius));
    }
  }
  frame->add(std::move(columns));
  frame->add(std::move(slots));
  auto cells = scene::make_group("Node_cells", {0, 0}, {0, 0});
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) {
      // Gives names such as btn_3_7 and lbl_3_7, which the Board constructor builds in the same
      // way to find its cells.
      const std::string suffix = std::to_string(lane) + "_" + std::to_string(row);
      cells->add(make_tile(
          "btn_" + suffix, "lbl_" + suffix,
          {static_cast<float>(data::cell_x(lane)), static_cast<float>(data::cell_y(row))}));
    }
  // What the tool banner's back button takes of the cell below it.
  cells->find("btn_5_1")->hit_margin.top = 80 - style::kToolBackHitBottom;
  frame->add(std::move(cells));
  // Made without a label, so code that requires a "Label" child cannot be used on it. It stays
  // hidden until a slide needs it.
  auto slider = make_block_sprite("Spr_SlidingAnim", {0, 0}, style::kCell, false);
  slider->visible = false;
  frame->add(std::move(slider));
  frame->add(scene::make_group("node_anim_instances", {0, 0}, {0, 0}));
  merge_effects_layout::build(*frame);
  // Lane buttons lie over the cells but draw nothing: hidden in the tool
  // modes, they let the cell buttons below take the taps.
  for (int lane = 1; lane <= 5; ++lane) {
    const auto x = static_cast<float>(data::cell_x(lane));
    frame->add(scene::make_button("btn_lane" + std::to_string(lane), {x - 3, 74}, {92, 660}));
  }
  auto combo = scene::make_group("Node_combo", {0, 0}, {576, 760});
  // The praise sits on a pill of its own, so it reads over any blocks.
  auto praise = scene::make_label("lbl_Combo_1", {68, 362}, {440, 76}, "", 46);
  praise->bold = true;
  praise->text_color = style::gold();
  praise->draw_box = true;
  praise->tint = Color{20, 22, 40, 225};
  praise->radius = 38;
  praise->border_width = 3;
  praise->border_color = style::gold();
  praise->visible = false;
  combo->add(std::move(praise));
  // The position is a placeholder, since combo_praise sets it for each combo. Its offset there
  // counts on the width of 168, so change both together.
  auto count = scene::make_label("lbl_Combo_2", {0, 0}, {168, 40}, "", 26);
  count->bold = true;
  count->draw_box = true;
  count->tint = Color{20, 22, 40, 210};
  count->radius = 20;
  count->visible = false;
  combo->add(std::move(count));
  frame->add(std::move(combo));
  return screen.add(std::move(frame));
}

void build_bottom(Node& screen) {
  // The bottom row hangs from the frame's top edge: moving kFrameY moves the board and this row
  // alike.
  const float top = style::kFrameY + 738;
  board::panel_layout::add_caption(screen, "Label_next", {238, top - 4, 100, 20}, "NEXT",
                                   style::kCaption, style::dim(), true)
      ->pins = scene::Pins::with_bottom();
  // The position is the sprite's centre, here the middle of the 576 wide screen.
  auto next = make_block_sprite("Sprite_next", {288, top + 64}, style::kCell, true);
  next->pins = scene::Pins::with_bottom();
  screen.add(std::move(next));

  struct Tool {
    const char* button;
    const char* picture;
    const char* cost;
    const char* caption;
    float x;
  };
  // Two tools stand on each side with a margin of 24 at the edges (452 + 100 = 552). The space
  // from 234 to 342 is left free for the next block. The captions are starting texts; the label
  // names are how other code reaches them.
  const Tool tools[] = {{"btn_hammer", "hammer", "lbl_cost_hammer", "321", 24},
                        {"btn_swap", "swap", "lbl_cost_swap", "336", 134},
                        {"btn_undo", "undo", "lbl_cost_undo", "100", 342},
                        {"btn_playAd", "video", "lbl_reward_ad", "+100", 452}};
  for (const Tool& t : tools) {
    auto b = scene::make_button(t.button, {t.x, top + 12}, {100, 108});
    b->pins = scene::Pins::with_bottom();
    b->draw_box = true;
    b->tint = style::raised();
    b->radius = style::kRadius + 2;
    b->add(scene::make_sprite(std::string(t.button) + "_icon", t.picture, {50, 40}, {52, 52}));
    // The diamond says the number is a price (or, on the video, a reward).
    b->add(scene::make_sprite(std::string(t.button) + "_gem", "diamond", {28, 86}, {18, 18}));
    // The gem beside it is centred at x 28 and 18 wide, so it ends at 37. Left alignment from 38
    // keeps the number next to it however many digits it has, and both share the centre line y 86.
    auto price = scene::make_label(t.cost, {38, 72}, {62, 28}, t.caption, 20);
    price->bold = true;
    price->halign = scene::HAlign::Left;
    price->text_color = style::gold();
    b->add(std::move(price));
    screen.add(std::move(b));
  }
}

}  // namespace

// Makes one cell: a button with a lip and a label as children, placed relative to it. It starts
// with the clear tint and "0", as Board::draw_cell leaves a cell that holds no block.
std::unique_ptr<Node> make_tile(const std::string& name, const std::string& label_name, Vec2 pos) {
  auto tile = scene::make_button(name, pos, {style::kCell, style::kCell});
  tile->draw_box = true;
  tile->radius = style::kRadius;
  tile->tint = style::clear();
  // A darker lip along the bottom, as the block pictures have; it fades with the tile.
  auto lip = scene::make_group(name + "_lip", {0, style::kCell - 16}, {style::kCell, 16});
  lip->draw_box = true;
  lip->radius = 8;
  lip->tint = Color{0, 0, 0, 56};
  tile->add(std::move(lip));
  auto label = scene::make_label(label_name, {0, 0}, {style::kCell, style::kCell - 6}, "0",
                                 style::kTileText);
  label->bold = true;
  tile->add(std::move(label));
  return tile;
}

// The text scales with the picture, taking kTileText at a size of 86 and half of it at 43. The
// child is named "Label" because bind_block_sprite and Board require it under that name.
std::unique_ptr<Node> make_block_sprite(const std::string& name, Vec2 centre, float size,
                                        bool with_label) {
  auto s = scene::make_sprite(name, "block", centre, {size, size});
  if (with_label) {
    auto l = scene::make_label("Label", {0, 0}, {size, size}, "", style::kTileText * size / 86);
    l->bold = true;
    s->add(std::move(l));
  }
  return s;
}

// The set is handed back unattached and belongs to the caller. Its copies are numbered from 1 to
// 12.
std::unique_ptr<Node> make_scn_anims() {
  auto set = scene::make_group("scn_anims", {0, 0}, {0, 0});
  for (int i = 1; i <= 12; ++i) {
    // They keep the rules' slides, whose directions belong to the pattern
    // and not to the block absorbed; the merge effects' faces draw the blocks
    // from their own cells, so these copies draw nothing.
    auto s = scene::make_sprite("Sprite_AnimOcta" + std::to_string(i), "", {0, 0},
                                {style::kCell, style::kCell});
    s->visible = false;
    set->add(std::move(s));
  }
  return set;
}

// Keys are pairs of time and value. They have to fit the lengths Board gives the two animations,
// 1.0 s for the praise and 0.8 s for the gems. The praise grows from 0.3 past full size to 1.15,
// settles at 1 by 0.4 s and fades out over the last 0.2 s.
void build_combo_anims(Node& screen, scene::Anim& combo1, scene::Anim& gems) {
  Node* praise = screen.find("lbl_Combo_1");
  combo1.track(praise, scene::Anim::Prop::Visible, {{0, 1}})
      .track(praise, scene::Anim::Prop::Scale, {{0, 0.3f}, {0.25, 1.15f}, {0.4, 1}, {1.0, 1}})
      .track(praise, scene::Anim::Prop::Alpha, {{0, 0}, {0.2, 1}, {0.8, 1}, {1.0, 0}});
  // X and Y move the whole group, so they are offsets and not screen positions. The middle gem is
  // built at 288, 520; subtracting that from kCounterGem lands it on the counter's gem, with the
  // other two 38 to either side.
  Node* gem_group = screen.find("Node_combo_gems");
  // The gems rise from the praise and fly into the diamond counter.
  gems.track(gem_group, scene::Anim::Prop::Visible, {{0, 1}, {0.79, 1}, {0.8, 0}})
      .track(gem_group, scene::Anim::Prop::X, {{0, 0}, {0.15, 0}, {0.8, kCounterGem.x - 288}})
      .track(gem_group, scene::Anim::Prop::Y, {{0, 40}, {0.15, 0}, {0.8, kCounterGem.y - 520}})
      .track(gem_group, scene::Anim::Prop::Alpha, {{0, 0}, {0.1, 1}, {0.65, 1}, {0.8, 0.2f}});
}

// The screen must be filled here before build_combo_anims runs, since that looks up the praise and
// the gem group by name.
Node* build(Node& screen) {
  auto bg = panel_box("Backdrop", {0, 0}, {576, 1024}, style::backdrop(), 0);
  bg->pins = scene::Pins::whole_screen();
  screen.add(std::move(bg));
  build_top_bar(screen);
  Node* frame = build_board(screen);
  build_bottom(screen);
  auto gems = scene::make_group("Node_combo_gems", {0, 0}, {0, 0});
  gems->pins = scene::Pins::with_middle();
  gems->visible = false;
  // Centres at 250, 288 and 326. The key values in build_combo_anims count on the middle one, so
  // moving the row means changing them as well.
  for (int i = 0; i < 3; ++i)
    gems->add(scene::make_sprite("Sprite_gem" + std::to_string(i + 1), "diamond",
                                 {250.0f + 38 * i, 520}, {34, 34}));
  screen.add(std::move(gems));
  return frame;
}

}  // namespace board::home_layout
