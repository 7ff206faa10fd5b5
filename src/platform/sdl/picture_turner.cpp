#include "platform/sdl/picture_turner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

// Above this many output pixels across, a picture is turned at half its size.
constexpr float kHalveAbove = 256;
// Output rows are scaled up and copied in bands this high, each band only
// over the runs of 1 << kRunShift columns where anything shows.
constexpr int kBandRows = 16;
constexpr int kRunShift = 4;
constexpr double kOne = 65536;  // 16.16 fixed point

int whole_pixels(double length) {
  return std::clamp(static_cast<int>(std::ceil(length)), 1, 4096);
}

// A pixel's four channels in 16-bit lanes, so two can be weighed in one multiply.
constexpr std::uint64_t kLanes = 0x00ff00ff00ff00ffULL;
std::uint64_t spread(std::uint32_t p) {
  return (p | (static_cast<std::uint64_t>(p) << 24)) & kLanes;
}
std::uint32_t gather(std::uint64_t lanes) {
  lanes &= kLanes;
  return static_cast<std::uint32_t>(lanes | (lanes >> 24));
}

// Half of 256 in every lane, so the weighing rounds.
constexpr std::uint64_t kHalves = 0x0080008000800080ULL;

// Weights are of 256.
std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                       std::uint32_t fx, std::uint32_t fy) {
  const std::uint64_t top = ((spread(tl) * (256 - fx) + spread(tr) * fx + kHalves) >> 8) & kLanes;
  const std::uint64_t bottom =
      ((spread(bl) * (256 - fx) + spread(br) * fx + kHalves) >> 8) & kLanes;
  return gather((top * (256 - fy) + bottom * fy + kHalves) >> 8);
}

// Per channel of 256, in the pixel's byte order, lowest byte first.
using Tint = std::array<std::uint32_t, 4>;

std::uint32_t of_256(Uint8 v) {
  return v + (v >> 7U);
}

std::uint32_t tinted(std::uint32_t p, const Tint& tint) {
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int shift = 8 * i;
    out |= ((((p >> shift) & 0xff) * tint[i] + 128) >> 8) << shift;
  }
  return out;
}

struct Source {
  const Uint8* pixels;
  int w;
  int h;
  int pitch;

  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return reinterpret_cast<const std::uint32_t*>(pixels +
                                                  static_cast<std::ptrdiff_t>(y) * pitch)[x];
  }
};

// Columns [from, to) of a row, sampled from (u, v) onwards by (du, dv) a
// pixel, in 16.16; what lies outside the picture is clear. Marks in `shows`
// each run of 1 << `run_shift` columns where anything does.
void turn_span(const Source& s, std::uint32_t* row, int from, int to, std::int32_t u,
               std::int32_t v, std::int32_t du, std::int32_t dv, const Tint* tint, Uint8* shows,
               int run_shift) {
  const auto inner_w = static_cast<unsigned>(s.w - 1);
  const auto inner_h = static_cast<unsigned>(s.h - 1);
  for (int x = from; x < to; ++x, u += du, v += dv) {
    const int ix = u >> 16;
    const int iy = v >> 16;
    std::uint32_t tl = 0;
    std::uint32_t tr = 0;
    std::uint32_t bl = 0;
    std::uint32_t br = 0;
    if (static_cast<unsigned>(ix) < inner_w && static_cast<unsigned>(iy) < inner_h) {
      const auto* top = reinterpret_cast<const std::uint32_t*>(
                            s.pixels + static_cast<std::ptrdiff_t>(iy) * s.pitch) +
                        ix;
      const auto* bottom =
          reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const Uint8*>(top) + s.pitch);
      tl = top[0];
      tr = top[1];
      bl = bottom[0];
      br = bottom[1];
    } else {
      tl = s.at(ix, iy);
      tr = s.at(ix + 1, iy);
      bl = s.at(ix, iy + 1);
      br = s.at(ix + 1, iy + 1);
    }
    if ((tl | tr | bl | br) == 0) {
      row[x] = 0;
      continue;
    }
    std::uint32_t p = bilinear(tl, tr, bl, br, (u >> 8) & 0xff, (v >> 8) & 0xff);
    if (tint != nullptr) p = tinted(p, *tint);
    row[x] = p;
    if ((p >> 24) != 0) shows[x >> run_shift] = 1;
  }
}

