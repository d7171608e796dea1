// The school's release password: Portuguese → [Spanish, English].
texts({
  'Senha de liberação': ['Contraseña de desbloqueo', 'Release password'],
  'Pelo menos 6 caracteres. Guarde-a: é ela que libera as travas de um notebook quando o professor autoriza.':
    ['Al menos 6 caracteres. Guárdela: es la que libera los bloqueos de un portátil cuando el profesor lo autoriza.', 'At least 6 characters. Keep it: it releases a laptop’s locks when the teacher allows it.'],
  'Nova senha…': ['Nueva contraseña…', 'New password…'],
  'Senha definida': ['Contraseña definida', 'Password set'],
  'Senha não definida': ['Contraseña no definida', 'Password not set'],
  'Defina a senha de liberação desta escola': ['Defina la contraseña de desbloqueo de esta escuela', 'Set this school’s release password'],
  'Com ela, um aluno pode liberar as travas do próprio notebook por alguns minutos quando o professor autorizar.':
    ['Con ella, un alumno puede liberar los bloqueos de su propio portátil por unos minutos cuando el profesor lo autorice.',
      'With it, a student can release the locks of their own laptop for a few minutes when the teacher allows it.'],
  'Definir senha': ['Definir contraseña', 'Set password'],
});
