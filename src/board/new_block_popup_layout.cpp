#include "board/new_block_popup_layout.h"

#include "board/home_layout.h"
#include "board/panel_layout.h"
#include "board/style.h"

namespace board::new_block_popup_layout {

namespace {

using P = scene::Anim::Prop;
using scene::Node;

constexpr float kBlock = 100;

void build_block_row(Node& main) {
  panel_layout::add_rays(main, "Sprite_rays", {288, 400}, 300);
  for (int i = 0; i < 4; ++i) {
    const RowPlace& place = kClimb[static_cast<std::size_t>(i)];
    auto block = home_layout::make_block_sprite("Sprite_Max" + std::to_string(i + 1), place.from,
                                                kBlock, true);
    block->scale = place.scale_from;
    block->z = i == 2 ? 2 : 1;
    main.add(std::move(block));
  }
  Node* next = main.find("Sprite_Max3");
  panel_layout::add_caption(*next, "Label2", {0, kBlock + 4, kBlock, 22}, "LOCKED", 15,
                            style::dim(), true);
  next->add(scene::make_sprite("Sprite_lock", "lock", {kBlock - 12, 12}, {36, 36}));
}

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

void build_anims(Node& popup, scene::Anim& rotate_ray, scene::Anim& arrow, scene::Anim& goal,
                 scene::Anim& loading) {
  panel_layout::track_rays(rotate_ray, popup, "Sprite_rays", rotate_ray.length());
  Node* a = popup.find("Sprite_arrow");
  arrow.track(a, P::Visible, {{0, 1}})
      .track(a, P::Y, {{0, 211}, {0.4, 201}, {arrow.length(), 211}});
  Node* g = popup.find("Label_Goal");
  goal.track(g, P::Scale, {{0, 1}, {0.5, 1.08f}, {goal.length(), 1}})
      .track(g, P::Alpha, {{0, 0.7f}, {0.5, 1}, {goal.length(), 0.7f}});
  loading.track(popup.find("Sprite_loading"), P::Rotation, {{0, 0}, {loading.length(), 360}});
}

}  // namespace board::new_block_popup_layout
