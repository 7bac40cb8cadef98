/*
 * Brings objects from the tab-separated tables of a DAFIF dataset into the current case, one kind
 * of object per run. An entry function at the end sets ImportElement and calls ImportFromDAFIF,
 * which settles the options, checks the dataset's edition and starts the importer of that kind.
 * The airfield importer fills the site from one picked row; the others pair an Offer function,
 * which lists rows near the site's reference point under ids, with an Add function, which turns
 * chosen ids back into rows and adds chunks. An id is a table position, so both must work on the
 * same cached table.
 */
#include "Dravik_ImportFromDAFIF.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_HistoryEventType.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"
#include "Dravik_SameNamedImports.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_WarningSet.h"

#include "KVCG_Line.h"
#include "KVCG_TurtleCursor.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ProjectionFamily.h"
#include "KVLOW_Char.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Angles.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DelimitedColumnTextStreamParser.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Map.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"
#include "KV_Vector.h"
#include "w32_platform.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>

namespace Dravik_ImportFromDAFIF {

// Set by RunImport before the driver starts. The driver's switch and CurrentKindTexts both read
// it, so it must not change while an import runs.
ImportElementType ImportElement = ImportElement_Airfield;
double SearchRadius = 25.0;
int32_t SearchRadiusUnits = 0;

namespace {

constexpr double MilesToMeters = 1609.344;
constexpr double KilometersToMeters = 1000.0;
constexpr char ImportedNote[] = "Imported from DAFIF";
// The most negative finite double; std::numeric_limits<double>::min() would be the smallest
// positive one. With Highest it lets Number take a value of any size and leaves limits to the
// caller.
constexpr double Lowest = -std::numeric_limits<double>::max();
constexpr double Highest = std::numeric_limits<double>::max();

struct ElementKindTexts {
    const char *TypeName;
    const char *PluralSentenceName;
};
// Indexed by ImportElementType, so the rows must stand in the order of the enum's values. A new
// kind needs its row here and its case in ImportFromDAFIF.
constexpr ElementKindTexts KindTexts[] = {
    {"Airfield Information", "airfield information"},
    {"Navigational Aid(s)", "navigational aids"},
    {"Waypoint(s)", "waypoints"},
    {"Runway(s)", "runways"},
    {"VTOL Pad(s)", "VTOL pads"},
    {"Military Operations Area(s)", "military operations areas"},
    {"Military Training Route(s)", "military training routes"},
};

const ElementKindTexts &CurrentKindTexts() {
    return KindTexts[ImportElement];
}

KV_String Edition() {
    return KV_ToString(SupportedDAFIFEdition);
}

KV_String Quoted(const KV_String &text) {
    return KV_String("\"") + text + "\"";
}

// ---------------------------------------------------------------------------------------------
// Reading the tables.

KV_DelimitedColumnTextStreamParserOptions TableOptions() {
    KV_DelimitedColumnTextStreamParserOptions o;
    o.DataSourceName = KV_String();
    o.ShowProgress = true;
    o.Delimiter = '\t';
    o.QuoteChar = '"';
    // Two tabs in a row enclose an empty cell. Merging them would shift each later cell of the row
    // to the left, and the columns found by their headings would then give the wrong cells.
    o.MergeAdjacentDelimiters = false;
    // A name's own quotes are kept: only a pair enclosing the whole cell is taken off (Text), so
    // a name that ends in a quoted word keeps its closing quote.
    o.StripDoubleQuotes = false;
    o.StripSingleQuotes = false;
    o.TrimWhiteSpace = true;
    o.AllowQuotedCells = false;
    o.DefaultStringStripping = KV_DelimitedColumnTextStreamParserOptions::StringStripping_Both;
    return o;
}

// An open table with its required columns looked up, positioned at the first data row.
class TableReader {
public:
    explicit TableReader(const KV_FileName &file) : Parser(Existing(file), TableOptions()) {}
    int32_t Column(const char *name) { return Parser.FindColumnNumber(name, true); }
    // Whether every one of the row's number cells holds a number; a row that is not is a heading
    // and passed over. A row too short to hold one of the cells (a row cut short, or the last row
    // of a table cut in the middle) is the parser's not-enough-columns error instead.
    template <class... Columns> bool AllNumeric(Columns... columns) {
        (RequireCell(columns), ...);
        // Reached only when each cell exists: the fold above calls RequireCell for every column
        // first, so a short row is reported even when one of its earlier cells is not a number.
        return (Parser.IsColumnNumeric(columns) && ...);
    }
    // Takes off one enclosing pair of quotes. The quoted cell "ABC" has n = 5 and gives the 3
    // characters from index 1, while FOO "BAR" does not start with a quote and stays whole. The
    // test n >= 2 keeps a cell of one lone quote from matching at both ends and giving a length of
    // -1.
    KV_String Text(int32_t column) {
        const KV_String text = Parser.GetString(column);
        const int32_t n = text.GetLength();
        return n >= 2 && text[0] == '"' && text[n - 1] == '"' ? KV_String(text.GetCharPtr() + 1, n - 2)
                                                              : text;
    }
    double Number(int32_t column) { return Parser.GetDouble(column, Lowest, Highest); }
    // The case keeps no place beyond a half turn of longitude or a quarter of latitude.
    KV_Point<double> Point(int32_t longitude, int32_t latitude) {
        const auto raise = [this](const KV_String &message) { Parser.RaiseError(message); };
        // Longitude has a statement of its own so that it is checked first; with both values out
        // of range the message is the one about longitude. Raising through the parser adds the
        // table and the row to the message.
        const double x = Dravik_CheckImportedAngle("longitude", Number(longitude), -Dravik_MaxLongitude,
                                                   Dravik_MaxLongitude, raise);
        return KV_Point<double>(x, Dravik_CheckImportedAngle("latitude", Number(latitude),
                                                             -Dravik_MaxLatitude, Dravik_MaxLatitude, raise));
    }
    KV_DelimitedColumnTextStreamParser Parser;

private:
    // Asks for the cell only when the row is too short, for the sake of the parser's error; the
    // text is not used.
    void RequireCell(int32_t column) {
        if (column > Parser.GetNumColumnsInCurrentRow())
            Parser.GetCellText(column);
    }

    // A missing table is reported with its name, before the file system is asked to open it.
    static const KV_FileName &Existing(const KV_FileName &file) {
        if (!KV_FileUtils::FileExists(file))
            throw KV_Exception("Error reading " + file.GetAbsolutePathName(),
                               "The DAFIF table " + Quoted(file.GetAbsolutePathName()) + " does not exist.");
        return file;
    }
};

// Reads the table at the file, calling readRow on every data row with the reader positioned there.
template <class Row, class Setup> std::vector<Row> ReadRows(const KV_FileName &file, Setup setup) {
    TableReader reader(file);
    // The setup function looks the columns up before the first AdvanceToNextRow moves on to the
    // data. The function it returns keeps a reference to reader, a local of this call, and so must
    // not be kept beyond it.
    auto readRow = setup(reader);
    reader.Parser.AdvanceToNextRow();
    std::vector<Row> rows;
    for (; reader.Parser.RowAvailable(); reader.Parser.AdvanceToNextRow()) {
        // A fresh row each time, so cells filled in before readRow returned false do not leak into
        // the next row.
        Row row;
        if (readRow(row))
            rows.push_back(std::move(row));
    }
    return rows;
}

// The rows of one table, kept for the run under the file they came from. A reading that fails
// leaves nothing behind, so the next import reads the file again and reports its error again.
template <class Row> struct TableCache {
    // The absolute path that Rows was read from. Picking a VERSION file in another folder changes
    // the path and so forces a new reading.
    KV_String File;
    bool Valid = false;
    // Counts the successful readings. An IdentifierIndex compares it with its own copy to learn
    // that its pointers into Rows are out of date.
    int32_t Generation = 0;
    std::vector<Row> Rows;

    // Returns the kept rows while the path stays the same, so a table changed on disk during the
    // run is not read again. Pointers and ids taken from the result hold until a reading replaces
    // Rows.
    template <class Read> const std::vector<Row> &Get(const char *relativePath, Read read) {
        const KV_FileName file = GetTableFileName(relativePath);
        const KV_String key = file.GetAbsolutePathName();
        if (!Valid || !(File == key)) {
            // Cleared before read runs, because read may throw: Valid then stays false and the old
            // rows are gone. File, Valid and Generation are set only once the new rows are in
            // place.
            Valid = false;
            Rows.clear();
            Rows = read(file);
            File = key;
            Valid = true;
            ++Generation;
        }
        return Rows;
    }
};

// An identifier index over a cached table, rebuilt whenever the table was read again.
template <class Row> struct IdentifierIndex {
    // Starts at -1 because a cache counts from 0, so the first Find sees a difference and builds
    // the map.
    int32_t Generation = -1;
    KV_Map<KV_String, const Row *> Rows;

    // The caller must fetch the table first, as FindARPT and FindHLPT do: that call may read the
    // table again and raise the generation tested here. Returns null for an identifier the table
    // lacks.
    const Row *Find(const TableCache<Row> &cache, const std::vector<Row> &table, const KV_String &id,
                    KV_String Row::*key) {
        if (Generation != cache.Generation) {
            Rows.Clear();
            // The map holds pointers into the cached vector, so it is worthless after the next
            // reading. If two rows share an identifier, the later one in the table's order
            // replaces the earlier.
            for (const Row &row : table)
                Rows[row.*key] = &row;
            Generation = cache.Generation;
        }
        const Row *found = nullptr;
        Rows.GetValue(id, found);
        return found;
    }
};

// Run inside the reading, before the rows enter the cache, so that ids and index pointers refer to
// the sorted order. A heap sort does not keep the order of equal elements, so rows of the same
// name may come in either order.
template <class Row> void SortByName(std::vector<Row> &rows) {
    if (rows.size() > 1)
        KV_RawArrayHeapSort(rows.data(), static_cast<int32_t>(rows.size()),
                            [](const Row &a, const Row &b) { return a.Name.CompareTo(b.Name) < 0; });
}

// A function-local static, made at first use and kept until the program ends. GetTable_ARPT and
// FindARPT must share this one object, since the index goes by its generation.
TableCache<ARPTElementType> &ARPTCache() {
    static TableCache<ARPTElementType> cache;
    return cache;
}

TableCache<HLPTElementType> &HLPTCache() {
    static TableCache<HLPTElementType> cache;
    return cache;
}

// ---------------------------------------------------------------------------------------------
// The search.

struct SearchArea {
    // Both members are worked out when a SearchArea is made. An Offer function therefore makes a
    // new one per call and follows the present reference point and radius.
    KVGIS_CoordinateSystemTransformation ToPlane = Get_DAFIF_To_XY_Transformation();
    double Radius = GetSearchRadiusInMeters();

