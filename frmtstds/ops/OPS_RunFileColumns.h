#pragma once
// The columns of the airfield model's run file (RUN ... ENDRUN): for each line that holds fields,
// each field's first column, its width and what it holds. The case editor's run writer
// (`Dravik_WriteRunFile`) writes them and Tessam reads them, both from these declarations. Columns
// are 1-based; texts stand left-justified in their field, numbers right-justified. The columns
// between the fields are blank, and the columns from 81 on hold the user's long file names, which
// the model passes over.
//
// Tessam reads every number at its field's full width, so that no digit the writer may put there
// is left unread, and refuses a character in a blank column just beside a number.

#include "OPS_DeckColumns.h"

#include <cstdint>

namespace OPS_RunFileColumns {

// The line after RUN: the run file's name, the version, the date and time, the description count.
namespace Name {
inline constexpr OPS_DeckField FileName{1, 12, "run file name"};
inline constexpr OPS_DeckField Version{27, 3, "version"};
inline constexpr OPS_DeckField Date{31, 11, "date"};
inline constexpr OPS_DeckField Time{43, 8, "time"};
inline constexpr OPS_DeckField NumDescriptionLines{55, 6, "number of description lines"};
} // namespace Name

// The points-of-interest line: the switch, the point file, the report mode, the number of
// alternative points that follow.
namespace Points {
inline constexpr OPS_DeckField Switch{1, 10, "point-of-interest switch"};
inline constexpr OPS_DeckField File{21, 12, "point-of-interest file name"};
inline constexpr OPS_DeckField ReportMode{46, 5, "report mode"};
inline constexpr OPS_DeckField NumAlternativePoints{55, 6, "number of alternative points"};
} // namespace Points

// The grid area line and the grid spacing line.
namespace Grid {
inline constexpr OPS_DeckField MinimumX{1, 10, "grid minimum x"};
inline constexpr OPS_DeckField MinimumY{11, 10, "grid minimum y"};
inline constexpr OPS_DeckField MaximumX{21, 10, "grid maximum x"};
inline constexpr OPS_DeckField MaximumY{31, 10, "grid maximum y"};
inline constexpr OPS_DeckField SpacingX{1, 10, "grid spacing x"};
inline constexpr OPS_DeckField SpacingY{11, 10, "grid spacing y"};
inline constexpr OPS_DeckField Declination{27, 3, "grid declination"};
inline constexpr OPS_DeckField DeclinationLetter{30, 1, "grid declination letter"};
} // namespace Grid

// The MAP line: the keyword and the number of map files that follow.
namespace Map {
inline constexpr OPS_DeckField Keyword{1, 3, "keyword"};
inline constexpr OPS_DeckField NumMapFiles{15, 6, "number of map files"};
} // namespace Map

// Each line's fields, in order: the columns between them are blank.
inline constexpr OPS_DeckField NameLine[] = {Name::FileName, Name::Version, Name::Date, Name::Time,
                                             Name::NumDescriptionLines};
inline constexpr OPS_DeckField PointsLine[] = {Points::Switch, Points::File, Points::ReportMode,
                                               Points::NumAlternativePoints};
inline constexpr OPS_DeckField GridAreaLine[] = {Grid::MinimumX, Grid::MinimumY, Grid::MaximumX,
                                                 Grid::MaximumY};
inline constexpr OPS_DeckField GridSpacingLine[] = {Grid::SpacingX, Grid::SpacingY, Grid::Declination,
                                                    Grid::DeclinationLetter};
inline constexpr OPS_DeckField MapLine[] = {Map::Keyword, Map::NumMapFiles};

} // namespace OPS_RunFileColumns

// The parameter the metric code of the run file carries: a number-above or time-above metric's
// threshold in whole decibels (three digits) and an LEQ metric's period in whole hours (two digits).
// Tessam refuses a threshold not above ThresholdAboveDecibels and a period not above
// LEQHoursAbove or beyond MaxLEQHours. The Run page holds the hours to the same in whole numbers and
// the threshold to at most MaxThresholdDecibels; its lowest threshold is the page's own, which the
// outside models run, and the case check holds a metric Tessam computes above
// ThresholdAboveDecibels.
namespace OPS_MetricParameterLimits {
inline constexpr int32_t ThresholdAboveDecibels = 0;
inline constexpr int32_t MaxThresholdDecibels = 999;
inline constexpr int32_t LEQHoursAbove = 0;
inline constexpr int32_t MaxLEQHours = 24;
} // namespace OPS_MetricParameterLimits
