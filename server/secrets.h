#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "server/tokens.h"

namespace server {

// The server's secrets. Never logged, never shown, never committed.
struct Secrets {
  // Signs the seeds' tickets.
  SigningKey signing_key{};
  std::string redis_password;
  // Sign the players' tokens. A file from before these were kept apart has
  // none: its signing key then signs tokens too, as key 0.
  TokenKeys token_keys;
};

// Fresh random secrets, their first token key current.
Secrets make_secrets();

// Reads the owner-only secrets file, or creates it (mode 0600 from its
// creation on) when there is none. Refuses, without waiting on it, anything
// there but a regular file (a FIFO, a device, a folder, a symbolic link), and
// a file that others may read or that belongs to another user. The error
// names the file, never its content.
std::variant<Secrets, std::string> load_or_create_secrets(const std::filesystem::path& file);

// Writes `secrets` to a file that must not exist yet, owner-only.
std::variant<Secrets, std::string> create_secrets_file(const std::filesystem::path& file,
                                                       const Secrets& secrets);

// Adds a new token key to the file and makes it current, keeping the others,
// so tokens they signed stay good. Servers use it from their next start.
std::variant<Secrets, std::string> rotate_token_key(const std::filesystem::path& file);
// Drops a kept token key that is not the current one: the tokens it signed
// are refused from the servers' next start.
std::variant<Secrets, std::string> retire_token_key(const std::filesystem::path& file, KeyId id);

}  // namespace server
