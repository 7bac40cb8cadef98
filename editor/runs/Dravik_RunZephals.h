#pragma once
// The preprocessor runs: an input deck is copied into the preprocessor's folder of the suite under
// a temporary name, the preprocessor runs there on it, and its noise-data deck and listing are
// copied back to their permanent names beside the case. The listing's warnings and errors become
// messages of the run; an error, or a failure the listing does not explain, stops the run.

#include "Dravik_Noisefile.h"

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_MessageSetGenerator;
class Dravik_ZephalRecordSet;

// Zephal10 in the Tessam folder for the Tessam flavour, Zephal10R in the Rivvel folder for the
// Rivvel flavour.
void Dravik_RunZephal10(Dravik_NoisefileFlavorType flavor, const KV_FileName &inputFileName,
                        const KV_FileName &outputFileName, const KV_FileName &logFileName,
                        Dravik_MessageSetGenerator &messages);
// Zephal11 in the Tessam folder; the flavour must be Tessam.
void Dravik_RunZephal11(Dravik_NoisefileFlavorType flavor, const KV_FileName &inputFileName,
                        const KV_FileName &outputFileName, const KV_FileName &logFileName,
                        Dravik_MessageSetGenerator &messages);
// The flight run, then the static run.
void Dravik_RunZephals(Dravik_NoisefileFlavorType flavor, const KV_FileName &zephal10InputFileName,
                       const KV_FileName &zephal10OutputFileName, const KV_FileName &zephal10LogFileName,
                       const KV_FileName &zephal11InputFileName, const KV_FileName &zephal11OutputFileName,
                       const KV_FileName &zephal11LogFileName, Dravik_MessageSetGenerator &messages);

// The flight run of a scenario's requests, with the flavour's preprocessor. When the set holds no
// flight request the preprocessor is not started (it would report a deck that asks for nothing):
// the noise-data deck is written as the empty deck, the keyword alone, so the model reads no
// flight noise, and no listing is left of it.
void Dravik_RunZephal10ForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                   const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                                   const KV_FileName &logFileName, Dravik_MessageSetGenerator &messages);
// The static run of a scenario's requests, likewise; the flavour must be Tessam.
void Dravik_RunZephal11ForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                   const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                                   const KV_FileName &logFileName, Dravik_MessageSetGenerator &messages);
// The flight run, then the static run, of a scenario's requests: a kind of which the set holds no
// request is not run, so the model reads the other kind's noise alone.
void Dravik_RunZephalsForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                  const KV_FileName &zephal10InputFileName,
                                  const KV_FileName &zephal10OutputFileName,
                                  const KV_FileName &zephal10LogFileName,
                                  const KV_FileName &zephal11InputFileName,
                                  const KV_FileName &zephal11OutputFileName,
                                  const KV_FileName &zephal11LogFileName,
                                  Dravik_MessageSetGenerator &messages);

// One run of the program of the folder on the deck: "tempdrvk.i<suffix>" in, "tempdrvk.l<suffix>"
// and "tempdrvk.o<suffix>" out. Exit status 0 passes; 1 passes to the listing's scan, which must
// then find the error (else the run stops with an error naming the status); 2 and above raise
// "<program> Failed" and copy nothing back.
void Dravik_RunZephal(const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                      const KV_FileName &logFileName, const KV_String &folder,
                      const KV_String &programFileName, const KV_String &suffix,
                      Dravik_MessageSetGenerator &messages);
