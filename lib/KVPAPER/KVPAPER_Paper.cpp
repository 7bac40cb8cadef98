/*
 * Defines sheet sizes and papers as plain values that can be compared, hashed and stored in
 * registry folders. Inch measures are converted once, when a size is constructed, so layout,
 * comparison and storage work on millimetres alone. The standard sizes form one shared list that
 * is built on first use and then only read. Reading back from a registry folder goes around the
 * converting constructor and fills each gap from a default supplied by the caller.
 */
#include "KVPAPER_Paper.h"

#include "KV_Array.h"
#include "KV_Registry.h"

#include <iterator>

namespace {
constexpr double MillimetersPerInch = 25.4;

// Letter's width of 8.5 inches becomes 8.5 * 25.4 = 215.9; a metric value passes through
// unchanged.
double ToMillimeters(double value, KVPAPER_PaperSize::UnitsType units) {
    return units == KVPAPER_PaperSize::Units_Inches ? value * MillimetersPerInch : value;
}

// The function-local static is built by the lambda on the first call and lives until the program
// ends, so references and iterators into it stay usable between calls.
KV_Array<KVPAPER_PaperSize> &StandardSizes() {
    static KV_Array<KVPAPER_PaperSize> sizes = [] {
        struct Row {
            const char *Name;
            double Width, Height;
            KVPAPER_PaperSize::UnitsType Units;
        };
        const auto in = KVPAPER_PaperSize::Units_Inches;
        const auto mm = KVPAPER_PaperSize::Units_Millimeters;
        // A row's position is its public index, and the paper input derives its drop-down
        // positions from it, so inserting or moving a row shifts every later index. A4 and A5 each
        // appear twice, at 4 and 15 and at 5 and 16, as fully equal entries; a search by equality
        // stops at the first.
        const Row rows[] = {
            {"Letter (8 1/2 x 11 in)", 8.5, 11, in},
            {"Legal (8 1/2 x 14 in)", 8.5, 14, in},
            {"Statement (5 1/2 x 8 1/2 in)", 5.5, 8.5, in},
            {"Executive (7 1/4 x 10 1/2 in)", 7.25, 10.5, in},
            {"A4 (210 x 297 mm)", 210, 297, mm},
            {"A5 (148 x 210 mm)", 148, 210, mm},
            {"B5 (JIS) (182 x 257 mm)", 182, 257, mm},
            {"Folio (8 1/2 x 13 in)", 8.5, 13, in},
            {"Quarto (215 x 275 mm)", 215, 275, mm},
            {"German Standard Fanfold (8 1/2 x 12 in)", 8.5, 12, in},
            {"German Legal Fanfold (8 1/2 x 13 in)", 8.5, 13, in},
            // A capital letter O, not the digit zero: stored papers are matched by this name.
            {"AO (841 x 1189 mm)", 841, 1189, mm},
            {"A1 (594 x 841 mm)", 594, 841, mm},
            {"A2 (420 x 594 mm)", 420, 594, mm},
            {"A3 (297 x 420 mm)", 297, 420, mm},
            {"A4 (210 x 297 mm)", 210, 297, mm},
            {"A5 (148 x 210 mm)", 148, 210, mm},
            {"A6 (105 x 148 mm)", 105, 148, mm},
            {"A7 (74 x 105 mm)", 74, 105, mm},
            {"A8 (52 x 74 mm)", 52, 74, mm},
            {"A9 (37 x 52 mm)", 37, 52, mm},
            {"A10 (26 x 37 mm)", 26, 37, mm},
            {"ANSI A (8 1/2 x 11 in)", 8.5, 11, in},
            {"ANSI B (11 x 17 in)", 11, 17, in},
            {"ANSI C (17 x 22 in)", 17, 22, in},
            {"ANSI D (22 x 34 in)", 22, 34, in},
            {"ANSI E (34 x 44 in)", 34, 44, in},
            {"ARCH 1 (9 x 12 in)", 9, 12, in},
            {"ARCH 2 (12 x 18 in)", 12, 18, in},
            {"ARCH 3 (18 x 24 in)", 18, 24, in},
            {"ARCH 4 (24 x 36 in)", 24, 36, in},
            {"ARCH 5 (30 x 42 in)", 30, 42, in},
            {"ARCH 6 (34 x 44 in)", 34, 44, in},
        };
        KV_Array<KVPAPER_PaperSize> list(static_cast<int32_t>(std::size(rows)));
        int32_t i = 0;
        // Rows hold values in their own units, and the constructor converts size and margin
        // together: an inch row ends up with margins of 25.4 mm, a metric row with 25 mm.
        for (const Row &r : rows) {
            // One inch of margin on inch sizes, 25 mm on metric ones.
            const double margin = r.Units == in ? 1.0 : 25.0;
            list[i++] = KVPAPER_PaperSize(r.Name, KV_Point<double>(r.Width, r.Height),
                                          KV_Point<double>(margin, margin), r.Units);
        }
        return list;
    }();
    return sizes;
}
} // namespace

