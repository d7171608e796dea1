'use strict';
// What capabilities register beyond the toolbar, the cards and the grid: the layout that places
// their parts, their bars and overlays, what they start once the page is in, and what one
// capability's scripts lend another's.
//
// The features' layout (features/web/layout.js) names every tab, tool, badge, tag, chip and
// live-view button in the order the teacher knows them; a part it does not name comes after the
// named ones, in the order it was registered.

let LAYOUT = { tabs: [] };

function registerLayout(layout) {
  LAYOUT = layout;
}

// Puts `entry` (which has an `id`) into `list` where the layout's `order` places its id.
function placeIn(list, order, entry) {
  const rank = (e) => {
    const at = (order ?? []).indexOf(e.id);
    return at < 0 ? Infinity : at;
  };
  const after = list.findIndex((e) => rank(e) > rank(entry));
  list.splice(after < 0 ? list.length : after, 0, entry);
  return list;
}

// Each capability's scripts run in a scope of their own; what one lends another goes through
// here by the capability's name. The lender comes earlier in the feature list: borrowing from one
// that has lent nothing yet gives undefined, and the borrower's script stops there, with the page's
// error naming what it could not take.
const lent = {};

function lend(capability, parts) {
  Object.assign((lent[capability] ??= {}), parts);
}

const borrow = (capability) => lent[capability];

// What capabilities start once every script is in (binding their overlays, say), in the order of
// the feature list.
const STARTUP_HOOKS = [];
const registerStartup = (hook) => STARTUP_HOOKS.push(hook);

// A notice bar above the grid, under those registered before it.
function registerBar(node) {
  $('#offlineBanner').before(node);
}

// An overlay of the page (a full-window view, say): above the grid, under the menu, the dialogs
// and the notices.
function registerLayer(node) {
  $('#menu').before(node);
}
