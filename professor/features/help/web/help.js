'use strict';
// Help requests: the badge, attending to one, and what the demonstration does.

registerBadge(20, (v) => v.help && { cls: 'help', text: 'Ajuda' });
registerDemo({ effects: { helpclear: (v) => { v.help = false; } } });

async function attendHelp(id) {
  await postCmd({ t: 'cmd', c: 'helpclear', ids: [id] });
  refresh();
}
