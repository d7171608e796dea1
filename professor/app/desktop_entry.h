#pragma once
#include <string>
#include <string_view>

namespace tavelo::professor {

// Quotes one argument for an Exec line, so a path with blanks, quotes or dollar signs stays one
// argument and is never expanded.
std::string quoteExecArgument(std::string_view argument);
// Escapes a string value of a desktop entry (backslashes and line breaks).
std::string escapeEntryValue(std::string_view value);
// The desktop entry that starts the console and opens the panel.
std::string desktopEntry(const std::string& executable);

}  // namespace tavelo::professor
