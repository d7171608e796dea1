#pragma once
// The protection items ("travas") a notebook can enforce, in their fixed order, and the item
// lists the console sends.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::agente::features::protections {

using Items = std::vector<std::string>;

// The known items in table order; the order also makes the shell signature.
inline constexpr std::array<std::string_view, 11> kItemOrder{
    "store", "camera", "config", "wallpaper", "lockscreen", "exec", "cmd", "powershell", "hotspot", "bigdl", "usb",
};

bool isItem(std::string_view name);
bool contains(const Items& items, std::string_view name);
// Every item but "powershell", in table order: what a notebook enforces before any choice.
Items defaultItems();
// A comma-separated list as the console sends it: trimmed, lower-cased, unknown names and
// repeats dropped, sorted in byte order ("none" and "" are the empty list).
Items parseItems(std::string_view text);
// Known names only, each once, sorted: a stored list as it is kept.
Items normaliseItems(const Items& items);
std::string joinItems(const Items& items, std::string_view separator = ",");

}  // namespace tavelo::agente::features::protections
