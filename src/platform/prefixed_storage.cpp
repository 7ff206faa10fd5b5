/*
 * Passes file operations on to the inner storage with the prefix put before the name, and returns
 * its results unchanged.
 */
#include "platform/prefixed_storage.h"

namespace platform {

ReadResult PrefixedStorage::read(const std::string& file, std::size_t max_bytes) {
  return inner_.read(name_of(file), max_bytes);
}

bool PrefixedStorage::write(const std::string& file, const std::string& text) {
  return inner_.write(name_of(file), text);
}

bool PrefixedStorage::append(const std::string& file, const std::string& text) {
  return inner_.append(name_of(file), text);
}

bool PrefixedStorage::set_aside(const std::string& file, const std::string& new_name) {
  // Both names get the prefix, or the file would be set aside among the main game's.
  return inner_.set_aside(name_of(file), name_of(new_name));
}

SetAsideResult PrefixedStorage::set_aside_stamped(const std::string& file, const std::string& label,
                                                  std::size_t keep) {
  // The label goes through without the prefix.
  return inner_.set_aside_stamped(name_of(file), label, keep);
}

}  // namespace platform
