#pragma once
// What the exam tells the student when it closed a browser, in the notebook's three languages.
#include "agente/session/texts.h"

namespace tavelo::agente::features::sites::texts {

inline constexpr Text kExamBrowser{"Modo prova", "Modo examen", "Exam mode"};
inline constexpr Text kExamBrowserText{"Este navegador foi fechado. Use o Chrome, o Edge ou o Firefox.",
                                       "Este navegador se cerró. Usa Chrome, Edge o Firefox.",
                                       "This browser was closed. Use Chrome, Edge or Firefox."};

}  // namespace tavelo::agente::features::sites::texts
