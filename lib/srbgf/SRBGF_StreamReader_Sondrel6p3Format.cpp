/*
 * Builds a section tree from a text grid whose section titles begin with '/' and, when the grid
 * names one, from a companion file with runways, pads, points and flight tracks. Control enters at
 * the last function, which empties the tree, checks the opening bytes and runs one
 * Sondrel6p3Reader. The grid is read into Info first; the header sections follow, because the
 * companion's data and the long description hang on the source section made there. TextReader does
 * the character work for both files: a title search places it, then lines, tokens and numbers are
 * taken in file order. Damage is reported by throwing.
 */
#include "SRBGF_StreamReader_Sondrel6p3Format.h"

#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_Map.h"
#include "KV_StringStream.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReaderSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
const char *const SourceFile = "SRBGF_StreamReader_Sondrel6p3Format";
// Lines and tokens hold at most this many characters.
constexpr int32_t MaxTextLength = 65534;
// A section title must lie among the first lines of the text grid.
constexpr int32_t MaxTitleSearchLines = 99;

// The token read whole as a decimal number, or nothing.
std::optional<double> WholeNumber(const KV_String &token) {
    // An empty token has to be turned away here: strtod would consume nothing, its end would equal
    // start plus length 0, and the test below would accept the token as 0.
    if (token.IsEmpty())
        return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(token.GetCharPtr(), &end);
    // Comparing with the token's full length, not with a terminator, also refuses a token that
    // holds a null character, since strtod stops there. An exponent is part of the number: "1e3"
    // gives 1000.
    if (end != token.GetCharPtr() + token.GetLength())
        return std::nullopt;
    return value;
}

