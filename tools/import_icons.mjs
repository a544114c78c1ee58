// Writes the unit, enemy and icon-based battle pictures under assets/art/ from two icon
// packages (installed by import_icons.sh into a scratch folder). The output is committed; the
// game never needs these packages at run time.
//
//   node tools/import_icons.mjs <node_modules folder> <assets/art folder>
import fs from 'node:fs';
import path from 'node:path';

const [modules, artDir] = process.argv.slice(2);
if (!modules || !artDir) {
  console.error('usage: node import_icons.mjs <node_modules> <assets/art>');
  process.exit(2);
}

function loadSet(name) {
  const file = path.join(modules, '@iconify-json', name, 'icons.json');
  const set = JSON.parse(fs.readFileSync(file, 'utf8'));
  return { icons: set.icons, aliases: set.aliases || {}, width: set.width || 16, height: set.height || 16 };
}
const game = loadSet('game-icons');
const emoji = loadSet('fluent-emoji-flat');

function icon(set, name) {
  let n = name;
  for (let i = 0; i < 5 && !set.icons[n] && set.aliases[n]; ++i) n = set.aliases[n].parent;
  const ic = set.icons[n];
  if (!ic) throw new Error(`icon not found: ${name}`);
  return { body: ic.body, width: ic.width || set.width, height: ic.height || set.height };
}

let uid = 0;
// An emoji drawn into the box (x, y, size): its ids are made unique so two emoji can share a file.
function emojiAt(name, x, y, size) {
  const ic = icon(emoji, name);
  const p = `e${uid++}_`;
  const body = ic.body.replace(/id="([^"]+)"/g, `id="${p}$1"`)
    .replace(/url\(#([^)]+)\)/g, `url(#${p}$1)`)
    .replace(/href="#([^"]+)"/g, `href="#${p}$1"`);
  const s = size / Math.max(ic.width, ic.height);
  return `<g transform="translate(${x} ${y}) scale(${+s.toFixed(4)})">${body}</g>`;
}

// A game-icons silhouette in the box (x, y, size) in `fill`, with an optional outline.
function silhouetteAt(name, x, y, size, fill, outline, outlineWidth = 24) {
  const ic = icon(game, name);
  const s = size / Math.max(ic.width, ic.height);
  const paint = (f, extra) => ic.body.replace(/fill="currentColor"/g, `fill="${f}"${extra}`);
  const under = outline
    ? paint(outline, ` stroke="${outline}" stroke-width="${outlineWidth}" stroke-linejoin="round"`)
    : '';
  return `<g transform="translate(${x} ${y}) scale(${+s.toFixed(4)})">${under}${paint(fill, '')}</g>`;
}

