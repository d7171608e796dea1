#pragma once
// Design lengths are given at 96 DPI and scaled for the display.

namespace tavelo::agente::ui {

// The system DPI over 96; never below 1.
double uiScaleForDpi(int dpi);

struct Scale {
  double factor = 1.0;
  // A design length on screen: integer part of L × factor + 0.5.
  int operator()(double length) const { return static_cast<int>(length * factor + 0.5); }
};

}  // namespace tavelo::agente::ui
