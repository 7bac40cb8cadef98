/*
 * Turns a land-cover raster into a grid of ground impedance values. Three files with the same base
 * name take part: a projection file gives the Albers coordinate system, a header file gives the
 * size and position of the grid, and the raster itself holds one class code per byte. LoadFile
 * reads them in that order, checks the raster's length against the header, then maps each byte
 * through a table built from the user's list of ground cover codes. That list is the state the
 * other methods share: it starts from built-in defaults and is hashed, saved and restored with the
 * data source. The impedances are fixed in the grid at load time, so a change to the list shows
 * only after another load.
 */
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"

#include "KVCG_RegularGridScalarField.h"
#include "KVGIS_ProjectionFamily.h"
#include "KV_Assert.h"
#include "KV_DelimitedColumnTextStreamParser.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

namespace {
using GroundCoverCode = Dravik_ImpedanceDataSourceImp_File_NLCD2001::GroundCoverCodeStruct;
// One entry for each value a raster byte can hold, 0 to 255. LoadFile indexes the lookup table
// with a raw byte and no range check, so the table can't be made shorter than this.
constexpr int32_t NumClassCodes = 256;
// A shift up to this size either way counts as zero, which lets a file write its zero with
// rounding noise.
constexpr double MaxShift = 0.000001;
// The cell size, in the projection's metres, that stays in force when the header has no xdim or
// ydim row.
constexpr double DefaultCellSize = 30.0;
// Standard parallels whose sum lies closer to 0 than this (in degrees) are taken as opposite: the
// projection formulas take 1e-10 radians.
constexpr double OppositeParallels = 1e-8;
// The upper limit for the whole numbers read from the header; the counts are kept as int32_t.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

// Writes one row of the code list into its own subfolder. The three key names must stay the same
// as those in Dravik_GetGroundCoverCode, or saved rows come back with fallback values.
void Dravik_SetGroundCoverCode(KV_RegistryFolder *folder, const KV_String &key, const GroundCoverCode &code) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "CodeValue", code.CodeValue);
    KV_SetDouble(sub, "ImpedanceValue", code.ImpedanceValue);
    KV_SetString(sub, "CodeDescription", code.CodeDescription);
}

// The reading half of the pair. A missing subfolder gives the whole fallback row, while a
// subfolder that is there gets a fallback for each value separately.
GroundCoverCode Dravik_GetGroundCoverCode(const KV_RegistryFolder *folder, const KV_String &key,
                                          const GroundCoverCode &fallback) {
    // The lookup that may return null is used here because the folder is const and reading must
    // not create an entry.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    // The braces fill the struct by position, so this order has to follow the declaration order of
    // its members.
    return {KV_GetInt32(sub, "CodeValue", fallback.CodeValue),
            KV_GetDouble(sub, "ImpedanceValue", fallback.ImpedanceValue),
            KV_GetString(sub, "CodeDescription", fallback.CodeDescription)};
}

// Does not return. ReadProjectionFile depends on that: it dereferences the optional parameters
// straight after the check that reports them missing.
[[noreturn]] void InvalidProjection(const KV_String &text) {
    throw KV_Exception("Invalid Projection File", text);
}

// The values of the Parameters section in the order they stand in the file. The angles are signed
// decimal degrees, already joined from degrees, minutes and seconds; the two false offsets are in
// metres.
struct AlbersParameters {
    double FirstParallel = 0, SecondParallel = 0, CentralMeridian = 0, OriginLatitude = 0;
    double FalseEasting = 0, FalseNorthing = 0;
};

