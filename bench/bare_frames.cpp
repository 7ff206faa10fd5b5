// A bare SDL2 program that draws what the game's board shows: 35 coloured
// tiles with their labels, every frame, at the game's window size. The
// yardstick for the game screen's frame cost, memory and start-up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <string>

#include "frame_probe.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kTile = 80;
constexpr int kPitch = 86;

constexpr std::array<SDL_Color, 7> kTints = {{{0xef, 0x47, 0x6f, 255},
                                              {0xff, 0xd1, 0x66, 255},
                                              {0x06, 0xd6, 0xa0, 255},
                                              {0x11, 0x8a, 0xb2, 255},
                                              {0x8e, 0x44, 0xad, 255},
                                              {0xf3, 0x9c, 0x12, 255},
                                              {0x2e, 0xcc, 0x71, 255}}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_bare FONT.ttf FRAMES\n");
    return 2;
  }
  const int frames = std::atoi(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  TTF_Font* font = TTF_OpenFont(argv[1], 26);
  if (renderer == nullptr || font == nullptr) {
    std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
    return 1;
  }
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);

  // Labels are made once, as any program would keep them.
  std::array<SDL_Texture*, 35> labels{};
  std::array<SDL_Rect, 35> label_boxes{};
  for (int i = 0; i < 35; ++i) {
    const std::string text = std::to_string(1 << (i % 10)) + static_cast<char>('A' + i / 10);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    labels[i] = SDL_CreateTextureFromSurface(renderer, s);
    label_boxes[i] = {0, 0, s->w, s->h};
    SDL_FreeSurface(s);
  }

  bench::FrameProbe probe;
  for (int frame = 0; frame <= frames + bench::FrameProbe::kWarmUp; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 0x1b, 0x1f, 0x3a, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 35; ++i) {
      const int lane = i % 5;
      const int row = i / 5;
      const SDL_Rect tile{45 + lane * kPitch, 200 + row * kPitch, kTile, kTile};
      const SDL_Color c = kTints[(i + frame / 30) % kTints.size()];
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
      SDL_RenderFillRect(renderer, &tile);
      SDL_Rect at = label_boxes[i];
      at.x = tile.x + (kTile - at.w) / 2;
      at.y = tile.y + (kTile - at.h) / 2;
      SDL_RenderCopy(renderer, labels[i], nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    if (frame == 0)
      probe.first_frame();
    else
      probe.frame();
  }
  probe.print("bare");
  for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
