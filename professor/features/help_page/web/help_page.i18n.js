// The panel's links into the help page, and the help page's frame (title, tabs, search):
// Portuguese → [Spanish, English].
texts({
  'Um notebook não aparece? Veja o que conferir': ['¿Un portátil no aparece? Vea qué revisar', 'A laptop does not show up? See what to check'],
  'Testes no notebook que não aparece': ['Pruebas en el portátil que no aparece', 'Tests on the laptop that does not show up'],
  'Tavelo · Ajuda': ['Tavelo · Ayuda', 'Tavelo · Help'],
  'Assuntos da ajuda': ['Temas de la ayuda', 'Help topics'],
  'Rede': ['Red', 'Network'],
  'Testes': ['Pruebas', 'Tests'],
  'Instalação': ['Instalación', 'Installation'],
  'No dia a dia': ['En el día a día', 'Day to day'],
  'Atividades da aula': ['Actividades de la clase', 'Lesson activities'],
  'Procurar na ajuda': ['Buscar en la ayuda', 'Search the help'],
  'Nada encontrado. Tente outra palavra.': ['No se encontró nada. Pruebe otra palabra.', 'Nothing found. Try another word.'],
  'Se aparecer': ['Si aparece', 'If you see'],
  'Quer dizer': ['Quiere decir', 'It means'],
});
