#pragma once
// Point results from the route model's log. Rivvel writes no point-of-interest file: its levels at
// the specific points appear only in the text report it writes as its log. This reader turns them
// into a point-of-interest dataset (one point per specific point, one flight event per airspace,
// mission and aircraft that reaches it, in log order), and a recognition test spots such a log by
// the banner the model writes first.

#include "TESSAM_PointOfInterestDataset.h"

#include "KV_FileName.h"
#include "KV_SeekableStreamSource.h"

// Whether the bytes at the stream's position begin with the route model's banner; never throws.
bool TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(KV_SeekableStreamSource &source);
// False for a missing file and for any failure while opening or reading it.
bool TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(const KV_FileName &fileName);

// Reads the log from the stream's position. A log that lacks what the reader needs throws a
// KV_Exception and gives no dataset. Nothing is ranked or totalled: events keep the log's order.
// Airspaces and missions are cut to 11 characters (one more than the point-of-interest file keeps);
// a level flagged "<" (below the model's reporting floor) reads as 0, for events and totals alike.
TESSAM_PointOfInterestDataset
TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(KV_SeekableStreamSource &source);
// The same on a file; an error gets the file's name appended to its description.
// The airspace or mission of an event read from the log for a name of the model's input: the model
// upper-cases the letters a to z, writes the first 40 characters, and the reader strips the blanks
// around them and cuts them to 11 characters.
KV_String TESSAM_RivvelLogEventNameOf(const KV_String &inputName);
TESSAM_PointOfInterestDataset TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(const KV_FileName &fileName);
