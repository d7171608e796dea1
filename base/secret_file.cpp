#include "base/secret_file.h"

#include "base/files_os.h"
#include "base/log.h"

namespace tavelo {

void tightenSecretFile(const std::filesystem::path& file) {
  bool changed = false;
  const std::string name = file.filename().string();
  if (auto ec = restrictToOwner(file, changed))
    logging::logf("%s: nao consegui restringir o acesso a 0600: %s", name.c_str(), ec.message().c_str());
  else if (changed)
    logging::logf("%s estava acessivel a outros usuarios; voltou a 0600", name.c_str());
}

}  // namespace tavelo
