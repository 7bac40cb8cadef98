/*
 * Writes a section tree as a version 2 grid, binary or ASCII, by touring it with a visitor. Each
 * visit method puts its own section's fields through the output library and then calls
 * ProcessChildren, which tours the children with the same visitor, so nesting in the tree becomes
 * nesting in the output. The library sends its bytes back through SRBGF_FileWriteFun to the
 * caller's sink; a sink's exception is held in the visitor's Handle until the visitor is gone and
 * is then thrown again. The file-level function at the end wraps this in a replacement file, so
 * the target changes only after a complete write.
 */
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_ToString.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include "KVLOW_WINBASE.h"

#include <w32_file.h>
#include <w32_kernel.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
const char *const SourceFile = "SRBGF_StreamWriter_SRGFFormat";

// Coordinates leave as 32-bit floats, which hold whole numbers exactly only up to 16777216;
// 16777217 is written as 16777216.
SRBGF_COORDINATE Coord(const KV_Point<double> &p) {
    return SRBGF_COORDINATE{static_cast<float>(p.x), static_cast<float>(p.y)};
}
float F(double v) {
    return static_cast<float>(v);
}
// The pointer is borrowed from the string. Passing a temporary is fine within one call, because
// the temporary lives until the full expression ends; the result must not be stored.
const char *Str(const KV_String &s) {
    return s.GetCharPtr();
}

// The sink belongs to the caller, so closing the output context leaves it open and reports success
// with 0.
int SRBGF_FileCloseFun(void *) {
    return 0;
}

// A sink that throws ends the writing: its exception is kept and handed to the caller once the output
// context has been released, and nothing more is sent to the sink.
int SRBGF_FileWriteFun(void *handle, const void *data, int32_t length) {
    auto *h = static_cast<SRBGF_WriteInSRBGFFormatSectionVisitor::SinkHandle *>(handle);
    // Once a write has failed, later blocks are refused without touching the sink. Otherwise
    // output could resume after a gap, and the first exception, which names the real cause, could
    // be replaced.
    if (h->Failure)
        return 1;
    try {
        h->Sink->Put(data, length);
    } catch (...) {
        // The exception must not unwind through the output library that called this function, so
        // it is stored and the failure is reported by the return value 1.
        h->Failure = std::current_exception();
        return 1;
    }
    return 0;
}

// Takes the iterator by reference and uses up the points of its current segment only; the caller
// moves on to the next segment.
template <class Put> void PutRingPoints(KVCG_LineIterator &iter, Put put) {
    for (; iter.IsAnotherPoint(); iter.NextPoint())
        put(Coord(iter.GetPoint()));
}
} // namespace

SRBGF_OutputTranslator::SRBGF_OutputTranslator(const char *fileName, uint32_t flags)
    : Context(SRBGF_CreateOutputContextAttachedToFile2(W32SI_SystemPath(fileName).c_str(), flags)) {
    // A null context means that the output could not be opened. Throwing here ensures that a
    // constructed translator has a context to write to.
    if (!Context)
        throw SRBGF_OutputTranslatorException();
}

SRBGF_OutputTranslator::SRBGF_OutputTranslator(void *handle, SRBGF_CloseFunType closeFun,
                                               SRBGF_WriteFunType writeFun, uint32_t flags)
    : Context(SRBGF_CreateOutputContext2(handle, closeFun, writeFun, flags)) {
    // The same guarantee for output through callbacks. The handle is given back to closeFun and
    // writeFun as it was passed.
    if (!Context)
        throw SRBGF_OutputTranslatorException();
}

// The translator is given the address of Handle, and the library calls back with it, so the
// visitor must stay at one address for as long as the context lives. Any format other than 0 sets
// flag 1.
SRBGF_WriteInSRBGFFormatSectionVisitor::SRBGF_WriteInSRBGFFormatSectionVisitor(
    KV_StreamSink &sink, const SRBGF_SectionTree &tree, SRGF_StreamWriter_FormatType format)
    : Handle{&sink, nullptr},
      Translator(&Handle, SRBGF_FileCloseFun, SRBGF_FileWriteFun, format != 0 ? 1u : 0u), Tree(tree) {}

