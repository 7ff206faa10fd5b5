// A bare SDL2 program that draws what the game's busy screen shows, the
// way a hand-written SDL program would: the backdrop, the top bar's panels
// with labels and icons, the board with its lanes, cells and a few blocks
// with labels, and the tool buttons with their pictures and prices. Rounded
// boxes are opaque rectangles and corners copied from one disc per radius;
// labels and pictures are made once, and what does not move is drawn once
// into a texture copied under each frame. The yardstick for the game
// screen's frame cost, memory and start-up.
//
//   bench_bare FONT.ttf ASSETS_DIR FRAMES     on the dummy driver, as fast as it goes
//   bench_bare FONT.ttf ASSETS_DIR --window S  in a window at 60 frames a second
//                                              for S seconds, frame stats as the game's
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame_probe.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr SDL_Color kBackdrop{0x1b, 0x1f, 0x3b, 255};
constexpr SDL_Color kPanel{0x2e, 0x33, 0x58, 255};
constexpr SDL_Color kBoard{0x24, 0x28, 0x4a, 255};
constexpr SDL_Color kCell{0x14, 0x17, 0x30, 255};
constexpr SDL_Color kLane{255, 255, 255, 10};
constexpr SDL_Color kLip{0, 0, 0, 56};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr std::array<SDL_Color, 7> kTints = {{{0xef, 0x47, 0x6f, 255},
                                              {0xff, 0xd1, 0x66, 255},
                                              {0x06, 0xd6, 0xa0, 255},
                                              {0x11, 0x8a, 0xb2, 255},
                                              {0x8e, 0x44, 0xad, 255},
                                              {0xf3, 0x9c, 0x12, 255},
                                              {0x2e, 0xcc, 0x71, 255}}};
constexpr int kLaneX[5] = {57, 143, 230, 316, 402};
constexpr int kRowY[7] = {206, 292, 379, 465, 551, 638, 724};
// As many draw items as a busy frame of the game: about 70 boxes, 22 texts, 14 pictures.
constexpr int kBlocks = 6;

struct Label {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
};

class Painter {
 public:
  Painter(SDL_Renderer* renderer, const char* font_file, std::string assets)
      : renderer_(renderer), font_file_(font_file), assets_(std::move(assets)) {}
  ~Painter() {
    for (auto& [key, t] : discs_) SDL_DestroyTexture(t);
    for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
    for (auto& [key, t] : pictures_) SDL_DestroyTexture(t);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  }

  // A rounded box: opaque parts filled without blending, corners from a disc.
  void box(int x, int y, int w, int h, int r, SDL_Color c) {
    ++items_;
    r = std::min({r, w / 2, h / 2});
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect parts[3] = {
        {x + r, y, w - 2 * r, h}, {x, y + r, r, h - 2 * r}, {x + w - r, y + r, r, h - 2 * r}};
    SDL_RenderFillRects(renderer_, parts, r > 0 && h > 2 * r ? 3 : 1);
    if (r == 0) return;
    SDL_Texture* d = disc(r);
    SDL_SetTextureColorMod(d, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(d, c.a);
    const SDL_Rect corner[4][2] = {{{0, 0, r, r}, {x, y, r, r}},
                                   {{r, 0, r, r}, {x + w - r, y, r, r}},
                                   {{r, r, r, r}, {x + w - r, y + h - r, r, r}},
                                   {{0, r, r, r}, {x, y + h - r, r, r}}};
    for (const auto& [from, to] : corner) SDL_RenderCopy(renderer_, d, &from, &to);
  }

  // Text centred in a box, rendered once.
  void text(const std::string& s, int size, int x, int y, int w, int h, SDL_Color c) {
    ++items_;
    const Label& l = label(s, size);
    SDL_SetTextureColorMod(l.texture, c.r, c.g, c.b);
    const SDL_Rect at{x + (w - l.w) / 2, y + (h - l.h) / 2, l.w, l.h};
    SDL_RenderCopy(renderer_, l.texture, nullptr, &at);
  }

  // A picture from the assets, rasterised once at its size.
  void picture(const std::string& name, int x, int y, int size) {
    ++items_;
    SDL_Texture*& t = pictures_[name + "@" + std::to_string(size)];
    if (t == nullptr) {
      const std::string path = assets_ + "/" + name + ".svg";
      SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
      SDL_Surface* s = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
      if (rw != nullptr) SDL_RWclose(rw);
      if (s == nullptr) return;
      t = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
    }
    const SDL_Rect at{x, y, size, size};
    SDL_RenderCopy(renderer_, t, nullptr, &at);
  }

  long items() const { return items_; }

 private:
  SDL_Texture* disc(int r) {
    SDL_Texture*& t = discs_[r];
    if (t != nullptr) return t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * r, 2 * r, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int j = 0; j < 2 * r; ++j) {
      for (int i = 0; i < 2 * r; ++i) {
        const float d = std::hypot(i + 0.5f - r, j + 0.5f - r);
        const float a = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
        px[j * (s->pitch / 4) + i] = (static_cast<Uint32>(a * 255 + 0.5f) << 24) | 0xffffff;
      }
    }
    t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return t;
  }

