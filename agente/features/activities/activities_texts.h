#pragma once
// What the activity windows and their toasts say, in the notebook's three languages.
#include "agente/session/texts.h"

namespace tavelo::agente::features::activities::texts {

inline constexpr Text kIdentTitle{"Identifique-se", "Identifícate", "Who are you?"};
inline constexpr Text kIdentText{"O professor pediu o seu nome para a chamada desta aula.",
                                 "El profesor pidió tu nombre para la asistencia de esta clase.",
                                 "Your teacher asked for your name for this class roll."};
inline constexpr Text kIdentName{"Seu nome", "Tu nombre", "Your name"};
inline constexpr Text kIdentGroup{"Turma ou número (opcional)", "Grupo o número (opcional)", "Class or number (optional)"};
inline constexpr Text kSend{"Enviar", "Enviar", "Send"};
inline constexpr Text kClose{"Fechar", "Cerrar", "Close"};
inline constexpr Text kIdentSent{"Nome enviado", "Nombre enviado", "Name sent"};
inline constexpr Text kIdentSentText{"Obrigado! O professor já recebeu.", "¡Gracias! El profesor ya lo recibió.",
                                     "Thanks! Your teacher received it."};
inline constexpr Text kPollTitle{"Enquete da turma", "Encuesta de la clase", "Class poll"};
inline constexpr Text kPollSent{"Resposta enviada", "Respuesta enviada", "Answer sent"};
inline constexpr Text kChatTitle{"Conversa com o professor", "Conversación con el profesor", "Chat with your teacher"};
inline constexpr Text kChatText{"Só o professor vê o que você escrever aqui.", "Solo el profesor ve lo que escribas aquí.",
                                "Only your teacher sees what you write here."};
inline constexpr Text kChatHelp{"O professor já foi avisado. Se quiser, escreva sua dúvida.",
                                "El profesor ya fue avisado. Si quieres, escribe tu duda.",
                                "Your teacher was notified. You may write your question."};
inline constexpr Text kChatField{"Sua mensagem", "Tu mensaje", "Your message"};
inline constexpr Text kChatYou{"Você", "Tú", "You"};
inline constexpr Text kChatTeacher{"Professor", "Profesor", "Teacher"};
inline constexpr Text kChatWait{"(aguarde um instante antes de enviar outra mensagem)",
                                "(espera un momento antes de enviar otro mensaje)",
                                "(wait a moment before sending another message)"};
inline constexpr Text kNoConnection{"Sem conexão com o professor", "Sin conexión con el profesor", "No connection to the teacher"};

}  // namespace tavelo::agente::features::activities::texts