// Reads three tokens, degrees, minutes and seconds, as one signed angle. The degrees are taken as
// text first, because the sign of "-0" would be lost in an ordinary comparison with zero; the
// limit is tested on the degrees token.
double ReadAngle(KV_FreeFormatTextStreamParser &parser, double limit) {
    parser.SkipWhitespace();
    const KV_String text = parser.GetSymbol();
    char *end = nullptr;
    const double degrees = std::strtod(text.GetCharPtr(), &end);
    // An empty token needs its own test, since strtod would return 0 with the end pointer on the
    // terminator, just as for a good number. The end test refuses trailing characters such as
    // "29x", and isfinite refuses "nan" and "inf", which strtod accepts.
    if (text.IsEmpty() || *end != '\0' || !std::isfinite(degrees))
        parser.RaiseError("\"" + text + "\" is not a number.");
    if (degrees < -limit || degrees > limit)
        parser.RaiseError("The angle \"" + text + "\" is out of range.");
    // Minutes and seconds carry no sign of their own, so a negative one is refused here; the sign
    // comes from the degrees text.
    const double minutes = parser.GetDouble(0, 60);
    const double seconds = parser.GetDouble(0, 60);
    return Dravik_NLCD2001_AngleFromDegreesMinutesSeconds(text, degrees, minutes, seconds);
}

