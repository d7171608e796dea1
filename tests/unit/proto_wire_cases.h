#pragma once
// Checks a feature's reader and writer against the JSON each value travels as: the writer's
// message encodes to exactly that text, and the reader gets the value back from it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "proto/msg.h"

namespace tavelo::proto::testing {

template <class Value>
struct WireCase {
  Value value;
  std::string json;
};

template <class Value, class Write, class Read>
void expectWireCases(const std::vector<WireCase<Value>>& cases, Write write, Read read) {
  for (const WireCase<Value>& c : cases) {
    EXPECT_EQ(encode(write(c.value)), c.json);
    auto decoded = decode(c.json);
    ASSERT_TRUE(decoded) << c.json;
    EXPECT_EQ(read(*decoded), std::optional<Value>(c.value)) << c.json;
  }
}

// Messages the reader must not take for its own.
template <class Read>
void expectRefused(const std::vector<std::string>& jsons, Read read) {
  for (const std::string& json : jsons) {
    auto decoded = decode(json);
    ASSERT_TRUE(decoded) << json;
    EXPECT_FALSE(read(*decoded)) << json;
  }
}

}  // namespace tavelo::proto::testing
