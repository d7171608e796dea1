#pragma once
// The console's capabilities, plugged into its kernels.
#include "professor/app/kernels.h"

namespace tavelo::professor {

// Registers every capability, in the order of the list; call once, after the kernels are made
// and before any listener starts.
void registerFeatures(Kernels& kernels);

}  // namespace tavelo::professor
