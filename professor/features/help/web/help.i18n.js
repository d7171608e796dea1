// The help link: its texts are the page shell's ("Ajuda"); nothing of its own.
texts({});
