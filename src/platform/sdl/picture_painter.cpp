#include "platform/sdl/picture_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/sdl/size_class.h"

namespace platform {

namespace {

// Pictures are small drawings; a bigger file is not one of ours.
constexpr std::uintmax_t kMaxSvgBytes = 4 * 1024 * 1024;
// On the software renderer, pictures at least this many output pixels
// across are drawn by pixman, so each raster is held once whether the
// picture is tinted, scaled or neither; smaller ones cost SDL little.
constexpr float kScaledFrom = 48;

// Above this many pixels at rest, a picture grows from its raster at rest:
// a class above would hold megabytes for a pop-in's moment of overshoot.
constexpr float kSharpGrowthUpTo = 256;

// The raster a picture being scaled is drawn from, by pixman. Grown beyond
// its size at rest, a small one is drawn from the size class above, so its
// edges stay sharp through a pulse; shrunk, from its size at rest, halved
// until it is less than twice what is drawn, so a pop-in holds a few small
// rasters beside the one at rest.
int raster_for(float drawn, float at_rest) {
  if (drawn > at_rest && at_rest <= kSharpGrowthUpTo)
    return size_class(static_cast<int>(std::ceil(drawn)));
  float side = std::max(at_rest, 1.0f);
  while (side >= 2 * drawn && side >= 2) side /= 2;
  return static_cast<int>(std::round(side));
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxSvgBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PicturePainter::PicturePainter(SDL_Renderer* renderer, std::filesystem::path assets, Log& log)
    : renderer_(renderer), assets_(std::move(assets)), log_(log) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    turner_ = std::make_unique<PictureTurner>(renderer);
    scaler_ = std::make_unique<PictureScaler>(renderer);
  }
}

void PicturePainter::forget_textures() {
  textures_.clear();
  if (turner_) turner_->forget_textures();
  if (scaler_) scaler_->forget_textures();
}

const std::string* PicturePainter::svg(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) {
    const auto path = assets_ / (name + ".svg");
    it = files_.emplace(name, read_file(path)).first;
    if (!it->second) log_.line("Picture: cannot read " + path.string());
  }
  return it->second ? &*it->second : nullptr;
}

SurfacePtr PicturePainter::rasterise(const std::string& name, int w, int h) {
  const std::string* text = svg(name);
  if (text == nullptr) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
  SurfacePtr surface(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!surface && raster_failures_.insert(name).second)
    log_.line("Picture: cannot draw " + name + ".svg: " + IMG_GetError());
  return surface;
}

const TurnablePicture* PicturePainter::turnable(const std::string& name, int w, int h) {
  auto key = std::make_tuple(name, w, h);
  if (auto* p = turnables_.find(key)) return p->get();
  SurfacePtr surface = rasterise(name, w, h);
  if (!surface) return nullptr;
  std::unique_ptr<TurnablePicture> made = PictureTurner::prepare(std::move(surface));
  if (!made) return nullptr;
  return turnables_.put(key, std::move(made)).get();
}

SDL_Texture* PicturePainter::texture(const std::string& name, int w, int h) {
  auto key = std::make_tuple(name, w, h);
  if (TexturePtr* t = textures_.find(key)) return t->get();
  SurfacePtr rasterised = rasterise(name, w, h);
  if (!rasterised) return nullptr;
  // The rasteriser gives RGBA bytes; SDL's software blitter blends only
  // ARGB onto the output at speed, other orders through a generic path
  // several times slower.
  SurfacePtr surface(SDL_ConvertSurfaceFormat(rasterised.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  rasterised.reset();
  if (!surface) return nullptr;
  TexturePtr made(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!made) {
    if (raster_failures_.insert(name).second)
      log_.line("Picture: cannot draw " + name + ".svg: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  // Turned and scaled pictures (rays, pop-ins) stay smooth on every renderer, the software one too.
  SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeLinear);
  return textures_.put(key, std::move(made)).get();
}

bool PicturePainter::paint(const scene::DrawItem& item, const Viewport& viewport) {
  if (item.color.a == 0) return true;
  const scene::Rect r = viewport.to_output(item.rect);
  const SDL_Color tint{item.color.r, item.color.g, item.color.b, item.color.a};
  if (scaler_ && item.rotation == 0 && item.scale > 0 && std::max(r.w, r.h) >= kScaledFrom) {
    if (item.scale == 1) {
      // At rest, on the whole pixels a plain copy would cover.
      const SDL_FRect at{std::trunc(r.x), std::trunc(r.y), std::trunc(r.w), std::trunc(r.h)};
      const TurnablePicture* p = turnable(item.picture, static_cast<int>(std::max(at.w, 1.0f)),
                                          static_cast<int>(std::max(at.h, 1.0f)));
      return p != nullptr && scaler_->paint(*p, at, tint);
    }
    const float drawn = std::max(r.w, r.h);
    const float side = static_cast<float>(raster_for(drawn, drawn / item.scale));
    const int w = std::clamp(static_cast<int>(std::round(r.w * side / drawn)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::round(r.h * side / drawn)), 1, 4096);
    const TurnablePicture* p = turnable(item.picture, w, h);
    return p != nullptr && scaler_->paint(*p, {r.x, r.y, r.w, r.h}, tint);
  }
  // A picture on the move is rasterised at the size class above its size
  // of the moment and scaled, so a pop-in rasterises it a few times, not
  // once a frame.
  const bool at_rest = item.scale == 1;
  float raster = 1;
  if (!at_rest) {
    const float side = std::max({r.w, r.h, 1.0f});
    raster = static_cast<float>(size_class(static_cast<int>(std::ceil(side)))) / side;
  }
  // Upright at rest, a picture is rasterised at the whole pixels it is
  // copied to, so the copy is a plain one.
  const bool plain = at_rest && item.rotation == 0;
  const float w_wanted = plain ? std::trunc(r.w) : std::round(r.w * raster);
  const float h_wanted = plain ? std::trunc(r.h) : std::round(r.h * raster);
  const SDL_FRect dst{r.x, r.y, r.w, r.h};
  if (turner_ && item.rotation != 0) {
    const float k = static_cast<float>(PictureTurner::reduction(std::max(r.w, r.h)));
    const int w = std::clamp(static_cast<int>(std::round(w_wanted / k)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::round(h_wanted / k)), 1, 4096);
    const TurnablePicture* p = turnable(item.picture, w, h);
    return p != nullptr && turner_->paint(*p, dst, item.rotation, tint);
  }
  const int w = std::clamp(static_cast<int>(w_wanted), 1, 4096);
  const int h = std::clamp(static_cast<int>(h_wanted), 1, 4096);
  SDL_Texture* t = texture(item.picture, w, h);
  if (t == nullptr) return false;
  SDL_SetTextureColorMod(t, item.color.r, item.color.g, item.color.b);
  SDL_SetTextureAlphaMod(t, item.color.a);
  if (plain) {
    const SDL_Rect at{static_cast<int>(r.x), static_cast<int>(r.y), w, h};
    SDL_RenderCopy(renderer_, t, nullptr, &at);
  } else if (item.rotation == 0) {
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, item.rotation, nullptr, SDL_FLIP_NONE);
  }
  return true;
}

std::filesystem::path find_assets_dir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return "assets";
  const std::filesystem::path program_dir(base);
  SDL_free(base);
  const std::filesystem::path beside = program_dir / "assets";
  std::error_code ec;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return (program_dir / BLOCKRISE_DATA_FROM_PROGRAM / "assets").lexically_normal();
}

}  // namespace platform
