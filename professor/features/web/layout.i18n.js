// The toolbar's tabs: Portuguese → [Spanish, English].
texts({
  'Bloquear sites': ['Bloquear sitios', 'Block sites'],
  'Arquivos': ['Archivos', 'Files'],
  'Agenda': ['Agenda', 'Schedule'],
  'Manutenção': ['Mantenimiento', 'Maintenance'],
  'Sistema': ['Sistema', 'System'],
  'Tela': ['Pantalla', 'Screen'],
});
