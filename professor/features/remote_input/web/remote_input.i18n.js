// Remote control: Portuguese → [Spanish, English].
texts({
  'Soltar controle': ['Soltar el control', 'Release control'],
});