function svg(w, h, content) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${content}</svg>\n`;
}

function write(rel, text) {
  const file = path.join(artDir, rel);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
}

// ---- defenders: a figure of their own per level, tier by disc colour, level on the badge ----
// Twelve families of ten; inside a family the figures grow grander with the tier, and no icon
// is used twice, so neighbouring levels never share a silhouette.
const families = [
  ['slinger', ['slingshot', 'throwing-ball', 'sling', 'pitchfork', 'farmer', 'stone-axe', 'bandit',
    'light-helm', 'hooded-figure', 'strong-man']],
  ['archer', ['bow-arrow', 'archer', 'robin-hood-hat', 'pocket-bow', 'bowman', 'broadhead-arrow',
    'elf-helmet', 'striking-arrows', 'woman-elf-face', 'lightning-bow']],
  ['spearman', ['stone-spear', 'spears', 'thrown-spear', 'spartan', 'barbed-spear', 'spartan-helmet',
    'sharp-halberd', 'centurion-helmet', 'roman-shield', 'sun-spear']],
  ['crossbow', ['crossbow', 'gauls-helm', 'ballista', 'crested-helmet', 'arrows-shield', 'visored-helm',
    'viking-helmet', 'dwarf-helmet', 'heavy-helm', 'frog-mouth-helm']],
  ['catapult', ['catapult', 'watchtower', 'trebuchet', 'stone-tower', 'siege-ram', 'guarded-tower',
    'siege-tower', 'hill-fort', 'locked-fortress', 'castle']],
  ['knight', ['broadsword', 'swordman', 'crossed-swords', 'swordwoman', 'black-knight-helm',
    'knight-banner', 'brutal-helm', 'chess-knight', 'warlord-helmet', 'mounted-knight']],
  ['mage', ['magic-hat', 'wizard-staff', 'spell-book', 'wizard-face', 'crystal-wand', 'witch-face',
    'fire-spell-cast', 'crystal-ball', 'witch-flight', 'djinn']],
  ['ranger', ['hooded-assassin', 'thrown-knife', 'ninja-mask', 'fox-head', 'running-ninja', 'bat-mask',
    'wolf-head', 'ninja-heroic-stance', 'samurai-helmet', 'tiger-head']],
  ['berserker', ['wood-axe', 'flail', 'battle-axe', 'spiked-mace', 'war-axe', 'horned-helm',
    'warhammer', 'viking-shield', 'crossed-axes', 'barbarian']],
  ['paladin', ['templar-shield', 'eagle-emblem', 'templar-heart', 'thor-hammer', 'holy-grail', 'lion',
    'sun-priest', 'winged-shield', 'angel-outfit', 'pegasus']],
  ['sorcerer', ['warlock-hood', 'orb-wand', 'imp', 'skull-staff', 'warlock-eye', 'lunar-wand', 'triorb',
    'medusa-head', 'dragon-orb', 'hydra']],
  ['dragoon', ['wyvern', 'sea-dragon', 'griffin-symbol', 'sea-serpent', 'dragon-breath',
    'drakkar-dragon', 'dragon-spiral', 'spiked-dragon-head', 'double-dragon', 'dragon-head']],
];
{
  const all = families.flatMap(([, figures]) => figures);
  const twice = all.filter((n, i) => all.indexOf(n) !== i);
  if (all.length !== 120 || twice.length) throw new Error(`defender figures: ${all.length}, used twice: ${twice}`);
}
const tiers = ['#8d99a6', '#43a047', '#1e9e8f', '#2f7fe0', '#4f5bd5', '#8e44ad', '#d63384', '#e53935', '#f57c00', '#e0a800'];
// Rims get richer every four families, so late families look grander at a glance.
const rims = ['#a8713f', '#cfd6de', '#f5c542'];

function shade(hex, f) {
  const n = parseInt(hex.slice(1), 16);
  const ch = (v) => Math.max(0, Math.min(255, Math.round(f < 0 ? v * (1 + f) : v + (255 - v) * f)));
  const r = ch(n >> 16), g = ch((n >> 8) & 255), b = ch(n & 255);
  return '#' + ((1 << 24) | (r << 16) | (g << 8) | b).toString(16).slice(1);
}

// A light silhouette with a soft shadow, the same style for every level.
function figure(name) {
  return [
    silhouetteAt(name, 31, 31, 102, '#1a1420', null).replace('<g ', '<g opacity="0.35" '),
    silhouetteAt(name, 29, 25, 102, '#fffaf0', null),
  ];
}

// The battlefield unit turns to face its target by mirroring, so its picture carries no
// number (the level label sits under it); shop and portrait pictures keep the badge.
function defender(level, withBadge = true) {
  const fam = Math.floor((level - 1) / 10), tier = (level - 1) % 10;
  const c = tiers[tier], rim = rims[Math.floor(fam / 4)];
  const g = `d${level}`;
  const parts = [
    `<defs><radialGradient id="${g}" cx="50%" cy="38%" r="62%"><stop offset="0" stop-color="${shade(c, 0.35)}"/>` +
      `<stop offset="1" stop-color="${shade(c, -0.3)}"/></radialGradient></defs>`,
    `<circle cx="80" cy="80" r="72" fill="url(#${g})" stroke="${rim}" stroke-width="7"/>`,
    `<circle cx="80" cy="80" r="64" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>`,
    ...figure(families[fam][1][tier]),
  ];
  if (withBadge)
    parts.push(
      `<circle cx="124" cy="128" r="24" fill="#1d1b2e" stroke="${rim}" stroke-width="4"/>`,
      `<text x="124" y="${level >= 100 ? 135 : 137}" font-family="DejaVu Sans, sans-serif" font-weight="bold" ` +
        `font-size="${level >= 100 ? 20 : 24}" fill="#ffffff" text-anchor="middle">${level}</text>`);
  return svg(160, 160, parts.join(''));
}

// The figure alone, without its disc: the new-defender window tints it into the silhouette
// of what comes next.
function defenderShape(level) {
  const fam = Math.floor((level - 1) / 10), tier = (level - 1) % 10;
  return svg(160, 160, silhouetteAt(families[fam][1][tier], 16, 16, 128, '#ffffff', null));
}

for (let level = 1; level <= 120; ++level) {
  const id = String(level).padStart(3, '0');
  const text = defender(level);
  write(`units/defender_${id}.svg`, defender(level, false));
  write(`units/shape_defender_${id}.svg`, defenderShape(level));
  write(`units/shop_defender_${id}.svg`, text);
  write(`units/head_defender_${id}.svg`, text);
}

// ---- enemies: one creature per ten levels; elites ringed and starred, bosses crowned ----
const creatures = [
  ['goblin', { game: 'goblin-head', fill: '#7cc242', outline: '#2e4a17' }],
  ['wolf', { emoji: 'wolf' }],
  ['orc', { game: 'orc-head', fill: '#8c9a4a', outline: '#2c2a12' }],
  ['skeleton', { emoji: 'skull' }],
  ['spider', { emoji: 'spider' }],
  ['troll', { emoji: 'troll' }],
  ['bandit', { emoji: 'ninja' }],
  ['golem', { game: 'rock-golem', fill: '#9c8f80', outline: '#3b342d' }],
  ['wraith', { emoji: 'ghost' }],
  ['ogre', { emoji: 'ogre' }],
  ['demon', { emoji: 'smiling-face-with-horns' }],
  ['lich', { game: 'grim-reaper', fill: '#8f6bd6', outline: '#2a1848' }],
];

function creatureAt(look, x, y, size) {
  if (look.emoji) return emojiAt(look.emoji, x, y, size);
  return silhouetteAt(look.game, x, y, size, look.fill, look.outline, 28);
}

function star(cx, cy, r, fill, stroke) {
  const pts = [];
  for (let i = 0; i < 10; ++i) {
    const a = -Math.PI / 2 + (i * Math.PI) / 5, rr = i % 2 ? r * 0.45 : r;
    pts.push(`${(cx + rr * Math.cos(a)).toFixed(1)},${(cy + rr * Math.sin(a)).toFixed(1)}`);
  }
  return `<polygon points="${pts.join(' ')}" fill="${fill}" stroke="${stroke}" stroke-width="3" stroke-linejoin="round"/>`;
}

creatures.forEach(([, look], i) => {
  const nn = String(i + 1).padStart(2, '0');
  const shadow = (cx, cy, rx, ry) => `<ellipse cx="${cx}" cy="${cy}" rx="${rx}" ry="${ry}" fill="#000" fill-opacity="0.25"/>`;
  write(`enemies/enemy_${nn}.svg`, svg(128, 128, shadow(64, 118, 38, 7) + creatureAt(look, 12, 8, 104)));
  write(`enemies/elite_${nn}.svg`, svg(128, 128,
    shadow(64, 118, 42, 8) +
    `<circle cx="64" cy="62" r="56" fill="#e53935" fill-opacity="0.14" stroke="#e53935" stroke-width="5"/>` +
    creatureAt(look, 16, 12, 96) + star(106, 20, 16, '#ffd54f', '#b71c1c')));
  write(`enemies/boss_${nn}.svg`, svg(192, 192,
    `<defs><radialGradient id="aura"><stop offset="0.45" stop-color="#ffd54f" stop-opacity="0.75"/>` +
    `<stop offset="1" stop-color="#ff6f00" stop-opacity="0"/></radialGradient></defs>` +
    `<circle cx="96" cy="104" r="92" fill="url(#aura)"/>` + shadow(96, 180, 60, 10) +
    creatureAt(look, 26, 44, 140) + emojiAt('crown', 68, 2, 56)));
});

// ---- battle pieces made from icons ----
const battleEmoji = [
  ['hit_spark', 'collision', 64], ['hit_fire', 'fire', 64], ['hit_magic', 'sparkles', 64],
  ['hit_ice', 'snowflake', 64], ['coin', 'coin', 40], ['frenzy', 'high-voltage', 64],
  ['trash', 'wastebasket', 96],
];
for (const [file, name, size] of battleEmoji) write(`battle/${file}.svg`, svg(size, size, emojiAt(name, 0, 0, size)));
write('battle/finger.svg', svg(64, 80, emojiAt('backhand-index-pointing-up', 0, 8, 64)));
write('battle/cell_lock.svg', svg(130, 130,
  `<rect x="3" y="3" width="124" height="124" rx="16" fill="#10131a" fill-opacity="0.6"/>` + emojiAt('locked', 33, 30, 64)));
write('battle/drone.svg', svg(128, 96,
  `<ellipse cx="64" cy="90" rx="34" ry="5" fill="#000" fill-opacity="0.2"/>` +
  silhouetteAt('delivery-drone', 16, 0, 96, '#eef3f8', '#2b3a4a', 20) +
  `<rect x="48" y="58" width="32" height="22" rx="4" fill="#f5b841" stroke="#7a4f0a" stroke-width="2"/>`));

console.log(`wrote ${120 * 4} defender, ${creatures.length * 3} enemy and ${battleEmoji.length + 3} battle pictures`);
