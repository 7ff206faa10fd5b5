#include "board/new_block_popup_layout.h"

#include <algorithm>
#include <string>

#include "board/home_layout.h"
#include "board/panel_layout.h"
#include "board/style.h"

namespace board::new_block_popup_layout {

namespace {

using P = scene::Anim::Prop;
using scene::Node;

// Side of a block at scale 1; the raised centre place, at scale 1.5, draws it 150 across.
constexpr float kBlock = 100;

// The box show_in_card() clamps against. build() and build_loading() spell out the same four
// numbers, so a card that moves or grows needs all of them changed together.
constexpr scene::Rect kCard{28, 122, 520, 704};
// How far inside the card's edges a block of the row stays.
constexpr float kCardMargin = 16;

// One picture of the row, named `prefix` and its place; a stand-in's
// parts have names of their own, so the named ones stay one of a kind.
Node* add_row_block(Node& main, const std::string& prefix, std::size_t i, bool named) {
  const RowPlace& place = kClimb[i];
  const std::string name = prefix + std::to_string(i + 1);
  auto block = home_layout::make_block_sprite(name, place.from, kBlock, named);
  if (!named) {
    auto label = scene::make_label("Shown_label", {0, 0}, {kBlock, kBlock}, "",
                                   style::kTileText * kBlock / 86);
    label->bold = true;
    block->add(std::move(label));
  }
  block->scale = place.scale_from;
  block->z = i == 2 ? 2 : 1;
  Node* b = main.add(std::move(block));
  // The third block is the one that climbs to the centre. Caption and lock are its children, so
  // they move and scale with it.
  if (i == 2) {
    panel_layout::add_caption(*b, named ? "Label2" : "Shown_locked", {0, kBlock + 4, kBlock, 22},
                              "LOCKED", 15, style::dim(), true);
    b->add(scene::make_sprite(named ? "Sprite_lock" : "Shown_lock", "lock", {kBlock - 12, 12},
                              {36, 36}));
  }
  return b;
}

void build_block_row(Node& main) {
  panel_layout::add_rays(main, "Sprite_rays", {288, 400}, 300);
  for (std::size_t i = 0; i < 4; ++i) {
    // The row's places run off the card; what the player sees of it is
    // drawn by stand-ins kept inside (see show_in_card).
    add_row_block(main, "Sprite_Max", i, true)->stood_in = true;
    add_row_block(main, "Shown_Max", i, false);
  }
}

// Has the card's place and size, so once shown it covers both buttons, which lie between y 638 and
// 802 inside the card's 122 to 826.
void build_loading(Node& popup) {
  auto loading = scene::make_group("Node_Loading", {28, 122}, {520, 704});
  loading->draw_box = true;
  loading->tint = scene::Color{12, 14, 34, 235};
  loading->radius = style::kRadiusLarge;
  loading->modal = true;
  loading->visible = false;
  loading->z = 5;
  loading->add(scene::make_sprite("Sprite_loading", "spinner", {260, 318}, {96, 96}));
  panel_layout::add_caption(*loading, "Label_loading", {0, 388, 520, 40}, "Loading video...", 24,
                            style::white(), true);
  popup.add(std::move(loading));
}

}  // namespace

void build(Node& popup) {
  popup.size = {576, 1024};
  popup.modal = true;
  popup.pins = scene::Pins::panel();
  auto shade = scene::make_group("Shade", {0, 0}, {576, 1024});
  shade->pins = scene::Pins::whole_screen();
  shade->draw_box = true;
  shade->tint = style::shade();
  popup.add(std::move(shade));

  // Sits at the popup's origin with the popup's size, so positions inside it are popup coordinates
  // too.
  Node* main = popup.add(scene::make_group("Node_main", {0, 0}, {576, 1024}));
  panel_layout::add_card(*main, "Node_card", {28, 122, 520, 704});
  panel_layout::add_caption(*main, "Lbl_1", {28, 138, 520, 56}, "", 34, style::gold(), true);
  panel_layout::add_caption(*main, "Lbl_2", {28, 194, 520, 34}, "New highest block!", 21,
                            style::white());
  // The hint arrow points down: turned over, it says "up".
  auto arrow = scene::make_sprite("Sprite_arrow", "hint_arrow", {118, 211}, {26, 26});
  arrow->rotation = 180;
  arrow->tint = style::good();
  arrow->visible = false;
  main->add(std::move(arrow));
  build_block_row(*main);
  Node* goal = panel_layout::add_caption(*main, "Label_Goal", {28, 530, 520, 30}, "", 21,
                                         style::good(), true);
  goal->visible = false;

  main->add(scene::make_sprite("Sprite_diamond", "diamond", {236, 594}, {50, 50}));
  Node* amount =
      panel_layout::add_caption(*main, "Lbl_4", {268, 566, 170, 56}, "", 44, style::gold(), true);
  amount->halign = scene::HAlign::Left;

  const scene::Color ink{20, 22, 40, 255};
  panel_layout::add_button(popup, "Button_yes", {88, 638, 400, 84}, "WATCH VIDEO  x3",
                           style::good(), ink, 27);
  panel_layout::add_button(popup, "Button_no", {148, 738, 280, 64}, "COLLECT", style::raised(),
                           style::white(), 24);
  build_loading(popup);
}

void show_in_card(const Node& block, Node& shown) {
  const float half = kBlock * block.scale / 2;
  // The limits depend on the scale: at 1 the centre stays within 94 to 482, at 1.5 within 119 to
  // 457.
  const float low = kCard.x + kCardMargin + half;
  const float high = kCard.x + kCard.w - kCardMargin - half;
  const float x = block.pos.x;
  // Past the card's edge it waits at the edge, faded by how far out it is.
  const float out = std::max(low - x, x - high);
  shown.visible = block.visible;
  shown.pos = {std::clamp(x, low, high), block.pos.y};
  shown.scale = block.scale;
  // The block's own alpha is kept as a factor. At scale 1, x 456 is inside and fully shown, x 507
  // is 25 out and drawn at 482 with half the alpha, and the fourth block's start at 624 is 142
  // out, which clamps to 0.
  shown.tint = block.tint.with_alpha(block.tint.alpha() * std::clamp(1 - out / half, 0.0f, 1.0f));
  const Node* label = block.find("Label");
  Node* shown_label = shown.find("Shown_label");
  shown_label->text = label->text;
  shown_label->text_color = label->text_color;
}

// The last keys sit at each animation's own length and repeat the first values, so a loop has no
// jump. The arrow must run longer than 0.4 and the goal longer than 0.5 to keep their keys in time
// order.
void build_anims(Node& popup, scene::Anim& rotate_ray, scene::Anim& arrow, scene::Anim& goal,
                 scene::Anim& loading) {
  panel_layout::track_rays(rotate_ray, popup, "Sprite_rays", rotate_ray.length());
  Node* a = popup.find("Sprite_arrow");
  // build() leaves the arrow hidden; this key shows it once the animation plays.
  arrow.track(a, P::Visible, {{0, 1}})
      .track(a, P::Y, {{0, 211}, {0.4, 201}, {arrow.length(), 211}});
  Node* g = popup.find("Label_Goal");
  goal.track(g, P::Scale, {{0, 1}, {0.5, 1.08f}, {goal.length(), 1}})
      .track(g, P::Alpha, {{0, 0.7f}, {0.5, 1}, {goal.length(), 0.7f}});
  loading.track(popup.find("Sprite_loading"), P::Rotation, {{0, 0}, {loading.length(), 360}});
}

}  // namespace board::new_block_popup_layout
