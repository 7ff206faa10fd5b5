#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/draw_list.h"

namespace scene {

// Which items of the draw lists are at rest: frame after frame, those the
// same as an item of the list before, matched in order so that an item
// that comes or goes moves the others' places without setting them moving.
// Any change to a node that shows in its items sets them moving; a backend
// may keep the picture of items at rest and draw only the others.
class ItemsAtRest {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Compares `list` with the list given last time, and keeps it for the next.
  void update(const DrawList& list);
  bool at_rest(std::size_t item) const { return was(item) != kNone; }
  // Where the item was in the list before, when it is at rest; else kNone.
  std::size_t was(std::size_t item) const { return item < was_.size() ? was_[item] : kNone; }

 private:
  void match(const DrawList& list, std::size_t old_from, std::size_t old_to, std::size_t from,
             std::size_t to);
  bool same(const DrawList& list, std::size_t item, std::size_t old) const;

  DrawList last_;
  std::vector<std::uint64_t> last_hashes_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::size_t> was_;
  // The diff's furthest reach on each diagonal, one row per edit.
  std::vector<int> reach_;
  std::vector<int> trace_;
};

}  // namespace scene
