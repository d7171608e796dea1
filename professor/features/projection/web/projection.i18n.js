// Showing one student's screen to the class: Portuguese → [Spanish, English].
texts({
  'Exibir aluno': ['Mostrar alumno', 'Show student'],
  'Mostra a tela do notebook escolhido nos outros notebooks, em tela cheia.': ['Muestra la pantalla del portátil elegido en los demás portátiles, a pantalla completa.', 'Shows the chosen laptop’s screen on the other laptops, full screen.'],
  'Exibir': ['Mostrar', 'Show'],
  'Escolha um notebook': ['Elija un portátil', 'Choose a laptop'],
  'O notebook está desligado': ['El portátil está apagado', 'The laptop is off'],
  'Mostrar a tela deste aluno para a turma?': ['¿Mostrar la pantalla de este alumno a la clase?', 'Show this student’s screen to the class?'],
  'Mostrar': ['Mostrar', 'Show'],
  'Mostrando para a turma a tela': ['Mostrando a la clase la pantalla', 'Showing the class the screen'],
  'Mostrando para a turma a tela de': ['Mostrando a la clase la pantalla de', 'Showing the class the screen of'],
  'Parar': ['Detener', 'Stop'],
  'o notebook escolhido esta desligado': ['el portátil elegido está apagado', 'the chosen laptop is off'],
  'nao ha outros notebooks ligados para mostrar': ['no hay otros portátiles encendidos para mostrar', 'there are no other laptops on to show it to'],
});
