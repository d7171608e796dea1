#pragma once
// Cryptographic primitives the stores and the pairing need.
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::crypto {

// Bytes from the system's cryptographic random source; throws if it fails.
std::string randomBytes(std::size_t count);
// count random bytes written as 2*count lower-case hexadecimal characters.
std::string randomHex(std::size_t count);
std::string sha256(std::string_view data);  // 32 raw bytes
std::string pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t length);
std::string base64Encode(std::string_view data);  // standard alphabet, padded
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace tavelo::crypto
