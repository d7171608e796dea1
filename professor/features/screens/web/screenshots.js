'use strict';
// Screenshots: asking the notebooks for one; each arrives as a download (see announcements.js).

registerTool('aula', 60, tool('shot', 'camera', 'Print', 'Print|Tira uma foto da tela; ela baixa sozinha neste computador.', () => sendReport('shot', 'Print pedido…')));
