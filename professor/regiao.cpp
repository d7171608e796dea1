#include "professor/regiao.h"

#include "base/files.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::professor {

bool fusoValido(std::string_view fuso) {
  if (fuso.size() < 3 || fuso.size() > 60) return false;
  for (char c : fuso) {
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view(" .()+,'-").find(c) == std::string_view::npos) return false;
  }
  return true;
}

void aplicaRegiao(Regiao& regiao, const json::Json& fields) {
  std::string pais, fuso, idioma;
  if (json::readString(fields, "pais", pais)) {
    std::size_t n = countCodePoints(pais);
    if (n >= 1 && n <= 3) regiao.pais = toUpper(pais);
  }
  if (json::readString(fields, "fuso", fuso) && fusoValido(fuso)) regiao.fuso = fuso;
  if (json::readString(fields, "idioma", idioma) && (idioma == "pt" || idioma == "es" || idioma == "en"))
    regiao.idioma = idioma;
}

std::string ntpServers(const Regiao& regiao) {
  if (regiao.pais == "BR") return "a.st1.ntp.br b.st1.ntp.br time.windows.com";
  return "time.windows.com pool.ntp.org";
}

json::OrderedJson regiaoJson(const Regiao& regiao) {
  return {{"pais", regiao.pais}, {"fuso", regiao.fuso}, {"idioma", regiao.idioma}};
}

void RegiaoStore::load() {
  auto text = readFile(file_, 1 << 20);
  if (!text) return;
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) return;
  std::lock_guard lock(mu_);
  aplicaRegiao(regiao_, *parsed);
}

Regiao RegiaoStore::atual() const {
  std::lock_guard lock(mu_);
  return regiao_;
}

}  // namespace tavelo::professor
