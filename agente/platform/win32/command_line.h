#pragma once
// Windows command lines are one string that each program splits again; these quote program
// and arguments so that the usual splitting (CommandLineToArgvW, the C runtime) gives them back.
#include <string>
#include <vector>

namespace tavelo::agente::win32 {

std::wstring quoteArgument(const std::wstring& arg);
std::wstring commandLine(const std::wstring& program, const std::vector<std::wstring>& args);
// The arguments alone, as the shell's parameter string (which it appends to the program's name).
std::wstring argumentList(const std::vector<std::wstring>& args);

}  // namespace tavelo::agente::win32
