/*
 * Turns a RunDataset into fixed-column text and such text back into a RunDataset. For writing,
 * FormatRunFile lays out each line through Record, which pads, cuts or refuses field by field, and
 * only the finished text goes to the save call. For reading, the whole stream is split into lines,
 * a LineReader hands them out in order, and the section readers fill one RunDataset as they go.
 * The sequence of records in FormatRunFile and in Imp_ReadRunDataset must stay in step, because
 * most lines are known only by their position.
 */
#include "TESSAM_RunDatasetFile.h"

#include "TESSAM_FixedColumnText.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include <w32_cp1252.h>
#include <w32_platform.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace TESSAM {

namespace {

constexpr char RunFileInitialMarkerText[] = "RUN";
constexpr char Version[] = "7.0";
constexpr char ReadErrorTitle[] = "Error reading RUN file";
constexpr char WriteErrorTitle[] = "Error writing RUN file";
constexpr int32_t MaxDescriptionLines = 5;
constexpr int32_t DescriptionWidth = 60;
// The limit is the writer's alone: ReadPointsOfInterest takes whatever count the three columns of
// the record give.
constexpr int32_t MaxAlternativePoints = 100;
// The bound is exclusive and a hair above 180, so 180.0000005 still passes and is then rounded to
// 180, which fits the three declination columns.
constexpr double MaxDeclination = 180.000001;

// The two words that one switch can have in its first ten columns; Yes stands for true and No for
// false, in the writer and in AccessKeyword alike.
struct KeywordPair {
    const char *Yes, *No;
};
constexpr KeywordPair POIKeywords = {"COMPUTEPOI", "IGNOREPOI"};
constexpr KeywordPair TopographyKeywords = {"COMPUTETOP", "IGNORETOP"};
constexpr KeywordPair GridKeywords = {"COMPUTEGRD", "IGNOREGRD"};

// The columns of one field.
struct Field {
    // Columns count from 1 and Last is included, so {21, 32} is 12 columns wide.
    int32_t First, Last;
    int32_t Width() const { return Last - First + 1; }
};

// Short names and their long-name columns, shared by the writer and the reader.
constexpr Field ShortNameOwnLine = {1, 12};
constexpr Field ShortNameInRecord = {21, 32};
constexpr Field GroundImpedanceShortName = {41, 52};
// FormatRunFile fills neither of the two long-name fields, so a dataset read from a file with long
// names and written again has only the short ones in the new file.
constexpr Field LongName = {81, 330};
constexpr Field GroundImpedanceLongName = {331, 580};
// The two directions differ here: the writer refuses more than 243 characters, while the reader
// takes what stands up to column 255.
constexpr Field UserCaseDirectoryWritten = {1, 243};
constexpr Field UserCaseDirectoryRead = {1, 255};
constexpr Field Keyword = {1, 10};
constexpr Field HeaderName = {1, 12}, HeaderVersion = {27, 29}, HeaderDate = {31, 41}, HeaderTime = {43, 50},
                HeaderCount = {59, 60};
constexpr Field Ranking = {46, 50}, PointCount = {58, 60};
// Longitude and latitude are stored as magnitudes, and the letter in the column right after
// carries the sign: a longitude of -77.5 becomes 77.500000000000 followed by W.
constexpr Field PointID = {1, 10}, PointX = {11, 20}, PointY = {21, 30}, PointZ = {31, 40},
                PointLongitude = {41, 59}, PointEastWest = {60, 60}, PointLatitude = {61, 79},
                PointNorthSouth = {80, 80}, PointDescription = {82, 123};
constexpr Field Metric = {46, 54}, MetricParameter = {55, 64};
constexpr Field Column1 = {1, 10}, Column2 = {11, 20}, Column3 = {21, 30}, Column4 = {31, 40},
                Column5 = {41, 50}, Column6 = {51, 60};
constexpr Field Declination = {27, 29}, DeclinationSide = {30, 30};
constexpr Field SubgridWord = {1, 8}, SubgridCount = {11, 20};
constexpr Field MapWord = {1, 3}, MapCount = {19, 20};

[[noreturn]] void RefuseToWrite(const KV_String &what) {
    throw KV_Exception(WriteErrorTitle, what);
}

// Builds one record field after field, each exactly as wide as its columns.
class Record {
public:
    // A text, left-justified; a longer one is cut at the field's last column.
    Record &Text(Field f, const KV_String &text) {
        PadTo(f.First);
        Line += KV_Pad(KV_Truncate(text, f.Width()), f.Width(), KV_String::Justify_Left, ' ');
        return *this;
    }
    // A text that must not be cut: one that names a file or a point would name another when cut.
    Record &WholeText(Field f, const KV_String &text, const char *name) {
        if (text.GetLength() > f.Width())
            RefuseToWrite("The " + KV_String(name) + " '" + text + "' has " + KV_ToString(text.GetLength()) +
                          " characters, but a run file holds at most " + KV_ToString(f.Width()) + ".");
        return Text(f, text);
    }
    // Digits are not cut, since a shortened number would still read as a number, but a different
    // one. A minus sign takes a column too, so ten columns hold 9999999999 but not -1000000000.
    Record &Int(Field f, int64_t value, const char *name) {
        const KV_String digits = KV_ToString(static_cast<long long>(value));
        if (digits.GetLength() > f.Width())
            RefuseToWrite("The " + KV_String(name) + " " + digits + " is wider than the " +
                          KV_ToString(f.Width()) + " columns that a run file gives it.");
        return Text(f, digits);
    }
    // A double as a whole number, exact halves going down.
    Record &Rounded(Field f, double value, const char *name) {
        // A value has to pass two checks, the 32-bit range in RoundToWhole and the column width in
        // Int: 1234 passes the first but is refused for a three-column field.
        return Int(f, RoundToWhole(value, name), name);
    }
    // Twelve decimals are always written, so a field of 19 columns leaves six characters before
    // the point, sign included.
    Record &Decimal(Field f, double value, const char *name) {
        if (!std::isfinite(value))
            RefuseToWrite("The " + KV_String(name) +
                          " is not a finite number and cannot be written to a run file.");
        // The largest finite double has 309 digits before the point; with sign, point, twelve
        // decimals and the ending zero byte it needs 324 characters, so the text is complete when
        // its width is measured.
        char text[400];
        std::snprintf(text, sizeof text, "%.12f", value);
        if (static_cast<int32_t>(std::strlen(text)) > f.Width())
            RefuseToWrite("The " + KV_String(name) + " " + text + " is wider than the " +
                          KV_ToString(f.Width()) + " columns that a run file gives it.");
        return Text(f, text);
    }
    void EndTo(KV_String &text) {
        text += Line;
        text += "\r\n";
        // Emptying the line lets the same Record start the next one at column 1.
        Line = KV_String();
    }

