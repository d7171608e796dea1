// Test tool for the end-to-end run under Wine: exits 0 when a visible top-level window of the
// class named on the command line exists on this desktop, 1 when none does, 2 on a usage error.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowW(argv[1], nullptr);
  return window && IsWindowVisible(window) ? 0 : 1;
}
