// Asking support for help: Portuguese → [Spanish, English].
texts({
  'Relatar problema': ['Informar problema', 'Report problem'],
  'Montando o relatório…': ['Armando el informe…', 'Putting the report together…'],
  'Descreva o que aconteceu (pelo menos 10 letras).': ['Describa lo que pasó (al menos 10 letras).', 'Describe what happened (at least 10 letters).'],
  'Mensagem não enviada': ['Mensaje no enviado', 'Message not sent'],
  'Mensagem enviada ao suporte': ['Mensaje enviado al soporte', 'Message sent to support'],
  'O que aconteceu?': ['¿Qué pasó?', 'What happened?'],
  'E-mail para a resposta': ['Correo para la respuesta', 'E-mail for the answer'],
  'seu.email@escola.br': ['seu.email@escola.br', 'seu.email@escola.br'],
  'A mensagem vai para o suporte, que responde no e-mail informado.': ['El mensaje va al soporte, que responde al correo indicado.', 'The message goes to support, who answer at the e-mail given.'],
  'Enviar junto o relatório técnico (sem senhas nem dados de alunos)': ['Enviar también el informe técnico (sin contraseñas ni datos de alumnos)', 'Send the technical report too (no passwords or student data)'],
  'Ver o que será enviado': ['Ver lo que se enviará', 'See what will be sent'],
}, [
  [/^Relatório indisponível: (.*)$/, 'Informe no disponible: {1}', 'Report unavailable: {1}'],
  [/^Protocolo (.+)$/, 'Protocolo $1', 'Ticket $1'],
]);