    // The plane is centred on the reference point, so p.x and p.y are offsets from it and no
    // difference need be taken. Squares are compared to save the root, and a place exactly on the
    // edge counts as inside.
    bool Contains(const KV_Point<double> &location) const {
        const KV_Point<double> p = ToPlane.Transform(location);
        return p.x * p.x + p.y * p.y <= Radius * Radius;
    }
};

KV_Point<double> ToStorage(const KV_Point<double> &location) {
    return Get_DAFIF_To_Storeage_Transformation().Transform(location);
}

Dravik_Case &CurrentCase() {
    return *Dravik_GetCurrentCase();
}

// The history text's heading and blank line.
KV_StringStream StartMessage(const char *heading) {
    KV_StringStream message;
    message << heading << nl << nl;
    return message;
}

// Called after the last object is added, so an exception part-way leaves no history entry. The
// text recorded is also what the Add functions return.
KV_String FinishMessage(const KV_StringStream &message) {
    const KV_String text = message;
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportDAFIF, text);
    return text;
}

// The element of a choice id: i + 1 names row i.
template <class Row> const Row &RowOfId(const std::vector<Row> &table, int32_t id) {
    // Runway ids are negative for the low end, hence the absolute value: -3 and 3 both give index
    // 2. Widening to 64 bits first keeps the negation of the lowest int32_t from overflowing, and
    // id 0 gives -1, which the next test refuses.
    const int64_t index = (id < 0 ? -int64_t(id) : int64_t(id)) - 1;
    if (index < 0 || index >= int64_t(table.size()))
        throw KV_Exception("Import from DAFIF",
                           "The chosen element " + KV_ToString(id) + " is not in the table.");
    return table[static_cast<size_t>(index)];
}

// Asks which of the choices are to be added; Cancel throws the user's cancel.
std::vector<int32_t> ChooseFrom(const ChoiceList &choices) {
    SetSelection selection{choices, {}};
    Dravik_AskQuestion(selection);
    return selection.SelectedIds;
}

// ---------------------------------------------------------------------------------------------
// Name case.

constexpr const char *Abbreviations[] = {
    "Afb",  "Ab",   "Aaf", "Afs", "Af",  " As", "Lrrs", "Ahp", "Afld", "Cgas", "Angs", "Angb", "Naes",
    "Nolf", "Nalf", "Nas", "Jal", "Arb", "Jrb", "Nc",   "Wv",  "Nypd", "Nghp", "Nws",  "Arng"};

// The four runs of ASCII signs that are neither letters, digits nor blanks. Characters above 126
// do not count, so an accented letter does not make the letter after it a capital.
bool IsPunctuation(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

// Windows-1252 pairs its capitals and small letters beyond ASCII as Latin-1 does (0xC0-0xDE with
// 0xE0-0xFE, the multiplication sign 0xD7 excepted) and in four pairs of its high half.
constexpr struct {
    unsigned char Capital, Small;
} HighHalfLetterPairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

// The unsigned copy is needed because plain char may be signed, and 0xC0 would then compare as a
// negative number. In the main range 0xC0 becomes 0xE0; what neither the range nor the pairs cover
// goes to KVLOW_Char.
char LowerCaseCp1252(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 0x20);
    for (const auto &pair : HighHalfLetterPairs)
        if (u == pair.Capital)
            return static_cast<char>(pair.Small);
    return KVLOW_Char::ToLowerCase(c);
}

// The mirror of LowerCaseCp1252, with the division sign 0xF7 left out. The range must stop at
// 0xFE: 0xFF less 0x20 would be 0xDF, the sharp s, while its true capital 0x9F comes from the
// pairs.
char UpperCaseCp1252(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 0x20);
    for (const auto &pair : HighHalfLetterPairs)
        if (u == pair.Small)
            return static_cast<char>(pair.Capital);
    return KVLOW_Char::ToUpperCase(c);
}

// Where a word begins for the capitalization: after white space or a double quote.
bool IsWordSeparator(char c) {
    return c == '"' || KVLOW_Char::IsWhitespace(c);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// The driver.

KV_String GetImportElementTypeName() {
    return CurrentKindTexts().TypeName;
}

KV_String GetImportElementTypePluralSentenceName() {
    return CurrentKindTexts().PluralSentenceName;
}

KV_String GetIllegalVersionFileTitle() {
    return "Illegal DAFIF ED " + Edition() + " VERSION file";
}

// Returned by reference so that the stored options and the user's answer can be assigned through
// it. GetTableFileName looks for the tables beside this file, so another folder here means another
// set of tables.
KV_FileName &GetVersionFile() {
    static KV_FileName versionFile("\\VERSION");
    return versionFile;
}

// The present values are passed as the defaults, so a key the store lacks leaves its option as it
// was, and without a folder nothing changes.
void LoadOptionsFromAppConfigRegistry() {
    const KV_RegistryFolder *folder = KV_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsDialogName);
    if (!folder)
        return;
    GetVersionFile() = KV_GetFileName(folder, "VersionFile", GetVersionFile());
    SearchRadius = KV_GetDouble(folder, "SearchRadius", SearchRadius);
    SearchRadiusUnits = KV_GetInt32(folder, "SearchRadiusUnits", SearchRadiusUnits);
    // Only a hand-edited store holds another unit; it reads as the first one.
    if (SearchRadiusUnits != 0 && SearchRadiusUnits != 1)
        SearchRadiusUnits = 0;
}

// The three key names must stay the same as those that LoadOptionsFromAppConfigRegistry reads.
void SaveOptionsToAppConfigRegistry() {
    KV_RegistryFolder *folder = KV_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsDialogName);
    if (!folder)
        return;
    KV_SetFileName(folder, "VersionFile", GetVersionFile());
    KV_SetDouble(folder, "SearchRadius", SearchRadius);
    KV_SetInt32(folder, "SearchRadiusUnits", SearchRadiusUnits);
}

// Unit 1 is kilometres, and other values count as statute miles: a radius of 25 gives 25000 m with
// unit 1 and 25 * 1609.344 = 40233.6 m with unit 0.
double GetSearchRadiusInMeters() {
    return SearchRadius * (SearchRadiusUnits == 1 ? KilometersToMeters : MilesToMeters);
}

// Returns an empty string for a valid file and otherwise the message to show. Valid means that the
// first 28 characters are digits; what follows them is not looked at, and the edition is left to
// CheckDAFIFEdition.
KV_String CheckVersionFile(const KV_FileName &file) {
    const KV_String path = file.GetAbsolutePathName();
    if (!KV_FileUtils::FileExists(file))
        return "The file " + Quoted(path) + " does not exist.";
    const KV_String text = KV_LoadFileIntoString(file);
    bool valid = text.GetLength() >= 28;
    for (int32_t i = 0; valid && i < 28; ++i)
        valid = text[i] >= '0' && text[i] <= '9';
    if (!valid)
        return "The file " + Quoted(path) + " is not a valid DAFIF ED " + Edition() + " VERSION file.";
    return KV_String();
}

// The edition is the two characters at index 20 and 21, so the text needs at least 22 characters;
// "08" there gives 8. Shorter text, or two characters that are no number, throws.
int32_t ReadDAFIFEdition(const KV_String &versionText) {
    if (versionText.GetLength() < 22)
        throw KV_Exception("Bad Version File", "Bad Version File");
    bool error = false;
    const int32_t edition = KV_StringSubs::StringToInt32(KV_String(versionText.GetCharPtr() + 20, 2), error);
    if (error)
        throw KV_Exception("Bad Version File", "Bad Version File");
    return edition;
}

// Another edition is a question and not an error. If the user goes on, the same column names are
// looked for, and a table that lacks one is reported by its reader.
void CheckDAFIFEdition() {
    const int32_t edition = ReadDAFIFEdition(KV_LoadFileIntoString(GetVersionFile()));
    if (edition == SupportedDAFIFEdition)
        return;
    Dravik_ConfirmOrCancel(
        "You have selected a DAFIF ED " + KV_ToString(edition) + " dataset.  Dravik supports DAFIF ED " +
            Edition() + ".\n\nDravik will attempt to import the " + GetImportElementTypePluralSentenceName() +
            ", but it may not be successful.  If an error occurs, obtain a DAFIF "
            "dataset of the correct edition.",
        "Incorrect DAFIF Edition", Dravik_NoticeType::Warning);
}

// The answers are collected in a copy and reach the module's own state only at the end. When
// Dravik_AskQuestion returns false the VERSION file is checked here, and the exception for a bad
// one leaves the former options in place.
void AskInitialImportOptions() {
    InitialImportOptions options{GetVersionFile(), SearchRadius, SearchRadiusUnits};
    if (!Dravik_AskQuestion(options)) {
        const KV_String message = CheckVersionFile(options.VersionFile);
        if (message.GetLength() > 0)
            throw KV_Exception(GetIllegalVersionFileTitle(), message);
    }
    GetVersionFile() = options.VersionFile;
    SearchRadius = options.SearchRadius;
    SearchRadiusUnits = options.SearchRadiusUnits;
}

KVGIS_CoordinateSystem GetDAFIFCoordinateSystem() {
    static const KVGIS_CoordinateSystem dafif = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    return dafif;
}

KVGIS_CoordinateSystemTransformation Get_DAFIF_To_Storeage_Transformation() {
    return KVGIS_GetTransformation(GetDAFIFCoordinateSystem(), Dravik_GetStoreageCoordinateSystem());
}

// Makes a plane around the site's reference point. That point, taken from storage into WGS84
// longitude and latitude, becomes (0, 0), so near the centre the length of a transformed place is
// its distance from the site. It is built anew at each call because the reference point can move
// between imports, for instance through an airfield import.
KVGIS_CoordinateSystemTransformation Get_DAFIF_To_XY_Transformation() {
    const KV_Point<double> stored = Dravik_GetSite(CurrentCase())->GetReferencePointLocation();
    const KV_Point<double> centre =
        KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(),
                                KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84))
            .Transform(stored);
    const KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea options(
        centre, KV_Point<double>(0, 0), KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    const KVGIS_CoordinateSystem plane = KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return KVGIS_GetTransformation(GetDAFIFCoordinateSystem(), plane);
}

// The relative path is joined straight onto the folder of the VERSION file, so the DAFIFT folder
// must lie beside that file. Callers write backslashes, and each becomes the platform's separator.
KV_FileName GetTableFileName(const char *relativePath) {
    KV_String path = GetVersionFile().GetAbsolutePath();
    for (const char *c = relativePath; *c; ++c)
        path += (*c == '\\') ? W32SI_PathSeparator : *c;
    return KV_FileName(path);
}

