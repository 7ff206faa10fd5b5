// The game screen drawn every frame while the autoplayer keeps it busy, at
// the window's size on the renderer the dummy video driver gives, measured
// as bench_bare is.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "data/game_data.h"
#include "frame_probe.h"
#include "platform/desktop.h"
#include "platform/memory_storage.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/renderer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Virtual seconds the launch screens and the start panel may take.
constexpr double kToTheBoard = 30;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_game FRAMES\n");
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_game: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Blockrise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bench_game: %s\n", SDL_GetError());
    return 1;
  }

  platform::StderrLog log;
  platform::MemoryStorage storage;
  // A game under way, so the screen opens on the board rather than the tutorial.
  data::Globals saved;
  saved.score = 1;
  saved.bestScore = 1;
  storage.put(data::GameData::kFileName, data::GameData::save_text(saved));
  app::ScriptedApp s(storage, 1, platform::Date{2027, 3, 5});
  app::Autoplayer player(
      s.app, 2, app::AutoplayServices{&s.ads, &s.game_services, &s.calendar, &s.recorder, nullptr});
  {
    platform::SdlRenderer painter(renderer, platform::find_assets_dir(), log);
    bench::FrameProbe probe;
    s.app.start();
    painter.draw(s.app.draw());
    SDL_RenderPresent(renderer);
    probe.first_frame();

    // The launch screens are not the game screen: through them undrawn.
    while ((!player.view().refresh() || !player.view().lanes_enabled()) &&
           s.app.scene().clock().now() < kToTheBoard)
      player.step();
    std::size_t items = 0;
    for (int frame = 0; frame < frames + bench::FrameProbe::kWarmUp; ++frame) {
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) {
      }
      player.step();
      const scene::DrawList list = s.app.draw();
      items += list.size();
      painter.draw(list);
      SDL_RenderPresent(renderer);
      probe.frame(std::any_of(list.begin(), list.end(),
                              [](const scene::DrawItem& d) { return d.picture == "rays"; }));
    }
    probe.print("game");
    // What a frame holds, beside the bare program's 35 tiles and 35 labels.
    std::fprintf(stderr, "bench_game: %.0f draw items a frame\n",
                 static_cast<double>(items) / (frames + bench::FrameProbe::kWarmUp));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
