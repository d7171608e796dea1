#include <gtest/gtest.h>

#include <fstream>

#include "professor/features/shared_folder/hub_files.h"
#include "professor/features/shared_folder/shared_folder.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

TEST(SharedFolder, ShareclearEmptiesTheConsoleCopyAndGoesToEveryConnectedNotebook) {
  Room<TestKernels> f;
  f.os.desktop = f.dir.path();
  FeatureContext context(f.kernels);
  auto& deliveries = context.own<Deliveries>(f.dir.path() / "entregas", context.own<DisplayNames>(f.dir.path() / "n.json"),
                                             context.registry, context.post);
  registerSharedFolder(context, deliveries);
  const auto folder = f.dir.path() / "pasta compartilhada";
  std::filesystem::create_directories(folder);
  for (const char* name : {"aula.pdf", "desktop.ini", "~$aula.docx"}) std::ofstream(folder / name) << "x";
  EXPECT_EQ(bodyOf(f.post("/api/cmd", R"({"t":"cmd","c":"shareclear","ids":["a1"]})")), "2");
  EXPECT_EQ(f.written("a2"), (std::vector<std::string>{R"({"t":"cmd","c":"shareclear"})"}));
  EXPECT_FALSE(std::filesystem::exists(folder / "aula.pdf"));
  EXPECT_TRUE(std::filesystem::exists(folder / "desktop.ini"));
  EXPECT_TRUE(std::filesystem::exists(folder / "~$aula.docx"));
}

TEST(SharedFolder, OnlyLooseFilesWithUsualNamesTakePart) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  for (const char* name : {"b.txt", "a b.pdf", ".oculto", "x.part", "Desktop.INI", "vazio.txt"})
    std::ofstream(dir.path() / name) << (std::string(name) == "vazio.txt" ? "" : "abc");
  EXPECT_EQ(shareListText(scanSharedFolder(dir.path())), R"({"a b.pdf":3,"b.txt":3})");
}

}  // namespace
