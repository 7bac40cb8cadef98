#!/usr/bin/env bash
# The gallery's page pictures.
for f in pages/*.png; do echo "$PWD/$f"; done
