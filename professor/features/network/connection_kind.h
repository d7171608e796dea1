#pragma once
// How the teacher's computer is connected ("/api/rede"): many school Wi-Fi networks keep the
// notebooks from reaching a console that is itself on Wi-Fi, so the panel warns about it.
#include <string>
#include <vector>

#include "professor/app/console_os.h"

namespace tavelo::professor {

// {"tipo":"cabo"|"wifi"|"","ip":...}: the first wired adapter, else the first wireless one.
std::string connectionKindJson(const std::vector<ActiveAdapter>& adapters);

}  // namespace tavelo::professor