// --- paper sizes ---

KVPAPER_PaperSize::KVPAPER_PaperSize()
    : Name("Letter (8 1/2 x 11 in)"), Size(8.5 * MillimetersPerInch, 11 * MillimetersPerInch),
      DefaultMargins(MillimetersPerInch, MillimetersPerInch), Units(Units_Inches) {}

// The units are kept only as a record of how the size was defined; they say nothing about the
// stored numbers, which must not be converted again.
KVPAPER_PaperSize::KVPAPER_PaperSize(const KV_String &name, const KV_Point<double> &size,
                                     const KV_Point<double> &defaultMargins, UnitsType units)
    : Name(name), Size(ToMillimeters(size.x, units), ToMillimeters(size.y, units)),
      DefaultMargins(ToMillimeters(defaultMargins.x, units), ToMillimeters(defaultMargins.y, units)),
      Units(units) {}

// Lengths are compared exactly, without a tolerance, and the name and units count too. Letter and
// ANSI A have the same dimensions and margins but differ in name, so they are different sizes.
bool KVPAPER_PaperSize::operator==(const KVPAPER_PaperSize &other) const {
    return Name == other.Name && Size == other.Size && DefaultMargins == other.DefaultMargins &&
           Units == other.Units;
}

// Feeds in the same fields that equality compares. A field added to the class belongs in both
// places, or unequal sizes could share a hash.
KV_Hasher &operator<<(KV_Hasher &h, const KVPAPER_PaperSize &size) {
    return h << size.GetName() << size.GetSize().x << size.GetSize().y << size.GetDefaultMargins().x
             << size.GetDefaultMargins().y << static_cast<int32_t>(size.GetUnits());
}

KV_ReadOnlyIterator<KVPAPER_PaperSize> KVPAPER_GetStandardPaperSizes() {
    return StandardSizes().GetIterator();
}

// Returns a reference into the shared list, not a copy.
const KVPAPER_PaperSize &GetStandardPaperSizeByIndex(int32_t index) {
    return StandardSizes()[index];
}

// --- paper ---

KVPAPER_Paper::KVPAPER_Paper()
    : Orientation(Orientation_Portrait), LeftMargin(PaperSize.GetDefaultMargins().x),
      RightMargin(PaperSize.GetDefaultMargins().x), TopMargin(PaperSize.GetDefaultMargins().y),
      BottomMargin(PaperSize.GetDefaultMargins().y) {}

// The margins are taken as millimetres exactly as given. They are independent of the size's
// default margins, and the size's units are not applied to them.
KVPAPER_Paper::KVPAPER_Paper(const KVPAPER_PaperSize &size, OrientationType orientation, double leftMargin,
                             double rightMargin, double topMargin, double bottomMargin)
    : PaperSize(size), Orientation(orientation), LeftMargin(leftMargin), RightMargin(rightMargin),
      TopMargin(topMargin), BottomMargin(bottomMargin) {}

// The stored size stays upright and the swap happens on each call: A4 is 210 x 297, so landscape
// gives a layout width of 297 and a height of 210. A value other than landscape is laid out as
// portrait.
double KVPAPER_Paper::GetPaperLayoutWidth() const {
    return Orientation == Orientation_Landscape ? PaperSize.GetSize().y : PaperSize.GetSize().x;
}

double KVPAPER_Paper::GetPaperLayoutHeight() const {
    return Orientation == Orientation_Landscape ? PaperSize.GetSize().x : PaperSize.GetSize().y;
}