    // The nearest whole number, exact halves going down; refused when not finite or beyond the
    // range of the model's integers.
    static int64_t RoundToWhole(double value, const char *name) {
        // Taking off a half and rounding up sends 2.5 to 2, 2.6 to 3 and -2.5 to -3.
        const double r = std::ceil(value - 0.5);
        // The condition is negated so that NaN, for which both comparisons are false, is refused
        // as well; casting it to an integer would be undefined.
        if (!(r >= -2147483648.0 && r <= 2147483647.0))
            RefuseToWrite("The " + KV_String(name) + " " + KV_ToString(value) +
                          " cannot be written to a run file as a whole number.");
        return static_cast<int64_t>(r);
    }

private:
    KV_String Line;
    // Fills with blanks up to the column before the given one: with 12 characters in the line and
    // column 27 next, it adds 14. It cannot move back, so fields must be added in rising column
    // order; one added late would land to the right of its columns.
    void PadTo(int32_t column) {
        if (Line.GetLength() < column - 1)
            Line.Append(' ', column - 1 - Line.GetLength());
    }
};

// Splits at line feeds and gives at least one line: an empty description yields a single empty
// line, and a text ending in a line feed yields an empty last line.
std::vector<KV_String> DescriptionLines(const KV_String &description) {
    std::vector<KV_String> lines;
    const char *chars = description.GetCharPtr();
    int32_t start = 0;
    for (int32_t i = 0;; ++i) {
        // The end of the text closes a line just as a line feed does, and testing it first keeps
        // the character beyond the text from being looked at.
        if (i == description.GetLength() || chars[i] == '\n') {
            int32_t end = i;
            // Only a carriage return directly before a line feed is dropped; one at the very end
            // of the text stays part of its line.
            if (end > start && chars[end - 1] == '\r' && i < description.GetLength())
                --end;
            lines.emplace_back(chars + start, end - start);
            if (i == description.GetLength())
                break;
            start = i + 1;
        }
    }
    return lines;
}

// Walks the links to count them, because the file gives the number of entries before the entries
// themselves.
template <class T> int32_t Count(const KV_List<T> &list) {
    int32_t n = 0;
    for (auto *link = list.GetHead(); link; link = link->Next)
        ++n;
    return n;
}

// Appends the two lines that ReadGrid expects after the COMPUTEGRD line: the corners, then the
// spacing with the declination. The far corner written is the origin plus a whole number of
// spacings, so it can differ from the dataset's own.
void PutGrid(KV_String &text, const RunDataset &RD) {
    const KV_Rectangle<double> area = RD.GetGridArea();
    const KV_Point<double> spacing = RD.GetGridSpacing();
    const int64_t X1 = Record::RoundToWhole(area.x, "grid origin X");
    const int64_t Y1 = Record::RoundToWhole(area.y, "grid origin Y");
    // The sum is rounded, not its parts: origin 0.4 and width 10.3 make 10.7 and so 11, while
    // rounding each part first would give 10.
    const int64_t X2 = Record::RoundToWhole(area.x + area.width, "grid far corner X");
    const int64_t Y2 = Record::RoundToWhole(area.y + area.height, "grid far corner Y");
    const int64_t SX = Record::RoundToWhole(spacing.x, "grid spacing X");
    const int64_t SY = Record::RoundToWhole(spacing.y, "grid spacing Y");
    // Without a whole spacing of at least 1 the far corner of the grid has no meaning.
    if (SX < 1 || SY < 1)
        RefuseToWrite("The grid spacing " + KV_ToString(spacing.x) + " by " + KV_ToString(spacing.y) +
                      " rounds to less than 1; a run file needs a spacing of at least 1 in each direction.");
    const double declination = RD.GetGridDeclination();
    if (!(std::fabs(declination) < MaxDeclination))
        RefuseToWrite("The grid declination " + KV_ToString(declination) +
                      " cannot be written to a run file: its magnitude must be below 180.000001 degrees.");
    // The whole number of spacings nearest to the extent, exact halves going down, but at least 2.
    // From 0 to 1000 with spacing 300, 3.33 becomes 3 and the far corner 900; from 0 to 100 the
    // minimum applies and puts the corner at 600. A negative extent also ends at 2.
    auto steps = [](int64_t from, int64_t to, int64_t spacingWhole) {
        const int64_t n =
            static_cast<int64_t>(std::ceil(static_cast<double>(to - from) / spacingWhole - 0.5));
        return n < 2 ? int64_t(2) : n;
    };
    // Counts and spacings stay in 64 bits, so the corner sums below do not wrap around; what
    // limits them is the width of ten columns.
    const int64_t NX = steps(X1, X2, SX), NY = steps(Y1, Y2, SY);
    Record()
        .Int(Column1, X1, "grid origin X")
        .Int(Column2, Y1, "grid origin Y")
        .Int(Column3, X1 + SX * NX, "grid far corner X")
        .Int(Column4, Y1 + SY * NY, "grid far corner Y")
        .EndTo(text);
    // The declination keeps whole degrees only, with its sign in the letter: -12.4 is written as
    // 12 and W and reads back as -12. Zero gets W.
    Record()
        .Int(Column1, SX, "grid spacing X")
        .Int(Column2, SY, "grid spacing Y")
        .Rounded(Declination, std::fabs(declination), "grid declination")
        .Text(DeclinationSide, declination <= 0 ? "W" : "E")
        .EndTo(text);
}

// Builds the whole file in memory, in the order in which Imp_ReadRunDataset consumes it. A refused
// field leaves by exception and the partial text is dropped with it.
KV_String FormatRunFile(const KV_FileName &DestRunFilename, const RunDataset &RD) {
    KV_String text;
    Record().Text({1, 3}, RunFileInitialMarkerText).EndTo(text);

    const std::vector<KV_String> description = DescriptionLines(RD.GetCaseDescription());
    // The header must carry the number of lines really written, at most five, because ReadHeader
    // takes that many as description and the line after them is read as the directory.
    const int32_t d = static_cast<int32_t>(description.size()) < MaxDescriptionLines
                          ? static_cast<int32_t>(description.size())
                          : MaxDescriptionLines;
    // The header is stamped with the moment of writing; the run file time held in the dataset is
    // not used.
    const KV_PointInTime now = KV_PointInTime::GetCurrentLocal();
    // The run file's own name is held to 12 characters too, so a longer destination name stops the
    // write even when the dataset itself would fit.
    Record()
        .WholeText(HeaderName, DestRunFilename.GetFileName(), "run file name")
        .Text(HeaderVersion, Version)
        .Text(HeaderDate, now.Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}"))
        .Text(HeaderTime, now.Format("{24Hour2Digit}:{Minute}:{Second}"))
        .Int(HeaderCount, d, "number of description lines")
        .EndTo(text);
    for (int32_t i = 0; i < d; ++i)
        Record().Text({1, DescriptionWidth}, description[static_cast<size_t>(i)]).EndTo(text);

    // An empty directory stays empty, which on reading makes ComputeFullFilename fall back on the
    // run file's own directory. An added separator counts toward the width, so 243 characters
    // without one at the end are refused.
    KV_String directory = RD.GetUserCaseDirectory();
    if (!directory.IsEmpty() && !W32SI_IsPathSeparator(directory.GetLastChar()))
        directory += W32SI_PathSeparator;
    Record().WholeText(UserCaseDirectoryWritten, directory, "user case directory").EndTo(text);
    Record().WholeText(ShortNameOwnLine, RD.GetOPXFilename(), "OPX file name").EndTo(text);
    Record().WholeText(ShortNameOwnLine, RD.GetLOGFilename(), "LOG file name").EndTo(text);

    const int32_t P = Count(RD.GetAlternativePointsOfInterest());
    // The count in the record and the end of the loop below use the same capped number; if they
    // differed, the reader would lose its place between the point lines and the topography line.
    const int32_t p = P < MaxAlternativePoints ? P : MaxAlternativePoints;
    Record()
        .Text(Keyword, RD.GetComputePOI() ? POIKeywords.Yes : POIKeywords.No)
        .WholeText(ShortNameInRecord, RD.GetPOIFilename(), "point-of-interest file name")
        .Text(Ranking, RD.GetPOIContributorRanking())
        .Int(PointCount, p, "number of alternative points")
        .EndTo(text);
    int32_t written = 0;
    for (auto *link = RD.GetAlternativePointsOfInterest().GetHead(); link && written < p;
         link = link->Next, ++written) {
        const AlternativePointOfInterest &a = link->Value;
        // X, Y and Z are rounded to whole numbers, while longitude and latitude keep twelve
        // decimals. A longitude of 0 gets W and a latitude of 0 gets N.
        Record()
            .WholeText(PointID, a.ID, "point identifier")
            .Rounded(PointX, a.X, "point X")
            .Rounded(PointY, a.Y, "point Y")
            .Rounded(PointZ, a.Z, "point Z")
            .Decimal(PointLongitude, std::fabs(a.Longitude), "point longitude")
            .Text(PointEastWest, a.Longitude <= 0 ? "W" : "E")
            .Decimal(PointLatitude, std::fabs(a.Latitude), "point latitude")
            .Text(PointNorthSouth, a.Latitude >= 0 ? "N" : "S")
            .Text(PointDescription, a.Description)
            .EndTo(text);
    }

    Record()
        .Text(Keyword, RD.GetUseTopography() ? TopographyKeywords.Yes : TopographyKeywords.No)
        .WholeText(ShortNameInRecord, RD.GetTopographyFilename(), "topography file name")
        .WholeText(GroundImpedanceShortName, RD.GetGroundImpedanceFilename(), "ground impedance file name")
        .EndTo(text);
    Record()
        .Text(Keyword, RD.GetComputeGrid() ? GridKeywords.Yes : GridKeywords.No)
        .WholeText(ShortNameInRecord, RD.GetGridFilename(), "grid file name")
        .Text(Metric, RD.GetNoiseMetric())
        .Text(MetricParameter, RD.GetNoiseMetricParamOne())
        .EndTo(text);
    // ReadGrid takes two more lines only after the word for a computed grid, so they must hang on
    // the same flag. With the grid off, its spacing and declination are not checked either.
    if (RD.GetComputeGrid())
        PutGrid(text, RD);

    // An empty list gets no line at all; ReadSubgrids knows the section by its first word, not by
    // its position.
    if (const int32_t s = Count(RD.GetSubgrids()); s > 0) {
        Record().Text(SubgridWord, "SUBGRIDS").Int(SubgridCount, s, "number of subgrids").EndTo(text);
        // All subgrids are written, without a cap like that of the alternative points, so the
        // count above is the full length of the list.
        for (auto *link = RD.GetSubgrids().GetHead(); link; link = link->Next) {
            const Subgrid &g = link->Value;
            Record()
                .WholeText(Column1, g.ID, "subgrid identifier")
                .WholeText(Column2, g.ParentID, "subgrid parent identifier")
                .Int(Column3, g.OriginInParent.x, "subgrid origin X")
                .Int(Column4, g.OriginInParent.y, "subgrid origin Y")
                .Int(Column5, g.NumPoints.x, "subgrid number of points X")
                .Int(Column6, g.NumPoints.y, "subgrid number of points Y")
                .EndTo(text);
        }
    }
    // Imp_ReadRunDataset stops after the subgrids, so it looks at neither this line nor ENDRUN.
    Record().Text(MapWord, "MAP").Int(MapCount, 0, "number of map files").EndTo(text);
    Record().Text({1, 6}, "ENDRUN").EndTo(text);
    return text;
}

// ---- Reading ----

[[noreturn]] void ThrowReadError(const KV_String &description) {
    throw KV_Exception(ReadErrorTitle, description.IsEmpty()
                                           ? KV_String("The file is formatted in an unexpected manner")
                                           : description);
}

// Hands out the lines of a text once each, front to back. The vector does not change after
// construction, so a reference from GetNextLine stays valid while later lines are taken, as the
// section readers need.
class LineReader {
public:
    explicit LineReader(const KV_String &text) : Lines(TESSAM_SplitLines(text)) {}
    const KV_String &GetNextLine() {
        if (Next >= Lines.size())
            ThrowReadError("Unexpected end of file");
        return Lines[Next++];
    }
    bool HasMore() const { return Next < Lines.size(); }
    // Needs HasMore to be true first: unlike GetNextLine it does not check for the end.
    const KV_String &Peek() const { return Lines[Next]; }

private:
    std::vector<KV_String> Lines;
    size_t Next = 0;
};

KV_String AccessString(const KV_String &line, Field f) {
    return TESSAM_AccessString(line, f.First, f.Last);
}

double AccessDouble(const KV_String &line, Field f) {
    return TESSAM_AccessDouble(line, f.First, f.Last, ReadErrorTitle, TESSAM_StarsType::AreText);
}

// Reads the field as a double first, so 12.7 is accepted and loses its fraction toward zero,
// giving 12.
int32_t AccessInt32(const KV_String &line, Field f) {
    const KV_String field = AccessString(line, f);
    bool error = false;
    const double value = KV_StringSubs::StringToDouble(field, error);
    // A value outside 32 bits would be no count or position of the model.
    if (error || !(value > -2147483649.0 && value < 2147483648.0))
        ThrowReadError(TESSAM_FieldConversionErrorText(field, "a integer", f.First, f.Last, line));
    // The check above lets through values just under one beyond the 32-bit limits, such as
    // 2147483647.9, because the cast cuts them back to 2147483647; NaN fails its comparisons and
    // is refused.
    return static_cast<int32_t>(value);
}

// A field that holds neither word is an error, so a misspelt switch is not taken for an off one.
bool AccessKeyword(const KV_String &line, const KeywordPair &words) {
    const KV_String field = AccessString(line, Keyword);
    if (field == words.Yes)
        return true;
    if (field == words.No)
        return false;
    ThrowReadError("The text '" + field + "' was unexpected.  Was expecting either '" + words.Yes + "' or '" +
                   words.No + "'");
}

// Finds the full name in three steps: the long name from the line if there is one, else the user
// case directory joined with the short name, else the run file's directory joined with the short
// name.
KV_FileName ComputeFullFilename(const KV_String &line, Field longName, const KV_String &shortName,
                                const KV_String &userCaseDirectory, const KV_FileName &runFile) {
    const KV_String full = AccessString(line, longName);
    if (!full.IsEmpty()) {
        // A long name written from the root is the system's full name, as the user reads it: its
        // double quotes and backslashes are letters of the name (its separators are slashes), held
        // by the bytes the programs hold them by. Another name stays as written.
        std::string held = full.GetCharPtr();
        if (!held.empty() && held[0] == '/')
            for (char &c : held)
                if (const int byte = W32SI_ByteOfNameLetter(c); byte >= 0)
                    c = static_cast<char>(byte);
        return KV_FileName(KV_String(held.c_str()));
    }
    if (!userCaseDirectory.IsEmpty()) {
        KV_String path = userCaseDirectory;
        // The separator is added only where it is missing, so a directory reads the same with or
        // without one at its end.
        if (!W32SI_IsPathSeparator(path.GetLastChar()))
            path += W32SI_PathSeparator;
        return KV_FileName(path + shortName);
    }
    // No separator is put in here, so this counts on the absolute path ending with one.
    return KV_FileName(runFile.GetAbsolutePath() + shortName);
}

// Takes the marker line, the header line and the description lines it announces. The version is
// checked before time and date, so a file of another version is reported as that and not as a bad
// date.
void ReadHeader(LineReader &in, RunDataset &rd) {
    if (!in.GetNextLine().BeginsWith(RunFileInitialMarkerText))
        ThrowReadError("A run file must start with the text '" + KV_String(RunFileInitialMarkerText) + "'");
    const KV_String &header = in.GetNextLine();
    const KV_String version = AccessString(header, HeaderVersion);
    if (!(version == Version))
        ThrowReadError("The version number of this run file is " + version +
                       ".  Only version 7.0 runfiles can "
                       "be read.");
    KV_Time time;
    const KV_String timeText = AccessString(header, HeaderTime);
    if (!KV_Time::Parse(timeText, time))
        ThrowReadError("The text '" + timeText + "' cannot be interpreted as a valid time");
    KV_Date date;
    const KV_String dateText = AccessString(header, HeaderDate);
    if (!KV_Date::Parse(dateText, date))
        ThrowReadError("The text '" + dateText + "' cannot be interpreted as a valid date");
    rd.SetRunFileTime(KV_PointInTime(date, time));
    // The writer's limit of five lines does not apply here: as many lines are taken as the two
    // columns say, and zero or less leaves the description empty.
    const int32_t n = AccessInt32(header, HeaderCount);
    KV_String description;
    for (int32_t i = 0; i < n; ++i) {
        // Line feeds go between the lines and not after the last, so DescriptionLines later finds
        // the same number of lines.
        if (i > 0)
            description += '\n';
        description += in.GetNextLine();
    }
    rd.SetCaseDescription(description);
}

void ReadPointsOfInterest(LineReader &in, RunDataset &rd, const KV_String &directory,
                          const KV_FileName &runFile) {
    const KV_String &line = in.GetNextLine();
    rd.SetComputePOI(AccessKeyword(line, POIKeywords));
    // The short name has to be stored first, because the full name on the next line is built from
    // the stored one.
    rd.SetPOIFilename(AccessString(line, ShortNameInRecord));
    rd.SetFullPOIFilename(ComputeFullFilename(line, LongName, rd.GetPOIFilename(), directory, runFile));
    rd.SetPOIContributorRanking(AccessString(line, Ranking));
    const int32_t m = AccessInt32(line, PointCount);
    // Starting from an empty list makes the dataset hold the file's points and no others.
    rd.ClearAlternativePointsOfInterest();
    for (int32_t i = 0; i < m; ++i) {
        const KV_String &l = in.GetNextLine();
        AlternativePointOfInterest a;
        a.ID = AccessString(l, PointID);
        a.Description = AccessString(l, PointDescription);
        a.X = AccessDouble(l, PointX);
        a.Y = AccessDouble(l, PointY);
        a.Z = AccessDouble(l, PointZ);
        a.Longitude = AccessDouble(l, PointLongitude);
        a.Latitude = AccessDouble(l, PointLatitude);
        const KV_String eastWest = AccessString(l, PointEastWest),
                        northSouth = AccessString(l, PointNorthSouth);
        // Only W and S, in either case, turn the sign; another letter or a blank leaves the number
        // as it was read.
        if (eastWest == "W" || eastWest == "w")
            a.Longitude = -a.Longitude;
        if (northSouth == "S" || northSouth == "s")
            a.Latitude = -a.Latitude;
        rd.AddToAlternativePointsOfInterest(a);
    }
}

// Reads one line, and two more when the grid is to be computed. For IGNOREGRD it returns early, so
// area, spacing and declination stay as the dataset had them and the next line is left for
// ReadSubgrids.
void ReadGrid(LineReader &in, RunDataset &rd, const KV_String &directory, const KV_FileName &runFile) {
    const KV_String &line = in.GetNextLine();
    rd.SetComputeGrid(AccessKeyword(line, GridKeywords));
    rd.SetGridFilename(AccessString(line, ShortNameInRecord));
    rd.SetFullGridFilename(ComputeFullFilename(line, LongName, rd.GetGridFilename(), directory, runFile));
    rd.SetNoiseMetric(AccessString(line, Metric));
    rd.SetNoiseMetricParamOne(AccessString(line, MetricParameter));
    if (!rd.GetComputeGrid())
        return;
    const KV_String &area = in.GetNextLine();
    const double x1 = AccessDouble(area, Column1), y1 = AccessDouble(area, Column2);
    const double x2 = AccessDouble(area, Column3), y2 = AccessDouble(area, Column4);
    // The corners may come in either order: X values of 500 and 100 give an origin of 100 and a
    // width of 400.
    rd.SetGridArea(
        KV_Rectangle<double>(std::fmin(x1, x2), std::fmin(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)));
    const KV_String &spacing = in.GetNextLine();
    const double sx = AccessDouble(spacing, Column1), sy = AccessDouble(spacing, Column2);
    rd.SetGridSpacing(KV_Point<double>(sx, sy));
    double declination = AccessDouble(spacing, Declination);
    const KV_String side = AccessString(spacing, DeclinationSide);
    if (side == "W" || side == "w")
        declination = -declination;
    rd.SetGridDeclination(declination);
}

// The section is optional. Peeking leaves the line in place, so a file without subgrids, or one
// that ends here, is read without an error.
void ReadSubgrids(LineReader &in, RunDataset &rd) {
    if (!in.HasMore() || !in.Peek().BeginsWith("SUBGRIDS"))
        return;
    const int32_t s = AccessInt32(in.GetNextLine(), SubgridCount);
    for (int32_t i = 0; i < s; ++i) {
        const KV_String &l = in.GetNextLine();
        Subgrid g;
        g.ID = AccessString(l, Column1);
        g.ParentID = AccessString(l, Column2);
        g.OriginInParent = KV_Point<int32_t>(AccessInt32(l, Column3), AccessInt32(l, Column4));
        g.NumPoints = KV_Point<int32_t>(AccessInt32(l, Column5), AccessInt32(l, Column6));
        rd.AddToSubgrids(g);
    }
}

bool Imp_ContainsRunDataset(KV_SeekableStreamSource &source) {
    return TESSAM_StreamBeginsWith(source, RunFileInitialMarkerText);
}

// Takes the lines in their fixed order into a new dataset. The directory must be read before the
// file names, since a full name without a long form is built on it.
RunDataset Imp_ReadRunDataset(KV_SeekableStreamSource &source, const KV_FileName &runFile) {
    LineReader in(KV_LoadStreamIntoString(source));
    RunDataset rd;
    ReadHeader(in, rd);
    const KV_String directory = AccessString(in.GetNextLine(), UserCaseDirectoryRead);
    rd.SetUserCaseDirectory(directory);
    // Each pair joins the setter of a short name with the setter of its full name, so two lines of
    // the same layout share one body; the OPX line comes first in the file.
    for (auto [setShort, setFull] :
         {std::pair(&RunDataset::SetOPXFilename, &RunDataset::SetFullOPXFilename),
          std::pair(&RunDataset::SetLOGFilename, &RunDataset::SetFullLOGFilename)}) {
        const KV_String &line = in.GetNextLine();
        const KV_String shortName = AccessString(line, ShortNameOwnLine);
        (rd.*setShort)(shortName);
        (rd.*setFull)(ComputeFullFilename(line, LongName, shortName, directory, runFile));
    }
    ReadPointsOfInterest(in, rd, directory, runFile);
    // This one line holds two files: the ground impedance file has its long name from column 331,
    // right after the topography file's.
    const KV_String &topography = in.GetNextLine();
    rd.SetUseTopography(AccessKeyword(topography, TopographyKeywords));
    rd.SetTopographyFilename(AccessString(topography, ShortNameInRecord));
    rd.SetGroundImpedanceFilename(AccessString(topography, GroundImpedanceShortName));
    rd.SetFullTopographyFilename(
        ComputeFullFilename(topography, LongName, rd.GetTopographyFilename(), directory, runFile));
    rd.SetFullGroundImpedanceFilename(ComputeFullFilename(
        topography, GroundImpedanceLongName, rd.GetGroundImpedanceFilename(), directory, runFile));
    ReadGrid(in, rd, directory, runFile);
    ReadSubgrids(in, rd);
    return rd;
}

} // namespace

