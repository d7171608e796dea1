#include "agente/service/helper_frames.h"

#include "ipc/conn.h"
#include "proto/binary.h"

namespace tavelo::agente {

HelperFrame classifyHelperFrame(ipc::Kind kind, std::string_view payload) {
  if (kind == ipc::Kind::json)
    return payload.size() > kMaxHelperText ? HelperFrame::tooLarge : HelperFrame::json;
  if (kind != ipc::Kind::binary || payload.size() < proto::kMinBinaryMessage)
    return HelperFrame::unwanted;
  const std::size_t cap = proto::notebookBinaryCap(static_cast<std::uint8_t>(payload[0]));
  if (cap == 0) return HelperFrame::unwanted;
  return payload.size() > cap ? HelperFrame::tooLarge : HelperFrame::binary;
}

}  // namespace tavelo::agente
