/*
 * Keeps files as strings in a map and passes writes, appends, renames and removals on to a mirror
 * when one is given. The mirror is asked first and memory changes only if it agrees, to keep the
 * two in step; put() is the exception and touches memory alone. For the file named by kept_, the
 * full text after each write or append is also recorded in order.
 */
#include "platform/memory_storage.h"

#include <utility>

namespace platform {

MemoryStorage::MemoryStorage(WallClock clock, FileMirror* mirror, std::string where)
    : clock_(std::move(clock)), mirror_(mirror), where_(std::move(where)) {}

// A null text asks the mirror to drop the file; without a mirror each change is accepted.
bool MemoryStorage::mirror(const std::string& file, const std::string* text) {
  return mirror_ == nullptr || mirror_->store(file, text);
}

void MemoryStorage::put(const std::string& file, std::string text) {
  files_[file] = std::move(text);
}

const std::string* MemoryStorage::get(const std::string& file) const {
  const auto it = files_.find(file);
  return it == files_.end() ? nullptr : &it->second;
}

ReadResult MemoryStorage::read(const std::string& file, std::size_t max_bytes) {
  const std::string* text = get(file);
  if (text == nullptr) return {ReadResult::Status::Missing, {}};
  if (text->size() > max_bytes) return {ReadResult::Status::TooLarge, {}};
  return {ReadResult::Status::Ok, *text};
}

bool MemoryStorage::write(const std::string& file, const std::string& text) {
  if (!mirror(file, &text)) return false;
  files_[file] = text;
  if (file == kept_) writes_.push_back(text);
  return true;
}

bool MemoryStorage::append(const std::string& file, const std::string& text) {
  const auto it = files_.find(file);
  // An append to a file that is not there fails before the mirror is asked.
  if (it == files_.end() || (mirror_ != nullptr && !mirror_->append(file, text))) return false;
  it->second += text;
  if (file == kept_) writes_.push_back(it->second);
  return true;
}

bool MemoryStorage::set_aside(const std::string& file, const std::string& new_name) {
  const auto it = files_.find(file);
  // Moving a file onto its own name would end with the erase below deleting it.
  if (it == files_.end() || file == new_name) return false;
  // The copy goes first: a refusal then leaves the mirror with the old file only.
  if (!mirror(new_name, &it->second)) return false;
  if (!mirror(file, nullptr)) {
    // The old file stays in place, so the copy just stored is taken back.
    mirror(new_name, nullptr);
    return false;
  }
  // Inserting into a std::map leaves `it` valid, even when new_name is a new key.
  files_[new_name] = std::move(it->second);
  files_.erase(file);
  return true;
}

SetAsideResult MemoryStorage::set_aside_stamped(const std::string& file, const std::string& label,
                                                std::size_t keep) {
  if (get(file) == nullptr) return {SetAsideResult::Status::Missing, {}};
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  const std::string name = set_aside_name(file, label, clock_(), names);
  if (name.empty() || !set_aside(file, name)) return {};
  // A copy the mirror refuses to drop stays here too, so that both keep the same files.
  for (const std::string& old : surplus_copies(names, file, label, keep, name))
    if (mirror(old, nullptr)) files_.erase(old);
  return {SetAsideResult::Status::Moved, name};
}

}  // namespace platform
