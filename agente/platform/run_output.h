#pragma once
// Captured output of a hidden run is kept up to a fixed size; the rest is still read (so the
// program never blocks on a full pipe) but dropped. Callers cut far below this anyway.
#include <algorithm>
#include <cstddef>
#include <string>

namespace tavelo::agente {

inline constexpr std::size_t kMaxRunOutput = 4u << 20;

inline void appendRunOutput(std::string& out, const char* data, std::size_t size) {
  if (out.size() >= kMaxRunOutput) return;
  out.append(data, std::min(size, kMaxRunOutput - out.size()));
}

}  // namespace tavelo::agente