// The order matters. The stored options are the starting values of the question, the answers are
// saved before the edition is checked, so an import that stops there still remembers them, and no
// table is opened until the edition is settled.
void ImportFromDAFIF() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    LoadOptionsFromAppConfigRegistry();
    AskInitialImportOptions();
    SaveOptionsToAppConfigRegistry();
    CheckDAFIFEdition();
    switch (ImportElement) {
    case ImportElement_Airfield:
        ImportAirfield();
        break;
    case ImportElement_NavAids:
        ImportNavAids();
        break;
    case ImportElement_Waypoints:
        ImportWaypoints();
        break;
    case ImportElement_Runways:
        ImportRunways();
        break;
    case ImportElement_VTOLPads:
        ImportVTOLPads();
        break;
    case ImportElement_MilitaryOperatingAreas:
        ImportMilitaryOperatingAreas();
        break;
    case ImportElement_MilitaryTrainingRoutes:
        ImportMilitaryTrainingRoutes();
        break;
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

// -------------------------------------------------------------------------------------------------
// Airfields.

KV_String FixUpNameCase(KV_String name) {
    // Every letter is cased as its own letter, the accented ones too: each word's first letter and
    // each letter after punctuation a capital, the others small.
    for (int32_t i = 0; i < name.GetLength(); ++i)
        name[i] = LowerCaseCp1252(name[i]);
    // Everything is small by now, so this raises first letters only: LANGLEY AFB is "langley afb"
    // before this line and "Langley Afb" after it. The entries of Abbreviations are spelled in
    // that second form.
    name = KV_StringSubs::Capitalize(name, KV_StringSubs::Capitalization_AllWords);
    // Raises letters after punctuation, as in Wilkes-Barre and O'Hare, and accented first letters,
    // which need the Windows-1252 pairs.
    for (int32_t i = 0; i < name.GetLength(); ++i)
        if (i == 0 || IsWordSeparator(name[i - 1]) || IsPunctuation(name[i - 1]))
            name[i] = UpperCaseCp1252(name[i]);
    for (const char *abbreviation : Abbreviations) {
        const int32_t at = name.FindIndexOfFirstOccurrence(abbreviation);
        if (at < 0)
            continue;
        // An abbreviation counts only where a word or the whole name ends with it. "Langley Afb"
        // becomes "Langley AFB", while the Ab of "Aberdeen" is followed by an e and stays as it
        // is.
        const int32_t end = at + static_cast<int32_t>(std::char_traits<char>::length(abbreviation));
        if (end == name.GetLength() || name[end] == ' ')
            for (int32_t i = at; i < end; ++i)
                name[i] = KVLOW_Char::ToUpperCase(name[i]);
    }
    return name;
}

// Expects a letter, three digits of degrees and three digits for tenths of a minute. W012300 gives
// 12 + 300 / 600 = 12.5 and, for the W, -12.5; any other first letter leaves the value positive.
// The argument degrees is written only when the text could be read.
bool ParseMagneticVariation(const KV_String &text, double &degrees) {
    if (text.GetLength() < 7)
        return false;
    bool error = false;
    const int32_t whole = KV_StringSubs::StringToInt32(KV_String(text.GetCharPtr() + 1, 3), error);
    if (error)
        return false;
    const int32_t tenths = KV_StringSubs::StringToInt32(KV_String(text.GetCharPtr() + 4, 3), error);
    if (error)
        return false;
    degrees = whole + tenths / 600.0;
    if (text[0] == 'W')
        degrees = -degrees;
    return true;
}

const std::vector<ARPTElementType> &GetTable_ARPT() {
    return ARPTCache().Get("DAFIFT\\ARPT\\ARPT.TXT", [](const KV_FileName &file) {
        auto rows = ReadRows<ARPTElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("ARPT_IDENT"), name = r.Column("NAME"),
                          faa = r.Column("FAA_HOST_ID"), icao = r.Column("ICAO"), elev = r.Column("ELEV"),
                          magVar = r.Column("MAG_VAR"), lon = r.Column("WGS_DLONG"),
                          lat = r.Column("WGS_DLAT");
            // The column numbers are captured by value and the reader by reference. Here r names
            // the reader that ReadRows holds, which lives for as long as this function is called;
            // the other tables rely on the same.
            return [&r, ident, name, faa, icao, elev, magVar, lon, lat](ARPTElementType &row) {
                if (!r.AllNumeric(elev, lon, lat))
                    return false;
                row.Identifier = r.Text(ident);
                row.Name = r.Text(name);
                row.FAAHostIdentifier = r.Text(faa);
                row.ICAOCode = r.Text(icao);
                // The elevation is in feet and stays so in the row. The case's limits are in
                // metres and are turned into feet for the check; SetSiteFromAirfield converts the
                // value itself, 1000 ft to 304.8 m.
                row.Elevation = r.Parser.GetDouble(elev, Dravik_GetMinHeightOrAltitude() * KV_FeetPerMeter,
                                                   Dravik_GetMaxHeightOrAltitude() * KV_FeetPerMeter);
                row.Location = r.Point(lon, lat);
                const KV_String variation = r.Text(magVar);
                if (!ParseMagneticVariation(variation, row.MagneticVariation))
                    r.Parser.RaiseError("Illegal magnetic variation " + Quoted(variation));
                // The site holds the declination to its page's limits, so an airfield beyond them
                // would make a case refused when next opened.
                Dravik_CheckImportedAngle("magnetic variation", row.MagneticVariation,
                                          Dravik_GetMinMagneticDeclination(),
                                          Dravik_GetMaxMagneticDeclination(),
                                          [&r](const KV_String &message) { r.Parser.RaiseError(message); });
                row.Name = FixUpNameCase(row.Name);
                return true;
            };
        });
        // Sorted after FixUpNameCase has run on each row, so the order is that of the names as the
        // user sees them.
        SortByName(rows);
        return rows;
    });
}

// An FAA identifier of just N counts as none. SetSiteFromAirfield makes the same test for the
// notes, so the two must be changed together.
KV_String GetAirfieldChoiceText(const ARPTElementType &airfield) {
    KV_String text = airfield.Name;
    if (airfield.FAAHostIdentifier.GetLength() > 0 && !(airfield.FAAHostIdentifier == "N"))
        text += ", FAA ID = " + airfield.FAAHostIdentifier;
    if (airfield.ICAOCode.GetLength() > 0)
        text += ", ICAO ID = " + airfield.ICAOCode;
    return text;
}

// Replaces the site's data and the name of the case with the airfield's. Notes the site had are
// overwritten even when the airfield has neither identifier; they are then empty.
void SetSiteFromAirfield(const ARPTElementType &airfield) {
    Dravik_Chunk_Site *site = Dravik_GetSite(CurrentCase());
    site->SetCaseName(airfield.Name);
    site->SetSiteName(airfield.Name);
    KV_String notes;
    if (airfield.FAAHostIdentifier.GetLength() > 0 && !(airfield.FAAHostIdentifier == "N"))
        notes += "FAA ID = " + airfield.FAAHostIdentifier + "\n";
    if (airfield.ICAOCode.GetLength() > 0)
        notes += "ICAO ID = " + airfield.ICAOCode + "\n";
    // Drops the line feed after the last line. With no lines there is nothing to cut, and the
    // length would come out as -1.
    if (notes.GetLength() > 0)
        notes = KV_String(notes.GetCharPtr(), notes.GetLength() - 1);
    site->SetSiteNotes(notes);
    site->SetReferencePointName("DAFIF Airfield Reference Point");
    site->SetReferencePointLocation(ToStorage(airfield.Location));
    site->SetReferencePointElevation(airfield.Elevation * KV_MetersPerFoot);
    site->SetMagneticDeclination(airfield.MagneticVariation);
    Dravik_RecordHistoryEvent(
        Dravik_HistoryEvent_ImportDAFIF,
        "Imported Airfield Information from DAFIF\n\nSelected DAFIF airfield = " + airfield.Name + "\n");
}

// The choices are made in table order, so the position chosen is the position in the table, and
// at() throws for one outside it. An empty table is refused first, as there would be nothing to
// choose.
void ImportAirfield() {
    const std::vector<ARPTElementType> &table = GetTable_ARPT();
    if (table.empty())
        throw KV_Exception("Import from DAFIF",
                           "The DAFIF airfield table " +
                               Quoted(GetTableFileName("DAFIFT\\ARPT\\ARPT.TXT").GetAbsolutePathName()) +
                               " holds no airfield that can be imported.");
    std::vector<KV_String> choices;
    choices.reserve(table.size());
    for (const ARPTElementType &airfield : table)
        choices.push_back(GetAirfieldChoiceText(airfield));
    const int32_t chosen =
        Dravik_GetCaseUserInterface().ChooseOne("Select DAFIF Airfield To Import", HelpTopic, choices);
    SetSiteFromAirfield(table.at(static_cast<size_t>(chosen)));
}

// -------------------------------------------------------------------------------------------------
// Runways.

namespace {
TableCache<RWYElementType> &RWYCache() {
    static TableCache<RWYElementType> cache;
    return cache;
}

// The airfield's name, or its identifier when the airfield table lacks it.
KV_String AirportName(const KV_String &identifier) {
    const ARPTElementType *airport = FindARPT(identifier);
    return airport ? airport->Name : identifier;
}

// The ends are in storage coordinates and the width is in metres. end1 is the end that gives the
// runway its name.
void AddRunwayToCase(const KV_String &name, const KV_Point<double> &end1, const KV_Point<double> &end2,
                     double width, const KV_String &airportName) {
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(CurrentCase());
    runway->SetInstanceName(name);
    runway->SetNotes(airportName + "\n" + ImportedNote);
    runway->SetLocation_End1(end1);
    runway->SetLocation_End2(end2);
    runway->SetWidth(width);
}
} // namespace

// The rows stay in the order of the file, with the width in feet and the ends in DAFIF
// coordinates; AddRunways converts both.
const std::vector<RWYElementType> &GetTable_RWY() {
    return RWYCache().Get("DAFIFT\\ARPT\\RWY.TXT", [](const KV_FileName &file) {
        return ReadRows<RWYElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("ARPT_IDENT"), high = r.Column("HIGH_IDENT"),
                          low = r.Column("LOW_IDENT"), width = r.Column("RWY_WIDTH"),
                          heLon = r.Column("HE_WGS_DLONG"), heLat = r.Column("HE_WGS_DLAT"),
                          leLon = r.Column("LE_WGS_DLONG"), leLat = r.Column("LE_WGS_DLAT");
            return [&r, ident, high, low, width, heLon, heLat, leLon, leLat](RWYElementType &row) {
                if (!r.AllNumeric(width, heLon, heLat, leLon, leLat))
                    return false;
                row.AirportIdentifier = r.Text(ident);
                row.HighIdentifier = r.Text(high);
                row.LowIdentifier = r.Text(low);
                row.Width = r.Number(width);
                row.HighEnd = r.Point(heLon, heLat);
                row.LowEnd = r.Point(leLon, leLat);
                return true;
            };
        });
    });
}

// The pointer leads into the cached table and holds until that table is read again. Null means
// that no airfield has the identifier, and AirportName then shows the identifier itself.
const ARPTElementType *FindARPT(const KV_String &identifier) {
    static IdentifierIndex<ARPTElementType> index;
    const std::vector<ARPTElementType> &table = GetTable_ARPT();
    return index.Find(ARPTCache(), table, identifier, &ARPTElementType::Identifier);
}

