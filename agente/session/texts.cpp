#include "agente/session/texts.h"

#include <array>

#include "base/files.h"
#include "base/strings.h"

namespace tavelo::agente {

namespace {

constexpr std::size_t kMaxConfigBytes = 64 * 1024;

using Texts = std::array<std::string_view, 3>;

// In the order of TextKey.
constexpr std::array<Texts, 24> kTable{{
    {"Identifique-se", "Identifícate", "Who are you?"},
    {"O professor pediu o seu nome para a chamada desta aula.", "El profesor pidió tu nombre para la asistencia de esta clase.",
     "Your teacher asked for your name for this class roll."},
    {"Seu nome", "Tu nombre", "Your name"},
    {"Turma ou número (opcional)", "Grupo o número (opcional)", "Class or number (optional)"},
    {"Enviar", "Enviar", "Send"},
    {"Fechar", "Cerrar", "Close"},
    {"Nome enviado", "Nombre enviado", "Name sent"},
    {"Obrigado! O professor já recebeu.", "¡Gracias! El profesor ya lo recibió.", "Thanks! Your teacher received it."},
    {"Enquete da turma", "Encuesta de la clase", "Class poll"},
    {"Resposta enviada", "Respuesta enviada", "Answer sent"},
    {"Conversa com o professor", "Conversación con el profesor", "Chat with your teacher"},
    {"Só o professor vê o que você escrever aqui.", "Solo el profesor ve lo que escribas aquí.",
     "Only your teacher sees what you write here."},
    {"O professor já foi avisado. Se quiser, escreva sua dúvida.", "El profesor ya fue avisado. Si quieres, escribe tu duda.",
     "Your teacher was notified. You may write your question."},
    {"Sua mensagem", "Tu mensaje", "Your message"},
    {"Você", "Tú", "You"},
    {"Professor", "Profesor", "Teacher"},
    {"(aguarde um instante antes de enviar outra mensagem)", "(espera un momento antes de enviar otro mensaje)",
     "(wait a moment before sending another message)"},
    {"Pen drive liberado", "Memoria USB liberada", "USB drive unlocked"},
    {"Por %s minutos. Se já estiver conectado, retire e coloque de novo.",
     "Por %s minutos. Si ya está conectado, retíralo y vuelve a conectarlo.",
     "For %s minutes. If it is already plugged in, unplug it and plug it again."},
    {"Pen drive travado", "Memoria USB bloqueada", "USB drive locked"},
    {"O tempo liberado terminou.", "Terminó el tiempo liberado.", "The unlocked time is over."},
    {"Modo prova", "Modo examen", "Exam mode"},
    {"Este navegador foi fechado. Use o Chrome, o Edge ou o Firefox.", "Este navegador se cerró. Usa Chrome, Edge o Firefox.",
     "This browser was closed. Use Chrome, Edge or Firefox."},
    {"Sem conexão com o professor", "Sin conexión con el profesor", "No connection to the teacher"},
}};
static_assert(kTable.size() == static_cast<std::size_t>(TextKey::noConnection) + 1);

}  // namespace

Language languageOfConfig(std::string_view cfgText) {
  for (const std::string& line : split(cfgText, '\n')) {
    const auto eq = line.find('=');
    if (eq == std::string::npos || !iequals(trim(std::string_view(line).substr(0, eq)), "lang")) continue;
    const std::string value = toLower(trim(std::string_view(line).substr(eq + 1)));
    if (value == "en") return Language::english;
    if (value == "es") return Language::spanish;
  }
  return Language::portuguese;
}

Language processLanguage(const std::filesystem::path& folder) {
  static const Language language = [&] {
    auto text = readFile(folder / "agente.cfg", kMaxConfigBytes);
    return text ? languageOfConfig(*text) : Language::portuguese;
  }();
  return language;
}

std::string_view textOf(TextKey key, Language language) {
  return kTable[static_cast<std::size_t>(key)][static_cast<std::size_t>(language)];
}

std::string textWith(TextKey key, Language language, std::string_view value) {
  std::string text(textOf(key, language));
  if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace tavelo::agente
