#pragma once
// The teacher's Windows version in one line, from the values the system keeps in its registry.
#include <string>

namespace tavelo::professor {

// "<product> <display version> build <build>", without the parts the registry lacks; a build
// above 21999 is Windows 11, which still names itself "Windows 10" there.
std::string describeWindows(std::string product, const std::string& displayVersion, const std::string& build);

}  // namespace tavelo::professor