  const Label& label(const std::string& s, int size) {
    Label& l = labels_[s + "@" + std::to_string(size)];
    if (l.texture != nullptr) return l;
    TTF_Font*& f = fonts_[size];
    if (f == nullptr) f = TTF_OpenFont(font_file_, size);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), kWhite);
    l = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    return l;
  }

  SDL_Renderer* renderer_;
  const char* font_file_;
  std::string assets_;
  std::map<int, SDL_Texture*> discs_;
  std::map<std::string, Label> labels_;
  std::map<std::string, SDL_Texture*> pictures_;
  std::map<int, TTF_Font*> fonts_;
  long items_ = 0;
};

std::string block_label(int i) {
  return std::to_string(1 << (1 + i % 9)) + static_cast<char>('A' + i / 9);
}

// What does not move: the backdrop, the panels with their captions and
// icons, the board, lanes and empty cells, and the tool bar.
void draw_static(Painter& p, SDL_Renderer* renderer) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
  SDL_RenderClear(renderer);

  const char* caps[2] = {"SCORE", "BEST"};
  for (int i = 0; i < 3; ++i) {
    const int x = 15 + i * 173;
    p.box(x, 15, 165, 79, 15, kPanel);
    if (i < 2) p.text(caps[i], 14, x, 22, 165, 19, kWhite);
  }
  p.picture("diamond", 365, 38, 32);
  for (int i = 0; i < 2; ++i) {
    p.box(15 + 90 * i, 101, 82, 47, 15, kPanel);
    p.text(i == 0 ? "STAGE" : "BONUS", 12, 15 + 90 * i, 105, 82, 15, kWhite);
    p.text(i == 0 ? "C" : "x10", 22, 15 + 90 * i, 118, 82, 28, kTints[1]);
  }
  const char* icons[5] = {"gift", "trophy", "share", "heart", "menu"};
  for (int i = 0; i < 5; ++i) {
    const int x = 212 + i * 64;
    p.box(x, 101, 56, 47, 15, kPanel);
    p.picture(icons[i], x + 12, 109, 32);
  }

  p.box(44, 193, 452, 624, 26, kBoard);
  for (int lane = 0; lane < 5; ++lane) p.box(kLaneX[lane] - 2, 202, 84, 606, 15, kLane);
  for (int lane = 0; lane < 5; ++lane) {
    for (int row = 0; row < 7; ++row) p.box(kLaneX[lane], kRowY[row], 81, 81, 15, kCell);
  }

  p.text("NEXT", 14, 223, 819, 94, 19, kWhite);
  const char* tools[4] = {"hammer", "swap", "undo", "video"};
  const int tool_x[4] = {22, 126, 321, 424};
  for (int i = 0; i < 4; ++i) {
    const int x = tool_x[i];
    p.box(x, 834, 94, 101, 17, kPanel);
    p.picture(tools[i], x + 23, 848, 49);
    p.picture("diamond", x + 18, 907, 17);
    p.text(std::to_string(330 + 15 * i), 19, x + 36, 902, 58, 26, kWhite);
  }
  p.box(478, 825, 49, 22, 11, kTints[0]);
  p.text("FREE", 12, 478, 825, 49, 22, kWhite);
}

