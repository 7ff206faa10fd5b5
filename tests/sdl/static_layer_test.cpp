// The static layer keeps the picture: frame after frame of autoplay, the
// renderer that copies the items at rest from its layer draws exactly the
// pixels of one that draws every item every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "data/game_data.h"
#include "platform/desktop.h"
#include "platform/memory_storage.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
// About a minute of play: blocks fall, merge and pop, scores count up, a
// new block's celebration turns its rays.
constexpr int kFrames = 3600;

struct Output {
  platform::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Output() { SDL_DestroyRenderer(renderer); }
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
};

bool same_pixels(const SDL_Surface& a, const SDL_Surface& b) {
  for (int y = 0; y < a.h; ++y) {
    const auto* row_a =
        static_cast<const char*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch;
    const auto* row_b =
        static_cast<const char*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    if (std::memcmp(row_a, row_b, static_cast<std::size_t>(a.w) * 4) != 0) return false;
  }
  return true;
}

TEST(StaticLayer, FramesMatchDrawingEverything) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    platform::StderrLog log;
    platform::MemoryStorage storage;
    data::Globals saved;
    saved.score = 1;
    saved.bestScore = 1;
    storage.put(data::GameData::kFileName, data::GameData::save_text(saved));
    app::ScriptedApp s(storage, 3, platform::Date{2027, 3, 5});
    app::Autoplayer player(
        s.app, 3,
        app::AutoplayServices{&s.ads, &s.game_services, &s.calendar, &s.recorder, nullptr});
    Output layered;
    Output plain;
    ASSERT_NE(layered.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(plain.renderer, nullptr) << SDL_GetError();
    const auto assets = platform::find_assets_dir();
    platform::SdlRenderer with_layer(layered.renderer, assets, log,
                                     layered.surface->format->format);
    // Without the surface's format a windowless renderer keeps no layer.
    platform::SdlRenderer without_layer(plain.renderer, assets, log);
    s.app.start();
    int differing = 0;
    for (int frame = 0; frame < kFrames && differing == 0; ++frame) {
      player.step();
      const scene::DrawList list = s.app.draw();
      with_layer.draw(list);
      without_layer.draw(list);
      SDL_RenderFlush(layered.renderer);
      SDL_RenderFlush(plain.renderer);
      if (!same_pixels(*layered.surface, *plain.surface)) {
        differing = frame;
        ADD_FAILURE() << "frame " << frame << " differs";
      }
    }
  }
  SDL_Quit();
}

}  // namespace
