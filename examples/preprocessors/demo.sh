#!/usr/bin/env bash
# Runs the noise-data preprocessors on the example decks, as the case editor does: each in a
# folder holding its noise databases, the airfield ones with the deck, listing and noise-data
# deck names, the route one with the deck name only.
set -euo pipefail
for db in FLIGHT01.DAT INM10SEL.DAT STATIC01.DAT Flight02.dat; do
    [ "$db" = Flight02.dat ] && folder=rivvel || folder=tessam
    cp "$SUITE/$folder/$db" .
done
"$SUITE/tessam/Zephal10" flight.i10 flight.l10 flight.o10
"$SUITE/tessam/Zephal11" static.i11 static.l11 static.o11
"$SUITE/rivvel/Zephal10R" route.i10
for f in flight.o10 flight.l10 INM10SEL.ERR static.o11 static.l11 route.o10 route.l10 IN; do
    echo "wrote $PWD/$f"
done
