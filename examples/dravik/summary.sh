#!/usr/bin/env bash
# The case editor example's key results: the walk-through's screenshots and the case the import wrote.
set -euo pipefail
shots=(walkthrough/*.png)
echo "dravik showed the sample case and imported demo.ops: ${#shots[@]} screenshots in $PWD/walkthrough/"
[ -f demo.dravik ] && echo "The import wrote $PWD/demo.dravik"
true
