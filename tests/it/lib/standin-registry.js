'use strict';
// Reading the stand-in's registry.json.

// A key node under `hive` ("HKLM", "HKU"), names compared without regard to case.
function keyNode(registry, hive, keyPath) {
  let node = registry[hive];
  for (const part of keyPath.split('\\')) {
    const keys = node?.keys ?? {};
    node = keys[Object.keys(keys).find((k) => k.toLowerCase() === part.toLowerCase())];
  }
  return node;
}

module.exports = { keyNode };