// Reads the file as keywords with values and builds the Albers system from them. Only the
// Parameters section is required; the other known keywords are checked where they occur, and an
// unknown keyword is passed over with the rest of its line. Problems are reported by exception.
KVGIS_CoordinateSystem ReadProjectionFile(const KV_FileName &fileName) {
    KV_FreeFormatTextStreamParser parser(fileName, KV_String(), 0);
    // Projection files often annotate their parameter lines after this mark, and those notes must
    // not be read as values.
    parser.SetRestOfLineCommentStartText("/*");
    // Stays empty until a whole Parameters section has been read, which tells a missing section
    // from one whose values are all zero.
    std::optional<AlbersParameters> parameters;
    // Reads the value after a keyword and returns if it is one of the accepted words, ignoring
    // case. The accepted words must be given in lower case, because only the file's text is
    // converted. The message quotes the text as the file has it.
    auto word = [&](const char *what, std::initializer_list<const char *> accepted) {
        parser.SkipWhitespace();
        const KV_String text = parser.GetSymbol();
        const KV_String lower = KV_ToLower(text);
        for (const char *a : accepted)
            if (lower == a)
                return;
        InvalidProjection(KV_String("The ") + what + " code \"" + text + "\" is not recognized.");
    };
    // Leading blanks are skipped before each test for more data, here and at the foot of the loop,
    // so that blank space at the end of the file isn't taken for another keyword.
    parser.SkipWhitespace();
    while (parser.DataAvailable()) {
        const KV_String keyword = KV_ToLower(parser.GetSymbol());
        if (keyword == "projection")
            word("projection", {"albers"});
        else if (keyword == "datum")
            word("datum", {"nad83", "wgs84"});
        else if (keyword == "spheroid")
            word("spheroid", {"grs80", "wgs84"});
        else if (keyword == "units")
            word("units", {"meters"});
        else if (keyword == "xshift" || keyword == "yshift") {
            // Any finite number is let through the parser so that a shift that isn't zero gets the
            // projection message below and not a range error.
            const double shift =
                parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            if (std::fabs(shift) > MaxShift)
                InvalidProjection(keyword == "xshift" ? "A XShift value of zero was expected."
                                                      : "A YShift value of zero was expected.");
        } else if (keyword == "parameters") {
            // The order of these reads is the order of the values in the file and can't be
            // changed. The set is stored only once complete, and a second Parameters section would
            // replace the first.
            AlbersParameters p;
            p.FirstParallel = ReadAngle(parser, 90);
            p.SecondParallel = ReadAngle(parser, 90);
            p.CentralMeridian = ReadAngle(parser, 180);
            p.OriginLatitude = ReadAngle(parser, 90);
            p.FalseEasting =
                parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            p.FalseNorthing =
                parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            parameters = p;
        }
        // Drops whatever follows the value on its line, and for an unknown keyword its value as
        // well, so the next token read is a keyword.
        parser.SkipRestOfLine();
        parser.SkipWhitespace();
    }
    if (!parameters)
        InvalidProjection("The Parameters section is missing.");
    // Parallels at the same distance either side of the equator make a cone of no angle: the
    // projection has no formula for it.
    if (std::fabs(parameters->FirstParallel + parameters->SecondParallel) < OppositeParallels)
        InvalidProjection("The standard parallels lie at the same distance north and south of the equator, "
                          "which no Albers projection can have.");
    // The sum of the parallels is now at least 1e-8 degrees from zero, about 1.7e-10 radians,
    // which clears the 1e-10 radians of the projection formulas. Parallels of 29.5 and 45.5 sum to
    // 75 and pass; 30 and -30 sum to 0 and were refused. The origin is given as longitude first,
    // then latitude.
    const KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea options(
        {parameters->CentralMeridian, parameters->OriginLatitude}, parameters->FirstParallel,
        parameters->SecondParallel, {parameters->FalseEasting, parameters->FalseNorthing},
        KVGIS_CoordinateSystem::GetMeterUnits());
    // The system is built on WGS84 whichever accepted datum the file names. NAD83 and WGS84 differ
    // by a metre or two, which is small beside a 30 metre cell.
    return KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// The grid as the header describes it. LoadFile takes ULXMap and ULYMap as the centre of the
// north-west cell, not its outer corner.
struct RasterHeader {
    int32_t NCols = 0, NRows = 0;
    double ULXMap = 0, ULYMap = 0, XDim = DefaultCellSize, YDim = DefaultCellSize;
};

// Reads rows of a key and a value, keys in any case and any order. Size and position are required,
// the cell size has a default, and NBANDS and NBITS are checked only where present. Other keys are
// ignored, and a repeated key takes its last value.
RasterHeader ReadHeader(const KV_FileName &fileName) {
    KV_DelimitedColumnTextStreamParser::Options options{};
    options.ShowProgress = false;
    // Header files pad the gap between key and value with a varying number of blanks; merging them
    // keeps the value in column 2.
    options.Delimiter = ' ';
    options.QuoteChar = '"';
    options.MergeAdjacentDelimiters = true;
    options.StripDoubleQuotes = true;
    options.TrimWhiteSpace = true;
    options.DefaultStringStripping = KV_DelimitedColumnTextStreamParserOptions::StringStripping_Both;
    KV_DelimitedColumnTextStreamParser parser(fileName, options);
    RasterHeader header;
    // Kept as optionals because 0 is a legal coordinate, so a plain zero could not show that the
    // row was missing.
    std::optional<int32_t> ncols, nrows;
    std::optional<double> ulx, uly;
    const double any = std::numeric_limits<double>::max();
    for (; parser.RowAvailable(); parser.AdvanceToNextRow()) {
        // Blank rows and keys without a value are skipped before column 2 is asked for.
        if (parser.GetNumColumnsInCurrentRow() < 2)
            continue;
        // Columns are counted from 1: the key is column 1 and its value column 2. The counts must
        // be at least 2, since the extent is computed from count minus one and would be zero for a
        // single row or column.
        const KV_String key = KV_ToLower(parser.GetCellText(1));
        if (key == "ncols")
            ncols = parser.GetInt32(2, 2, MaxCount);
        else if (key == "nrows")
            nrows = parser.GetInt32(2, 2, MaxCount);
        else if (key == "ulxmap")
            ulx = parser.GetDouble(2, -any, any);
        else if (key == "ulymap")
            uly = parser.GetDouble(2, -any, any);
        else if (key == "xdim")
            header.XDim = parser.GetDouble(2, 0.1, 10000);
        else if (key == "ydim")
            header.YDim = parser.GetDouble(2, 0.1, 10000);
        else if (key == "nbands") {
            // The full integer range is accepted by the parser so that any wrong number gets the
            // message that names the expected value. LoadFile reads one byte per cell, which holds
            // only for one band of 8 bits.
            if (parser.GetInt32(2, std::numeric_limits<int32_t>::min(), MaxCount) != 1)
                parser.RaiseError("A value of 1 was expected for NBANDS.");
        } else if (key == "nbits") {
            if (parser.GetInt32(2, std::numeric_limits<int32_t>::min(), MaxCount) != 8)
                parser.RaiseError("A value of 8 was expected for NBITS.");
        }
    }
    // These checks come after the whole file has been read because the rows may come in any order.
    // The dereferences below them rely on RaiseError not returning.
    if (!ncols)
        parser.RaiseError("ncols parameter not specified in header file.");
    if (!nrows)
        parser.RaiseError("nrows parameter not specified in header file.");
    if (!ulx)
        parser.RaiseError("ulxmap parameter not specified in header file.");
    if (!uly)
        parser.RaiseError("ulymap parameter not specified in header file.");
    header.NCols = *ncols;
    header.NRows = *nrows;
    header.ULXMap = *ulx;
    header.ULYMap = *uly;
    return header;
}
} // namespace

