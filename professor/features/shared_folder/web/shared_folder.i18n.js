// The shared folder: Portuguese → [Spanish, English].
texts({
  'Pasta compartilhada': ['Carpeta compartida', 'Shared folder'],
  'Abre neste PC a pasta que aparece em todos os notebooks.': ['Abre en este PC la carpeta que aparece en todos los portátiles.', 'Opens on this PC the folder that shows on every laptop.'],
  'Compartilhada': ['Compartida', 'Shared'],
  'Limpar compartilhada': ['Vaciar compartida', 'Empty shared'],
  'Apaga os arquivos da pasta compartilhada aqui e nos notebooks online.': ['Borra los archivos de la carpeta compartida aquí y en los portátiles en línea.', 'Deletes the shared folder’s files here and on the laptops online.'],
  'Limpar pasta': ['Vaciar carpeta', 'Empty folder'],
  'Pasta compartilhada aberta neste PC': ['Carpeta compartida abierta en este PC', 'Shared folder opened on this PC'],
  'Não foi possível abrir a pasta': ['No se pudo abrir la carpeta', 'Could not open the folder'],
  'Apaga TODOS os arquivos da pasta compartilhada neste PC e nos notebooks online. Não dá para desfazer.': ['Borra TODOS los archivos de la carpeta compartida en este PC y en los portátiles en línea. No se puede deshacer.', 'Deletes ALL files of the shared folder on this PC and on the laptops online. This cannot be undone.'],
  'Limpar a pasta compartilhada?': ['¿Vaciar la carpeta compartida?', 'Empty the shared folder?'],
  'Pasta compartilhada limpa': ['Carpeta compartida vaciada', 'Shared folder emptied'],
  'Não foi possível limpar': ['No se pudo vaciar', 'Could not empty it'],
});
