#pragma once
// Receives the teacher's wallpaper on the service: checks the picture, keeps it as the one
// "papel-de-parede.<kind>" of the data folder (or removes it), puts the wallpaper policy in force
// again and asks the desktop to show the picture. Pushes are carried out one at a time in the
// order they arrived; one that arrives while another is being carried out waits, and a newer one
// takes the place of a waiting one, so the newest always ends up in place.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::agente::features::wallpaper {

inline constexpr std::size_t kMaxPictureBytes = 8388608;  // 8 MiB

struct ReceiverOutputs {
  std::function<std::string()> applyPolicy;  // failures, "" for none
  std::function<std::optional<std::string>()> systemPicture;  // the system's default picture
  std::function<void(const std::string& path)> show;          // on the student's desktop
  // Runs the work on a task of its own.
  std::function<void(std::function<void()>)> start;
};

class PictureReceiver {
 public:
  PictureReceiver(std::filesystem::path dataDir, ReceiverOutputs out) : dataDir_(std::move(dataDir)), out_(std::move(out)) {}

  // `base64`: the picture, or empty to go back to the system's picture.
  void submit(std::string base64);

 private:
  void drain();
  void carryOut(const std::string& base64);
  // False when the picture was refused or is the one already in place (nothing else to do).
  bool store(const std::string& base64);
  void removeAll();

  const std::filesystem::path dataDir_;
  const ReceiverOutputs out_;
  std::mutex mu_;  // the fields below
  std::optional<std::string> waiting_;
  bool busy_ = false;
};

}  // namespace tavelo::agente::features::wallpaper
