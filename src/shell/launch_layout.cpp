/*
 * Draws the launch screens and sets their motion: a backdrop with the title, a loading bar and a
 * mascot. The build functions add named nodes to the screen, and the animation functions find them
 * again by name, so each build has to run before its animation. build_backdrop() goes with
 * build_splash_anim(), and build_loading() with the loading and mascot animations and with
 * pace_bar(). Resting places shared by both sides, such as kTitleY and kMascotY, are constants so
 * that a motion ends where the node was built.
 */
#include "shell/launch_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "board/block_style.h"
#include "data/catalogue.h"
#include "shell/app.h"

namespace shell::launch_layout {

namespace {

using scene::Anim;
using scene::Color;
using scene::Node;

// The title's blocks are the first ones a game shoots, "2A" to "32A", in their own tints.
constexpr std::array<int, 5> kTileBlocks = {2, 3, 4, 5, 6};
constexpr float kTile = 78;
constexpr float kTileGap = 10;
constexpr float kTitleY = 330;
constexpr float kMascotY = 800;

// The row is 5 * 78 + 4 * 10 = 430 wide and centred, and each block starts 88 after the one
// before.
float tile_x(int i) {
  const float row = 5 * kTile + 4 * kTileGap;
  return (App::kWidth - row) / 2 + i * (kTile + kTileGap);
}

}  // namespace

void build_backdrop(Node& screen) {
  auto bg = scene::make_group("Backdrop", {0, 0}, {App::kWidth, App::kHeight});
  bg->draw_box = true;
  bg->tint = Color::hex("1b1f3b");
  bg->pins = scene::Pins::whole_screen();
  // A soft glow behind the title: circles fading outwards.
  for (auto [radius, alpha] :
       {std::pair{330.0f, 70}, std::pair{250.0f, 90}, std::pair{170.0f, 110}}) {
    // A box of twice the radius with corners of that radius is a circle. The three share a centre
    // 60 below kTitleY and overlap, so the glow is strongest where the smallest lies over the
    // others.
    auto ring = scene::make_group("Glow" + std::to_string(static_cast<int>(radius)),
                                  {App::kWidth / 2 - radius, kTitleY + 60 - radius},
                                  {2 * radius, 2 * radius});
    ring->pins = scene::Pins::with_middle();
    ring->draw_box = true;
    ring->radius = radius;
    ring->tint = Color::hex("2b3160", static_cast<std::uint8_t>(alpha));
    bg->add(std::move(ring));
  }
  // Faint blocks drifting about the edges.
  struct Drift {
    float x, y, size, turn;
    // An index into kTileBlocks, not a block's number: 3 picks block 5. It must stay from 0 to 4.
    int tint;
  };
  constexpr Drift drifts[] = {{40, 120, 54, -14, 0}, {470, 90, 44, 18, 3},  {500, 560, 60, -10, 1},
                              {30, 690, 48, 22, 2},  {90, 900, 40, -24, 4}, {440, 870, 52, 12, 0},
                              {250, 40, 36, 30, 1}};
  for (std::size_t i = 0; i < std::size(drifts); ++i) {
    const Drift& d = drifts[i];
    auto block = scene::make_group("Drift" + std::to_string(i + 1), {d.x, d.y}, {d.size, d.size});
    block->draw_box = true;
    block->radius = d.size * 0.2f;
    block->rotation = d.turn;
    block->pivot = {d.size / 2, d.size / 2};
    block->tint = data::Dict_numbers().tint(kTileBlocks[static_cast<std::size_t>(d.tint)]);
    // 46 of 255 is about 18 percent, set after the tint is assigned because the assignment brings
    // its own alpha.
    block->tint.a = 46;
    bg->add(std::move(block));
  }
  screen.add(std::move(bg));

  auto title = scene::make_group("Title", {0, 0}, {App::kWidth, App::kHeight});
  title->pins = scene::Pins::with_middle();
  for (int i = 0; i < 5; ++i) {
    // A block as the board shows it, with a darker lip below its face.
    const int id = kTileBlocks[static_cast<std::size_t>(i)];
    const Color tint = data::Dict_numbers().tint(id);
    auto tile =
        scene::make_group("Tile" + std::to_string(i + 1), {tile_x(i), kTitleY}, {kTile, kTile});
    tile->draw_box = true;
    tile->radius = 14;
    // The tile itself is the darker shade, 72 percent of each channel, so 200 becomes 144. The
    // face laid on it is 7 shorter, which leaves the lip showing at the bottom.
    tile->tint =
        Color{static_cast<std::uint8_t>(tint.r * 0.72f), static_cast<std::uint8_t>(tint.g * 0.72f),
              static_cast<std::uint8_t>(tint.b * 0.72f), 255};
    tile->pivot = {kTile / 2, kTile / 2};
    auto top = scene::make_group("Face_top", {0, 0}, {kTile, kTile - 7});
    top->draw_box = true;
    top->radius = 14;
    top->tint = tint;
    tile->add(std::move(top));
    auto face =
        scene::make_label("Face", {0, 0}, {kTile, kTile - 7}, data::Dict_numbers().label(id), 30);
    face->bold = true;
    face->text_color = board::label_color_for(tint);
    tile->add(std::move(face));
    title->add(std::move(tile));
  }
  // Added before the name and 6 lower, so the white text lies over its own shadow.
  auto shadow = scene::make_label("Label_title_shadow", {0, kTitleY + kTile + 30},
                                  {App::kWidth, 80}, "BLOCKRISE", 64);
  shadow->bold = true;
  shadow->text_color = Color::hex("0d0f24");
  title->add(std::move(shadow));
  auto name = scene::make_label("Label_title", {0, kTitleY + kTile + 24}, {App::kWidth, 80},
                                "BLOCKRISE", 64);
  name->bold = true;
  name->text_color = Color::hex("ffffff");
  title->add(std::move(name));
  auto tagline = scene::make_label("Label_tagline", {0, kTitleY + kTile + 104}, {App::kWidth, 40},
                                   "merge your way up", 24);
  tagline->text_color = Color::hex("f8e55b");
  title->add(std::move(tagline));
  screen.add(std::move(title));
}

// The blocks drop in 0.12 s apart, each waiting above the screen until its t0, overshooting by 12
// and settling 0.6 s after it starts. The last starts at 0.48 and rests at 1.08, by which time the
// title is already fading in; the tagline ends the sequence at 1.6.
void build_splash_anim(Node& screen, Anim& anim) {
  for (int i = 0; i < 5; ++i) {
    Node* tile = screen.find("Tile" + std::to_string(i + 1));
    const double t0 = 0.12 * i;
    anim.track(tile, Anim::Prop::Y,
               {{0, -120}, {t0, -120}, {t0 + 0.45, kTitleY + 12}, {t0 + 0.6, kTitleY}});
    anim.track(tile, Anim::Prop::Rotation, {{0, -20}, {t0, -20}, {t0 + 0.6, 0}});
  }
  anim.track(screen.find("Label_title"), Anim::Prop::Alpha, {{0, 0}, {0.9, 0}, {1.4, 1}});
  anim.track(screen.find("Label_title_shadow"), Anim::Prop::Alpha, {{0, 0}, {0.9, 0}, {1.4, 1}});
  anim.track(screen.find("Label_title"), Anim::Prop::Scale,
             {{0, 0.8f}, {0.9, 0.8f}, {1.25, 1.06f}, {1.4, 1}});
  anim.track(screen.find("Label_tagline"), Anim::Prop::Alpha, {{0, 0}, {1.1, 0}, {1.6, 1}});
}

Node* build_loading(Node& screen) {
  auto bar = scene::make_group("Node_loadingBar", {138, 640}, {300, 16});
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 30 fill the bar's 300; each segment is 26 wide with 2 free on either side.
    auto seg = scene::make_group("Segment" + std::to_string(i + 1), {i * 30.0f + 2, 0}, {26, 16});
    seg->draw_box = true;
    seg->radius = 6;
    // An alpha of 50 in 255 is about 0.2, the level from which the loading animation starts.
    seg->tint = Color::hex("f8e55b", 50);
    bar->add(std::move(seg));
  }
  bar->pins = scene::Pins::with_middle();
  screen.add(std::move(bar));