// What changes in play: the scores, the diamonds, the blocks and the next one.
void draw_moving(Painter& p, int frame) {
  for (int i = 0; i < 2; ++i)
    p.text(std::to_string(48210 + 1000 * i), 30, 15 + i * 173, 43, 165, 43, kWhite);
  p.text("1.245", 17, 399, 34, 122, 41, kWhite);
  for (int i = 0; i < kBlocks; ++i) {
    const int x = kLaneX[i % 5];
    const int y = kRowY[i / 5];
    p.box(x, y, 81, 81, 15, kTints[(i + frame / 30) % kTints.size()]);
    p.box(x, y + 66, 81, 15, 7, kLip);
    p.text(block_label(i), 26, x, y, 81, 75, kWhite);
  }
  p.box(229, 842, 81, 81, 15, kTints[frame / 30 % kTints.size()]);
  p.text("2B", 26, 229, 842, 81, 75, kWhite);
}

// The static part is drawn once into a texture of the window's size and
// copied under every frame, as a hand-written program keeps it.
class Screen {
 public:
  Screen(Painter& painter, SDL_Renderer* renderer) : painter_(painter), renderer_(renderer) {}
  ~Screen() { SDL_DestroyTexture(layer_); }

  void draw(int frame) {
    if (layer_ == nullptr) {
      int w = 0;
      int h = 0;
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      layer_ = SDL_CreateTexture(renderer_, format(), SDL_TEXTUREACCESS_TARGET, w, h);
      SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderTarget(renderer_, layer_);
      draw_static(painter_, renderer_);
      SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    draw_moving(painter_, frame);
  }

 private:
  // The window surface's own format on the software renderer: the copy is a plain one.
  Uint32 format() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0)
      return SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_))->format->format;
    return info.texture_formats[0];
  }

  Painter& painter_;
  SDL_Renderer* renderer_;
  SDL_Texture* layer_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const bool windowed = argc >= 5 && std::strcmp(argv[3], "--window") == 0;
  if (argc < 4 || (argc >= 5 && !windowed)) {
    std::fprintf(stderr, "usage: bench_bare FONT.ttf ASSETS_DIR FRAMES | --window SECONDS\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  // The renderer the game's window takes without a GPU: software, presenting
  // through the display's shared memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
    return 1;
  }
  {
    Painter painter(renderer, argv[1], argv[2]);
    Screen screen(painter, renderer);
    if (windowed) {
      // The game's pace: a frame every 1/60 s, the wait in the event queue.
      const double seconds = std::atof(argv[4]);
      const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
      const Uint64 start = SDL_GetPerformanceCounter();
      Uint64 last = start;
      int frames = 0;
      double moving = 0;
      int reported = 0;
      while (true) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double since = static_cast<double>(now - last) / frequency;
        const int wait = std::max(0, static_cast<int>((1.0 / 60 - since) * 1000));
        SDL_Event e;
        if (wait > 0 ? SDL_WaitEventTimeout(&e, wait) : SDL_PollEvent(&e)) {
          while (SDL_PollEvent(&e) != 0) {
          }
        }
        if (frames > 0 &&
            static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency < 1.0 / 60 - 0.001)
          continue;
        const Uint64 drawn = SDL_GetPerformanceCounter();
        if (frames > 0) moving += static_cast<double>(drawn - last) / frequency;
        last = drawn;
        screen.draw(frames);
        SDL_RenderPresent(renderer);
        ++frames;
        const double elapsed = static_cast<double>(drawn - start) / frequency;
        if (elapsed >= reported + 1) {
          reported = static_cast<int>(elapsed);
          std::printf(
              "{\"seconds\":%.3f,\"frames\":%d,\"moving_frames\":%d,\"moving_seconds\":%.3f}\n",
              elapsed, frames, frames - 1, moving);
          std::fflush(stdout);
        }
        if (elapsed >= seconds) break;
      }
    } else {
      const int frames = std::atoi(argv[3]);
      bench::FrameProbe probe;
      for (int frame = 0; frame <= frames + bench::FrameProbe::kWarmUp; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        screen.draw(frame);
        SDL_RenderPresent(renderer);
        if (frame == 0)
          probe.first_frame();
        else
          probe.frame();
      }
      probe.print("bare");
      std::fprintf(
          stderr, "bench_bare: %.0f draw items a frame\n",
          static_cast<double>(painter.items()) / (frames + bench::FrameProbe::kWarmUp + 1));
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
