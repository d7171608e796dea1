#pragma once
// File names that come from elsewhere (a notebook, the panel, the console) made safe to create in
// one of our folders, and moving a finished file in without ever replacing another.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelo {

// A path from UTF-8 text and back (Windows paths are UTF-16; the narrow constructor would read
// the text in the ANSI code page).
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Of(const std::filesystem::path& path);

// The last element of a name written with either separator ("a\\b/c.txt" -> "c.txt").
std::string lastPathElement(std::string_view name);

// A name safe on Windows and here, and shown as it is: the last path element, with < > : " / \ |
// ? * and control characters turned into "_", Unicode format characters (direction marks and
// overrides, zero-width characters) removed, blanks and dots trimmed at both ends, and a reserved
// device name (CON, NUL, COM1, COM¹, CONIN$ ...) given a leading "_". `fallback` when nothing is left.
// Console and agent clean every name from the other side with it.
std::string safeFileName(std::string_view name, std::string_view fallback = "arquivo");

// A name made safe as part of a file name: every run of characters other than ASCII letters,
// digits, ".", "_" and "-" becomes one "_".
std::string fileNamePart(std::string_view name);

// "stem (n).ext": the counter goes before the last extension, or at the end without one.
std::string numberedName(std::string_view name, int n);

// True when `path`, written out lexically, lies strictly inside `folder`.
bool isInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

// Renames `from` to `to` only when nothing is at `to`; errc::file_exists otherwise.
std::error_code moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `from` into `folder` as `name`, or as the first free "name (n)" from 2 on; the path it
// took, or nothing (with `error` set) when the move failed for another reason than a taken name.
std::optional<std::filesystem::path> moveToFreeName(const std::filesystem::path& from,
                                                    const std::filesystem::path& folder, std::string_view name,
                                                    std::error_code& error);

}  // namespace tavelo
