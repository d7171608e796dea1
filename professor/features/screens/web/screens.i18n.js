// The live view, screenshots and recording: Portuguese → [Spanish, English].
texts({
  'Print pedido…': ['Captura pedida…', 'Screenshot requested…'],
  'Aguarde a imagem aparecer para gravar': ['Espere a que aparezca la imagen para grabar', 'Wait for the picture before recording'],
  'Este navegador não grava vídeo': ['Este navegador no graba video', 'This browser does not record video'],
  'Gravação salva': ['Grabación guardada', 'Recording saved'],
  'Tira uma foto da tela; ela baixa sozinha neste computador.': ['Toma una foto de la pantalla; se descarga sola en este equipo.', 'Takes a picture of the screen; it downloads by itself on this computer.'],
  'Print': ['Captura', 'Screenshot'],
  'Gravar': ['Grabar', 'Record'],
  'Mais ações': ['Más acciones', 'More actions'],
  'Voltar': ['Volver', 'Back'],
}, [
  [/^Parar \((\d+:\d+)\)$/, 'Detener ($1)', 'Stop ($1)'],
  [/^Print de (.+) baixado$/, 'Captura de $1 descargada', 'Screenshot of $1 downloaded'],
]);
