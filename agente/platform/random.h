#pragma once
// The system's cryptographic random source.
#include <cstddef>
#include <string>

namespace tavelo::agente {

class IRandom {
 public:
  virtual ~IRandom() = default;
  // Bytes from the system's cryptographic random source; throws when that source fails.
  virtual std::string bytes(std::size_t count) = 0;
};

}  // namespace tavelo::agente
