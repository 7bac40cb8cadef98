#!/usr/bin/env bash
# The gallery's page pictures, and the screenshots its walk-through left, read from the X server.
echo "Pages, one picture each (headless):"
for f in pages/*.png; do echo "  $PWD/$f"; done
echo "Walk-through under Xvfb (walkthrough.txt):"
for f in walkthrough/*.png; do echo "  $PWD/$f"; done
