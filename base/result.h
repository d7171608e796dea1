#pragma once
// What an operation that can fail and has something to give answers: the value, or the error
// text that says why there is none. It replaces the pair of an empty answer and a `std::string&`
// out-parameter, so a caller cannot read the value without first seeing whether there is one.
// Operations that give nothing back keep answering their error text ("" on success).
#include <concepts>
#include <optional>
#include <string>
#include <utility>

namespace tavelo {

// The failing side, spelled out at the return (`return Failure{"..."};`) so that a text can
// never be taken for the value of a Result<std::string>.
struct Failure {
  std::string error;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  // Anything that converts to T (a std::unique_ptr<Derived> for a Result<std::unique_ptr<Base>>).
  template <typename U>
    requires std::convertible_to<U&&, T>
  Result(U&& value) : value_(std::forward<U>(value)) {}
  Result(Failure failure) : error_(std::move(failure.error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
  T valueOr(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

  // Why there is no value; "" when there is one.
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace tavelo