double Dravik_NLCD2001_AngleFromDegreesMinutesSeconds(const KV_String &degreesText, double degrees,
                                                      double minutes, double seconds) {
    const double magnitude = std::fabs(degrees) + std::fabs(minutes) / 60 + std::fabs(seconds) / 3600;
    const bool negative = !degreesText.IsEmpty() && degreesText.GetCharPtr()[0] == '-';
    return negative ? -magnitude : magnitude;
}

// The description is part of the hash, so editing only the text of a row changes it too.
KV_Hasher &operator<<(KV_Hasher &h, const GroundCoverCode &code) {
    return h << code.CodeValue << code.ImpedanceValue << code.CodeDescription;
}

const std::vector<GroundCoverCode> &
Dravik_ImpedanceDataSourceImp_File_NLCD2001::GetDefaultValue_GroundCoverCodes() {
    // Built on the first call and shared from then on; callers copy it into their own list before
    // changing it. Each row is code, impedance, description, filled by position. Codes have to lie
    // in 0 to 255 to reach the lookup table, and each should occur once, because a later row with
    // the same code would win.
    static const std::vector<GroundCoverCode> codes = {
        {11, 1000000,
         "Open Water - All areas of open water, generally with less than 25% cover or vegetation or soil"},
        {12, 20000,
         "Perennial Ice/Snow - All areas characterized by a perennial cover of ice and/or snow, "
         "generally\ngreater than 25% of total cover."},
        {21, 225,
         "Developed, Open Space - Includes areas with a mixture of some constructed materials, but "
         "mostly\nvegetation in the form of lawn grasses. Impervious surfaces account for less than 20 "
         "percent of total\ncover. These areas most commonly include large-lot single-family housing units, "
         "parks, golf courses,\nand vegetation planted in developed settings for recreation, erosion "
         "control,\nor aesthetic purposes"},
        {22, 10500,
         "Developed, Low Intensity -Includes areas with a mixture of constructed materials and "
         "vegetation.\nImpervious surfaces account for 20-49 percent of total cover. These areas most "
         "commonly include\nsingle-family housing units."},
        {23, 19500,
         "Developed, Medium Intensity - Includes areas with a mixture of constructed materials and "
         "vegetation.\nImpervious surfaces account for 50-79 percent of the total cover. These areas most "
         "commonly include\nsingle-family housing units."},
        {24, 25500,
         "Developed, High Intensity - Includes highly developed areas where people reside or work in "
         "high\nnumbers. Examples include apartment complexes, row houses and commercial/industrial. "
         "Impervious surfaces\naccount for 80 to100 percent of the total cover."},
        {31, 3000,
         "Barren Land (Rock/Sand/Clay) - Barren areas of bedrock, desert pavement, scarps, talus, "
         "slides,\nvolcanic material, glacial debris, sand dunes, strip mines, gravel pits and other "
         "accumulations of earthen\nmaterial. Generally, vegetation accounts for less than 15% of total "
         "cover."},
        {32, 650,
         "Unconsolidated Shore* - Unconsolidated material such as silt, sand, or gravel that is subject "
         "to\ninundation and redistribution due to the action of water. Characterized by substrates lacking "
         "vegetation\nexcept for pioneering plants that become established during brief periods when growing "
         "conditions\nare favorable. Erosion and deposition by waves and currents produce a number\nof "
         "landforms representing this class."},
        {41, 50,
         "Deciduous Forest - Areas dominated by trees generally greater than 5 meters tall, and "
         "greater\nthan 20% of total vegetation cover. More than 75 percent of the tree species shed foliage "
         "simultaneously in\nresponse to seasonal change."},
        {42, 50,
         "Evergreen Forest - Areas dominated by trees generally greater than 5 meters tall, and "
         "greater\nthan 20% of total vegetation cover. More than 75 percent of the tree species maintain "
         "their leaves all year.\nCanopy is never without green foliage."},
        {43, 50,
         "Mixed Forest - Areas dominated by trees generally greater than 5 meters tall, and greater than "
         "20%\nof total vegetation cover. Neither deciduous nor evergreen species are greater than 75 "
         "percent of total\ntree cover."},
        {51, 200,
         "Dwarf Scrub - Alaska only areas dominated by shrubs less than 20 centimeters tall with shrub "
         "canopy\ntypically greater than 20% of total vegetation. This type is often co-associated with "
         "grasses, sedges,\nherbs, and non-vascular vegetation."},
        {52, 50,
         "Shrub/Scrub - Areas dominated by shrubs; less than 5 meters tall with shrub canopy "
         "typically\ngreater than 20% of total vegetation. This class includes true shrubs, young trees in "
         "an early successional\nstage or trees stunted from environmental conditions."},
        {71, 225,
         "Grassland/Herbaceous - Areas dominated by grammanoid or herbaceous vegetation, generally "
         "greater\nthan 80% of total vegetation. These areas are not subject to intensive management such as "
         "tilling, but can\nbe utilized for grazing."},
        {72, 225,
         "Sedge/Herbaceous - Alaska only areas dominated by sedges and forbs, generally greater than 80% "
         "of\ntotal vegetation. This type can occur with significant other grasses or other grass like "
         "plants, and\nincludes sedge tundra, and sedge tussock tundra."},
        {73, 225,
         "Lichens - Alaska only areas dominated by fruticose or foliose lichens generally greater than 80% "
         "of\ntotal vegetation."},
        {74, 225,
         "Moss- Alaska only areas dominated by mosses, generally greater than 80% of total vegetation."},
        {81, 225,
         "Pasture/Hay - Areas of grasses, legumes, or grass-legume mixtures planted for livestock grazing "
         "or\nthe production of seed or hay crops, typically on a perennial cycle. Pasture/hay vegetation "
         "accounts\nfor greater than 20 percent of total vegetation."},
        {82, 200,
         "Cultivated Crops - Areas used for the production of annual crops, such as corn, soybeans, "
         "vegetables,\ntobacco, and cotton, and also perennial woody crops such as orchards and vineyards. "
         "Crop vegetation\naccounts for greater than 20 percent of total vegetation. This class also "
         "includes all land being\nactively tilled."},
        {90, 100000,
         "Woody Wetlands - Areas where forest or shrub land vegetation accounts for greater than 20 "
         "percent\nof vegetative cover and the soil or substrate is periodically saturated with or covered "
         "with water."},
        {91, 90000,
         "Palustrine Forested Wetland -Includes all tidal and non-tidal wetlands dominated by woody "
         "vegetation\ngreater than or equal to 5 meters in height and all such wetlands that occur in tidal "
         "areas in which\nsalinity due to ocean-derived salts is below 0.5 percent. Total vegetation "
         "coverage is greater\nthan 20 percent."},
        {92, 90000,
         "Palustrine Scrub/Shrub Wetland - Includes all tidal and non-tidal wetlands dominated by "
         "woody\nvegetation less than 5 meters in height, and all such wetlands that occur in tidal areas in "
         "which salinity\ndue to ocean-derived salts is below 0.5 percent. Total vegetation coverage is "
         "greater than 20\npercent. The species present could be true shrubs, young trees and shrubs or "
         "trees\nthat are small or stunted due to environmental conditions."},
        {93, 90000,
         "Estuarine Forested Wetland - Includes all tidal wetlands dominated by woody vegetation greater "
         "than\nor equal to 5 meters in height, and all such wetlands that occur in tidal areas in which "
         "salinity due\nto ocean-derived salts is equal to or greater than 0.5 percent. Total vegetation "
         "coverage is\ngreater than 20 percent."},
        {94, 90000,
         "Estuarine Scrub/Shrub Wetland - Includes all tidal wetlands dominated by woody vegetation less "
         "than\n5 meters in height, and all such wetlands that occur in tidal areas in which salinity due to "
         "ocean-derived\nsalts is equal to or greater than 0.5 percent. Total vegetation coverage is greater "
         "than 20\npercent."},
        {95, 90000,
         "Emergent Herbaceous Wetlands - Areas where perennial herbaceous vegetation accounts for "
         "greater\nthan 80 percent of vegetative cover and the soil or substrate is periodically saturated "
         "with or covered\nwith water."},
        {96, 90000,
         "Palustrine Emergent Wetland (Persistent) - Includes all tidal and non-tidal wetlands dominated "
         "by\npersistent emergent vascular plants, emergent mosses or lichens, and all such wetlands that "
         "occur in tidal\nareas in which salinity due to ocean-derived salts is below 0.5 percent. Plants "
         "generally\nremain standing until the next growing season."},
        {97, 90000,
         "Estuarine Emergent Wetland - Includes all tidal wetlands dominated by erect, rooted, "
         "herbaceous\nhydrophytes (excluding mosses and lichens) and all such wetlands that occur in tidal "
         "areas in which salinity\ndue to ocean-derived salts is equal to or greater than 0.5 percent and "
         "that are present for\nmost of the growing season in most years. Perennial plants usually dominate "
         "these\nwetlands."},
        {98, 90000,
         "Palustrine Aquatic Bed - The Palustrine Aquatic Bed class includes tidal and nontidal "
         "wetlands\nand deepwater habitats in which salinity due to ocean-derived salts is below 0.5 percent "
         "and which are\ndominated by plants that grow and form a continuous cover principally on or at the "
         "surface of the\nwater. These include algal mats, detached floating mats, and rooted vascular "
         "plant\nassemblages."},
        {99, 90000,
         "Estuarine Aquatic Bed - Includes tidal wetlands and deepwater habitats in which salinity due "
         "to\nocean-derived salts is equal to or greater than 0.5 percent and which are dominated by plants "
         "that grow and\nform a continuous cover principally on or at the surface of the water. These "
         "include algal mats,\nkelp beds, and rooted vascular plant assemblages."},
    };
    return codes;
}

