#!/usr/bin/env bash
# The gallery's page pictures, and the screenshots its walk-through left, read from the X server.
pages=(pages/*.png)
shots=(walkthrough/*.png)
echo "Pages, one picture each (headless): ${#pages[@]} pictures in $PWD/pages/"
echo "Walk-through under Xvfb (walkthrough.txt): ${#shots[@]} screenshots in $PWD/walkthrough/"
