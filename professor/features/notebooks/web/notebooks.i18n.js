// The notebook cards' chips, renaming and forgetting: Portuguese → [Spanish, English].
texts({
  'Offline': ['Sin conexión', 'Offline'],
  'Atualizar agente': ['Actualizar agente', 'Update agent'],
  'Agente desatualizado': ['Agente desactualizado', 'Outdated agent'],
  'Aluno é admin': ['Alumno es admin', 'Student is admin'],
  'Aluno é administrador': ['El alumno es administrador', 'Student is an administrator'],
  'Com essa conta o aluno pode desfazer travas.': ['Con esa cuenta el alumno puede deshacer bloqueos.', 'With that account the student can undo locks.'],
  'Windows Home': ['Windows Home', 'Windows Home'],
  'Algumas travas não funcionam nesta edição.': ['Algunos bloqueos no funcionan en esta edición.', 'Some locks do not work in this edition.'],
  'Renomear': ['Renombrar', 'Rename'],
  'O nome que o painel mostra para este notebook.': ['El nombre que el panel muestra para este portátil.', 'The name the panel shows for this laptop.'],
  'Renomear notebook': ['Renombrar portátil', 'Rename laptop'],
  'Não foi possível renomear': ['No se pudo renombrar', 'Could not rename'],
  'Excluir do painel': ['Quitar del panel', 'Remove from panel'],
  'Excluir do painel?': ['¿Quitar del panel?', 'Remove from panel?'],
  'Excluído do painel': ['Quitado del panel', 'Removed from panel'],
  'Não foi possível excluir': ['No se pudo quitar', 'Could not remove'],
}, [
  [/^Versão (.+)\.$/, 'Versión $1.', 'Version $1.'],
  [/^Nome no Windows: (.*)\. Deixe vazio para voltar a ele\.$/, 'Nombre en Windows: $1. Déjelo vacío para volver a él.', 'Windows name: $1. Leave it empty to go back to it.'],
  [/^(.+) está offline\. Ele some da lista; se ligar de novo, volta sozinho\.$/,
    '$1 está sin conexión. Desaparece de la lista; si se vuelve a encender, vuelve solo.', '$1 is offline. It leaves the list; if it comes back on, it returns by itself.'],
]);
