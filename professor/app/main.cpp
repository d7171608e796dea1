#include "base/files.h"
#include "professor/app/console.h"
#include "professor/app/console_os.h"
#include "professor/app/options.h"

int main(int argc, char** argv) {
  using namespace tavelo::professor;
  Options options = parseOptions(argc, argv);
  auto os = makeConsoleOs();
  Console console(std::move(options), tavelo::executablePath().parent_path(), *os);
  return console.run();
}
