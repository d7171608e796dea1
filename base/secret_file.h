#pragma once
// Files that hold a secret (pairing token, private key, panel key, password hash, the notebooks'
// configuration) must be readable by their owner only; one left wider, say copied by hand, is
// tightened when the program starts.
#include <filesystem>

namespace tavelo {

// Brings `file` back to 0600 when group or others have any access, with one log line naming the
// file (never its content). A missing file is left alone.
void tightenSecretFile(const std::filesystem::path& file);

}  // namespace tavelo
