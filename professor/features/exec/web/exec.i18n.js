// Running a command line: Portuguese → [Spanish, English].
texts({
  'Executar comando': ['Ejecutar comando', 'Run command'],
  'Roda uma linha de comando em cada notebook do alvo e mostra a resposta de cada um.': ['Ejecuta una línea de comandos en cada portátil del destino y muestra la respuesta de cada uno.', 'Runs a command line on each laptop of the target and shows each one’s answer.'],
  'Comando': ['Comando', 'Command'],
  'A linha roda em cada notebook do alvo, com o tempo limite de 30 segundos.': ['La línea se ejecuta en cada portátil del destino, con un tiempo límite de 30 segundos.', 'The line runs on each laptop of the target, with a 30-second time limit.'],
  'Continuar': ['Continuar', 'Continue'],
  'Executar comando?': ['¿Ejecutar comando?', 'Run command?'],
  'Executar': ['Ejecutar', 'Run'],
  'Comando enviado…': ['Comando enviado…', 'Command sent…'],
  'Comando não enviado': ['Comando no enviado', 'Command not sent'],
  'Resultado do comando': ['Resultado del comando', 'Command result'],
  'Nenhuma resposta.': ['Ninguna respuesta.', 'No answer.'],
  '(sem saída)': ['(sin salida)', '(no output)'],
}, [
  [/^(\d+) notebook\(s\) alcançado\(s\)\.$/, '$1 portátil(es) alcanzado(s).', '$1 laptop(s) reached.'],
  [/^(\d+) de (\d+) notebook\(s\) responderam\.$/, '$1 de $2 portátil(es) respondieron.', '$1 of $2 laptop(s) answered.'],
  [/^(.+) · código (-?\d+)$/, '$1 · código $2', '$1 · code $2'],
]);
