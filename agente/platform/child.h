#pragma once
// A process this program started and may wait for or end.

namespace tavelo::agente {

class IChild {
 public:
  virtual ~IChild() = default;
  virtual bool running() = 0;
  // Blocks until the process exits.
  virtual void wait() = 0;
  virtual void kill() = 0;
};

}  // namespace tavelo::agente