// Line ends and commas separate tokens just as blanks do, so a list of numbers may wrap over
// lines. Runs of delimiters collapse: "1,,2" is two tokens, with no empty value between them.
bool IsDelimiter(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

// Characters of one text file, read in blocks, with the one character of look-ahead that the token
// reader leaves behind, and the line number for messages.
class TextReader {
public:
    // The length is taken once, here; the end tests and the block sizes are measured against it.
    TextReader(KV_SeekableStreamSource stream, const KV_String &name)
        : Stream(stream), Name(name), Length(stream.GetLength()) {}

    // Line is the line reached so far, which may already be past the faulty token; FailAtToken is
    // the choice for complaints about a token's text.
    [[noreturn]] void Fail(const KV_String &title, const KV_String &message) const {
        KV_StringStream description;
        description << message << "\n\nThis error occurred at line " << Line << " of the file '" << Name
                    << "'.";
        throw KV_Exception(title, description);
    }
    // As Fail, at the line where the last token read began (the line end after a token has been read
    // with it).
    [[noreturn]] void FailAtToken(const KV_String &title, const KV_String &message) {
        Line = TokenLine;
        Fail(title, message);
    }
    // The argument completes the sentence, as in "The file ends inside the RUNWAY SECTION."
    [[noreturn]] void FailEnd(const char *what) const {
        Fail("Error reading SONDREL grid file", KV_String("The file ends inside ") + what + ".");
    }

    // The buffer state has to be cleared along with the stream position. Equal fill and position
    // force a fresh block on the next read, and a character pushed back from the old place must
    // not become the first one of the file.
    void Rewind() {
        Stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        BufferStart = 0;
        BufferFill = BufferPos = 0;
        Line = 1;
        DropLookAhead();
    }
    void DropLookAhead() { NextCharAvailable = false; }
    bool AtEnd() const { return !NextCharAvailable && BufferStart + BufferPos >= Length; }
    // Counted from the buffer position and not from the stream's own, which runs up to one block
    // ahead of what GetChar has handed out.
    int64_t RemainingBytes() const { return Length - (BufferStart + BufferPos); }

    // False at the end of the data.
    bool GetChar(char &c) {
        // A pushed-back character is served before the buffer. If it is a line feed, Line was
        // advanced when it was first read, so this path leaves the count alone.
        if (NextCharAvailable) {
            NextCharAvailable = false;
            c = NextChar;
            return true;
        }
        // BufferStart is the file offset of Buffer[0], so it moves on by the size of the block
        // just used up. At the end of the data the fill stays 0 and repeated calls keep returning
        // false.
        if (BufferPos == BufferFill) {
            BufferStart += BufferFill;
            BufferPos = BufferFill = 0;
            const int64_t left = Length - BufferStart;
            if (left <= 0)
                return false;
            // Asks for no more than the file still holds: 100000 bytes arrive as one block of
            // 65536 and one of 34464.
            BufferFill =
                static_cast<int32_t>(left < static_cast<int64_t>(Buffer.size()) ? left : Buffer.size());
            Stream.Get(Buffer.data(), BufferFill);
        }
        c = Buffer[BufferPos++];
        // A carriage return does not advance the count, so a CR LF pair counts as one line.
        if (c == '\n')
            ++Line;
        return true;
    }
    // There is room for one character; a second push before the next GetChar would overwrite the
    // first.
    void PushBack(char c) {
        NextChar = c;
        NextCharAvailable = true;
    }

    // One line with its blanks stripped; false when the data ended before any character.
    bool GetLine(KV_String &line) {
        std::string text;
        char c;
        // Tells an empty line, which returns true with an empty string, from the end of the data,
        // which returns false.
        bool any = false;
        while (GetChar(c)) {
            any = true;
            if (c == '\n')
                break;
            if (c == '\r') {
                // A lone carriage return also ends the line; the character after it is kept.
                char d;
                if (GetChar(d) && d != '\n')
                    PushBack(d);
                break;
            }
            // Tested before the character is added, so a line of exactly 65534 characters passes
            // and the next character is refused.
            if (static_cast<int32_t>(text.size()) >= MaxTextLength)
                Fail("Buffer Overflow", "Line too long");
            text += c;
        }
        if (!any)
            return false;
        // Only blanks are stripped; tabs stay. "  My case  " becomes "My case", and a line of
        // blanks leaves b equal to e and yields an empty string.
        size_t b = 0, e = text.size();
        while (b < e && text[b] == ' ')
            ++b;
        while (e > b && text[e - 1] == ' ')
            --e;
        line = KV_String(text.data() + b, static_cast<int32_t>(e - b));
        return true;
    }
    // A blank line satisfies this; only the end of the data fails.
    KV_String RequireLine(const char *what) {
        KV_String line;
        if (!GetLine(line))
            FailEnd(what);
        return line;
    }
    // Skips the rest of the current line; the end of the data is accepted.
    void SkipRestOfLine() {
        // Works right after a token because LoadBuffer pushes the closing delimiter back. In "1
        // 2", line end, "3", the line end after 2 is still waiting, so this consumes that and the
        // next token is 3. Had the delimiter been swallowed, the line with 3 would be lost.
        KV_String ignored;
        GetLine(ignored);
    }

    // Returns the next run of characters between delimiters, which may lie on a later line, since
    // line ends are skipped like blanks. The argument is used only when the data ends before a
    // token starts; a token cut off by the end of the data is complete.
    KV_String LoadBuffer(const char *what) {
        char c;
        do
            if (!GetChar(c))
                FailEnd(what);
        while (IsDelimiter(c));
        // The first character of a token is never a line feed, so Line is still the token's own
        // line here.
        TokenLine = Line;
        std::string token(1, c);
        while (GetChar(c)) {
            if (IsDelimiter(c)) {
                PushBack(c);
                break;
            }
            if (static_cast<int32_t>(token.size()) >= MaxTextLength)
                Fail("Buffer Overflow", "Line too long");
            token += c;
        }
        return KV_String(token.data(), static_cast<int32_t>(token.size()));
    }
    // A token that reads whole as a number: one that does not ("60.5x", "x", "1..2") is damage, never
    // taken for its leading digits or for 0.
    double GetNumber(const char *what) {
        // The message below quotes the token, so the token is kept beside its parsed value.
        const KV_String token = LoadBuffer(what);
        std::optional<double> value = WholeNumber(token);
        if (!value) {
            KV_StringStream message;
            message << "The text \"" << token << "\" in " << what << " is not a number.";
            FailAtToken("Error reading SONDREL grid file", message);
        }
        return *value;
    }
    // Whether a number token follows before the data ends, the delimiters before it passed over;
    // the stream then stands after it.
    bool NumberFollows() {
        char c;
        do
            if (!GetChar(c))
                return false;
        while (IsDelimiter(c));
        PushBack(c);
        return WholeNumber(LoadBuffer("the grid values")).has_value();
    }
    // A count: the number rounded half down, refused when it does not fit a 32-bit integer.
    int32_t GetCount(const char *what) {
        // ceil(value - 0.5) turns 2.5 into 2 and 2.6 into 3.
        const double value = std::ceil(GetNumber(what) - 0.5);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // before the cast. Zero and negative counts pass; the callers deal with them.
        if (!(value >= -2147483647.0 && value <= 2147483647.0)) {
            KV_StringStream message;
            message << "The " << what << " is not a usable count.";
            Fail("Error reading SONDREL grid file", message);
        }
        return static_cast<int32_t>(value);
    }
    KV_Point<double> GetCoordinate(const char *what) {
        // x is read in its own statement because the order in which arguments are evaluated is not
        // fixed; two reads inside one call could swap the coordinates.
        const double x = GetNumber(what);
        return KV_Point<double>(x, GetNumber(what));
    }

    static bool IsTitle(const KV_String &line, const char *key) {
        // The key may stand anywhere in a line that starts with '/', and case matters. Longer
        // titles containing the key match too, so the first such line in search order wins.
        return line.GetLength() > 0 && line.GetCharPtr()[0] == '/' &&
               std::strstr(std::string(line.GetCharPtr(), line.GetLength()).c_str(), key) != nullptr;
    }

    // Each search starts from the top, so the sections may come in any order. On success the
    // stream stands at the line after the title, ready for the section's data.
    bool FindGridFileSection(const char *key) {
        Rewind();
        KV_String line;
        for (int32_t n = 0; n < MaxTitleSearchLines; ++n) {
            if (!GetLine(line))
                return false;
            if (IsTitle(line, key))
                return true;
        }
        return false;
    }
    // Searches from the current position on, so sections asked for in file order are found in one
    // pass. With rewind set, running out of data starts a second pass from the top; that pass gets
    // false, which ends the recursion.
    bool FindDVKFileSection(const char *key, bool rewind) {
        DropLookAhead();
        KV_String line;
        while (GetLine(line)) {
            if (IsTitle(line, key))
                return true;
            // Tested after the key itself. This title ends the search at once, without the second
            // pass.
            if (IsTitle(line, "TAIL SECTION"))
                return false;
        }
        if (!rewind)
            return false;
        Rewind();
        return FindDVKFileSection(key, false);
    }

private:
    KV_SeekableStreamSource Stream;
    KV_String Name;
    int64_t Length;
    std::vector<char> Buffer = std::vector<char>(1 << 16);
    int64_t BufferStart = 0;
    int32_t BufferFill = 0;
    int32_t BufferPos = 0;
    int32_t Line = 1;
    int32_t TokenLine = 1;
    char NextChar = 0;
    bool NextCharAvailable = false;
};

// What the grid file states about itself. The initial values stand for sections the file leaves
// out.
struct GridFileInfoStruct {
    KV_FileName InputFileName;
    KV_String CaseName = "Unknown";
    double GridSpacing = 1000.0;
    KV_String GridMetric = "Unknown";
    double ReferenceX = 100000, ReferenceY = 200000;
    // The node at which the reference point lies, counted from 1 and held as doubles, so a
    // position between nodes is possible.
    double ReferenceI = 51, ReferenceJ = 51;
    int32_t NI = 100, NJ = 100;
    KV_Array2D<double> Values;
};

// One read of a text grid and its companion.
class Sondrel6p3Reader {
public:
    Sondrel6p3Reader(KV_SeekableStreamSource &stream, const KV_FileName &gridFileName,
                     SRBGF_SectionTree &tree)
        : Grid(stream, gridFileName.GetPathName()), GridFileName(gridFileName), Tree(tree) {}

    void Read() {
        // Must come first: it supplies the companion's name. A bare name is then looked for in the
        // grid file's folder, while a name that has a path is used as it stands.
        ReadGridFile();
        if (!Info.InputFileName.GetBase().IsEmpty() && !Info.InputFileName.HasPath())
            Info.InputFileName.SetPath(GridFileName.GetPath(), KV_FileName::KeepExisting);
        // Has to run before ProcessDVKFile and AddFinalSections, which use the two section
        // pointers it sets; AddFinalSections in turn needs the description that ProcessDVKFile
        // collects.
        AddHeaderSections();
        ProcessDVKFile();
        AddGridSection();
        AddFinalSections();
    }

private:
    TextReader Grid;
    KV_FileName GridFileName;
    SRBGF_SectionTree &Tree;
    GridFileInfoStruct Info;
    KV_String LongDescription;
    // Null until AddHeaderSections makes both sections and places them in the tree; later steps
    // add children and a sibling through these pointers.
    SRBGF_Section_SORC *SORCSection = nullptr;
    SRBGF_Section_DESS *DESSSection_ChildOfSORC = nullptr;

    bool HasCompanion() const { return !Info.InputFileName.GetBase().IsEmpty(); }

    void ReadGridFile();
    void AddHeaderSections();
    void ProcessDVKFile();
    void AddGridSection();
    void AddFinalSections() {
        // The long description sits beside the case name under the source section. Without a
        // companion it stays empty and no section is added.
        if (!LongDescription.IsEmpty())
            DESSSection_ChildOfSORC->AddAsNextSibling(new SRBGF_Section_DESL(LongDescription));
    }
};

void Sondrel6p3Reader::ReadGridFile() {
    if (Grid.FindGridFileSection("INPUT FILE")) {
        const KV_String name = Grid.RequireLine("the INPUT FILE section");
        Info.InputFileName = KV_FileName(name);
    }
    if (Grid.FindGridFileSection("CASE NAME"))
        Info.CaseName = Grid.RequireLine("the CASE NAME section");
    if (Grid.FindGridFileSection("GRID SPACING"))
        Info.GridSpacing = Grid.GetNumber("the GRID SPACING section");
    if (Grid.FindGridFileSection("GRID METRIC"))
        Info.GridMetric = Grid.RequireLine("the GRID METRIC section");
    if (Grid.FindGridFileSection("SONDREL GRID SIZE")) {
        Info.NI = Grid.GetCount("grid size NI");
        Info.NJ = Grid.GetCount("grid size NJ");
    }
    if (Grid.FindGridFileSection("SONDREL GRID ORIGIN INFORMATION")) {
        Info.ReferenceX = Grid.GetNumber("the grid origin");
        Info.ReferenceY = Grid.GetNumber("the grid origin");
        Grid.SkipRestOfLine();
        Info.ReferenceI = Grid.GetNumber("the grid origin");
        Info.ReferenceJ = Grid.GetNumber("the grid origin");
    }
    // The one section that must be present. It is searched last because the values are read from
    // where this search stops, and another search would rewind the stream.
    if (!Grid.FindGridFileSection("GRID VALUES"))
        throw KV_Exception("Invalid SONDREL grid file",
                           "The SONDREL grid file did not contain a GRID VALUES section.");
    // Also guards the product below: two negative counts would multiply to a plausible positive
    // size.
    if (Info.NI <= 0 || Info.NJ <= 0) {
        KV_StringStream message;
        message << "The grid size " << Info.NI << " x " << Info.NJ << " has no points.";
        Grid.Fail("Error reading SONDREL grid file", message);
    }
    // Every value takes at least one character and a delimiter: a size that the rest of the file cannot
    // hold is refused before the value table is made.
    if (static_cast<int64_t>(Info.NI) * Info.NJ > (Grid.RemainingBytes() + 1) / 2) {
        // The last value needs no delimiter, hence the + 1 in the test: 2 x 3 values need at least
        // 11 bytes, and (11 + 1) / 2 is 6. The 64-bit product matters too, since 65536 x 65536
        // does not fit 32 bits.
        KV_StringStream message;
        message << "The grid of " << Info.NI << " x " << Info.NJ << " values runs past the end of the file.";
        Grid.Fail("Error reading SONDREL grid file", message);
    }
    Info.Values = KV_Array2D<double>(Info.NI, Info.NJ);
    // J runs fastest: with NI 2 and NJ 3 the fourth number goes to Values(1, 0). Line breaks in
    // the file carry no meaning here.
    for (int32_t i = 0; i < Info.NI; ++i)
        for (int32_t j = 0; j < Info.NJ; ++j)
            Info.Values(i, j) = Grid.GetNumber("the grid values");
    // A size that disagrees with the values would place every value after the first short row in
    // another node: a number past the last value is refused.
    if (Grid.NumberFollows()) {
        KV_StringStream message;
        message << "The GRID VALUES section holds more than the " << Info.NI << " x " << Info.NJ
                << " values of the grid size.";
        Grid.FailAtToken("Error reading SONDREL grid file", message);
    }
}

void Sondrel6p3Reader::AddHeaderSections() {
    // Both points stay at zero when there is no companion or it has no runway section; the
    // coordinate section is written either way.
    KV_Point<double> referenceXY(0, 0), referenceLongLat(0, 0);
    if (HasCompanion()) {
        TextReader dvk(KV_CreateFileStreamSource(Info.InputFileName.GetPathName(), 0),
                       Info.InputFileName.GetPathName());
        if (dvk.FindDVKFileSection("RUNWAY SECTION", true)) {
            // Steps over the leading token, which ProcessDVKFile later takes as the runway's name.
            // The first runway's first end gives the X-Y point, and the line after it gives the
            // same point's longitude and latitude.
            dvk.LoadBuffer("the RUNWAY SECTION");
            referenceXY = dvk.GetCoordinate("the RUNWAY SECTION");
            dvk.SkipRestOfLine();
            dvk.LoadBuffer("the RUNWAY SECTION");
            referenceLongLat = dvk.GetCoordinate("the RUNWAY SECTION");
        }
    }
    Tree.AddBeforeENDFSection(new SRBGF_Section_CART(referenceLongLat.x, referenceLongLat.y, referenceXY.x,
                                                     referenceXY.y, SRBGF_Section_CART::Unit_Feet, 0));
    SORCSection = new SRBGF_Section_SORC("Model");
    Tree.AddBeforeENDFSection(SORCSection);
    DESSSection_ChildOfSORC = new SRBGF_Section_DESS(Info.CaseName);
    SORCSection->AddAsFirstChild(DESSSection_ChildOfSORC);
    SORCSection->AddAsLastChild(new SRBGF_Section_PROG("Sondrel", "Unknown", 6.3));
    Tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("Noise", Info.GridMetric));
}

