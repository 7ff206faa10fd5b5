#include "scene/resting.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace scene {

namespace {

// Beyond this many items come and gone in a frame, the items are matched
// by place alone: the diff's cost grows with the edits.
constexpr int kMostEdits = 48;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdULL;
}

// memcpy, not std::bit_cast: the web build's standard library lacks it.
std::uint64_t bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t bits(Color c) {
  return (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a;
}

// Equal items hash equal (their floats compare bit for bit but for zeros'
// signs, which only make a match missed); a match is checked in full.
std::uint64_t hash_of(const DrawItem& d) {
  std::uint64_t h = static_cast<std::uint64_t>(d.kind);
  for (float f : {d.rect.x, d.rect.y, d.rect.w, d.rect.h, d.rotation, d.scale, d.radius,
                  d.border_width, d.font_size})
    h = mix(h, bits(f));
  h = mix(h, bits(d.color));
  h = mix(h, bits(d.border_color));
  h = mix(h, std::hash<std::string>{}(d.text));
  h = mix(h, std::hash<std::string>{}(d.picture));
  h = mix(h, (static_cast<std::uint64_t>(d.halign) << 8) |
                 (static_cast<std::uint64_t>(d.valign) << 1) | static_cast<std::uint64_t>(d.bold));
  return h;
}

}  // namespace

bool ItemsAtRest::same(const DrawList& list, std::size_t item, std::size_t old) const {
  return hashes_[item] == last_hashes_[old] && list[item] == last_[old];
}

void ItemsAtRest::update(const DrawList& list) {
  hashes_.resize(list.size());
  std::transform(list.begin(), list.end(), hashes_.begin(), hash_of);
  was_.assign(list.size(), kNone);
  const std::size_t n = last_.size();
  const std::size_t m = list.size();
  std::size_t head = 0;
  while (head < n && head < m && same(list, head, head)) {
    was_[head] = head;
    ++head;
  }
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && same(list, m - 1 - tail, n - 1 - tail)) {
    was_[m - 1 - tail] = n - 1 - tail;
    ++tail;
  }
  match(list, head, n - tail, head, m - tail);
  // Copied over the kept items, whose room is reused from frame to frame.
  last_ = list;
  last_hashes_.swap(hashes_);
}

// Myers' diff of the old items [old_from, old_to) and the new [from, to):
// the most items kept in order, found with the fewest comings and goings.
void ItemsAtRest::match(const DrawList& list, std::size_t old_from, std::size_t old_to,
                        std::size_t from, std::size_t to) {
  const int n = static_cast<int>(old_to - old_from);
  const int m = static_cast<int>(to - from);
  if (n == 0 || m == 0) return;
  const auto kept = [&](int x, int y) {
    return same(list, from + static_cast<std::size_t>(y), old_from + static_cast<std::size_t>(x));
  };
  const int most = std::min(n + m, kMostEdits);
  const int width = 2 * most + 1;
  reach_.assign(static_cast<std::size_t>(width), 0);
  trace_.clear();
  const auto reach = [&](int k) -> int& {
    const int at = k + most;
    return reach_[static_cast<std::size_t>(at)];
  };
  int found = -1;
  for (int d = 0; d <= most && found < 0; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x =
          (k == -d || (k != d && reach(k - 1) < reach(k + 1))) ? reach(k + 1) : reach(k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && kept(x, y)) {
        ++x;
        ++y;
      }
      reach(k) = x;
      if (x >= n && y >= m) found = d;
    }
    trace_.insert(trace_.end(), reach_.begin(), reach_.end());
  }
  if (found < 0) {
    for (int i = 0; i < std::min(n, m); ++i)
      if (kept(i, i))
        was_[from + static_cast<std::size_t>(i)] = old_from + static_cast<std::size_t>(i);
    return;
  }
  // Back from the end, one edit at a time; the diagonal runs between are kept.
  int x = n;
  int y = m;
  for (int d = found; d >= 0; --d) {
    int prev_x = 0;
    int prev_y = 0;
    int start_x = 0;
    int start_y = 0;
    if (d > 0) {
      const auto row = [&](int k) {
        const int at = (d - 1) * width + k + most;
        return trace_[static_cast<std::size_t>(at)];
      };
      const int k = x - y;
      const bool down = k == -d || (k != d && row(k - 1) < row(k + 1));
      const int prev_k = down ? k + 1 : k - 1;
      prev_x = row(prev_k);
      prev_y = prev_x - prev_k;
      start_x = down ? prev_x : prev_x + 1;
      start_y = down ? prev_y + 1 : prev_y;
    }
    while (x > start_x && y > start_y) {
      --x;
      --y;
      was_[from + static_cast<std::size_t>(y)] = old_from + static_cast<std::size_t>(x);
    }
    x = prev_x;
    y = prev_y;
  }
}

}  // namespace scene