std::int32_t fixed(double v) {
  return static_cast<std::int32_t>(std::lround(v * kOne));
}

}  // namespace

std::unique_ptr<TurnablePicture> PictureTurner::prepare(SurfacePtr rasterised) {
  if (!rasterised) return nullptr;
  SurfacePtr s(SDL_ConvertSurfaceFormat(rasterised.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return nullptr;
  auto picture = std::make_unique<TurnablePicture>();
  const float cx = static_cast<float>(s->w) / 2;
  const float cy = static_cast<float>(s->h) / 2;
  float farthest = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      farthest = std::max(farthest, dx * dx + dy * dy);
    }
  }
  // Half a pixel's diagonal beyond the farthest centre, and one for the filter.
  picture->reach = std::sqrt(farthest) + 1.75f;
  picture->surface = std::move(s);
  return picture;
}

int PictureTurner::reduction(float side) {
  return side > kHalveAbove ? 2 : 1;
}

bool PictureTurner::paint(const TurnablePicture& picture, const SDL_FRect& dst, double degrees,
                          SDL_Color tint) {
  if (dst.w <= 0 || dst.h <= 0) return true;
  const double angle = degrees * std::numbers::pi / 180;
  const double cos = std::cos(angle);
  const double sin = std::sin(angle);
  const SDL_Surface& surface = *picture.surface;
  const double rw = surface.w;
  const double rh = surface.h;
  // Picture pixels to an output pixel.
  const double sx = rw / dst.w;
  const double sy = rh / dst.h;
  const double reach = picture.reach / std::min(sx, sy);
  const int w = whole_pixels(std::min(std::abs(cos) * dst.w + std::abs(sin) * dst.h, 2 * reach));
  const int h = whole_pixels(std::min(std::abs(sin) * dst.w + std::abs(cos) * dst.h, 2 * reach));
  const double cx = dst.x + dst.w / 2;
  const double cy = dst.y + dst.h / 2;
  const int x0 = static_cast<int>(std::lround(cx - w / 2.0));
  const int y0 = static_cast<int>(std::lround(cy - h / 2.0));

  const int k = reduction(std::max(dst.w, dst.h));

  SDL_Texture* t = target(w, h);
  if (t == nullptr) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
  PixmanImagePtr out(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, static_cast<std::uint32_t*>(pixels), pitch));
  // What is turned: the output itself, or a picture at 1/k of it to be scaled up.
  pixman_image_t* turned = k == 1 ? out.get() : half(w / k + 2, h / k + 2);
  if (turned == nullptr) {
    out.reset();
    SDL_UnlockTexture(t);
    return false;
  }
  const int tw = pixman_image_get_width(turned);
  const int th = pixman_image_get_height(turned);
  auto* turned_pixels = reinterpret_cast<Uint8*>(pixman_image_get_data(turned));
  const int turned_pitch = pixman_image_get_stride(turned);

  const Tint tint_of_256{of_256(tint.b), of_256(tint.g), of_256(tint.r), of_256(tint.a)};
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const Source source{static_cast<const Uint8*>(surface.pixels), surface.w, surface.h,
                      surface.pitch};
  // From a turned pixel's centre back into the picture, less half a pixel so
  // the filter's four neighbours start at the whole part.
  const double ux = cos * k * sx;
  const double uy = sin * k * sx;
  const double vx = -sin * k * sy;
  const double vy = cos * k * sy;
  const double disc_x = (cx - x0) / k;
  const double disc_y = (cy - y0) / k;
  const double disc_r = reach / k;
  // A turned run spans 1 << run_shift of its own columns, kRunColumns of the output's.
  constexpr int kRunColumns = 1 << kRunShift;
  const int run_shift = k == 1 ? kRunShift : kRunShift - 1;
  const int runs = (tw >> run_shift) + 1;
  const auto row_runs = static_cast<std::size_t>(runs);
  shows_.assign(static_cast<std::size_t>(th) * row_runs, 0);
  for (int y = 0; y < th; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(turned_pixels +
                                                 static_cast<std::ptrdiff_t>(y) * turned_pitch);
    const double dy = y + 0.5 - disc_y;
    const double chord = disc_r * disc_r - dy * dy;
    int from = 0;
    int to = 0;
    if (chord > 0) {
      const double half_chord = std::sqrt(chord);
      from = std::clamp(static_cast<int>(std::floor(disc_x - half_chord)), 0, tw);
      to = std::clamp(static_cast<int>(std::ceil(disc_x + half_chord)), from, tw);
    }
    std::memset(row, 0, static_cast<std::size_t>(from) * sizeof(std::uint32_t));
    std::memset(row + to, 0, static_cast<std::size_t>(tw - to) * sizeof(std::uint32_t));
    const double qx = from + 0.5 - disc_x;
    const double u = ux * qx + uy * dy + rw / 2 - 0.5;
    const double v = vx * qx + vy * dy + rh / 2 - 0.5;
    turn_span(source, row, from, to, fixed(u), fixed(v), fixed(ux), fixed(vx),
              white ? nullptr : &tint_of_256, &shows_[static_cast<std::size_t>(y) * row_runs],
              run_shift);
  }

  bands_.clear();
  std::vector<Uint8> band(static_cast<std::size_t>(runs));
  for (int top = 0; top < h; top += kBandRows) {
    const int bottom = std::min(h, top + kBandRows);
    // Output row y is filtered from turned rows floor((y + 0.5) / k - 0.5) and the one below.
    const int first_row = std::max(0, static_cast<int>(std::floor((top + 0.5) / k - 0.5)));
    const int last_row =
        std::min(th - 1, static_cast<int>(std::floor((bottom - 0.5) / k - 0.5)) + 1);
    std::fill(band.begin(), band.end(), 0);
    for (int y = first_row; y <= last_row; ++y)
      for (int r = 0; r < runs; ++r) band[r] |= shows_[static_cast<std::size_t>(y) * row_runs + r];
    for (int r = 0; r < runs;) {
      if (band[r] == 0) {
        ++r;
        continue;
      }
      const int start = r;
      // A single clear run between two is copied with them: a copy has its own cost.
      while (r < runs && (band[r] != 0 || (r + 1 < runs && band[r + 1] != 0))) ++r;
      // A turned column reaches k - 1 output columns either side of its own k.
      const int left = std::max(0, start * kRunColumns - (k - 1));
      const int right = std::min(w, r * kRunColumns + (k - 1));
      if (left < right) bands_.push_back({left, top, right - left, bottom - top});
    }
  }
  if (k != 1) {
    for (const SDL_Rect& b : bands_)
      pixman_image_composite32(PIXMAN_OP_SRC, turned, nullptr, out.get(), b.x, b.y, 0, 0, b.x, b.y,
                               b.w, b.h);
  }
  out.reset();
  SDL_UnlockTexture(t);
  for (const SDL_Rect& b : bands_) {
    const SDL_Rect at{x0 + b.x, y0 + b.y, b.w, b.h};
    SDL_RenderCopy(renderer_, t, &b, &at);
  }
  return true;
}

void PictureTurner::forget_textures() {
  targets_.clear();
}

SDL_Texture* PictureTurner::target(int w, int h) {
  const auto key = std::make_tuple(w, h);
  if (TexturePtr* t = targets_.find(key)) return t->get();
  TexturePtr made(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!made) return nullptr;
  SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  return targets_.put(key, std::move(made)).get();
}

pixman_image_t* PictureTurner::half(int w, int h) {
  const auto key = std::make_tuple(w, h);
  if (PixmanImagePtr* i = halves_.find(key)) return i->get();
  PixmanImagePtr made(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
  if (!made) return nullptr;
  // Read back at twice its size.
  pixman_f_transform_t up;
  pixman_f_transform_init_scale(&up, 0.5, 0.5);
  pixman_transform_t fixed_up;
  pixman_transform_from_pixman_f_transform(&fixed_up, &up);
  pixman_image_set_transform(made.get(), &fixed_up);
  pixman_image_set_filter(made.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  return halves_.put(key, std::move(made)).get();
}

}  // namespace platform
