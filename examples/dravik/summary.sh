#!/usr/bin/env bash
# The case editor example's key results: the walk-through's screenshots and the case the import wrote.
set -euo pipefail
echo "dravik showed the sample case and imported demo.ops; screenshots in walkthrough/:"
for f in walkthrough/*.png; do echo "  $(basename "$f")"; done
[ -f demo.dravik ] && echo "The import wrote $PWD/demo.dravik"
true
