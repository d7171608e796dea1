// Remote control: Portuguese → [Spanish, English].
texts({
  'Soltar controle': ['Soltar el control', 'Release control'],
  'Assumir controle': ['Tomar el control', 'Take control'],
});
