#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "server/tokens.h"

namespace server {

// The server's two secrets. Never logged, never shown, never committed.
struct Secrets {
  SigningKey signing_key{};
  std::string redis_password;
};

// Fresh random secrets.
Secrets make_secrets();

// Reads the owner-only secrets file, or creates it (mode 0600 from its
// creation on) when there is none. Refuses a file that others may read or
// that belongs to another user. The error names the file, never its content.
std::variant<Secrets, std::string> load_or_create_secrets(const std::filesystem::path& file);

// Writes `secrets` to a file that must not exist yet, owner-only.
std::variant<Secrets, std::string> create_secrets_file(const std::filesystem::path& file,
                                                       const Secrets& secrets);

}  // namespace server
