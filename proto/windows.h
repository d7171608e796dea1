#pragma once
// The user's windows on the wire: the "windows" command and its answer (the "windows" report
// with `list`), and "closewin" whose `text` says how firmly to close them.
#include <optional>
#include <string_view>
#include <vector>

#include "proto/msg.h"

namespace tavelo::proto {

inline constexpr std::string_view kWindowsCommand = "windows";

Msg toWindowsReport(std::vector<WinItem> windows);
std::optional<std::vector<WinItem>> readWindowsReport(const Msg& msg);

// "" asks politely, "force" also kills browsers that do not close, "routine" is the schedule's
// gentle variant. Any other text asks politely.
enum class CloseWindows { polite, force, routine };

Msg toCloseWindowsCommand(CloseWindows how);
std::optional<CloseWindows> readCloseWindowsCommand(const Msg& msg);

}  // namespace tavelo::proto
