// Test tool for the end-to-end run under Wine, registered as the program that opens http
// addresses: appends its second argument (the address) and a line feed to the file named by the
// first, so the test sees what the console asked the system to open. Exits 2 on a usage error.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  std::FILE* out = _wfopen(argv[1], L"ab");
  if (!out) return 1;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
  if (bytes > 1) {
    char* text = new char[bytes];
    WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, text, bytes, nullptr, nullptr);
    std::fprintf(out, "%s\n", text);
    delete[] text;
  }
  std::fclose(out);
  return 0;
}