bool KVPAPER_Paper::operator==(const KVPAPER_Paper &other) const {
    return PaperSize == other.PaperSize && Orientation == other.Orientation &&
           LeftMargin == other.LeftMargin && RightMargin == other.RightMargin &&
           TopMargin == other.TopMargin && BottomMargin == other.BottomMargin;
}

// The size goes in through its own operator, so a change to what a size hashes also changes the
// hash of every paper.
KV_Hasher &operator<<(KV_Hasher &h, const KVPAPER_Paper &paper) {
    return h << paper.GetPaperSize() << static_cast<int32_t>(paper.GetOrientation()) << paper.GetLeftMargin()
             << paper.GetRightMargin() << paper.GetTopMargin() << paper.GetBottomMargin();
}

// --- registry form ---

void KVPAPER_SetPaperSize(KV_RegistryFolder *folder, const KV_String &key, const KVPAPER_PaperSize &size) {
    // The writer needs a real folder, while the readers below also accept null and answer with the
    // default.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", size.GetName());
    KV_SetPoint(sub, "Size", size.GetSize());
    KV_SetPoint(sub, "DefaultMargins", size.GetDefaultMargins());
    // Stored as a number, so the enum values are part of the saved form and renumbering them would
    // change the meaning of existing data.
    KV_SetInt32(sub, "Units", size.GetUnits());
}

// Sending the stored values through the constructor would convert inch sizes twice: Letter's width
// of 215.9 would become 5483.86. Writing the private fields directly is why this function is a
// friend of the class.
KVPAPER_PaperSize KVPAPER_GetPaperSize(const KV_RegistryFolder *folder, const KV_String &key,
                                       const KVPAPER_PaperSize &defaultSize) {
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return defaultSize;
    // Stored values are millimetres already: set the fields directly, not through the
    // constructor's conversion.
    KVPAPER_PaperSize size = defaultSize;
    size.Name = KV_GetString(sub, "Name", defaultSize.GetName());
    size.Size = KV_GetPoint(sub, "Size", defaultSize.GetSize());
    size.DefaultMargins = KV_GetPoint(sub, "DefaultMargins", defaultSize.GetDefaultMargins());
    size.Units = static_cast<KVPAPER_PaperSize::UnitsType>(KV_GetInt32(sub, "Units", defaultSize.GetUnits()));
    return size;
}

void KVPAPER_SetPaper(KV_RegistryFolder *folder, const KV_String &key, const KVPAPER_Paper &paper) {
    // The name "Size" occurs on two levels: in the paper's folder it is a sub-folder, and inside
    // that one it is the point with width and height.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KVPAPER_SetPaperSize(sub, "Size", paper.GetPaperSize());
    KV_SetInt32(sub, "Orientation", paper.GetOrientation());
    KV_SetDouble(sub, "LeftMargin", paper.GetLeftMargin());
    KV_SetDouble(sub, "RightMargin", paper.GetRightMargin());
    KV_SetDouble(sub, "TopMargin", paper.GetTopMargin());
    KV_SetDouble(sub, "BottomMargin", paper.GetBottomMargin());
}

KVPAPER_Paper KVPAPER_GetPaper(const KV_RegistryFolder *folder, const KV_String &key,
                               const KVPAPER_Paper &defaultPaper) {
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return defaultPaper;
    // Each item falls back separately. A folder that lacks only its "Size" sub-folder gives the
    // default paper's size with the stored orientation and margins.
    return KVPAPER_Paper(KVPAPER_GetPaperSize(sub, "Size", defaultPaper.GetPaperSize()),
                         static_cast<KVPAPER_Paper::OrientationType>(
                             KV_GetInt32(sub, "Orientation", defaultPaper.GetOrientation())),
                         KV_GetDouble(sub, "LeftMargin", defaultPaper.GetLeftMargin()),
                         KV_GetDouble(sub, "RightMargin", defaultPaper.GetRightMargin()),
                         KV_GetDouble(sub, "TopMargin", defaultPaper.GetTopMargin()),
                         KV_GetDouble(sub, "BottomMargin", defaultPaper.GetBottomMargin()));
}
