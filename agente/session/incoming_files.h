#pragma once
// The one reader of the files the console sends ("filebegin", chunks of kind 3, "fileend"): each
// file goes to the destination whose prefix its name has (the longest; the prefix is taken off),
// and only there. One file comes at a time, so a newer one, whatever its destination, ends an
// unfinished one. The destination's receiver stores it and reports the outcome to its capability.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "agente/session/file_receiver.h"
#include "agente/session/helper.h"

namespace tavelo::agente {

class IncomingFiles {
 public:
  // Registers for the file messages, the chunks and the console's link state on `helper`.
  explicit IncomingFiles(Helper& helper);

  // One capability owns a prefix ("" takes every name no other prefix claims); a second owner
  // throws DuplicateOwner. Partial files an earlier run left in its folder are removed.
  void addDestination(std::string prefix, std::shared_ptr<FileReceiver> receiver);

  // What the helper's reader hands over, in the order it came.
  void begin(const std::string& name, std::int64_t size);
  void chunk(std::string_view bytes);
  void end();
  void connectionLost();

 private:
  // The destination of `name`, with the name it gets there; null when none takes it.
  std::shared_ptr<FileReceiver> route(const std::string& name, std::string& rest) const;

  std::map<std::string, std::shared_ptr<FileReceiver>> destinations_;  // complete before the reader starts
  std::mutex mu_;
  std::shared_ptr<FileReceiver> current_;  // the destination of the file on its way
};

}  // namespace tavelo::agente