  auto mascot = scene::make_sprite("Spr_zibbet", "mascot", {288, kMascotY}, {150, 150});
  mascot->pins = scene::Pins::with_middle();
  screen.add(std::move(mascot));

  // Over the bar: under it, the mascot's hop would cover it.
  auto label = scene::make_label("Label_loading", {0, 588}, {App::kWidth, 48}, "Loading...", 26);
  label->text_color = Color::hex("ffffff");
  // Starts hidden; the returned pointer lets the caller show it.
  label->visible = false;
  label->pins = scene::Pins::with_middle();
  return screen.add(std::move(label));
}

void build_loading_anim(Node& screen, Anim& anim) {
  for (int i = 0; i < 10; ++i) {
    // The time at which the segment is fully lit: the first brightens from 0.05 to 0.2 s, the last
    // from 1.85 to 2.0. The step must stay above 0.15, or the first segment's middle key would
    // fall before zero.
    const double t = 0.2 * (i + 1);
    anim.track(screen.find("Segment" + std::to_string(i + 1)), Anim::Prop::Alpha,
               {{0, 0.2f}, {t - 0.15, 0.2f}, {t, 1}});
  }
  Node* mascot = screen.find("Spr_zibbet");
  // The mascot falls 90 while fading in and growing, lands at 0.5 s, and bounces up by 12 before
  // resting at 0.75.
  anim.track(mascot, Anim::Prop::Alpha, {{0, 0}, {0.6, 1}})
      .track(mascot, Anim::Prop::Y,
             {{0, kMascotY - 90}, {0.5, kMascotY}, {0.62, kMascotY - 12}, {0.75, kMascotY}})
      .track(mascot, Anim::Prop::Scale, {{0, 0.6f}, {0.5, 1}});
}

