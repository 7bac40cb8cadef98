#pragma once
// The point-of-interest file ("poi"): the fixed-column text report of a noise run at the case's
// points of interest: a summary table of every point's flight, static and total level, then the
// ranked flight events and the ranked static events of each point. The airfield model writes it;
// the case editor reads the models' files, combines them and writes the combined file; the plotter
// reads it beside a grid. Here: recognizing, reading, formatting and writing such a file.

#include "TESSAM_PointOfInterestDataset.h"

#include "KV_FileName.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

// True when the source begins with " POI File:"; never throws.
// The title of the errors raised while point results are read, from a point-of-interest file or
// from the route model's log.
inline constexpr char TESSAM_PointOfInterestReadErrorTitle[] = "Error reading POI file";

bool TESSAM_ContainsPointOfInterestDataset(KV_SeekableStreamSource &source);
// False for a missing file and for any failure while opening or reading it.
bool TESSAM_ContainsPointOfInterestDataset(const KV_FileName &fileName);

// Reads the whole source, whose text is in the code page (as the models and the writer below give
// it) or in UTF-8 (as earlier versions of the editor wrote it). A damaged file throws a
// KV_Exception and gives no dataset. Each point's total is read as the model's own total
// (TESSAM_PointOfInterest::SetTotalValue); rankings and cumulative values are not read, and
// ComputeCalculatedValues computes them again.
TESSAM_PointOfInterestDataset TESSAM_ReadPointOfInterestDataset(KV_SeekableStreamSource &source);
// The same on a file; an error gets the file's name appended to its description.
TESSAM_PointOfInterestDataset TESSAM_ReadPointOfInterestDataset(const KV_FileName &fileName);

// The complete text of the file, in the code page, after computing the dataset's totals, rankings and
// cumulative values (on this copy). At most 20 ranked events per point and table are written. A text longer
// than its column (an ID over 10 characters, a description over 42, an event text over its width)
// would shift the rest of its line and read back as other values: it is refused with a
// KV_Exception naming the point, the field and its limit.
KV_String TESSAM_FormatWritePointOfInterestDataset(TESSAM_PointOfInterestDataset dataset);
// Formats the dataset, then replaces the file with the text in the code page in one step (nothing is written
// when formatting fails; a failed save leaves an old file as it was).
void TESSAM_WritePointOfInterestDataset(TESSAM_PointOfInterestDataset dataset, const KV_FileName &fileName);
