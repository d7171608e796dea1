// Exam mode: Portuguese → [Spanish, English].
texts({
  'Modo prova': ['Modo examen', 'Exam mode'],
  'Por um tempo, os notebooks só abrem os endereços liberados.': ['Por un tiempo, los portátiles solo abren las direcciones permitidas.', 'For a while, the laptops open only the allowed addresses.'],
  'Prova': ['Examen', 'Exam'],
  'Este notebook só abre os endereços liberados.': ['Este portátil solo abre las direcciones permitidas.', 'This laptop opens only the allowed addresses.'],
  'Endereços liberados': ['Direcciones permitidas', 'Allowed addresses'],
  'Minutos': ['Minutos', 'Minutes'],
  'Fechar os navegadores agora': ['Cerrar los navegadores ahora', 'Close the browsers now'],
  'Abrir o primeiro endereço nos notebooks': ['Abrir la primera dirección en los portátiles', 'Open the first address on the laptops'],
  'Modo prova ligado': ['Modo examen activado', 'Exam mode on'],
  'Modo prova encerrado': ['Modo examen terminado', 'Exam mode ended'],
  'Durante a prova os notebooks só abrem os endereços liberados, no Chrome, no Edge e no Firefox. Opera, Brave e outros navegadores são fechados.':
    ['Durante el examen los portátiles solo abren las direcciones permitidas, en Chrome, Edge y Firefox. Opera, Brave y otros navegadores se cierran.',
      'During the exam the laptops open only the allowed addresses, in Chrome, Edge and Firefox. Opera, Brave and other browsers are closed.'],
  'Endereços liberados (um por linha)': ['Direcciones permitidas (una por línea)', 'Allowed addresses (one per line)'],
  'Encerrar a prova': ['Terminar el examen', 'End the exam'],
  'Atualizar a prova': ['Actualizar el examen', 'Update the exam'],
  'Começar a prova': ['Comenzar el examen', 'Start the exam'],
  'Ver ou encerrar': ['Ver o terminar', 'See or end'],
  'nao foi possivel gravar sites.json': ['no se pudo guardar sites.json', 'could not write sites.json'],
  'escreva ao menos um endereco liberado, por exemplo escola.edu.br': ['escriba al menos una dirección permitida, por ejemplo escola.edu.br', 'write at least one allowed address, for example escola.edu.br'],
  'escola.edu.br': ['escola.edu.br', 'escola.edu.br'],
  'site-da-prova.com.br': ['site-da-prova.com.br', 'site-da-prova.com.br'],
}, [
  [/^Prova em andamento até (.+)\.$/, 'Examen en curso hasta las $1.', 'Exam running until $1.'],
  [/^Modo prova até ([^:]+): (.*)$/, 'Modo examen hasta las $1: $2', 'Exam mode until $1: $2'],
]);