// Fits the bar to a wait of any length on top of the keyed animation. With a wait of 4 s the first
// segment lights from 0.20 to 0.35 and the last from 3.80 to 3.95. A wait of 0 lights them all at
// once.
void pace_bar(Node& screen, double elapsed, double wait) {
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    Node* seg = screen.find("Segment" + std::to_string(i + 1));
    // Each lights over 0.15 s as the wait reaches its share, the last at its end.
    const double lit = wait * (i + 1) / n - 0.05;
    const auto t = static_cast<float>(std::clamp((elapsed - (lit - 0.15)) / 0.15, 0.0, 1.0));
    const float wanted = 0.2f + 0.8f * t;
    const float keyed = seg->tint.alpha();
    // Dividing by the keyed alpha makes the two multiply to the wanted one: 0.6 wanted over 0.8
    // keyed gives 0.75. The cap at 1 means a segment can be held back but not lit ahead of its
    // animation, and a keyed alpha of 0 avoids the division.
    seg->look_alpha = keyed > 0 ? std::min(1.0f, wanted / keyed) : 1.0f;
  }
}

void build_mascot_anim(Node& screen, Anim& anim) {
  // A hop: crouch, jump with a little turn, land with a squash, settle.
  Node* mascot = screen.find("Spr_zibbet");
  // Each track ends on the value it began with, so the hop can be played again without a jump. The
  // top is 54 above rest at 0.45 s, and the landing comes at 0.75.
  anim.track(mascot, Anim::Prop::Y,
             {{0, kMascotY},
              {0.15, kMascotY + 4},
              {0.45, kMascotY - 54},
              {0.75, kMascotY},
              {0.85, kMascotY + 4},
              {1.2, kMascotY}});
  anim.track(
      mascot, Anim::Prop::Scale,
      {{0, 1}, {0.15, 0.92f}, {0.3, 1.05f}, {0.75, 1}, {0.85, 0.93f}, {1.0, 1.02f}, {1.2, 1}});
  // The turn happens in the air only: it starts at 0.3 s and is back to 0 at the landing.
  anim.track(mascot, Anim::Prop::Rotation, {{0, 0}, {0.3, 0}, {0.45, -8}, {0.65, 4}, {0.75, 0}});
}

}  // namespace shell::launch_layout
