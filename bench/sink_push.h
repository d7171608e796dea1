#pragma once
// The sink's half of the file fan-out baseline: a file written to every idle connection as the
// console sends one (its opening message, the data in chunks of kind 3 each made when its turn
// comes, its closing message), one write in flight per connection, so the two are measured
// moving the same bytes in the same messages on the same network layer.
#include <memory>
#include <string>

#include "bench/sink_relay.h"

namespace tavelo::bench {

// Starts the pushes and returns at once; the number of connections the file goes to. The bytes
// are held once, shared by every push, until the last one ends.
int pushFile(SinkRelay& relay, const std::string& name, std::shared_ptr<const std::string> data);

}  // namespace tavelo::bench
