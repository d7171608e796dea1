#pragma once
// Synthetic pointer and keyboard input.

namespace tavelo::agente {

class IInput {
 public:
  virtual ~IInput() = default;
  virtual void moveTo(int x, int y) = 0;  // physical pixels
  virtual void button(bool right, bool down) = 0;
  virtual void wheel(int delta) = 0;  // 120 a notch, positive away from the user
  virtual void unicodeKey(char16_t unit, bool up) = 0;
  virtual void virtualKey(int vk, bool up) = 0;
};

}  // namespace tavelo::agente