void SRBGF_WriteInSRBGFFormatSectionVisitor::ProcessChildren(const SRBGF_Section &section) {
    // A section without children gets no subsection brackets at all, so the begin and end calls
    // stay paired around at least one child.
    if (!section.GetFirstChild())
        return;
    Translator.BeginOptionalSubsections();
    // The tour calls the visit methods of this same object, and each of those that calls
    // ProcessChildren goes one level deeper. A visit method must therefore have finished its own
    // data first, or the children's bytes would land in the middle of it.
    Tree.TourChildSections(*this, &section);
    Translator.EndOptionalSubsections();
}

// Covers the sections whose whole content is one text field. The macro pastes the tag into the
// visit method, the section type and the library call, so the three names have to agree.
#define SRBGF_WRITE_TEXT_SECTION(TAG, FIELD)                                                                 \
    void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_##TAG(const SRBGF_Section_##TAG &s) {          \
        SRBGF_Put##TAG##Section(C(), Str(s.FIELD));                                                          \
        ProcessChildren(s);                                                                                  \
    }
SRBGF_WRITE_TEXT_SECTION(DESS, Text)
SRBGF_WRITE_TEXT_SECTION(DESL, Text)
SRBGF_WRITE_TEXT_SECTION(WARN, Text)
SRBGF_WRITE_TEXT_SECTION(SORC, Category)

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ATRC(const SRBGF_Section_ATRC &s) {
    SRBGF_PutATRCSection(C(), Str(s.Name), Coord(s.Value));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ATRF(const SRBGF_Section_ATRF &s) {
    // Numeric attributes are narrowed from double to float: 0.1 is stored as the nearest float,
    // not the nearest double.
    SRBGF_PutATRFSection(C(), Str(s.Name), F(s.Value));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ATRI(const SRBGF_Section_ATRI &s) {
    SRBGF_PutATRISection(C(), Str(s.Name), s.Value);
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ATRS(const SRBGF_Section_ATRS &s) {
    SRBGF_PutATRSSection(C(), Str(s.Name), Str(s.Value));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_BKMP(const SRBGF_Section_BKMP &s) {
    SRBGF_PutBKMPSection(C(), Str(s.Category), Str(s.FileName));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_MTRC(const SRBGF_Section_MTRC &s) {
    SRBGF_PutMTRCSection(C(), Str(s.MetricName), Str(s.Units));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_PERS(const SRBGF_Section_PERS &s) {
    SRBGF_PutPERSSection(C(), Str(s.Name), Str(s.Title), Str(s.Organization), Str(s.Address), Str(s.Phone),
                         Str(s.Fax), Str(s.EmailAddress));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_PROG(const SRBGF_Section_PROG &s) {
    SRBGF_PutPROGSection(C(), Str(s.UserName), Str(s.FileName), F(s.Version));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_DATE(const SRBGF_Section_DATE &s) {
    SRBGF_PutDATESection(C(), s.Day, s.Month, s.Year);
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_TIME(const SRBGF_Section_TIME &s) {
    SRBGF_PutTIMESection(C(), s.Hour, s.Minute, s.Second);
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_GTSH(const SRBGF_Section_GTSH &s) {
    SRBGF_PutGTSHSection(C(), F(s.MinimumValidValue), F(s.MaximumValidValue));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_HEAD(const SRBGF_Section_HEAD &s) {
    SRBGF_PutHEADSection(C(), F(s.Heading));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_UTMC(const SRBGF_Section_UTMC &s) {
    SRBGF_PutUTMCSection(C(), s.Zone, F(s.FalseEasting), F(s.FalseNorthing));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ZCRD(const SRBGF_Section_ZCRD &s) {
    // The unit is cast straight to the library's enumeration, so the tree's numbers 0 to 3 must
    // keep matching the library's order.
    if (s.Unit < 0 || s.Unit > 3)
        KV_AssertFailed("false", SourceFile);
    SRBGF_PutZCRDSection(C(), F(s.Value), static_cast<SRBGF_ZCRD_UNIT_ENUM>(s.Unit));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_PNTS(const SRBGF_Section_PNTS &s) {
    SRBGF_PutPNTSSection(C(), Str(s.Category), Coord(s.Location));
    ProcessChildren(s);
}
void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_CART(const SRBGF_Section_CART &s) {
    // Only two units exist here, against four for elevations; the number is cast in the same way,
    // so its order matters too.
    if (s.Unit < 0 || s.Unit > 1)
        KV_AssertFailed("false", SourceFile);
    SRBGF_PutCARTSection(C(), F(s.RefLongitude), F(s.RefLatitude), F(s.RefX), F(s.RefY),
                         static_cast<SRBGF_CART_UNIT_ENUM>(s.Unit), F(s.Rotation));
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_GRID(const SRBGF_Section_GRID &s) {
    if (s.Unit < 0 || s.Unit > 1)
        KV_AssertFailed("false", SourceFile);
    // This announces NI rows of NJ values, so exactly that many have to follow. That is why the
    // fallback below fills gaps instead of writing fewer points.
    SRBGF_PutGRIDSection(C(), Str(s.Name), s.NI, s.NJ, F(s.DI), F(s.DJ),
                         static_cast<SRBGF_GRID_UNIT_ENUM>(s.Unit), Coord(s.Origin), F(s.Rotation));
    // Never read outside the array, whatever the counts say; a short array is reported.
    const bool consistent = s.Values.GetNI() == s.NI && s.Values.GetNJ() == s.NJ;
    // Reported before any row is put, so the mismatch is known even though the section is still
    // written at its announced size.
    KV_AssertText(consistent, "Values.GetNI() == NI and Values.GetNJ() == NJ", SourceFile);
    if (consistent) {
        // The tree stays unchanged until the writing ends, so the output holds the rows where they
        // are and narrows them only as the section leaves: the grid is never copied whole.
        for (int32_t i = 0; i < s.NI && s.NJ > 0; ++i)
            SRBGF_GRID_PutHeldGridPoints(C(), &s.Values(i, 0), s.NJ);
        // The rows just put are still being held by address at this point; neither visiting
        // children nor anything else may change or free Values before the output has finished.
        ProcessChildren(s);
        return;
    }
    // Rows are narrowed to floats and put whole; points the array lacks are written as 0.
    std::vector<float> row(static_cast<size_t>(s.NJ > 0 ? s.NJ : 0));
    for (int32_t i = 0; i < s.NI && s.NJ > 0; ++i) {
        // Zero for a row that the array lacks. If the section says 3 x 4 and the array is 2 x 3,
        // rows 0 and 1 carry three values and one 0, and row 2 is four zeros.
        const int32_t present = i < s.Values.GetNI() ? std::min(s.NJ, s.Values.GetNJ()) : 0;
        // The address is taken only when the row exists, since indexing Values for a missing row
        // would already be out of range. The loop relies on the values of one row lying next to
        // each other.
        const double *values = present > 0 ? &s.Values(i, 0) : nullptr;
        for (int32_t j = 0; j < present; ++j)
            row[static_cast<size_t>(j)] = F(values[j]);
        // The buffer is reused from row to row; without this, a row missing from the array would
        // repeat the values of the row before it.
        std::fill(row.begin() + present, row.end(), 0.0f);
        // The call that holds rows by address would not do here, because row is overwritten on the
        // next pass and freed when this method returns.
        SRBGF_GRID_PutGridPoints(C(), row.data(), s.NJ);
    }
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_SUBG(const SRBGF_Section_SUBG &s) {
    SRBGF_PutSUBGSection(C(), Str(s.Name), Str(s.Parent), s.I0, s.J0, s.NI, s.NJ);
    for (int32_t k = 0; k < s.Values.GetLength(); ++k)
        SRBGF_SUBG_PutGridPoint(C(), F(s.Values[k]));
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_DPAL(const SRBGF_Section_DPAL &s) {
    SRBGF_PutDPALSection(C());
    // Stops at the shorter of the two arrays, as a point needs both parts: 5 locations with 3
    // values give 3 data points.
    for (int32_t k = 0; k < s.Locations.GetLength() && k < s.Values.GetLength(); ++k)
        SRBGF_DPAL_PutDataPoint(C(), Coord(s.Locations[k]), F(s.Values[k]));
    // The section was begun without a count, so this call is what tells the library that the
    // points are over. It must come before the children, and it is made for an empty list too.
    SRBGF_DPAL_DataPointsDone(C());
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_PNTM(const SRBGF_Section_PNTM &s) {
    SRBGF_PutPNTMSection(C(), Str(s.Category));
    for (int32_t k = 0; k < s.Locations.GetLength(); ++k)
        SRBGF_PNTM_PutPoint(C(), Coord(s.Locations[k]));
    // As with data points, no count was given at the start; the end of the list has to be stated,
    // even when it has no points.
    SRBGF_PNTM_PointsDone(C());
    ProcessChildren(s);
}

// One ring or segment: exactly one is expected; any other count is reported and only the first written.
#define SRBGF_WRITE_SINGLE_PART(TAG, FIELD)                                                                  \
    void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_##TAG(const SRBGF_Section_##TAG &s) {          \
        SRBGF_Put##TAG##Section(C(), Str(s.Category));                                                       \
        KVCG_LineIterator Iter(s.FIELD);                                                                     \
        const bool any = Iter.IsAnotherSegment();                                                            \
        KV_AssertText(any, "Iter.IsAnotherSegment()", SourceFile);                                           \
        if (any) {                                                                                           \
            PutRingPoints(Iter, [this](SRBGF_COORDINATE p) { SRBGF_##TAG##_PutPoint(C(), p); });             \
            Iter.NextSegment();                                                                              \
            const bool more = Iter.IsAnotherSegment();                                                       \
            KV_AssertText(!more, "not Iter.IsAnotherSegment()", SourceFile);                                 \
        }                                                                                                    \
        SRBGF_##TAG##_PointsDone(C());                                                                       \
        ProcessChildren(s);                                                                                  \
    }
// Geometry without a segment still produces the section, with an empty point list, so that its
// children keep their place in the output.
SRBGF_WRITE_SINGLE_PART(ARES, Area)
SRBGF_WRITE_SINGLE_PART(LINS, Line)

#define SRBGF_WRITE_MULTI_PART(TAG, OPEN, GEOMETRY, DONE)                                                    \
    void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_##TAG(const SRBGF_Section_##TAG &s) {          \
        OPEN;                                                                                                \
        for (KVCG_LineIterator Iter(s.GEOMETRY); Iter.IsAnotherSegment(); Iter.NextSegment()) {              \
            SRBGF_##TAG##_BeginPoints(C());                                                                  \
            PutRingPoints(Iter, [this](SRBGF_COORDINATE p) { SRBGF_##TAG##_PutPoint(C(), p); });             \
            SRBGF_##TAG##_PointsDone(C());                                                                   \
        }                                                                                                    \
        DONE(C());                                                                                           \
        ProcessChildren(s);                                                                                  \
    }
SRBGF_WRITE_MULTI_PART(AREM, SRBGF_PutAREMSection(C(), Str(s.Category)), Area, SRBGF_AREM_ClosedPolygonsDone)
SRBGF_WRITE_MULTI_PART(LINM, SRBGF_PutLINMSection(C(), Str(s.Category)), Line, SRBGF_LINM_ContinuousLinesDone)
SRBGF_WRITE_MULTI_PART(DAPY, SRBGF_PutDAPYSection(C()), Polygon, SRBGF_DAPY_ClosedPolygonsDone)

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_ATRT(const SRBGF_Section_ATRT &s) {
    const KVADT_Table table = s.Table;
    const KVADT_RecordSchema schema = table.GetRecordSchema();
    // An attribute table goes out in a fixed order: name, columns, the end of the columns, rows,
    // the end of the table. The library calls carry no row or column number, so position alone
    // says where a value belongs.
    SRBGF_PutATRTSection(C(), Str(table.GetName()));
    const int32_t nFields = schema.GetNumFields();
    enum Kind { Integer, Float, Coordinate, String, Other };
    // One entry per field, decided once from the schema. The row loop switches on it, so the kind
    // of value put always agrees with the column type declared here.
    std::vector<Kind> kinds(nFields > 0 ? nFields : 0);
    for (int32_t f = 0; f < nFields; ++f) {
        const KVADT_Datatype &d = schema.GetFieldSchema(f).GetDatatype();
        // Text is the starting choice, so a datatype that none of the branches below recognizes
        // still gets a column and is written as its display text.
        SRBGF_ATRT_COLTYPE_ENUM type = SRBGF_ATRT_COLTYPE_STRN;
        // The narrower integer types share the one integer column type; their values are widened
        // when the rows are read.
        if (d == KVADT_SRBGF_Integer || d == KVADT_UInt8 || d == KVADT_Int16 || d == KVADT_UInt16 ||
            d == KVADT_Int32 || d == KVADT_UInt32) {
            type = SRBGF_ATRT_COLTYPE_INTG;
            kinds[f] = Integer;
        } else if (d == KVADT_SRBGF_Float || d == KVADT_Float || d == KVADT_Double) {
            type = SRBGF_ATRT_COLTYPE_FLOT;
            kinds[f] = Float;
        } else if (d == KVADT_SRBGF_Coordinate) {
            type = SRBGF_ATRT_COLTYPE_CORD;
            kinds[f] = Coordinate;
        } else {
            // Both kinds use a text column but are read differently: String takes the stored text
            // itself, while Other has to be formatted first.
            kinds[f] = (d == KVADT_SRBGF_String || d == KVADT_String) ? String : Other;
        }
        SRBGF_ATRT_AddColumn(C(), Str(schema.GetFieldSchema(f).GetName()), type);
    }
    // The column list is closed before the first row, and also when the table has no fields or no
    // records.
    SRBGF_ATRT_ColumnsDone(C());
    for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const KVADT_Record &record = it.Value();
        for (int32_t f = 0; f < nFields; ++f) {
            const KVADT_Datatype &d = schema.GetFieldSchema(f).GetDatatype();
            const KVADT_StoreageLocation at = record.AccessField_ReadOnly(f);
            switch (kinds[f]) {
            case Integer: {
                // Each width must be read through its own datatype, because the location is
                // untyped storage and a wrong width would read neighbouring bytes. The last branch
                // serves both KVADT_Int32 and KVADT_SRBGF_Integer.
                int64_t v = 0;
                if (d == KVADT_UInt8)
                    v = KVADT_UInt8Datatype::GetValue(at);
                else if (d == KVADT_Int16)
                    v = KVADT_Int16Datatype::GetValue(at);
                else if (d == KVADT_UInt16)
                    v = KVADT_UInt16Datatype::GetValue(at);
                else if (d == KVADT_UInt32)
                    v = KVADT_UInt32Datatype::GetValue(at);
                else
                    v = KVADT_Int32Datatype::GetValue(at);
                SRBGF_ATRT_PutInteger(C(), static_cast<int32_t>(v));
                break;
            }
            case Float:
                // Only KVADT_Float is stored as a float. KVADT_SRBGF_Float is read as a double,
                // like KVADT_Double, and narrowed, despite its name.
                SRBGF_ATRT_PutFloat(C(), d == KVADT_Float ? KVADT_FloatDatatype::GetValue(at)
                                                          : F(KVADT_DoubleDatatype::GetValue(at)));
                break;
            case Coordinate:
                SRBGF_ATRT_PutCoordinate(C(), Coord(KVADT_SRBGF_CoordinateDatatype::GetValue(at)));
                break;
            case String:
                SRBGF_ATRT_PutString(C(), Str(KVADT_StringDatatype::GetValue(at)));
                break;
            case Other:
                // The formatted text may be a temporary; it lasts until the call returns, which is
                // as long as the pointer is used here.
                SRBGF_ATRT_PutString(C(), Str(d.FormatAsTextForDisplay(at)));
                break;
            }
        }
        // Closes the record after one value for each column; the next value put belongs to the
        // first column again.
        SRBGF_ATRT_RowDone(C());
    }
    SRBGF_ATRT_TableDone(C());
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_LINC(const SRBGF_Section_LINC &s) {
    if (s.Unit < 0 || s.Unit > 1)
        KV_AssertFailed("false", SourceFile);
    SRBGF_PutLINCSection(C(), Str(s.Category), static_cast<SRBGF_LINC_UNIT_ENUM>(s.Unit),
                         Coord(s.InitialLocation), F(s.InitialHeading));
    for (int32_t k = 0; k < s.Commands.GetLength(); ++k) {
        const SRBGF_Section_LINC::SRBGF_LINC_Command &c = s.Commands[k];
        // Both numbers and the point are converted up front, although a given command uses only
        // some of them. Which ones count depends on the code: DSTR takes the first number, DARR
        // both, DAPT the point, DAPH the point and the first number, and TL90 none.
        const float a = F(c.Number1), r = F(c.Number2);
        const SRBGF_COORDINATE p = Coord(c.Point);
        switch (c.Code) {
        case SRBGF_Section_LINC::DSTR:
            SRBGF_LINC_PutDSTRCommand(C(), a);
            break;
        case SRBGF_Section_LINC::DARR:
            SRBGF_LINC_PutDARRCommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::DALA:
            SRBGF_LINC_PutDALACommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::DARA:
            SRBGF_LINC_PutDARACommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::DAPT:
            SRBGF_LINC_PutDAPTCommand(C(), p);
            break;
        case SRBGF_Section_LINC::DAPH:
            SRBGF_LINC_PutDAPHCommand(C(), p, a);
            break;
        case SRBGF_Section_LINC::MSTR:
            SRBGF_LINC_PutMSTRCommand(C(), a);
            break;
        case SRBGF_Section_LINC::MARR:
            SRBGF_LINC_PutMARRCommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::MALA:
            SRBGF_LINC_PutMALACommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::MARA:
            SRBGF_LINC_PutMARACommand(C(), a, r);
            break;
        case SRBGF_Section_LINC::MAPT:
            SRBGF_LINC_PutMAPTCommand(C(), p);
            break;
        case SRBGF_Section_LINC::MAPH:
            SRBGF_LINC_PutMAPHCommand(C(), p, a);
            break;
        case SRBGF_Section_LINC::TNRL:
            SRBGF_LINC_PutTNRLCommand(C(), a);
            break;
        case SRBGF_Section_LINC::TNAH:
            SRBGF_LINC_PutTNAHCommand(C(), a);
            break;
        case SRBGF_Section_LINC::TRFP:
            SRBGF_LINC_PutTRFPCommand(C(), p);
            break;
        case SRBGF_Section_LINC::TL90:
            SRBGF_LINC_PutTL90Command(C());
            break;
        case SRBGF_Section_LINC::TR90:
            SRBGF_LINC_PutTR90Command(C());
            break;
        case SRBGF_Section_LINC::T180:
            SRBGF_LINC_PutT180Command(C());
            break;
        default:
            // An unknown code is reported and nothing is put for it. If the assertion returns, the
            // loop goes on with the next command, so the section is still closed properly.
            KV_AssertFailed("false", SourceFile);
            break;
        }
    }
    // Commands are put without a count, so their end has to be marked here, before the children.
    SRBGF_LINC_CommandsDone(C());
    ProcessChildren(s);
}

void SRBGF_WriteInSRBGFFormatSectionVisitor::VisitSection_Unrecognized(const SRBGF_Section_Unrecognized &s) {
    const bool fromASCII = s.Format == SRBGF_Section_Unrecognized::Format_ASCII;
    // The stated length and the array may disagree; taking the smaller keeps the copy inside the
    // array. A length of 10 with 6 bytes held copies 6.
    const int32_t n = s.Length < s.Data.GetLength() ? s.Length : s.Data.GetLength();
    // With nothing to copy, element 0 may not exist, so an empty literal supplies a valid pointer
    // for a length of 0.
    const char *bytes = n > 0 ? &s.Data[0] : "";
    // Raw bytes make sense only in the form they were read from. When the source and the output
    // agree, they are copied unchanged under their old keyword; when they differ, a warning
    // section takes their place, so the reader of the new file can see what was dropped.
    if (Translator.IsInASCIIMode() && fromASCII) {
        Translator.PutStandardSectionProlog(Str(s.Name));
        Translator.PutToTopOutputStreamBuffer(bytes, n);
    } else if (!Translator.IsInASCIIMode() && !fromASCII) {
        // The section before this one has to be closed first, or the keyword would be written into
        // its data. The keyword goes out next, and the bytes then go into a buffer of their own,
        // so the order of these calls matters.
        Translator.AutoClosePreviousSection();
        Translator.PutLiteral(Str(s.Name));
        Translator.PushOutputStreamBuffer();
        Translator.PutToTopOutputStreamBuffer(bytes, n);
    } else if (Translator.IsInASCIIMode()) {
        // The joined message is a temporary that lives until the put call returns, so passing its
        // character pointer is valid.
        SRBGF_PutWARNSection(C(), Str("An SRBGF section with the unrecognized keyword of " + s.Name +
                                      " was read from a binary grid file.  Unrecognized " +
                                      "binary data cannot be written to ASCII grid files.  Therefore, this " +
                                      "section was discarded."));
    } else {
        SRBGF_PutWARNSection(C(), Str("An SRAGF section with the unrecognized keyword of " + s.Name +
                                      " was read from an ASCII grid file.  Unrecognized " +
                                      "ASCII data cannot be written to binary grid files.  Therefore, this " +
                                      "section was discarded."));
    }
}

void SRGF_WriteToSRGFFormatStream(KV_StreamSink &sink, const SRBGF_SectionTree &tree,
                                  SRGF_StreamWriter_FormatType format) {
    // Declared outside the block so that it outlives the visitor. Throwing inside the block would
    // start unwinding while the output context still exists.
    std::exception_ptr failure;
    {
        SRBGF_WriteInSRBGFFormatSectionVisitor visitor(sink, tree, format);
        tree.TourTopLevelSections(visitor);
        // Finishing can still send buffered bytes to the sink, so the failure is asked for
        // afterwards; asked for earlier, an error in the last block would go unnoticed.
        visitor.Finish();
        // This copies the stored exception out before the visitor, which holds it, is destroyed at
        // the closing brace.
        failure = visitor.GetSinkFailure();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void SRGF_WriteToSRGFFormatFile(KV_FileName fileName, const SRBGF_SectionTree &tree,
                                SRGF_StreamWriter_FormatType format) {
    // The grid is written whole beside the target and replaces it only when complete; a refused
    // create or rename is an answer here, naming the grid file, not a fatal error.
    std::unique_ptr<KV_FileReplacement> replacement;
    // Only the creation of the new file is inside this try, so errors from the writing itself are
    // not reworded as a failure to open.
    try {
        replacement = std::make_unique<KV_FileReplacement>(fileName.GetPathName());
    } catch (const KV_Exception &) {
        // The folder refuses new files (or does not exist); the target is left as it was.
        throw KV_Exception("Error occurred while opening file",
                           "The grid file '" + fileName.GetPathName() +
                               "' could not be written: no new file can be created in its folder.");
    }
    {
        // The inner block destroys the sink before Replace is called, so the new file is no longer
        // being written through it when it takes the target's name.
        KV_SeekableStreamSink sink = replacement->OpenSink();
        // If this throws, Replace is never reached and the existing grid file keeps its content.
        SRGF_WriteToSRGFFormatStream(sink, tree, format);
    }
    // A refused replacement comes back as false, not as an exception, so it has to be tested here,
    // or the caller would believe that the new grid is in place.
    if (!replacement->Replace())
        throw KV_Exception("Error writing grid file",
                           "The grid file '" + fileName.GetPathName() + "' could not be replaced.");
}