void WriteRunDataset(const KV_FileName &DestRunFilename, const RunDataset &RD) {
    try {
        // The text is complete before the save is called, so a refused field leaves the
        // destination untouched.
        KV_SaveStringAsFile(FormatRunFile(DestRunFilename, RD), DestRunFilename);
    } catch (KV_Exception &e) {
        // Changing the caught exception by reference and rethrowing it with a bare throw keeps
        // both the added text and its original type.
        e.AppendToDescription(
            "This error occurred while attempting to write a SONDREL Run  (.RUN) file named '" +
            DestRunFilename.GetAbsolutePathName() + "'");
        throw;
    }
}

// The file name also goes into the lambda, because the run file's directory is the last resort for
// building full names.
RunDataset ReadRunDataset(const KV_FileName &fileName) {
    return TESSAM_ReadFile(
        fileName, "the SONDREL Run  (.RUN) file",
        [&fileName](KV_SeekableStreamSource &source) { return Imp_ReadRunDataset(source, fileName); });
}

// Only the first letters are compared, not the version, so true does not promise that
// ReadRunDataset will succeed.
bool ContainsRunDataset(const KV_FileName &fileName) {
    return TESSAM_FileBeginsWith(fileName, Imp_ContainsRunDataset);
}

} // namespace TESSAM
