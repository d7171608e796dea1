#pragma once
// The block's service side, for tests that look at the record it keeps.
#include <memory>

#include "agente/features/block/block_state.h"
#include "agente/features/feature.h"

namespace tavelo::agente::features::block {

// Registers the block's service hooks and returns the record they keep.
std::shared_ptr<BlockRecord> registerBlockRecord(ServiceContext& context);

}  // namespace tavelo::agente::features::block
