#!/usr/bin/env bash
# The menus example's results: the two screenshots of the File menus at 192 dpi.
set -euo pipefail
echo "The File menus of dravik and lumara at 192 dpi: $PWD/shots/dravik-file-menu.png, $PWD/shots/lumara-file-menu.png"
