#pragma once
// The route model's input: the INS file, which describes the case's site, grid, points of
// interest, avoidance areas, operating areas, training routes, missions and operation sets, and the
// INX file that joins it with the flight noise-data deck of the scenario's airspace profiles.
// Rivvel reads both by position: every empty line, key text and table header row is part of the
// format.

class Dravik_Case;
class Dravik_MessageSetGenerator;
class Dravik_ZephalRecordSet;
class KV_FileName;

// Writes the INS file of the prepared case. The file is composed whole and replaces an old one only
// when complete; a run that stops (an unsupported noise metric, a name Rivvel cannot read, a profile
// without a flight request) adds its error to the messages, leaves no INS file under the name and
// throws KV_CancelCurrentOperationException.
void Dravik_CreateINSFile(const KV_FileName &insFile, Dravik_Case &aCase,
                          const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator);

// Joins the INS file and the flight noise-data deck into the INX file, each trimmed and with line
// feeds only, four empty lines between them and "ENDNOISE" after the deck. An old INX file is
// deleted first; a missing or unreadable input, or one that does not begin with its keyword, raises
// a KV_Exception and leaves no INX file.
void Dravik_CreateINXFile(const KV_FileName &insFile, const KV_FileName &zephal10OutputFile,
                          const KV_FileName &inxFile);
