// Locking the screens: Portuguese → [Spanish, English].
texts({
  'Cobre a tela e trava mouse e teclado.': ['Cubre la pantalla y bloquea ratón y teclado.', 'Covers the screen and locks mouse and keyboard.'],
  'Bloqueio enviado': ['Bloqueo enviado', 'Lock sent'],
  'Desbloquear': ['Desbloquear', 'Unlock'],
  'Libera a tela dos alunos.': ['Libera la pantalla de los alumnos.', 'Frees the students’ screens.'],
  'Desbloqueio enviado': ['Desbloqueo enviado', 'Unlock sent'],
  'Bloqueado': ['Bloqueado', 'Locked'],
  'Bloquear': ['Bloquear', 'Lock'],
});
