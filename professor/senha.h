#pragma once
// The school's release password, kept only as a salted PBKDF2-HMAC-SHA-256 hash in "senha.json".
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::professor {

struct SenhaCfg {
  std::string salt;  // 16 bytes, standard Base64
  std::string hash;  // 32 bytes, standard Base64
  std::int64_t iter = 200000;
};

constexpr int kSenhaIteracoes = 200000;

class SenhaStore {
 public:
  explicit SenhaStore(std::filesystem::path file) : file_(std::move(file)) {}
  // The stored hash; nothing when the file is missing, damaged or has an empty salt or hash.
  std::optional<SenhaCfg> load() const;
  // Hashes and stores a new password; returns an error text, or empty on success.
  std::string store(std::string_view password);

 private:
  std::filesystem::path file_;
  std::mutex mu_;  // serialises writes of the file
};

// Parses the content of "senha.json" (iterations below 10000 read as 200000).
std::optional<SenhaCfg> parseSenha(std::string_view text);

}  // namespace tavelo::professor
