#pragma once
// Joins the calling thread to COM's multithreaded apartment for as long as it lives, so that an
// object made on one thread may be used on another (the JPEG encoder and decoder). Declare it
// before the COM interfaces it serves: they must be released before it leaves.
#include <objbase.h>

namespace tavelo::agente::win32 {

struct ComApartment {
  ComApartment() : ready(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComApartment() {
    if (ready) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ready;
};

}  // namespace tavelo::agente::win32
