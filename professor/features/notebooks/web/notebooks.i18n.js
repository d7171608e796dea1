// The notebook cards' chips: Portuguese → [Spanish, English].
texts({
  'Offline': ['Sin conexión', 'Offline'],
  'Atualizar agente': ['Actualizar agente', 'Update agent'],
  'Agente desatualizado': ['Agente desactualizado', 'Outdated agent'],
  'Aluno é admin': ['Alumno es admin', 'Student is admin'],
  'Aluno é administrador': ['El alumno es administrador', 'Student is an administrator'],
  'Com essa conta o aluno pode desfazer travas.': ['Con esa cuenta el alumno puede deshacer bloqueos.', 'With that account the student can undo locks.'],
  'Windows Home': ['Windows Home', 'Windows Home'],
  'Algumas travas não funcionam nesta edição.': ['Algunos bloqueos no funcionan en esta edición.', 'Some locks do not work in this edition.'],
}, [
  [/^Versão (.+)\.$/, 'Versión $1.', 'Version $1.'],
]);
