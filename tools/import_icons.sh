#!/usr/bin/env bash
# Regenerates the icon-based art under assets/art/ (units, enemies and some battle pieces).
# Installs the two icon packages into a scratch folder, writes the SVGs, removes the folder.
# Needs node and npm only when run; the game uses the committed SVGs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
art="$here/../assets/art"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
npm install --prefix "$tmp" --no-audit --no-fund --no-save \
    @iconify-json/game-icons@1.2.4 @iconify-json/fluent-emoji-flat@1.2.6 >/dev/null
node "$here/import_icons.mjs" "$tmp/node_modules" "$art"