// A new object has the full default list, so it can load a file without any user input.
Dravik_ImpedanceDataSourceImp_File_NLCD2001::Dravik_ImpedanceDataSourceImp_File_NLCD2001()
    : Dravik_ImpedanceDataSourceImp_File(TypeId), GroundCoverCodes(GetDefaultValue_GroundCoverCodes()) {}

void Dravik_ImpedanceDataSourceImp_File_NLCD2001::SetUserOptionsToDefault() {
    Dravik_ImpedanceDataSourceImp_File::SetUserOptionsToDefault();
    GroundCoverCodes = GetDefaultValue_GroundCoverCodes();
}

// The codes belong in the hash because the loaded impedances depend on them as much as on the
// file. The count goes in ahead of the rows, so lists of different length differ from the first
// value on.
void Dravik_ImpedanceDataSourceImp_File_NLCD2001::Hash(KV_Hasher &h) const {
    Dravik_ImpedanceDataSourceImp_File::Hash(h);
    h << static_cast<int32_t>(GroundCoverCodes.size());
    for (const GroundCoverCode &code : GroundCoverCodes)
        h << code;
}

void Dravik_ImpedanceDataSourceImp_File_NLCD2001::SaveState(KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) const {
    // The iterator takes a pointer to non-const elements, hence the cast; the read-only wrapper
    // around it keeps the list from being changed through it.
    KV_SetSequence(folder, "GroundCoverCodes", Dravik_SetGroundCoverCode,
                   KV_ReadOnlyIterator<GroundCoverCode>(new KV_ArrayIteratorReference<GroundCoverCode>(
                       const_cast<GroundCoverCode *>(GroundCoverCodes.data()),
                       static_cast<int32_t>(GroundCoverCodes.size()))));
    Dravik_ImpedanceDataSourceImp_File::SaveState(folder, aCase);
}

