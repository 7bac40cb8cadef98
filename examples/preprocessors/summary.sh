#!/usr/bin/env bash
# The preprocessors example's key result: the noise-data decks written and what the listings report.
set -euo pipefail
echo "Zephal10, Zephal11 and Zephal10R wrote the noise-data decks of the example aircraft."
for deck in flight.o10 static.o11 route.o10; do
    printf "  %-11s %6d lines\n" "$deck" "$(wc -l < "$deck")"
done
echo "Files: flight.l10, static.l11, route.l10 (listings), INM10SEL.ERR (weather notes), IN."