void Sondrel6p3Reader::ProcessDVKFile() {
    if (!HasCompanion())
        return;
    TextReader dvk(KV_CreateFileStreamSource(Info.InputFileName.GetPathName(), 0),
                   Info.InputFileName.GetPathName());
    // Filled by the runway block and looked up by the flight tracks, so the runways must be read
    // first.
    KV_Map<KV_String, SRBGF1p1Format_RunwayInfoStruct> runways;

    if (!dvk.FindDVKFileSection("DRAVIK SOURCE", true))
        throw KV_Exception("Invalid DVK file", "The DVK file does not contain a DRAVIK SOURCE section.");
    // Two lines are taken as they come, blank or not, so the description is never empty once a
    // companion has been read.
    for (int k = 0; k < 2; ++k)
        LongDescription += dvk.RequireLine("the DRAVIK SOURCE section") + "\n";
    // The numbers of specific points, navigational aids, runways, run-up pads and flight tracks.
    int32_t counts[5];
    for (int32_t &count : counts)
        count = dvk.GetCount("DRAVIK SOURCE count");

    double declination = 0;
    if (dvk.FindDVKFileSection("AIRFIELD SECTION", true)) {
        const char *what = "the AIRFIELD SECTION";
        // Two leading tokens are passed over to reach the elevation.
        dvk.LoadBuffer(what);
        dvk.LoadBuffer(what);
        const double elevation = dvk.GetNumber(what);
        declination = dvk.GetNumber(what);
        const int32_t direction = dvk.GetCount(what);
        const double temperature = dvk.GetNumber(what);
        const double humidity = dvk.GetNumber(what);
        const int32_t comments = dvk.GetCount(what);
        dvk.SkipRestOfLine();
        // The attribute below is in degrees east, so direction 1 flips the sign: 12 is kept as
        // -12. The pads' headings use this signed value, so this section must be read before them.
        if (direction == 1)
            declination = -declination;
        if (comments > 0) {
            LongDescription += "\n";
            for (int32_t k = 0; k < comments; ++k)
                LongDescription += dvk.RequireLine("the airfield comments") + "\n";
        }
        SORCSection->AddAsLastChild(new SRBGF_Section_ZCRD(elevation, SRBGF_Section_ZCRD::Unit_FMSL));
        SORCSection->AddAsLastChild(new SRBGF_Section_ATRF("Temperature (F)", temperature));
        SORCSection->AddAsLastChild(new SRBGF_Section_ATRF("Humidity (%)", humidity));
        SORCSection->AddAsLastChild(
            new SRBGF_Section_ATRF("Magnetic Declination (degrees east)", declination));
    }

    // Shared by both kinds of named points. A missing section is skipped, but one with fewer
    // entries than its count fails at the end of the data or at a token that is no number. Names
    // are single tokens and so cannot contain blanks or commas.
    const auto points = [&](const char *key, const char *category, int32_t count) {
        if (count <= 0 || !dvk.FindDVKFileSection(key, true))
            return;
        for (int32_t k = 0; k < count; ++k) {
            const KV_String name = dvk.LoadBuffer(key);
            const KV_Point<double> location = dvk.GetCoordinate(key);
            dvk.SkipRestOfLine();
            SRBGF_Section_PNTS *point = new SRBGF_Section_PNTS(category, location);
            Tree.AddBeforeENDFSection(point);
            point->AddAsFirstChild(new SRBGF_Section_DESS(name));
        }
    };
    points("SPECIFIC POINT", "Point of Interest", counts[0]);
    points("NAVIGATIONAL AID SECTION", "Navigational Aid", counts[1]);

    if (counts[2] > 0 && dvk.FindDVKFileSection("RUNWAY SECTION", true)) {
        const char *what = "the RUNWAY SECTION";
        const int32_t count = counts[2];
        for (int32_t k = 0; k < count; ++k) {
            const KV_String name = dvk.LoadBuffer(what);
            const KV_Point<double> end1 = dvk.GetCoordinate(what);
            const KV_Point<double> end2 = dvk.GetCoordinate(what);
            const double takeoff = dvk.GetNumber(what);
            const double landing = dvk.GetNumber(what);
            dvk.SkipRestOfLine();
            // The second skip passes over the line that follows each runway, the one
            // AddHeaderSections reads for longitude and latitude.
            dvk.SkipRestOfLine();
            SRBGF_Section_LINS *runway = new SRBGF_Section_LINS("Runway", KVCG_Line(end1, end2));
            Tree.AddBeforeENDFSection(runway);
            runway->AddAsFirstChild(new SRBGF_Section_DESS(name));
            runway->AddAsLastChild(new SRBGF_Section_ATRF("Takeoff Displacement (feet)", takeoff));
            runway->AddAsLastChild(new SRBGF_Section_ATRF("Landing Displacement (feet)", landing));
            SRBGF1p1Format_RunwayInfoStruct info;
            KVCG_PolygonTurtleCursor turtle(end1, 0);
            // Coincident ends give no direction to face; the heading then stays at the starting 0.
            const bool distinct = end1.x != end2.x || end1.y != end2.y;
            if (distinct)
                turtle.TurnToFacePoint(end2, 0);
            const double heading = turtle.GetHeading();
            turtle.GoForward(landing);
            info.LandingThreshold = turtle.GetLocation();
            // Both displacements are measured from end1, so the cursor goes back before the
            // second. For ends (0, 0) and (0, 10000), landing 500 and takeoff 200 give the points
            // (0, 500) and (0, 200), not (0, 700).
            turtle.GoToLocation(end1);
            if (distinct)
                turtle.TurnToFacePoint(end2, 0);
            turtle.GoForward(takeoff);
            info.TakeoffPoint = turtle.GetLocation();
            info.ApproachHeading = heading + 180;
            info.DepartureHeading = heading;
            // If a name occurs twice, the later runway is the one the tracks see.
            runways[name] = info;
        }
    }

    if (counts[3] > 0 && dvk.FindDVKFileSection("RUNUP PAD SECTION", true)) {
        const char *what = "the RUNUP PAD SECTION";
        const int32_t count = counts[3];
        for (int32_t k = 0; k < count; ++k) {
            const KV_String name = dvk.LoadBuffer(what);
            const KV_Point<double> location = dvk.GetCoordinate(what);
            const double heading = dvk.GetNumber(what);
            dvk.SkipRestOfLine();
            SRBGF_Section_PNTS *pad = new SRBGF_Section_PNTS("Static Pad", location);
            Tree.AddBeforeENDFSection(pad);
            pad->AddAsFirstChild(new SRBGF_Section_DESS(name));
            // Adding the signed declination can leave the circle: 355 + 10 is 365 and is stored as
            // 5.
            pad->AddAsLastChild(new SRBGF_Section_HEAD(KV_Mod360(heading + declination)));
        }
    }

    if (counts[4] > 0 && dvk.FindDVKFileSection("FLIGHT TRACK SECTION", true)) {
        const char *what = "the FLIGHT TRACK SECTION";
        const int32_t count = counts[4];
        for (int32_t k = 0; k < count; ++k) {
            const KV_String name = dvk.LoadBuffer(what);
            const KV_String runwayName = dvk.LoadBuffer(what);
            const int32_t type = dvk.GetCount(what);
            const int32_t steps = dvk.GetCount(what);
            const int32_t lines = dvk.GetCount(what);
            dvk.SkipRestOfLine();
            const SRBGF1p1Format_RunwayInfoStruct runway = runways[runwayName];
            // The tracer pulls each step through the callback, so the step numbers are consumed
            // from the file while the path is being built. Distance precedes angle in the file,
            // and separate statements keep that order.
            const KVCG_Line path = SRBGF_TraceFlightTrack(runway, type == 0, steps, [&dvk, what] {
                const double distance = dvk.GetNumber(what);
                const double angle = dvk.GetNumber(what);
                return SRBGF_TrackStep{distance, angle};
            });
            // Finishes the line of the last step, so that the description begins with the next
            // one.
            dvk.SkipRestOfLine();
            KV_String description;
            for (int32_t d = 0; d < lines; ++d)
                description += dvk.RequireLine("a flight track's description") + "\n";
            // A type outside 0 to 2 is kept and labelled, not refused.
            const char *typeName = type == 0   ? "Approach"
                                   : type == 1 ? "Closed Pattern"
                                   : type == 2 ? "Departure"
                                               : "Unknown";
            SRBGF_AddFlightTrackSection(Tree, path, name, description, typeName, runwayName);
        }
    }
}

