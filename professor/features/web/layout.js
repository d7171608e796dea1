'use strict';
// Where the capabilities' parts stand in the panel, as the teacher knows them: the toolbar's tabs
// (key, label) and each tab's tools, the badges over a card's screen, the tags under its name, the
// chips of the bar and the buttons of the live view's bar, each by the id its capability registers
// it with. A part not named here comes after those named, in the order of the feature list.

registerLayout({
  tabs: [
    ['aula', 'Tela'], ['turma', 'Turma'], ['abrir', 'Abrir'], ['bloquear', 'Bloquear sites'], ['arquivos', 'Arquivos'],
    ['som', 'Som'], ['agenda', 'Agenda'], ['protecao', 'Proteção'], ['manut', 'Manutenção'], ['sistema', 'Sistema'],
  ],
  tools: {
    aula: ['block', 'unblock', 'msg', 'msgclear', 'share', 'anotar', 'exibir', 'wins', 'shot', 'closewin'],
    turma: ['chamada', 'enquete', 'conversas'],
    abrir: ['url', 'app'],
    bloquear: ['prova', 'sites', 'sitesfree', 'siteson'],
    arquivos: ['file', 'install', 'deliv', 'shared', 'sharedclear'],
    som: ['mute', 'unmute', 'vol', 'volmax'],
    agenda: ['agendar', 'agenda'],
    protecao: ['prot', 'polrel', 'usbrel', 'pollock'],
    manut: ['inventario', 'limpdl', 'limpcache'],
    sistema: ['exec', 'papel', 'pais', 'novarede', 'logoff', 'restart', 'off'],
  },
  badges: ['chat', 'help', 'blocked'],
  tags: ['offline', 'connection', 'outdated', 'locks', 'studentAdmin', 'homeEdition', 'exam', 'share', 'sitesFree', 'volume'],
  chips: ['help', 'share', 'volumeLimit'],
  live: ['liveRemote', 'liveBlock', 'liveShot', 'liveRecord', 'liveClose', 'liveMore', 'liveBack'],
});