// Restores the base class's state, then the code list. State without a saved list gets the
// defaults, so the rows held before the call do not survive in either case.
void Dravik_ImpedanceDataSourceImp_File_NLCD2001::LoadState(const KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) {
    Dravik_ImpedanceDataSourceImp_File::LoadState(folder, aCase);
    // Read into a separate container and copied over, since the sequence reader fills a KV_Vector
    // while the member is a standard vector.
    KV_Vector<GroundCoverCode> read;
    if (KV_GetSequence(folder, "GroundCoverCodes", Dravik_GetGroundCoverCode, GroundCoverCode(), read)) {
        GroundCoverCodes.clear();
        for (int32_t k = 0; k < read.GetNumElements(); ++k)
            GroundCoverCodes.push_back(read[k]);
    } else
        GroundCoverCodes = GetDefaultValue_GroundCoverCodes();
}

// Flattens the code list into an array indexed by class code, so that each raster cell costs one
// array access and not a search through the list.
KV_Array<double>
Dravik_ImpedanceDataSourceImp_File_NLCD2001::CreateGroundCoverCodeToImpedanceValueLookupTable() const {
    KV_Array<double> table;
    // Codes without a row keep -1, which marks a cell with no impedance. With the default list,
    // entry 11 becomes 1000000 and entry 13 stays -1. If two rows share a code, the later one
    // overwrites the earlier.
    table.SetLength(NumClassCodes, -1.0);
    // A case file can hold a code the dialog cannot make; such a row is left out.
    for (const GroundCoverCode &code : GroundCoverCodes)
        if (0 <= code.CodeValue && code.CodeValue < NumClassCodes)
            table[code.CodeValue] = code.ImpedanceValue;
    return table;
}