// Each row is offered once per direction, and its high end alone decides whether it is in range.
// Row 4, counted from 0, gives id -5 for the low identifier and 5 for the high one. Ids start at 1
// because 0 has no sign to tell the two apart.
ChoiceList OfferRunways() {
    const SearchArea area;
    const std::vector<RWYElementType> &table = GetTable_RWY();
    ChoiceList choices;
    for (size_t i = 0; i < table.size(); ++i) {
        const RWYElementType &row = table[i];
        if (!area.Contains(row.HighEnd))
            continue;
        const KV_String airport = AirportName(row.AirportIdentifier);
        const int32_t id = static_cast<int32_t>(i + 1);
        choices.push_back({-id, airport + ", Runway " + row.LowIdentifier});
        choices.push_back({id, airport + ", Runway " + row.HighIdentifier});
    }
    return choices;
}

KV_String AddRunways(const std::vector<int32_t> &ids) {
    const std::vector<RWYElementType> &table = GetTable_RWY();
    // A width no runway can have stops the import before any runway is added.
    for (int32_t id : ids) {
        const RWYElementType &row = RowOfId(table, id);
        const double metres = row.Width * KV_MetersPerFoot;
        // Written as a negated range so that a value that is not a number would be refused too.
        // The limits are in metres: a width of 150 ft is tested as 45.72 m.
        if (!(metres >= Dravik_GetMinRunwayWidth() && metres <= Dravik_GetMaxRunwayWidth()))
            throw KV_Exception(
                "Import from DAFIF",
                KV_Format(
                    "The DAFIF runway {$1} of {$2} gives the width {$3} ft, which a runway cannot have: "
                    "it must be {$4} to {$5} ft.  No runway was imported.",
                    id > 0 ? row.HighIdentifier : row.LowIdentifier, AirportName(row.AirportIdentifier),
                    Dravik_NumberText(row.Width),
                    static_cast<int32_t>(std::lround(Dravik_GetMinRunwayWidth() * KV_FeetPerMeter)),
                    static_cast<int32_t>(std::lround(Dravik_GetMaxRunwayWidth() * KV_FeetPerMeter))));
    }
    KV_StringStream message = StartMessage("Imported the following runways from DAFIF");
    for (int32_t id : ids) {
        const RWYElementType &row = RowOfId(table, id);
        const KV_Point<double> high = ToStorage(row.HighEnd), low = ToStorage(row.LowEnd);
        const double width = row.Width * KV_MetersPerFoot;
        const KV_String airport = AirportName(row.AirportIdentifier);
        const KV_String &name = id > 0 ? row.HighIdentifier : row.LowIdentifier;
        // The end that names the runway becomes its first end: id 5 starts at the high end and id
        // -5 at the low one. Both directions of one row can therefore be added as two runways.
        if (id > 0)
            AddRunwayToCase(name, high, low, width, airport);
        else
            AddRunwayToCase(name, low, high, width, airport);
        message << "    " << airport << " runway " << name << nl;
    }
    return FinishMessage(message);
}

void ImportRunways() {
    AddRunways(ChooseFrom(OfferRunways()));
}

// -------------------------------------------------------------------------------------------------
// VTOL pads.

namespace {
TableCache<PADElementType> &PADCache() {
    static TableCache<PADElementType> cache;
    return cache;
}

// The heliport's name and ICAO code; its identifier and no code when the heliport table lacks it.
std::pair<KV_String, KV_String> HeliportNameAndCode(const KV_String &identifier) {
    const HLPTElementType *heliport = FindHLPT(identifier);
    return heliport ? std::make_pair(heliport->Name, heliport->ICAOCode)
                    : std::make_pair(identifier, KV_String());
}
} // namespace

// PadNumber stays text, since it is only joined into names; a row needs a number for its place
// alone.
const std::vector<PADElementType> &GetTable_PAD() {
    return PADCache().Get("DAFIFT\\HLPT\\PAD.TXT", [](const KV_FileName &file) {
        return ReadRows<PADElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("HELI_IDENT"), number = r.Column("SEQ_NBR"),
                          lon = r.Column("WGS_DLONG"), lat = r.Column("WGS_DLAT");
            return [&r, ident, number, lon, lat](PADElementType &row) {
                if (!r.AllNumeric(lon, lat))
                    return false;
                row.HeliportIdentifier = r.Text(ident);
                row.PadNumber = r.Text(number);
                row.Location = r.Point(lon, lat);
                return true;
            };
        });
    });
}

const std::vector<HLPTElementType> &GetTable_HLPT() {
    return HLPTCache().Get("DAFIFT\\HLPT\\HLPT.TXT", [](const KV_FileName &file) {
        auto rows = ReadRows<HLPTElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("HELI_IDENT"), name = r.Column("NAME"),
                          faa = r.Column("FAA_HOST_ID"), icao = r.Column("ICAO"), lon = r.Column("WGS_DLONG"),
                          lat = r.Column("WGS_DLAT");
            return [&r, ident, name, faa, icao, lon, lat](HLPTElementType &row) {
                if (!r.AllNumeric(lon, lat))
                    return false;
                row.Identifier = r.Text(ident);
                row.Name = FixUpNameCase(r.Text(name));
                row.FAAHostIdentifier = r.Text(faa);
                row.ICAOCode = r.Text(icao);
                row.Location = r.Point(lon, lat);
                return true;
            };
        });
        SortByName(rows);
        return rows;
    });
}

const HLPTElementType *FindHLPT(const KV_String &identifier) {
    static IdentifierIndex<HLPTElementType> index;
    const std::vector<HLPTElementType> &table = GetTable_HLPT();
    return index.Find(HLPTCache(), table, identifier, &HLPTElementType::Identifier);
}

ChoiceList OfferVTOLPads() {
    const SearchArea area;
    const std::vector<PADElementType> &table = GetTable_PAD();
    ChoiceList choices;
    for (size_t i = 0; i < table.size(); ++i) {
        const PADElementType &row = table[i];
        if (!area.Contains(row.Location))
            continue;
        // Looked up only for pads in range. The heliport table is read at this point if nothing
        // needed it before, so an error in it appears once a first pad is in range.
        const auto [name, code] = HeliportNameAndCode(row.HeliportIdentifier);
        choices.push_back({static_cast<int32_t>(i + 1), name + ", Pad " + code + "-" + row.PadNumber});
    }
    return choices;
}

// A pad's name is the heliport's ICAO code and its own number, so KXYZ and 2 give KXYZ-2; the
// heliport's name goes into the notes.
KV_String AddVTOLPads(const std::vector<int32_t> &ids) {
    const std::vector<PADElementType> &table = GetTable_PAD();
    KV_StringStream message = StartMessage("Imported the following helipads from DAFIF");
    for (int32_t id : ids) {
        const PADElementType &row = RowOfId(table, id);
        const auto [name, code] = HeliportNameAndCode(row.HeliportIdentifier);
        Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(CurrentCase());
        pad->SetInstanceName(code + "-" + row.PadNumber);
        pad->SetNotes(name + "\n" + ImportedNote);
        pad->SetLocation(ToStorage(row.Location));
        message << "    " << name << ", Pad " << pad->GetInstanceName() << nl;
    }
    return FinishMessage(message);
}

void ImportVTOLPads() {
    AddVTOLPads(ChooseFrom(OfferVTOLPads()));
}

// -------------------------------------------------------------------------------------------------
// Navigational aids and waypoints.

namespace {
// GroupItem is a function and not an id, so the group ids are asked for when a navaid is added and
// not while the program's statics are being made.
struct NavAidTypeEntry {
    int32_t Code;
    const char *Name;
    const KV_UID &(*GroupItem)();
};
// A code outside this list, such as 6 or 8, is accepted on reading; the navaid then has an empty
// type name and the UNKNOWN group item.
const NavAidTypeEntry NavAidTypes[] = {
    {1, "VOR", &Dravik_GetGroupItemId_NavAidType_VOR},
    {2, "VORTAC", &Dravik_GetGroupItemId_NavAidType_VORTAC},
    {3, "TACAN", &Dravik_GetGroupItemId_NavAidType_TACAN},
    {4, "VOR-DME", &Dravik_GetGroupItemId_NavAidType_VOR_DME},
    {5, "NDB", &Dravik_GetGroupItemId_NavAidType_NDB},
    {7, "NDB-DME", &Dravik_GetGroupItemId_NavAidType_NDB_DME},
    {9, "DME", &Dravik_GetGroupItemId_NavAidType_DME},
};

const NavAidTypeEntry *FindNavAidType(int32_t code) {
    for (const NavAidTypeEntry &entry : NavAidTypes)
        if (entry.Code == code)
            return &entry;
    return nullptr;
}

struct UsageEntry {
    const char *Code;
    const char *Name;
};
constexpr UsageEntry WaypointUsages[] = {
    {"H", "High Level"}, {"L", "Low Level"},         {"B", "High and Low Level"},
    {"R", "RNAV"},       {"T", "Terminal Waypoint"},
};

TableCache<NAVElementType> &NAVCache() {
    static TableCache<NAVElementType> cache;
    return cache;
}

TableCache<WPTElementType> &WPTCache() {
    static TableCache<WPTElementType> cache;
    return cache;
}

// Serves navaids and waypoints, whose rows both have a Location in DAFIF coordinates. The ids are
// positions in the whole table and not in the filtered list: if only rows 0 and 7 are in range,
// the ids are 1 and 8.
template <class Row> ChoiceList OfferPoints(const std::vector<Row> &table, KV_String (*label)(const Row &)) {
    const SearchArea area;
    ChoiceList choices;
    for (size_t i = 0; i < table.size(); ++i)
        if (area.Contains(table[i].Location))
            choices.push_back({static_cast<int32_t>(i + 1), label(table[i])});
    return choices;
}

KV_String NavAidLabel(const NAVElementType &row) {
    return row.Ident + ", " + row.Name + " " + row.GetTypeName();
}

KV_String WaypointLabel(const WPTElementType &row) {
    return row.Description;
}
} // namespace

KV_String NAVElementType::GetTypeName() const {
    const NavAidTypeEntry *entry = FindNavAidType(Type);
    return entry ? KV_String(entry->Name) : KV_String();
}

KV_UID NAVElementType::GetGroupItemId_NavAidTypeId() const {
    const NavAidTypeEntry *entry = FindNavAidType(Type);
    return entry ? entry->GroupItem() : Dravik_GetGroupItemId_NavAidType_UNKNOWN();
}

// The comparison is exact, so a code of two letters matches none of the entries. AddWaypoints
// leaves the usage line out when the result is empty.
KV_String WPTElementType::GetUsageName() const {
    for (const UsageEntry &entry : WaypointUsages)
        if (UsageCode == entry.Code)
            return entry.Name;
    return KV_String();
}

