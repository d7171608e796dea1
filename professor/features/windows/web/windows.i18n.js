// Closing windows and listing programs: Portuguese → [Spanish, English].
texts({
  'Fechar janelas?': ['¿Cerrar ventanas?', 'Close windows?'],
  'Os navegadores fecham mesmo que o aluno não responda. Outros programas com trabalho não salvo perguntam antes de fechar.': ['Los navegadores se cierran aunque el alumno no responda. Otros programas con trabajo sin guardar preguntan antes de cerrarse.', 'Browsers close even if the student does not answer. Other programs with unsaved work ask before closing.'],
  'Ver programas': ['Ver programas', 'See programs'],
  'Lista as janelas abertas em cada notebook.': ['Lista las ventanas abiertas en cada portátil.', 'Lists the open windows on each laptop.'],
  'Fecha os programas abertos pelo aluno.': ['Cierra los programas abiertos por el alumno.', 'Closes the programs the student opened.'],
  'Janelas fechadas': ['Ventanas cerradas', 'Windows closed'],
  'Ver': ['Ver', 'See'],
  'Programas abertos': ['Programas abiertos', 'Open programs'],
  'Nenhuma janela (ou sem resposta ainda).': ['Ninguna ventana (o todavía sin respuesta).', 'No window (or no answer yet).'],
  'Janela': ['Ventana', 'Window'],
  '◄ em uso': ['◄ en uso', '◄ in use'],
  'Fechar janelas': ['Cerrar ventanas', 'Close windows'],
}, [
  [/^Pedir a lista de janelas de (\d+) notebooks\?$/, '¿Pedir la lista de ventanas de $1 portátiles?', 'Ask $1 laptops for their window lists?'],
]);
