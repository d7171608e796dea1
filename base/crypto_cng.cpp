// The crypto helpers over Windows' own CNG (bcrypt) and CryptoAPI's Base64 text conversion.
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

#include <stdexcept>

#include "base/crypto.h"
#include "base/strings.h"

namespace tavelo::crypto {

namespace {

auto* bytes(std::string& s) { return reinterpret_cast<PUCHAR>(s.data()); }
auto* bytes(std::string_view s) { return reinterpret_cast<PUCHAR>(const_cast<char*>(s.data())); }

// An algorithm provider, closed on every path out.
class Algorithm {
 public:
  Algorithm(const wchar_t* id, ULONG flags) {
    if (BCryptOpenAlgorithmProvider(&handle_, id, nullptr, flags) < 0) throw std::runtime_error("CNG unavailable");
  }
  ~Algorithm() { BCryptCloseAlgorithmProvider(handle_, 0); }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

}  // namespace

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count && BCryptGenRandom(nullptr, bytes(out), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
    throw std::runtime_error("random source failed");
  return out;
}

std::string randomHex(std::size_t count) { return hexEncode(randomBytes(count)); }

std::string sha256(std::string_view data) {
  Algorithm algorithm(BCRYPT_SHA256_ALGORITHM, 0);
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::string out(32, '\0');
  bool ok = BCryptCreateHash(algorithm.get(), &hash, nullptr, 0, nullptr, 0, 0) >= 0;
  ok = ok && BCryptHashData(hash, bytes(data), static_cast<ULONG>(data.size()), 0) >= 0;
  ok = ok && BCryptFinishHash(hash, bytes(out), static_cast<ULONG>(out.size()), 0) >= 0;
  if (hash) BCryptDestroyHash(hash);
  if (!ok) throw std::runtime_error("sha256 failed");
  return out;
}

std::string pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t length) {
  Algorithm hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  std::string out(length, '\0');
  if (BCryptDeriveKeyPBKDF2(hmac.get(), bytes(password), static_cast<ULONG>(password.size()), bytes(salt),
                            static_cast<ULONG>(salt.size()), static_cast<ULONGLONG>(iterations), bytes(out),
                            static_cast<ULONG>(length), 0) < 0)
    throw std::runtime_error("pbkdf2 failed");
  return out;
}

std::string base64Encode(std::string_view data) {
  if (data.empty()) return {};
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD size = 0;
  if (!CryptBinaryToStringA(reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()), flags,
                            nullptr, &size))
    throw std::runtime_error("base64 failed");
  std::string out(size, '\0');
  if (!CryptBinaryToStringA(reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()), flags,
                            out.data(), &size))
    throw std::runtime_error("base64 failed");
  out.resize(size);
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  // CryptoAPI skips blanks and line breaks; the OpenSSL build refuses them, and so does this one.
  for (char c : text) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && c != '+' && c != '/' && c != '=') return std::nullopt;
  }
  DWORD size = static_cast<DWORD>(text.size());
  std::string out(size, '\0');
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(out.data()), &size, nullptr, nullptr))
    return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace tavelo::crypto
