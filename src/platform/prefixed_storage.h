#pragma once

#include <string>

#include "platform/storage.h"

namespace platform {

// The files of another storage under names of their own: a game apart keeps
// its save and log beside the main game's without touching them.
class PrefixedStorage : public Storage {
 public:
  PrefixedStorage(Storage& inner, std::string prefix) : inner_(inner), prefix_(std::move(prefix)) {}

  ReadResult read(const std::string& file, std::size_t max_bytes) override;
  bool write(const std::string& file, const std::string& text) override;
  bool append(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                   std::size_t keep) override;
  std::string location() const override { return inner_.location(); }

  std::string name_of(const std::string& file) const { return prefix_ + file; }

 private:
  Storage& inner_;
  std::string prefix_;
};

}  // namespace platform