void Sondrel6p3Reader::AddGridSection() {
    const double s = Info.GridSpacing;
    // Moves from the reference node back to node 1. With the default values, 100000 - 1000 * 50
    // gives x 50000 and 200000 - 1000 * 50 gives y 150000. One spacing serves both directions.
    const KV_Point<double> origin(Info.ReferenceX - s * (Info.ReferenceI - 1),
                                  Info.ReferenceY - s * (Info.ReferenceJ - 1));
    Tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Primary Grid", Info.NI, Info.NJ, s, s,
                                                     SRBGF_Section_GRID::Unit_Feet, origin, 0, Info.Values));
}
} // namespace

bool SRBGF_IsStreamInSondrel6p3Format(KV_SeekableStreamSource &stream) {
    try {
        // Fewer than five bytes from the current position cannot be judged. A successful read
        // leaves the stream five bytes further on.
        if (stream.GetLength() - stream.GetPosition() < 5)
            return false;
        char b[5];
        stream.Get(b, 5);
        return b[0] == '/' && b[1] == '*' && b[2] == ' ' && b[3] != 'B' && b[4] != 'A';
    } catch (...) {
        // A read error counts as "not this format", so a caller can go on to try other formats.
        return false;
    }
}

void SRBGF_ReadFromSondrel6p3FormatStream(KV_SeekableStreamSource &stream, const KV_FileName &gridFileName,
                                          SRBGF_SectionTree &tree) {
    SRBGF_ReadIntoEmptiedTree(tree, [&] {
        stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        const bool recognized = SRBGF_IsStreamInSondrel6p3Format(stream);
        // The exception after the assertion keeps the reader from starting on a foreign stream
        // even if the assertion returns. The five bytes consumed by the check do no harm, because
        // the first title search rewinds.
        KV_AssertText(recognized, "IsSondrel6p3FormatStream", SourceFile);
        if (!recognized)
            throw KV_Exception("Invalid SONDREL grid file", "This is not a SONDREL text grid file.");
        Sondrel6p3Reader reader(stream, gridFileName, tree);
        reader.Read();
    });
}