const std::vector<NAVElementType> &GetTable_NAV() {
    return NAVCache().Get("DAFIFT\\NAV\\NAV.TXT", [](const KV_FileName &file) {
        return ReadRows<NAVElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("NAV_IDENT"), name = r.Column("NAME"), type = r.Column("TYPE"),
                          lon = r.Column("WGS_DLONG"), lat = r.Column("WGS_DLAT");
            return [&r, ident, name, type, lon, lat](NAVElementType &row) {
                if (!r.AllNumeric(type, lon, lat))
                    return false;
                row.Ident = r.Text(ident);
                row.Name = FixUpNameCase(r.Text(name));
                // The whole int32_t range is let through, so a type code that NavAidTypes lacks
                // does not stop the import.
                row.Type = r.Parser.GetInt32(type, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max());
                row.Location = r.Point(lon, lat);
                return true;
            };
        });
    });
}

const std::vector<WPTElementType> &GetTable_WPT() {
    return WPTCache().Get("DAFIFT\\WPT\\WPT.TXT", [](const KV_FileName &file) {
        return ReadRows<WPTElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("WPT_IDENT"), desc = r.Column("DESC"), icao = r.Column("ICAO"),
                          usage = r.Column("USAGE_CD"), lon = r.Column("WGS_DLONG"),
                          lat = r.Column("WGS_DLAT");
            return [&r, ident, desc, icao, usage, lon, lat](WPTElementType &row) {
                if (!r.AllNumeric(lon, lat))
                    return false;
                row.Ident = r.Text(ident);
                // The description keeps the table's own capitals, without FixUpNameCase. It is the
                // label in the list as well as the first line of the notes.
                row.Description = r.Text(desc);
                row.ICAO = r.Text(icao);
                row.UsageCode = r.Text(usage);
                row.Location = r.Point(lon, lat);
                return true;
            };
        });
    });
}

ChoiceList OfferNavAids() {
    return OfferPoints(GetTable_NAV(), &NavAidLabel);
}

// Asks before rows are added under names that objects of the type already bear; Cancel throws the
// user's cancel and adds nothing.
template <class Row>
void AskAboutSameNamedRows(const KV_UID &typeId, const std::vector<Row> &table,
                           const std::vector<int32_t> &ids) {
    Dravik_ImportedNames imported{Dravik_ChunkType::GetTypeFromId(typeId), {}};
    // RowOfId tests each id here already, so an id outside the table throws before the first
    // object is added.
    for (int32_t id : ids)
        imported.Names.push_back(KV_Strip(RowOfId(table, id).Ident, Strip_Both, ' '));
    Dravik_AskAboutSameNamedImports({imported}, ".");
}

KV_String AddNavAids(const std::vector<int32_t> &ids) {
    const std::vector<NAVElementType> &table = GetTable_NAV();
    AskAboutSameNamedRows(Dravik_GetNavAidChunkTypeId(), table, ids);
    KV_StringStream message = StartMessage("Imported the following navaids from DAFIF");
    for (int32_t id : ids) {
        const NAVElementType &row = RowOfId(table, id);
        Dravik_Chunk_NavAid *navAid = Dravik_AddNavAid(CurrentCase());
        navAid->SetInstanceName(row.Ident);
        navAid->SetNotes(row.Name + " " + row.GetTypeName() + "\n" + ImportedNote);
        navAid->SetLocation(ToStorage(row.Location));
        // This is a copy of the navaid's settings. Changing one entry and writing the whole map
        // back keeps its settings in the other groups.
        KV_Map<KV_UID, KV_UID> groups = navAid->GetGroupSettings();
        groups[Dravik_GetGroupId_NavAidType()] = row.GetGroupItemId_NavAidTypeId();
        navAid->SetGroupSettings(groups);
        message << "    " << row.GetTypeName() << " " << row.Name << nl;
    }
    return FinishMessage(message);
}

ChoiceList OfferWaypoints() {
    return OfferPoints(GetTable_WPT(), &WaypointLabel);
}

KV_String AddWaypoints(const std::vector<int32_t> &ids) {
    const std::vector<WPTElementType> &table = GetTable_WPT();
    AskAboutSameNamedRows(Dravik_GetWaypointChunkTypeId(), table, ids);
    KV_StringStream message = StartMessage("Imported the following waypoints from DAFIF");
    for (int32_t id : ids) {
        const WPTElementType &row = RowOfId(table, id);
        KV_String notes = row.Description + "\n";
        // A blank code, like a usage that is not known, gives no line, so neither leaves a label
        // without a value.
        const KV_String icao = KV_Strip(row.ICAO, Strip_Both, ' ');
        if (icao.GetLength() > 0)
            notes += "ICAO Code: " + icao + "\n";
        const KV_String usage = row.GetUsageName();
        if (usage.GetLength() > 0)
            notes += "Usage: " + usage + "\n";
        notes += ImportedNote;
        Dravik_Chunk_Waypoint *waypoint = Dravik_AddWaypoint(CurrentCase());
        waypoint->SetInstanceName(row.Ident);
        waypoint->SetNotes(notes);
        waypoint->SetLocation(ToStorage(row.Location));
        message << "    " << row.Description << nl;
    }
    return FinishMessage(message);
}

void ImportNavAids() {
    AddNavAids(ChooseFrom(OfferNavAids()));
}

void ImportWaypoints() {
    AddWaypoints(ChooseFrom(OfferWaypoints()));
}

// -------------------------------------------------------------------------------------------------
// Military operations areas.

