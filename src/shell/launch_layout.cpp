#include "shell/launch_layout.h"

#include <array>

#include "shell/app.h"

namespace shell::launch_layout {

namespace {

using scene::Anim;
using scene::Color;
using scene::Node;

constexpr std::array<const char*, 5> kTileTints = {"990b52", "06d6a0", "FFBE0B", "00bbf9",
                                                   "FF006E"};
constexpr std::array<const char*, 5> kTileLabels = {"2", "4", "8", "16", "32"};
constexpr float kTile = 78;
constexpr float kTileGap = 10;
constexpr float kTitleY = 330;

float tile_x(int i) {
  const float row = 5 * kTile + 4 * kTileGap;
  return (App::kWidth - row) / 2 + i * (kTile + kTileGap);
}

}  // namespace

void build_backdrop(Node& screen) {
  auto bg = scene::make_group("Backdrop", {0, 0}, {App::kWidth, App::kHeight});
  bg->draw_box = true;
  bg->tint = Color::hex("1b1f3b");
  Node* glow = bg->add(scene::make_group("Glow", {-120, 180}, {816, 520}));
  glow->draw_box = true;
  glow->radius = 260;
  glow->tint = Color::hex("262b52");
  screen.add(std::move(bg));

  auto title = scene::make_group("Title", {0, 0}, {App::kWidth, App::kHeight});
  for (int i = 0; i < 5; ++i) {
    auto tile =
        scene::make_group("Tile" + std::to_string(i + 1), {tile_x(i), kTitleY}, {kTile, kTile});
    tile->draw_box = true;
    tile->radius = 14;
    tile->tint = Color::hex(kTileTints[i]);
    tile->pivot = {kTile / 2, kTile / 2};
    auto face = scene::make_label("Face", {0, 0}, {kTile, kTile}, kTileLabels[i], 34);
    face->bold = true;
    face->text_color = Color::hex("ffffff");
    tile->add(std::move(face));
    title->add(std::move(tile));
  }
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

void build_splash_anim(Node& screen, Anim& anim) {
  for (int i = 0; i < 5; ++i) {
    Node* tile = screen.find("Tile" + std::to_string(i + 1));
    const double t0 = 0.12 * i;
    anim.track(tile, Anim::Prop::Y,
               {{0, -120}, {t0, -120}, {t0 + 0.45, kTitleY + 12}, {t0 + 0.6, kTitleY}});
    anim.track(tile, Anim::Prop::Rotation, {{0, -20}, {t0, -20}, {t0 + 0.6, 0}});
  }
  anim.track(screen.find("Label_title"), Anim::Prop::Alpha, {{0, 0}, {0.9, 0}, {1.4, 1}});
  anim.track(screen.find("Label_tagline"), Anim::Prop::Alpha, {{0, 0}, {1.1, 0}, {1.6, 1}});
}

Node* build_loading(Node& screen) {
  auto bar = scene::make_group("Node_loadingBar", {138, 640}, {300, 16});
  for (int i = 0; i < 10; ++i) {
    auto seg = scene::make_group("Segment" + std::to_string(i + 1), {i * 30.0f + 2, 0}, {26, 16});
    seg->draw_box = true;
    seg->radius = 6;
    seg->tint = Color::hex("f8e55b", 50);
    bar->add(std::move(seg));
  }
  screen.add(std::move(bar));

  auto mascot = scene::make_sprite("Spr_zibbet", "mascot", {288, 800}, {120, 120});
  screen.add(std::move(mascot));

  auto label = scene::make_label("Label_loading", {0, 670}, {App::kWidth, 48}, "Loading...", 26);
  label->text_color = Color::hex("ffffff");
  label->visible = false;
  return screen.add(std::move(label));
}

void build_loading_anim(Node& screen, Anim& anim) {
  for (int i = 0; i < 10; ++i) {
    const double t = 0.2 * (i + 1);
    anim.track(screen.find("Segment" + std::to_string(i + 1)), Anim::Prop::Alpha,
               {{0, 0.2f}, {t - 0.15, 0.2f}, {t, 1}});
  }
  anim.track(screen.find("Spr_zibbet"), Anim::Prop::Alpha, {{0, 0}, {0.6, 1}});
}

void build_mascot_anim(Node& screen, Anim& anim) {
  Node* mascot = screen.find("Spr_zibbet");
  anim.track(mascot, Anim::Prop::Y, {{0, 800}, {0.3, 770}, {0.6, 800}, {0.9, 790}, {1.2, 800}});
  anim.track(mascot, Anim::Prop::Rotation, {{0, 0}, {0.3, -6}, {0.6, 0}, {0.9, 6}, {1.2, 0}});
}

}  // namespace shell::launch_layout
