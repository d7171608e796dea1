// Notices: Portuguese → [Spanish, English].
texts({
  'Enviar aviso': ['Enviar aviso', 'Send notice'],
  'Mostra uma mensagem na tela inteira do aluno.': ['Muestra un mensaje en toda la pantalla del alumno.', 'Shows a message over the student’s whole screen.'],
  'Aviso': ['Aviso', 'Notice'],
  'Apagar aviso': ['Borrar aviso', 'Clear notice'],
  'Fecha o aviso que está na tela.': ['Cierra el aviso que está en la pantalla.', 'Closes the notice on the screen.'],
  'Aviso apagado': ['Aviso borrado', 'Notice cleared'],
  'O aviso cobre a tela do aluno até ele clicar em “Entendi”.': ['El aviso cubre la pantalla del alumno hasta que haga clic en “Entendi”.', 'The notice covers the student’s screen until they click “Entendi”.'],
  'Digite a mensagem…': ['Escriba el mensaje…', 'Type the message…'],
  'Aviso enviado': ['Aviso enviado', 'Notice sent'],
});
