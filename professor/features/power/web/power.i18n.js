// Logoff, restart and shutdown: Portuguese → [Spanish, English].
texts({
  'Fazer logoff?': ['¿Cerrar sesión?', 'Log off?'],
  'O aluno perde o que não estiver salvo.': ['El alumno pierde lo que no haya guardado.', 'The student loses whatever is not saved.'],
  'Fazer logoff': ['Cerrar sesión', 'Log off'],
  'Reiniciar?': ['¿Reiniciar?', 'Restart?'],
  'Os notebooks reiniciam em 5 segundos.': ['Los portátiles se reinician en 5 segundos.', 'The laptops restart in 5 seconds.'],
  'Reiniciar': ['Reiniciar', 'Restart'],
  'Desligar?': ['¿Apagar?', 'Shut down?'],
  'Os notebooks desligam em 5 segundos.': ['Los portátiles se apagan en 5 segundos.', 'The laptops shut down in 5 seconds.'],
  'Desligar': ['Apagar', 'Shut down'],
  'Logoff': ['Cerrar sesión', 'Log off'],
  'Encerra a sessão do aluno.': ['Cierra la sesión del alumno.', 'Ends the student’s session.'],
  'Reinicia os notebooks.': ['Reinicia los portátiles.', 'Restarts the laptops.'],
  'Desliga os notebooks.': ['Apaga los portátiles.', 'Shuts the laptops down.'],
  'Comando enviado': ['Comando enviado', 'Command sent'],
});
