/*
 * Implements the storage interface over a map from file name to text. Setting a file aside renames
 * its entry, and the stamped form also chooses the name and prunes older copies.
 */
#include "app/driver/memory_storage.h"

namespace app {

platform::ReadResult MemoryStorage::read(const std::string& file, std::size_t max_bytes) {
  const auto it = files_.find(file);
  if (it == files_.end()) return {platform::ReadResult::Status::Missing, {}};
  if (it->second.size() > max_bytes) return {platform::ReadResult::Status::TooLarge, {}};
  return {platform::ReadResult::Status::Ok, it->second};
}

bool MemoryStorage::write(const std::string& file, const std::string& text) {
  files_[file] = text;
  // Without a call to keep_writes_of(), kept_ is empty and names no ordinary file.
  if (file == kept_) writes_.push_back(text);
  return true;
}

bool MemoryStorage::set_aside(const std::string& file, const std::string& new_name) {
  const auto it = files_.find(file);
  if (it == files_.end()) return false;
  // Without this, the move onto itself would be followed by erasing the file.
  if (new_name == file) return true;
  // Inserting into a std::map leaves iterators valid, so it still points at the old entry.
  files_[new_name] = std::move(it->second);
  files_.erase(file);
  return true;
}

platform::SetAsideResult MemoryStorage::set_aside_stamped(const std::string& file,
                                                          const std::string& label,
                                                          std::size_t keep) {
  if (files_.count(file) == 0) return {platform::SetAsideResult::Status::Missing, {}};
  std::vector<std::string> names;
  // The names are collected before the move, so the new copy is passed to surplus_copies
  // separately.
  for (const auto& entry : files_) names.push_back(entry.first);
  const std::string name = platform::set_aside_name(file, label, clock_(), names);
  if (name.empty() || !set_aside(file, name)) return {};
  for (const std::string& old : platform::surplus_copies(names, file, label, keep, name))
    files_.erase(old);
  return {platform::SetAsideResult::Status::Moved, name};
}

}  // namespace app