namespace {
// The circle in AddSegmentPoints takes 36 of these steps to make 360 degrees, so the two numbers
// must be changed together.
constexpr double ArcStepDegrees = 10.0;

// The number of a text, read whole; false when any of it is left over.
bool ReadWholeNumber(const KV_String &text, double &value) {
    bool error = false;
    value = KV_StringSubs::StringToDouble(text, error);
    return !error;
}

// SUAS_IDENT, followed by "-" and SECTOR when there is one.
KV_String AreaIdentifier(const KV_String &ident, const KV_String &sector) {
    // Both tables of the areas must build identifiers with this one rule, since ReadSegments
    // matches them by the result. ABLE with sector A gives ABLE-A, and without a sector it stays
    // ABLE.
    return sector.GetLength() > 0 ? ident + "-" + sector : ident;
}

// A plane in metres centred on the point, for the circles and arcs around it.
struct LocalPlane {
    // The centre is given in DAFIF longitude and latitude and becomes the plane's origin;
    // distances and headings around it are then plain geometry in metres.
    explicit LocalPlane(const KV_Point<double> &centre) {
        const KVGIS_CoordinateSystemOptions_XY options(centre, GetDAFIFCoordinateSystem(),
                                                       "User-defined XY coordinate system", KVGIS_Point(0, 0),
                                                       KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
        const KVGIS_CoordinateSystem plane = KVGIS_CreateCoordinateSystem_XY(
            options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
        FromDAFIF = KVGIS_GetTransformation(GetDAFIFCoordinateSystem(), plane);
        ToStorage = KVGIS_GetTransformation(plane, Dravik_GetStoreageCoordinateSystem());
    }
    // FromDAFIF leads into the plane and ToStorage leads from the plane into the case's
    // coordinates. The free function ToStorage has the same name but starts from DAFIF
    // coordinates, and AddArcPoints uses both.
    KVGIS_CoordinateSystemTransformation FromDAFIF, ToStorage;
};

// The arc from p1 to p2 around c, at most ArcStepDegrees apart, its distance from c changing
// linearly from end to end.
void AddArcPoints(MOAElementType &area, const MOASegmentElementType &s, bool counterClockwise) {
    const LocalPlane plane(s.P0);
    const KV_Point<double> c = plane.FromDAFIF.Transform(s.P0), p1 = plane.FromDAFIF.Transform(s.P1),
                           p2 = plane.FromDAFIF.Transform(s.P2);
    // The two distances need not agree, since the centre and the ends are separate entries of the
    // table. Going evenly from one to the other makes the arc meet both ends: with 1000, 1300 and
    // 3 steps the inner points lie at 1100 and 1200.
    const double d1 = KV_Distance(c, p1), d2 = KV_Distance(c, p2);
    KVCG_TurtleCursor cursor(c, 0, false);
    cursor.TurnToFacePoint(p1, 0);
    const double h1 = cursor.GetHeading();
    cursor.TurnToFacePoint(p2, 0);
    const double h2 = cursor.GetHeading();
    // Headings grow to the left, as the TurnLeft below relies on. From 350 to 20 counter-clockwise
    // gives -330, and adding 360 makes it the 30 degrees really swept. Equal headings give 0 and
    // so a full circle.
    double total = counterClockwise ? h2 - h1 : h1 - h2;
    if (total <= 0)
        total += 360;
    // The headings come through the plane, so an arc of whole steps may come out a trifle longer;
    // that trifle must not add a point.
    constexpr double HeadingNoise = 1e-9;
    // Counts both ends: 30 degrees give 3 steps and so 4 points. Without the allowance a total of
    // 30.0000000001 would be rounded up to 4 steps.
    const int32_t numPoints = static_cast<int32_t>(std::ceil(total / ArcStepDegrees - HeadingNoise) + 1.0);
    // Negative for a clockwise arc. A sweep of 35 degrees makes 4 steps of 8.75, so the points are
    // evenly spaced with no short step left at the end.
    const double step = (counterClockwise ? 1 : -1) * total / (numPoints - 1);
    // The ends go from the table to storage directly and not through the plane. A neighbouring
    // segment with the same end then gives exactly equal numbers, which AddPoint needs to drop the
    // repeat.
    area.AddPoint(ToStorage(s.P1));
    for (int32_t i = 1; i <= numPoints - 2; ++i) {
        // A new cursor for each point, turned from heading 0, so rounding does not build up from
        // step to step.
        KVCG_TurtleCursor at(c, 0, false);
        const double heading = h1 + i * step;
        at.TurnLeft(heading, 0);
        at.GoForward(d1 + i * (d2 - d1) / (numPoints - 1));
        area.AddPoint(plane.ToStorage.Transform(at.GetLocation()));
    }
    area.AddPoint(ToStorage(s.P2));
}

// The values the segment's shape needs, by column name, for the check when it is read.
struct NeededValue {
    // Exactly one of Scalar and Point is set in an entry. With Point, Latitude says which half is
    // meant: y when true, x when false.
    const char *Column;
    double MOASegmentElementType::*Scalar;
    KV_Point<double> MOASegmentElementType::*Point;
    bool Latitude;
};

// A shape that is not listed needs nothing, so its row passes the check and later adds no points.
// The shapes here and in AddSegmentPoints must agree.
std::vector<NeededValue> NeededValues(char shape) {
    using S = MOASegmentElementType;
    const NeededValue p0x{"WGS_DLONG0", nullptr, &S::P0, false}, p0y{"WGS_DLAT0", nullptr, &S::P0, true},
        p1x{"WGS_DLONG1", nullptr, &S::P1, false}, p1y{"WGS_DLAT1", nullptr, &S::P1, true},
        p2x{"WGS_DLONG2", nullptr, &S::P2, false}, p2y{"WGS_DLAT2", nullptr, &S::P2, true},
        r1{"RADIUS1", &S::Radius1, nullptr, false};
    switch (shape) {
    case 'G':
    case 'H':
        return {p1x, p1y, p2x, p2y};
    case 'C':
        return {p0x, p0y, r1};
    case 'L':
    case 'R':
        return {p0x, p0y, p1x, p1y, p2x, p2y};
    default:
        return {};
    }
}

TableCache<MOAElementType> &MOACache() {
    static TableCache<MOAElementType> cache;
    return cache;
}

// Fills in the outlines of areas already read, so the rows of SUAS_PAR.TXT must be complete before
// it runs. The segments are collected first, then sorted and only then drawn, so their rows may
// come in any order.
void ReadSegments(std::vector<MOAElementType> &areas) {
    // Leads from an identifier to a position in areas. Where two areas have the same identifier,
    // the later one receives the segments.
    KV_Map<KV_String, int32_t> index;
    for (size_t i = 0; i < areas.size(); ++i)
        index[areas[i].Identifier] = static_cast<int32_t>(i);
    const KV_FileName file = GetTableFileName("DAFIFT\\SUAS\\SUAS.TXT");
    TableReader r(file);
    const int32_t ident = r.Column("SUAS_IDENT"), sector = r.Column("SECTOR"), number = r.Column("SEG_NBR"),
                  shape = r.Column("SHAP"), lat1 = r.Column("WGS_DLAT1"), lon1 = r.Column("WGS_DLONG1"),
                  lat2 = r.Column("WGS_DLAT2"), lon2 = r.Column("WGS_DLONG2"), lat0 = r.Column("WGS_DLAT0"),
                  lon0 = r.Column("WGS_DLONG0"), radius1 = r.Column("RADIUS1");
    // This column and the next two are looked up only to make sure that the table has them; their
    // numbers are not used.
    r.Column("RADIUS2");
    r.Column("BEARING1");
    r.Column("BEARING2");
    std::vector<MOASegmentElementType> segments;
    for (r.Parser.AdvanceToNextRow(); r.Parser.RowAvailable(); r.Parser.AdvanceToNextRow()) {
        MOASegmentElementType s;
        s.Identifier = AreaIdentifier(r.Text(ident), r.Text(sector));
        // Segments of areas that GetTable_MOA left out are skipped before their numbers are read,
        // so a bad number among them cannot stop the import.
        if (!index.ContainsKey(s.Identifier))
            continue;
        s.SegmentNumber = r.Parser.GetInt32(number, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max());
        const KV_String shapeText = r.Text(shape);
        // A row without a shape draws nothing, like one of a shape not known.
        if (shapeText.GetLength() == 0)
            continue;
        s.Shape = shapeText[0];
        // An empty or unreadable cell gives UndefinedNumber here without an error. The loop below
        // then decides by the shape whether it matters: a circle may leave P1 and P2 empty, an arc
        // may not.
        s.P0 = KV_Point<double>(Util_GetNumberIfPresent(r.Parser, lon0),
                                Util_GetNumberIfPresent(r.Parser, lat0));
        s.P1 = KV_Point<double>(Util_GetNumberIfPresent(r.Parser, lon1),
                                Util_GetNumberIfPresent(r.Parser, lat1));
        s.P2 = KV_Point<double>(Util_GetNumberIfPresent(r.Parser, lon2),
                                Util_GetNumberIfPresent(r.Parser, lat2));
        s.Radius1 = Util_GetNumberIfPresent(r.Parser, radius1);
        for (const NeededValue &v : NeededValues(s.Shape)) {
            const double value =
                v.Scalar ? s.*(v.Scalar) : (v.Latitude ? (s.*(v.Point)).y : (s.*(v.Point)).x);
            if (!Util_IsDefinedValue(value))
                r.Parser.RaiseError(KV_String("The boundary segment of shape ") + KV_String(&s.Shape, 1) +
                                    " needs a number in the column " + v.Column + ".");
        }
        segments.push_back(std::move(s));
    }
    if (segments.size() > 1)
        KV_RawArrayHeapSort(segments.data(), static_cast<int32_t>(segments.size()),
                            [](const MOASegmentElementType &a, const MOASegmentElementType &b) {
                                // The identifier comes first, so an area's segments stand
                                // together, and then the segment number, so they are drawn in the
                                // order of the boundary.
                                const int32_t c = a.Identifier.CompareTo(b.Identifier);
                                return c != 0 ? c < 0 : a.SegmentNumber < b.SegmentNumber;
                            });
    for (const MOASegmentElementType &s : segments) {
        int32_t i = 0;
        index.GetValue(s.Identifier, i);
        AddSegmentPoints(areas[static_cast<size_t>(i)], s);
    }
    for (MOAElementType &area : areas) {
        std::vector<KV_Point<double>> &p = area.Points;
        // Outlines are kept open: a last point equal to the first is dropped, and
        // DistanceToBoundary closes the ring again itself. An outline of one point is left alone,
        // since there first and last are the same element.
        if (p.size() > 1 && p.back().x == p.front().x && p.back().y == p.front().y)
            p.pop_back();
    }
}

// The smallest distance from the reference point to the area's closed outline, in metres.
double DistanceToBoundary(const MOAElementType &area, const KVGIS_CoordinateSystemTransformation &toPlane,
                          const KV_Point<double> &q) {
    // The outline is built in storage coordinates and transformed at the end, so q must already
    // lie in the plane that toPlane leads to.
    KVCG_Polygon outline;
    outline.BeginSegment();
    for (const KV_Point<double> &p : area.Points)
        outline.AddPoint(p);
    outline.InsureLastPointEqualsFirst();
    outline.EndSegment();
    return toPlane.Transform(outline).CalculateDistanceTo(q);
}
} // namespace

// Text that is not wholly a number counts as absent, like an empty cell. The result must be tested
// with Util_IsDefinedValue before anything is calculated from it.
double Util_GetNumberIfPresent(KV_DelimitedColumnTextStreamParser &parser, int32_t column) {
    const KV_String text = parser.GetString(column);
    double value = 0;
    if (text.GetLength() == 0 || !ReadWholeNumber(text, value))
        return UndefinedNumber;
    return value;
}

void ThrowAddAltitudeException(const KV_String &text) {
    throw KV_Exception("Bad DAFIF altitude",
                       "Bad altitude " + Quoted(text) + " encountered while reading DAFIF");
}

// Ignores letter case and outer blanks, and returns metres with their reference. Whole words are
// tried first, then the forms with a number. A text that fits none throws and is quoted as it was
// given; the table readers catch that and say it again with the row.
Dravik_Altitude ParseDAFIFAltitude(const KV_String &text) {
    const KV_String t = KV_ToUpper(KV_Strip(text, Strip_Both, ' '));
    if (t == "SFC" || t == "SURFACE" || t == "GND")
        return Dravik_Altitude(0, Dravik_AltitudeReference_AGL);
    // No limit becomes 90000 ft above mean sea level, which is 27432 m.
    if (t == "UNLTD")
        return Dravik_Altitude(90000 * KV_MetersPerFoot, Dravik_AltitudeReference_MSL);
    // Both texts become -9999 ft above ground, the same value that ReadRoutes gives to a point
    // without an altitude description.
    if (t == "BY NOTAM" || t == "U")
        return Dravik_Altitude(-9999 * KV_MetersPerFoot, Dravik_AltitudeReference_AGL);
    struct Form {
        bool Prefix;
        const char *Affix;
        double Factor;
        Dravik_AltitudeReferenceType Reference;
    };
    // AMSL must stand before MSL: 4500AMSL ends with both, and MSL taken first would leave 4500A,
    // which is no number. FL180 gives 180 * 100 ft = 18000 ft, or 5486.4 m.
    const Form forms[] = {{true, "FL", 100 * KV_MetersPerFoot, Dravik_AltitudeReference_MSL},
                          {false, "AMSL", KV_MetersPerFoot, Dravik_AltitudeReference_MSL},
                          {false, "MSL", KV_MetersPerFoot, Dravik_AltitudeReference_MSL},
                          {false, "AGL", KV_MetersPerFoot, Dravik_AltitudeReference_AGL}};
    for (const Form &f : forms) {
        const int32_t n = static_cast<int32_t>(std::char_traits<char>::length(f.Affix));
        const bool matches = f.Prefix ? t.BeginsWith(f.Affix) : t.EndsWith(KV_String(f.Affix));
        if (!matches)
            continue;
        const KV_String rest = f.Prefix ? KV_String(t.GetCharPtr() + n, t.GetLength() - n)
                                        : KV_String(t.GetCharPtr(), t.GetLength() - n);
        // The first form that matches decides. If what is left is no number the text is refused,
        // without a try at the forms after it.
        double value = 0;
        if (!ReadWholeNumber(rest, value))
            ThrowAddAltitudeException(text);
        return Dravik_Altitude(value * f.Factor, f.Reference);
    }
    ThrowAddAltitudeException(text);
}

// Compares with the last point alone and for exact equality. The shared end of two segments is
// thus kept once, while an outline that returns to an earlier point keeps that point again.
void MOAElementType::AddPoint(const KV_Point<double> &p) {
    if (!Points.empty() && Points.back().x == p.x && Points.back().y == p.y)
        return;
    Points.push_back(p);
}

// Appends to the outline in the order of the calls, which ReadSegments makes by segment number.
// The segment is in DAFIF coordinates and the points added are in storage coordinates.
void AddSegmentPoints(MOAElementType &area, const MOASegmentElementType &s) {
    switch (s.Shape) {
    case 'G':
    case 'H':
        area.AddPoint(ToStorage(s.P1));
        area.AddPoint(ToStorage(s.P2));
        break;
    case 'C': {
        const LocalPlane plane(s.P0);
        const KV_Point<double> c = plane.FromDAFIF.Transform(s.P0);
        // The table gives the radius in nautical miles: 5 becomes 9260 m.
        const double r = s.Radius1 * KV_MetersPerNauticalMile;
        // Gives 36 points from 0 to 350 degrees; a point at 360 would repeat the first one, and
        // the outline is kept open.
        for (int k = 0; k < 36; ++k) {
            const double a = k * ArcStepDegrees * KV_RadiansPerDegree;
            area.AddPoint(
                plane.ToStorage.Transform(KV_Point<double>(c.x + r * std::cos(a), c.y + r * std::sin(a))));
        }
        break;
    }
    case 'L':
        AddArcPoints(area, s, true);
        break;
    case 'R':
        AddArcPoints(area, s, false);
        break;
    default:
        break;
    }
}

const std::vector<MOAElementType> &GetTable_MOA() {
    return MOACache().Get("DAFIFT\\SUAS\\SUAS_PAR.TXT", [](const KV_FileName &file) {
        auto areas = ReadRows<MOAElementType>(file, [](TableReader &r) {
            const int32_t ident = r.Column("SUAS_IDENT"), sector = r.Column("SECTOR"),
                          type = r.Column("TYPE"), name = r.Column("NAME"), icao = r.Column("ICAO"),
                          agency = r.Column("CON_AGCY"), comm = r.Column("COMM_NAME"),
                          upper = r.Column("UPPER_ALT"), lower = r.Column("LOWER_ALT");
            return [&r, ident, sector, type, name, icao, agency, comm, upper, lower](MOAElementType &row) {
                // Only rows of type M become areas. There is no number cell to test in this table,
                // so the type alone decides whether a row is taken.
                if (!(r.Text(type) == "M"))
                    return false;
                row.Identifier = AreaIdentifier(r.Text(ident), r.Text(sector));
                row.Name = r.Text(name);
                row.ICAOCode = r.Text(icao);
                row.ControllingAgency = r.Text(agency);
                row.CommunicationsName = r.Text(comm);
                row.UpperAltitudeText = r.Text(upper);
                row.LowerAltitudeText = r.Text(lower);
                try {
                    row.Ceiling = ParseDAFIFAltitude(row.UpperAltitudeText);
                    row.Floor = ParseDAFIFAltitude(row.LowerAltitudeText);
                } catch (const KV_Exception &e) {
                    // Said again with the table and the row.
                    r.Parser.RaiseError(e.GetDescription());
                }
                return true;
            };
        });
        // Part of the same reading, so an error in SUAS.TXT leaves nothing in the cache and the
        // next import starts again with both tables.
        ReadSegments(areas);
        return areas;
    });
}

ChoiceList OfferMilitaryOperatingAreas() {
    Dravik_Case &aCase = CurrentCase();
    const double radius = GetSearchRadiusInMeters();
    // The outlines are already in storage coordinates, so the case's own plane is used and not
    // that of SearchArea, which starts from DAFIF coordinates.
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const KV_Point<double> q = toPlane.Transform(Dravik_GetSite(aCase)->GetReferencePointLocation());
    const std::vector<MOAElementType> &table = GetTable_MOA();
    ChoiceList choices;
    // An area without points, because its segments are absent or of no known shape, has no outline
    // to measure and is not offered.
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].Points.empty() && DistanceToBoundary(table[i], toPlane, q) <= radius)
            choices.push_back({static_cast<int32_t>(i + 1), table[i].Identifier + "   " + table[i].Name});
    return choices;
}

