#include "agente/platform/win32/command_line.h"

namespace tavelo::agente::win32 {

std::wstring quoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  // Backslashes are literal except before a quote, where each one must be doubled.
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring argumentList(const std::vector<std::wstring>& args) {
  std::wstring list;
  for (const auto& arg : args) list += (list.empty() ? L"" : L" ") + quoteArgument(arg);
  return list;
}

std::wstring commandLine(const std::wstring& program, const std::vector<std::wstring>& args) {
  const std::wstring list = argumentList(args);
  return quoteArgument(program) + (args.empty() ? L"" : L" " + list);
}

}  // namespace tavelo::agente::win32
