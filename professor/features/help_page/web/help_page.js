'use strict';
// The panel's ways into the help page: its entry in the tab row's help menu, and the links of
// the empty room and of the "no notebook online" banner to the questions that fit them.

registerHelpEntry({ label: 'Ajuda', icon: 'help', href: '/ajuda' });

// A link that opens one question of the help page in a new tab.
function helpPageLink(anchor, text) {
  return el('a', { href: `/ajuda#${anchor}`, target: '_blank', rel: 'noopener', text });
}

function helpPageLinks(id) {
  return el('p', { id, class: 'help-links' },
    helpPageLink('nao-aparece', 'Um notebook não aparece? Veja o que conferir'), ' · ',
    helpPageLink('diag-notebook', 'Testes no notebook que não aparece'));
}

$('#empty').append(helpPageLinks('emptyHelp'));
$('#offlineBanner > div').append(helpPageLinks('bannerHelp'));