KV_String AddMilitaryOperatingAreas(const std::vector<int32_t> &ids) {
    const std::vector<MOAElementType> &table = GetTable_MOA();
    KV_StringStream message = StartMessage("Imported the following military operations areas from DAFIF");
    for (int32_t id : ids) {
        const MOAElementType &area = RowOfId(table, id);
        KV_String notes;
        if (area.ICAOCode.GetLength() > 0)
            notes += "ICAO Code: " + area.ICAOCode + "\n";
        if (area.ControllingAgency.GetLength() > 0)
            notes += "Controlling Agency: " + area.ControllingAgency + "\n";
        if (area.CommunicationsName.GetLength() > 0)
            notes += "Communications Name: " + area.CommunicationsName + "\n";
        // The table's own texts go into the notes because the parsed heights no longer show forms
        // such as FL180 or BY NOTAM.
        notes += "Floor as encoded in the DAFIF database: " + area.LowerAltitudeText + "\n";
        notes += "Ceiling as encoded in the DAFIF database: " + area.UpperAltitudeText + "\n";
        notes += ImportedNote;
        KV_Array<KV_Point<double>> points;
        points.SetLength(static_cast<int32_t>(area.Points.size()), KV_Point<double>(0, 0));
        for (size_t i = 0; i < area.Points.size(); ++i)
            points[static_cast<int32_t>(i)] = area.Points[i];
        Dravik_Chunk_MilitaryOperatingArea *chunk = Dravik_AddMilitaryOperatingArea(CurrentCase());
        chunk->SetInstanceName(area.Identifier);
        chunk->SetLongName(area.Name);
        chunk->SetNotes(notes);
        chunk->SetFloor(area.Floor);
        chunk->SetCeiling(area.Ceiling);
        chunk->SetPoints(points);
        message << "    " << area.Identifier << "   " << area.Name << nl;
    }
    return FinishMessage(message);
}

void ImportMilitaryOperatingAreas() {
    AddMilitaryOperatingAreas(ChooseFrom(OfferMilitaryOperatingAreas()));
}

// -------------------------------------------------------------------------------------------------
// Military training routes.

namespace {
constexpr double MaxTurnDegrees = 269;
constexpr double TurnStepDegrees = 30;
// A next point no farther than this many radii from the turn's centre counts as lying in or on the
// circle, from which no straight way out leads to it.
constexpr double NearCircleFactor = 1.01;

// One point row of a route.
struct MTRSegmentElementType {
    KV_String PointIdentifier;
    KV_String NextPointIdentifier;
    // The floor of the leg that begins at this point, so ChainRoute does not use it at the last
    // point of a route.
    Dravik_Altitude EnRouteAltitude{0, Dravik_AltitudeReference_AGL};
    // In metres once read. An undefined width, left or right, means that the width of the segment
    // before carries on.
    double LeftWidth = UndefinedNumber;
    double RightWidth = UndefinedNumber;
    char UsageCode = 0;
    KV_Point<double> Location{0, 0}; // storage coordinates
    double TurnRadius = UndefinedNumber;
    // A blank means that the table gives no direction, and no arc is drawn. R turns right and any
    // other letter turns left.
    char TurnDirection = ' ';
};

// The warnings stay in the cache with the routes, so a later import in the same run can show them
// again without a new reading.
struct MTRTable {
    std::vector<MTRElementType> Routes;
    std::vector<KV_String> Warnings;
};

TableCache<MTRTable> &MTRCache() {
    static TableCache<MTRTable> cache;
    return cache;
}

double NauticalMilesIfDefined(double v) {
    // An undefined number must pass through unchanged, since a scaled one might no longer be
    // recognised by Util_IsDefinedValue.
    return Util_IsDefinedValue(v) ? v * KV_MetersPerNauticalMile : v;
}

// Takes the cursor by value and returns the moved copy, so TurnArcPoints can start each trial from
// the same place and heading. A radius of 0 turns on the spot.
KVCG_TurtleCursor Turned(KVCG_TurtleCursor cursor, double degrees, double radius, bool right) {
    if (right)
        cursor.TurnRight(degrees, radius);
    else
        cursor.TurnLeft(degrees, radius);
    return cursor;
}

// The route's points from its start: each point once, up to an exit point or a point without
// a next one, each followed by the arc points of its turn.
void ChainRoute(MTRElementType &route, const std::vector<MTRSegmentElementType> &points,
                std::vector<KV_String> &warnings, const KV_String &table) {
    // The first point with usage code S starts the route, wherever it stands in the table. Without
    // one the route keeps no segments, and OfferMilitaryTrainingRoutes passes it over.
    const MTRSegmentElementType *current = nullptr;
    for (const MTRSegmentElementType &p : points)
        if (p.UsageCode == 'S') {
            current = &p;
            break;
        }
    if (!current) {
        warnings.push_back("The military training route " + Quoted(route.Identifier) +
                           " has no start point (usage code \"S\") in " + Quoted(table) +
                           "; it is left out.");
        return;
    }
    // Ends a chain whose next points lead back to one already taken. It holds the addresses of
    // elements of points, which does not change in this function.
    std::unordered_set<const MTRSegmentElementType *> visited;
    while (current && visited.insert(current).second) {
        // Stays null at an exit point (X) even if its row names a next one, and also when no point
        // bears the name given. Either way the current point becomes the route's last.
        const MTRSegmentElementType *next = nullptr;
        if (current->UsageCode != 'X')
            for (const MTRSegmentElementType &p : points)
                if (p.PointIdentifier == current->NextPointIdentifier) {
                    next = &p;
                    break;
                }
        // Starts as a copy of the segment before, so a width that the table leaves out carries on
        // from the last one given. The first point starts from the segment's own defaults.
        Dravik_MilitaryTrainingRouteSegment segment =
            route.Segments.empty() ? Dravik_MilitaryTrainingRouteSegment() : route.Segments.back();
        segment.SetLocation(current->Location);
        if (Util_IsDefinedValue(current->LeftWidth))
            segment.SetLeftWidth(current->LeftWidth);
        if (Util_IsDefinedValue(current->RightWidth))
            segment.SetRightWidth(current->RightWidth);
        // The altitude belongs to the leg that leaves this point. The last point begins no leg and
        // keeps the floor copied from the segment before.
        if (next)
            segment.SetFloor(current->EnRouteAltitude);
        segment.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_VariationType(0));
        segment.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_VariationType(0));
        // Set every time, because the segment copied above may be an arc point, whose label is
        // switched off.
        segment.SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_Default);
        route.Segments.push_back(segment);
        // A turn needs a way in, a way out, a radius and a direction. The first point of a route
        // has no way in and the last has no way out, so both stay plain corners.
        if (route.Segments.size() >= 2 && next && Util_IsDefinedValue(current->TurnRadius) &&
            current->TurnDirection != ' ') {
            const KVGIS_CoordinateSystemOptions_XY options(
                current->Location, Dravik_GetStoreageCoordinateSystem(), "User-defined XY coordinate system",
                KVGIS_Point(0, 0), KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
            const KVGIS_CoordinateSystem plane = KVGIS_CreateCoordinateSystem_XY(
                options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
            const KVGIS_CoordinateSystemTransformation to =
                KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), plane);
            const KVGIS_CoordinateSystemTransformation back =
                KVGIS_GetTransformation(plane, Dravik_GetStoreageCoordinateSystem());
            // The entry before the turn point, which may be the last arc point of the previous
            // turn. The course into this turn then begins where that turn ended.
            const KV_Point<double> b = to.Transform(route.Segments[route.Segments.size() - 2].GetLocation());
            // Arc points take over the turn point's widths and floor but show no label.
            Dravik_MilitaryTrainingRouteSegment arc = segment;
            arc.SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_None);
            for (const KV_Point<double> &a :
                 TurnArcPoints(b, to.Transform(current->Location), to.Transform(next->Location),
                               current->TurnRadius, current->TurnDirection == 'R')) {
                arc.SetLocation(back.Transform(a));
                route.Segments.push_back(arc);
            }
        }
        current = next;
    }
}