// Works from the small text files to the large raster, so a bad projection or header is reported
// before any cell is read. The polygon is set on each successful call; the field and the
// coordinate system are set only when loadScalarField is true.
void Dravik_ImpedanceDataSourceImp_File_NLCD2001::LoadFile(const KV_FileName &fileName,
                                                           KVCG_Polygon &boundingPolygon,
                                                           ScalarFieldHandle &scalarField,
                                                           KVGIS_CoordinateSystem &coordinateSystem,
                                                           bool loadScalarField) const {
    // The whole body runs inside the guard, so every exception below, including those from the two
    // readers, passes through it.
    LoadGuarded(boundingPolygon, scalarField, [&] {
        const KV_String ext = GetDefaultFileExtension();
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception("Missing National Land Cover Data (NLCD) 2001 .bil File",
                               Dravik_TerrainFileErrorText("File \"", fileName, "\" does not exist."));
        const KV_FileName projectionFileName = KV_SetExtension(fileName, "prj");
        if (!KV_FileUtils::FileExists(projectionFileName))
            throw KV_Exception(
                "Missing Projection File",
                "The projection file \"" + projectionFileName.GetAbsolutePathName() +
                    "\" does not exist. National Land Cover Data (NLCD) 2001 ." + ext +
                    " files must have an accompanying projection file that has the same file name as the ." +
                    ext + " file, but with the extension \".prj\".");
        // Kept in a local until the end, so a failure further down leaves the caller's coordinate
        // system as it was.
        const KVGIS_CoordinateSystem albers = ReadProjectionFile(projectionFileName);
        const KV_FileName headerFileName = KV_SetExtension(fileName, "hdr");
        if (!KV_FileUtils::FileExists(headerFileName))
            throw KV_Exception(
                "Missing Header File",
                "The header file \"" + headerFileName.GetAbsolutePathName() +
                    "\" does not exist.  National Land Cover Data (NLCD) 2001 ." + ext +
                    " files must be accompanied by a header file that has the same name as the ." + ext +
                    " file, but with the extension \".hdr\".");
        const RasterHeader header = ReadHeader(headerFileName);
        // The rectangle through the cell centres, given by its south-west corner, width and
        // height. The header gives the north-west centre, so y moves down by one row fewer than
        // the count: with 3 rows of 30 and ULYMap 100060, y is 100000 and the height 60. The outer
        // half cells are not part of the area.
        const KV_Rectangle<double> centres(header.ULXMap, header.ULYMap - (header.NRows - 1) * header.YDim,
                                           (header.NCols - 1) * header.XDim,
                                           (header.NRows - 1) * header.YDim);
        // Converted from the Albers system for the caller, while the grid below stays in Albers
        // coordinates.
        boundingPolygon =
            Dravik_TerrainFile_AreaInStoreageCoords(KVCG_Polygon(centres), albers, headerFileName);

        // The raster must be exactly one byte per cell, without padding or a header of its own.
        // The product is taken in 64 bits because 50000 by 50000 cells is 2500000000, beyond
        // int32_t. The check also runs when only the polygon is wanted, so a truncated file is
        // noticed without reading its cells.
        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(fileName, 0);
        if (stream.GetLength() != static_cast<int64_t>(header.NCols) * header.NRows)
            throw KV_Exception("Unexpected File Length",
                               "The National Land Cover Data (NLCD) 2001 ." + ext +
                                   " file is corrupt.  It has an improper file length.");
        if (!loadScalarField)
            return;
        // Point (0, 0) of the field is the south-west cell centre. The unique_ptr frees the grid
        // if a read throws before it is handed over.
        auto field = std::make_unique<KVCG_RegularGridScalarField>(
            header.NCols, header.NRows, header.XDim, header.YDim, KV_Point<double>(centres.x, centres.y),
            0.0);
        // Built once, ahead of the loops, from the code list as it stands now.
        const KV_Array<double> table = CreateGroundCoverCodeToImpedanceValueLookupTable();
        // Only one row is held as bytes at a time. The type must be unsigned: with a signed char,
        // codes above 127 would become negative indexes into the table.
        std::vector<unsigned char> row(static_cast<size_t>(header.NCols));
        // The largest single read, 16777216 bytes, well within the int32_t length that Get takes.
        // A row of 20000000 cells is read as 16777216 bytes and then 3222784.
        constexpr size_t Piece = size_t(1) << 24;
        for (int32_t r = 0; r < header.NRows; ++r) {
            for (size_t done = 0; done < row.size(); done += Piece)
                stream.Get(row.data() + done, static_cast<int32_t>(std::min(Piece, row.size() - done)));
            // The file runs from north to south and the field from south to north, so rows are
            // mirrored. With 3 rows, file row 0 goes to field row 2 and file row 2 to field row 0.
            const int32_t j = header.NRows - 1 - r;
            for (int32_t i = 0; i < header.NCols; ++i) {
                KV_ProgressReportService_Update();
                field->SetPoint(i, j, table[row[static_cast<size_t>(i)]]);
            }
        }
        // Both results are assigned only after the last row, so the caller never gets a partly
        // filled grid or a coordinate system without its field.
        coordinateSystem = albers;
        // The release passes ownership of the grid to the handle; the unique_ptr must not keep it,
        // or it would be deleted twice.
        scalarField = ScalarFieldHandle(field.release());
    });
}