// Reads the routes from MTR_PAR.TXT, then all the points from MTR.TXT, and only then chains them,
// since the points of one route may be scattered over the table and out of order.
MTRTable ReadRoutes(const KV_FileName &parFile) {
    MTRTable result;
    result.Routes = ReadRows<MTRElementType>(parFile, [](TableReader &r) {
        const int32_t ident = r.Column("MTR_IDENT"), orig = r.Column("ORIG_ACT"), sch = r.Column("SCH_ACT"),
                      eff = r.Column("EFF_TIMES"), region = r.Column("ICAO_REGION");
        return [&r, ident, orig, sch, eff, region](MTRElementType &row) {
            row.Identifier = r.Text(ident);
            row.OriginatingActivity = r.Text(orig);
            row.SchedulingUnit = r.Text(sch);
            row.EffectiveTimes = r.Text(eff);
            row.ICAORegion = r.Text(region);
            return true;
        };
    });
    const KV_FileName file = GetTableFileName("DAFIFT\\MTR\\MTR.TXT");
    const KV_String path = file.GetAbsolutePathName();
    TableReader r(file);
    const int32_t ident = r.Column("MTR_IDENT"), point = r.Column("PT_IDENT"), next = r.Column("NX_POINT"),
                  desc = r.Column("ENRALT_DESC"), alt = r.Column("ENR_ALT1"), left = r.Column("MTR_WIDTH_L"),
                  right = r.Column("MTR_WIDTH_R"), usage = r.Column("USAGE_CD"), lat = r.Column("WGS_DLAT"),
                  lon = r.Column("WGS_DLONG"), radius = r.Column("TURN_RAD"),
                  direction = r.Column("TURN_DIR");
    // Leads from a route's identifier to its list in pointsOfRoute. Each list keeps the order of
    // the file, which decides between points of the same name.
    KV_Map<KV_String, int32_t> routeOfIdent;
    std::vector<std::vector<MTRSegmentElementType>> pointsOfRoute;
    const KVGIS_CoordinateSystemTransformation toStorage = Get_DAFIF_To_Storeage_Transformation();
    for (r.Parser.AdvanceToNextRow(); r.Parser.RowAvailable(); r.Parser.AdvanceToNextRow()) {
        MTRSegmentElementType p;
        const KV_String route = r.Text(ident);
        p.PointIdentifier = r.Text(point);
        p.NextPointIdentifier = r.Text(next);
        const KV_String description = r.Text(desc), altitude = r.Text(alt);
        // An empty description and AS give -9999 ft, and AB gives 0; ENR_ALT1 is not looked at in
        // those cases. With any other description that cell must hold a readable altitude, or the
        // import stops.
        if (description.GetLength() == 0 || description == "AS")
            p.EnRouteAltitude = Dravik_Altitude(-9999 * KV_MetersPerFoot, Dravik_AltitudeReference_AGL);
        else if (description == "AB")
            p.EnRouteAltitude = Dravik_Altitude(0, Dravik_AltitudeReference_AGL);
        else
            try {
                p.EnRouteAltitude = ParseDAFIFAltitude(altitude);
            } catch (const KV_Exception &e) {
                r.Parser.RaiseError(e.GetDescription());
            }
        p.LeftWidth = NauticalMilesIfDefined(Util_GetNumberIfPresent(r.Parser, left));
        p.RightWidth = NauticalMilesIfDefined(Util_GetNumberIfPresent(r.Parser, right));
        const KV_String usageText = r.Text(usage);
        // A missing code is only a warning. UsageCode stays 0, which is neither start nor exit, so
        // the point can still be a link in the middle of a chain.
        if (usageText.GetLength() > 0)
            p.UsageCode = usageText[0];
        else
            result.Warnings.push_back("The point " + Quoted(p.PointIdentifier) +
                                      " of the military training route " + Quoted(route) +
                                      " has no usage code (row " + KV_ToString(r.Parser.GetRowNumber()) +
                                      " of " + Quoted(path) + ").");
        p.Location = toStorage.Transform(r.Point(lon, lat));
        p.TurnRadius = NauticalMilesIfDefined(Util_GetNumberIfPresent(r.Parser, radius));
        const KV_String directionText = r.Text(direction);
        p.TurnDirection = directionText.GetLength() > 0 ? directionText[0] : ' ';
        int32_t at = -1;
        if (!routeOfIdent.GetValue(route, at)) {
            at = static_cast<int32_t>(pointsOfRoute.size());
            routeOfIdent[route] = at;
            pointsOfRoute.emplace_back();
        }
        pointsOfRoute[static_cast<size_t>(at)].push_back(std::move(p));
    }
    const std::vector<MTRSegmentElementType> none;
    // A route without any points goes through ChainRoute with the empty list and so gets its
    // warning. Points of a route that MTR_PAR.TXT does not name are not chained.
    for (MTRElementType &route : result.Routes) {
        int32_t at = -1;
        ChainRoute(route,
                   routeOfIdent.GetValue(route.Identifier, at) ? pointsOfRoute[static_cast<size_t>(at)]
                                                               : none,
                   result.Warnings, path);
    }
    return result;
}

const MTRTable &RouteTable() {
    // The table's rows are the one table of routes; the cache keeps it under MTR_PAR.TXT.
    const std::vector<MTRTable> &tables =
        MTRCache().Get("DAFIFT\\MTR\\MTR_PAR.TXT",
                       [](const KV_FileName &file) { return std::vector<MTRTable>{ReadRoutes(file)}; });
    return tables.front();
}
} // namespace

// The points are b before the turn, p at the turn and q after it, in one plane that has the same
// unit as radius. The result leaves p out, as the caller already has it; an empty result means a
// plain corner at p.
std::vector<KV_Point<double>> TurnArcPoints(const KV_Point<double> &b, const KV_Point<double> &p,
                                            const KV_Point<double> &q, double radius, bool right) {
    KVCG_TurtleCursor cursor(p, 0, false);
    // Facing back to b and then turning about gives the course on which p is reached.
    cursor.TurnToFacePoint(b, 0);
    cursor.TurnLeft(180, 0);
    // Looks square off the course, towards the side of the turn; the centre of the turning circle
    // lies one radius that way.
    const KVCG_TurtleCursor side = Turned(cursor, 90, 0, right);
    KVCG_TurtleCursor centre = side;
    centre.GoForward(radius);
    std::vector<KV_Point<double>> points;
    // From so near the circle no tangent leads to q, so no arc is made. With a radius of 1000 this
    // holds for any q within 1010 of the centre.
    if (KV_Distance(centre.GetLocation(), q) <= NearCircleFactor * radius)
        return points;
    int32_t best = 0;
    double bestAngle = Highest;
    // Goes k degrees around the circle and compares the heading there with the direction to q; the
    // least difference marks the place to leave the circle, to the nearest degree tried. Only a
    // strictly smaller angle replaces the best, so the shortest turn wins a tie.
    for (int32_t k = 0; k <= MaxTurnDegrees; ++k) {
        KVCG_TurtleCursor at = Turned(cursor, k, radius, right);
        const double heading = at.GetHeading();
        at.TurnToFacePoint(q, 0);
        const double angle = KV_GetAngleBetweenHeadings(heading, at.GetHeading());
        if (angle < bestAngle) {
            bestAngle = angle;
            best = k;
        }
    }
    // Splits the turn into equal steps of at most 30 degrees: 100 gives 4 steps, at 25, 50, 75 and
    // 100. A best of 0 gives no steps, and the division by n is then not reached.
    const int32_t n = static_cast<int32_t>(std::ceil(best / TurnStepDegrees));
    for (int32_t j = 1; j <= n; ++j)
        points.push_back(Turned(cursor, j * double(best) / n, radius, right).GetLocation());
    return points;
}

const std::vector<MTRElementType> &GetTable_MTR() {
    return RouteTable().Routes;
}

const std::vector<KV_String> &GetTable_MTR_Warnings() {
    return RouteTable().Warnings;
}

ChoiceList OfferMilitaryTrainingRoutes() {
    Dravik_Case &aCase = CurrentCase();
    const double radius = GetSearchRadiusInMeters();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const KV_Point<double> q = toPlane.Transform(Dravik_GetSite(aCase)->GetReferencePointLocation());
    const std::vector<MTRElementType> &table = GetTable_MTR();
    ChoiceList choices;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].Segments.empty())
            continue;
        // The line is open, unlike an area's outline, and is transformed from storage coordinates
        // before the distance is taken.
        KVCG_Line line;
        line.BeginSegment();
        for (const Dravik_MilitaryTrainingRouteSegment &s : table[i].Segments)
            line.AddPoint(s.GetLocation());
        line.EndSegment();
        if (toPlane.Transform(line).CalculateDistanceTo(q) <= radius)
            choices.push_back({static_cast<int32_t>(i + 1), table[i].Identifier});
    }
    return choices;
}

KV_String AddMilitaryTrainingRoutes(const std::vector<int32_t> &ids) {
    const std::vector<MTRElementType> &table = GetTable_MTR();
    KV_StringStream message = StartMessage("Imported the following military training routes from DAFIF");
    for (int32_t id : ids) {
        const MTRElementType &route = RowOfId(table, id);
        KV_String notes;
        const std::pair<const char *, const KV_String *> lines[] = {
            {"Originating Activity: ", &route.OriginatingActivity},
            {"Scheduling Unit: ", &route.SchedulingUnit},
            {"Effective Times: ", &route.EffectiveTimes},
            {"ICAO Region: ", &route.ICAORegion}};
        for (const auto &[label, value] : lines)
            if (value->GetLength() > 0)
                notes += label + *value + "\n";
        notes += ImportedNote;
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments;
        segments.SetLength(static_cast<int32_t>(route.Segments.size()),
                           Dravik_MilitaryTrainingRouteSegment());
        for (size_t i = 0; i < route.Segments.size(); ++i)
            segments[static_cast<int32_t>(i)] = route.Segments[i];
        Dravik_Chunk_MilitaryTrainingRoute *chunk = Dravik_AddMilitaryTrainingRoute(CurrentCase());
        chunk->SetInstanceName(route.Identifier);
        chunk->SetNotes(notes);
        chunk->SetSegments(segments);
        message << "    " << route.Identifier << nl;
    }
    return FinishMessage(message);
}

void ImportMilitaryTrainingRoutes() {
    const ChoiceList choices = OfferMilitaryTrainingRoutes();
    AddMilitaryTrainingRoutes(ChooseFrom(choices));
    // Shown after the routes are in the case, and not at all when the user cancels, since
    // ChooseFrom throws then. The warnings concern the whole table and not only the routes chosen.
    Dravik_WarningSet warnings;
    for (const KV_String &w : GetTable_MTR_Warnings())
        warnings.AddWarning(w);
    warnings.DisplayWarnings("importing military training routes from DAFIF");
}

} // namespace Dravik_ImportFromDAFIF

namespace {
// ImportElement must be set before the driver starts, which reads it to name the kind in the
// edition message and to pick the importer.
void RunImport(Dravik_ImportFromDAFIF::ImportElementType kind) {
    Dravik_ImportFromDAFIF::ImportElement = kind;
    Dravik_ImportFromDAFIF::ImportFromDAFIF();
}
} // namespace

void Dravik_ImportFromDAFIF_Airfield() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_Airfield);
}

void Dravik_ImportFromDAFIF_NavAids() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_NavAids);
}

void Dravik_ImportFromDAFIF_Waypoints() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_Waypoints);
}

void Dravik_ImportFromDAFIF_Runways() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_Runways);
}

void Dravik_ImportFromDAFIF_VTOLPads() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_VTOLPads);
}

void Dravik_ImportFromDAFIF_MilitaryOperatingAreas() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_MilitaryOperatingAreas);
}

void Dravik_ImportFromDAFIF_MilitaryTrainingRoutes() {
    RunImport(Dravik_ImportFromDAFIF::ImportElement_MilitaryTrainingRoutes);
}
