/*
 * Converts a grid file of version 1.0 or 1.1 into a tree of current sections. The stream is read
 * twice: pass 1 collects the settings that fix the output units and the reference point,
 * SetUpCoordinateFrame builds the coordinate systems from them, and pass 2 turns the records into
 * sections in those units. Records act like commands: a unit, number format, grid spacing or
 * declination stays in force until a later record changes it, so their order matters. Damaged
 * input raises an exception, and the helper that the entry point runs in then empties the tree.
 */
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include "KVCG_TurtleCursor.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Datum.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Map.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_UnitFactors.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReaderSupport.h"

#include <SRGF_Tags.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char *const SourceFile = "SRBGF_StreamReader_SRBGF1p1Format";

// A DECM record chooses one of these and GetNumber decodes by it. Number_Double takes eight bytes
// in the file, the others four.
enum NumberFormatType { Number_Integer, Number_ScaledInteger, Number_Single, Number_Double };
enum DistanceUnitType { Distance_Feet, Distance_Meters };
// The values are the indices into Transformations, so they must stay 0, 1 and 2.
enum CoordinateUnitType { Coordinate_XYFeet = 0, Coordinate_XYMeters = 1, Coordinate_LongLat = 2 };

// Reads four bytes as a tag or word: a string up to its first zero byte.
KV_String ReadWord(KV_SeekableStreamSource &stream) {
    // The fifth byte stays zero, so strlen stops even when all four bytes read are in use. The
    // bytes 'A', 'B', 0, 0 give "AB".
    char buffer[5] = {' ', ' ', ' ', ' ', 0};
    stream.Get(buffer, 4);
    return KV_String(buffer, static_cast<int32_t>(std::strlen(buffer)));
}

int32_t ReadInt32(KV_SeekableStreamSource &stream) {
    unsigned char b[4];
    stream.Get(b, 4);
    // The file stores the lowest byte first. Building the value by shifts gives the same result on
    // any host, and the unsigned casts keep a high fourth byte from being shifted into the sign
    // bit of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// One read of a 1.x file: the settings that the records change and the coordinate frame of pass 1.
class SRBGF1p1Reader {
public:
    // The coordinate systems start as longitude and latitude merely to have a value;
    // SetUpCoordinateFrame replaces all four before pass 2 transforms a point.
    SRBGF1p1Reader(KV_SeekableStreamSource &stream, SRBGF_SectionTree &tree,
                   const SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions &options)
        : Stream(stream), Tree(tree), Options(options), Length(stream.GetLength()),
          XYFeet(KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_Default)), XYMeters(XYFeet),
          LongLat(XYFeet), Output(XYFeet) {}

    void Read();

private:
    // Stream and Tree are references and must outlive the reader; the options are copied.
    KV_SeekableStreamSource &Stream;
    SRBGF_SectionTree &Tree;
    SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions Options;
    int64_t Length;

    // The number format and the input units are what the latest records set. RunPass puts them
    // back to these defaults before each pass, so pass 2 decodes every number just as pass 1 did.
    NumberFormatType NumberFormat = Number_Integer;
    double ScalingFactor = 1;
    DistanceUnitType CurrentInputDistanceUnit = Distance_Feet;
    CoordinateUnitType CurrentInputCoordinateUnit = Coordinate_XYFeet;
    // The output units are settled during pass 1 and kept for pass 2. They stay in feet when no
    // record fixes them.
    DistanceUnitType CurrentOutputDistanceUnit = Distance_Feet;
    CoordinateUnitType CurrentOutputCoordinateUnit = Coordinate_XYFeet;
    bool OutputDistanceFixed = false;
    bool OutputCoordinatesFixed = false;

    // XYFeet must be declared first, because members are initialized in this order and the others
    // copy it.
    KVGIS_CoordinateSystem XYFeet, XYMeters, LongLat, Output;
    // Indexed by CoordinateUnitType: each leads from that input system to Output.
    KVGIS_CoordinateSystemTransformation Transformations[3];

    KV_Point<double> ReferenceLongLat{0, 0};
    // Already in the output distance unit, since it is stored through Distance.
    KV_Point<double> ReferenceXY{0, 0};
    // The size and spacing of a grid whose file has no NINJ or DIDJ record before it. DI and DJ
    // are in the output distance unit.
    int32_t NI = 100, NJ = 100;
    double DI = 1000.0, DJ = 1000.0;
    double Rotation = 0;
    // The node indices, counted from 1, at which the reference point lies; ProcessGrid works back
    // from them to the first node.
    double IR = 0, JR = 0;
    double MagneticDeclination = 0;
    KV_String LongDescription;
    // Both pointers refer to sections placed in the tree, and the reader never deletes them.
    SRBGF_Section_SORC *SourceSection = nullptr;
    SRBGF_Section_DESS *CaseDescription = nullptr;
    // Filled by ProcessRNWY and looked up by ProcessFLTK, with points in XYMeters.
    KV_Map<KV_String, SRBGF1p1Format_RunwayInfoStruct> Runways;

    [[noreturn]] void Fail(const KV_String &message) const;
    int64_t Position() const { return Stream.GetPosition(); }
    int64_t Remaining() const { return Length - Position(); }
    // Fails unless the stream still holds n items of the given width.
    void Need(int64_t n, int64_t width, const char *what) const;
    int32_t GetCount(int64_t minimumBytesPerItem, const char *what);
    // The bytes that one number takes in the present format, used to test a count against the rest
    // of the file.
    int32_t NumberWidth() const { return NumberFormat == Number_Double ? 8 : 4; }

    void RunPass(int32_t pass, KV_ProgressReportService_Task &progress);
    void SkipBody(const KV_String &tag, int32_t count);
    void ChooseOutput(const KV_String &tag);
    void SetUpCoordinateFrame();
    void ProcessRecord(const KV_String &tag, int32_t count);

    double Distance(double value) const;
    // This and the next method expect a value that has been through Distance and so is in the
    // output unit, not a raw number from the file.
    double OutputDistanceToFeet(double value) const {
        return CurrentOutputDistanceUnit == Distance_Meters ? value * KV_FeetPerMeter : value;
    }
    double OutputDistanceToMeters(double value) const {
        return CurrentOutputDistanceUnit == Distance_Feet ? value * KV_MetersPerFoot : value;
    }
    KV_String OutputDistanceName() const {
        return CurrentOutputDistanceUnit == Distance_Meters ? "meters" : "feet";
    }

    double GetNumber();
    // A grid or subgrid value as the options ask for it.
    double GetGridValue();
    double GetNumber_TobrinLegacyGridIntegerCheck();
    KV_String GetString();
    KV_Point<double> GetCoordinate();
    KV_String GetGridName();
    // Runway names and the names by which tracks refer to them are both read here, so they match
    // byte for byte as keys of Runways.
    KV_String GetName() { return GetWordOfFourBytes(); }
    KV_String GetWordOfFourBytes();
    void ProcessPointSection(const KV_String &tag);
    void ProcessContinuousLineSection(const KV_String &tag);
    void ProcessDAPY();
    void ProcessLINS();
    void ProcessRNWY();
    void ProcessFLTK();
    void ProcessGrid();
    void ProcessSUBG();
    // Needs SourceSection, which Read creates before the first pass.
    void AppendToSource(SRBGF_Section *section) { SourceSection->AddAsLastChild(section); }
};

// The position reported is where the stream stands now, which is behind the value that was
// refused: a bad count stored at byte 100 is reported at byte 104.
void SRBGF1p1Reader::Fail(const KV_String &message) const {
    KV_StringStream description;
    description << message << "\n\nThis error occurred at byte " << Position() << " of the file.";
    throw KV_Exception("Error reading SRBGF 1.x grid file", description);
}

void SRBGF1p1Reader::Need(int64_t n, int64_t width, const char *what) const {
    // Dividing the remaining bytes avoids the overflow that n * width could have. With 10 bytes
    // left and a width of 4, up to 2 items pass.
    if (n < 0 || (width > 0 && n > Remaining() / width))
        Fail(KV_String("The file ends inside ") + what + ".");
}

// Reads a count and refuses one that the rest of the file cannot hold, so that callers may reserve
// memory and loop by it. The minimum is the least that one item can take: 8 bytes for a point of
// two four-byte numbers, so 100 remaining bytes allow at most 12 points.
int32_t SRBGF1p1Reader::GetCount(int64_t minimumBytesPerItem, const char *what) {
    Need(1, 4, "a count");
    const int32_t n = ReadInt32(Stream);
    if (n < 0) {
        KV_StringStream message;
        message << "The " << what << " count " << n << " is negative.";
        Fail(message);
    }
    if (minimumBytesPerItem > 0 && n > Remaining() / minimumBytesPerItem) {
        KV_StringStream message;
        message << "The " << what << " count " << n << " is larger than the rest of the file can hold.";
        Fail(message);
    }
    return n;
}

// Brings a distance from the input unit to the output unit by way of feet. 100 metres become about
// 328.08 for output in feet; for output in metres the second step takes them back to 100.
double SRBGF1p1Reader::Distance(double value) const {
    if (CurrentInputDistanceUnit == Distance_Meters)
        value *= KV_FeetPerMeter;
    if (CurrentOutputDistanceUnit == Distance_Meters)
        value *= KV_MetersPerFoot;
    return value;
}

// Reads one number in the format in force and moves the stream by NumberWidth bytes.
double SRBGF1p1Reader::GetNumber() {
    Need(1, NumberWidth(), "a number");
    switch (NumberFormat) {
    case Number_Integer:
        return ReadInt32(Stream);
    case Number_ScaledInteger:
        // The factor is 0.1 to the power given by DECM: with 2 decimals, a stored 1234 is read as
        // 12.34.
        return ReadInt32(Stream) * ScalingFactor;
    case Number_Single: {
        const uint32_t bits = static_cast<uint32_t>(ReadInt32(Stream));
        float f;
        // The bits are copied, not converted: a cast would turn the pattern into a large whole
        // number.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case Number_Double: {
        // The low word comes first. The two reads are separate statements because their order
        // decides which half is which, and the cast through uint32_t keeps a negative low word
        // from filling the high half with ones.
        const uint64_t low = static_cast<uint32_t>(ReadInt32(Stream));
        const uint64_t high = static_cast<uint32_t>(ReadInt32(Stream));
        const uint64_t bits = low | (high << 32);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    }
    return 0;
}

// Reads a grid reference index that may be stored as a plain integer although the file is set to
// single precision. In the other formats it is the same as GetNumber.
double SRBGF1p1Reader::GetNumber_TobrinLegacyGridIntegerCheck() {
    if (NumberFormat != Number_Single)
        return GetNumber();
    Need(1, 4, "a number");
    const int32_t word = ReadInt32(Stream);
    // A word this small is no sensible float: 50 as bits would be about 7e-44, and small negative
    // words are NaN patterns. A true 50.0 has the bits 0x42480000, far above the limit, so it goes
    // on to be read as a float.
    if (word >= -16000 && word <= 16000)
        return word;
    float f;
    std::memcpy(&f, &word, 4);
    return f;
}

KV_String SRBGF1p1Reader::GetString() {
    Need(1, 4, "a text's length");
    const int32_t length = ReadInt32(Stream);
    if (length < 0) {
        KV_StringStream message;
        message << "A text length of " << length << " is negative.";
        Fail(message);
    }
    // Texts are padded to whole four-byte words: a length of 5 takes 8 bytes. The sum is made in
    // 64 bits, so a length near the 32-bit limit does not overflow.
    const int64_t padded = (static_cast<int64_t>(length) + 3) / 4 * 4;
    if (padded > Remaining())
        Fail("The file ends inside a text.");
    // Allocated after the check against the file's remaining bytes, so a damaged length cannot ask
    // for more memory than the file has bytes.
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0)
        Stream.Get(&text[0], length);
    // Steps over the padding; otherwise the next record would be read from the middle of a word.
    if (padded > length)
        Stream.Advance(padded - length);
    return KV_String(text.data(), length);
}

// Passes on all four bytes with an explicit length, unlike ReadWord, which cuts the text at its
// first zero byte.
KV_String SRBGF1p1Reader::GetWordOfFourBytes() {
    Need(1, 4, "a name");
    char buffer[4];
    Stream.Get(buffer, 4);
    return KV_String(buffer, 4);
}

// Reads x and then y in separate statements, since the order in which function arguments are
// evaluated is not fixed. The result is in the Output system, so this is usable only after
// SetUpCoordinateFrame.
KV_Point<double> SRBGF1p1Reader::GetCoordinate() {
    const double x = GetNumber();
    const double y = GetNumber();
    return Transformations[CurrentInputCoordinateUnit].Transform(KV_Point<double>(x, y));
}

// Gives a grid's name as text. The tags of the main grid are returned as they are, so that
// ProcessSUBG can recognize them as a parent; other names are taken as four bytes and written in
// hexadecimal.
KV_String SRBGF1p1Reader::GetGridName() {
    Need(1, 4, "a grid name");
    char bytes[4];
    Stream.Get(bytes, 4);
    const KV_String word(bytes, 4);
    if (word == SRGF_Tags::GRID || word == SRGF_Tags::FLOW || word == SRGF_Tags::ZALT)
        return word;
    std::string name;
    for (int k = 0; k < 4; ++k) {
        char digits[16];
        // Each byte is widened with its sign: the bytes 01 0A 00 FF give "1:a:0:ffffffff". Eight
        // digits and the closing zero fit the buffer.
        std::snprintf(digits, sizeof digits, "%x",
                      static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(bytes[k]))));
        if (k)
            name += ':';
        name += digits;
    }
    return KV_String(name.c_str());
}

// Steps over a record body of count four-byte words.
void SRBGF1p1Reader::SkipBody(const KV_String &tag, int32_t count) {
    // The division keeps the test free of overflow, and refusing a negative count keeps the stream
    // from moving backward and reading the same records again.
    if (count < 0 || count > Remaining() / 4) {
        KV_StringStream message;
        message << "The " << tag << " record's word count " << count
                << (count < 0 ? " is negative." : " runs past the end of the file.");
        Fail(message);
    }
    Stream.Advance(static_cast<int64_t>(count) * 4);
}

// Takes the output units from the first record that carries coordinates or distances, so that a
// file wholly in metres stays in metres. It runs in pass 1 alone; later records in other units are
// converted.
void SRBGF1p1Reader::ChooseOutput(const KV_String &tag) {
    static const char *const features[] = {SRGF_Tags::DAPY, SRGF_Tags::HPAD, SRGF_Tags::LINC, SRGF_Tags::LINS,
                                           SRGF_Tags::NAVA, SRGF_Tags::RAIL, SRGF_Tags::RNWY, SRGF_Tags::ROAD,
                                           SRGF_Tags::RPAD, SRGF_Tags::SPPT};
    static const char *const distances[] = {SRGF_Tags::ALTD, SRGF_Tags::DIDJ, SRGF_Tags::FLTK,
                                            SRGF_Tags::RNWY};
    // Coordinates and distances are fixed apart from each other: a DIDJ settles the distance unit
    // and leaves the coordinates open, while RNWY is in both lists and settles both.
    if (!OutputCoordinatesFixed)
        for (const char *t : features)
            if (tag == t) {
                CurrentOutputCoordinateUnit = CurrentInputCoordinateUnit;
                OutputCoordinatesFixed = true;
            }
    if (!OutputDistanceFixed)
        for (const char *t : distances)
            if (tag == t) {
                CurrentOutputDistanceUnit = CurrentInputDistanceUnit;
                OutputDistanceFixed = true;
            }
}

// Builds the three input systems around one reference point, and the transformations from them to
// the output. It must run between the passes: it needs the last reference point of pass 1, and
// pass 2 transforms points through it.
void SRBGF1p1Reader::SetUpCoordinateFrame() {
    // ReferenceXY is in the output distance unit, while each planar system wants it in its own, so
    // it is worked out in both.
    const double xf = OutputDistanceToFeet(ReferenceXY.x), yf = OutputDistanceToFeet(ReferenceXY.y);
    const double xm = OutputDistanceToMeters(ReferenceXY.x), ym = OutputDistanceToMeters(ReferenceXY.y);
    const KVGIS_CoordinateSystemOptions_Global global{KVGIS_Datum(KVGIS_Datum_Default)};
    LongLat = KVGIS_CreateCoordinateSystem_LongLat(global);
    XYFeet = KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(ReferenceLongLat, LongLat, KV_String(), KV_Point<double>(xf, yf),
                                         KVGIS_CoordinateSystemOptions_XY::GetFeetUnits()),
        global);
    XYMeters = KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(ReferenceLongLat, LongLat, KV_String(), KV_Point<double>(xm, ym),
                                         KVGIS_CoordinateSystemOptions_XY::GetMeterUnits()),
        global);
    // Copied after the three systems have been rebuilt; an earlier copy would still be the
    // constructor's longitude and latitude.
    Output = CurrentOutputCoordinateUnit == Coordinate_XYFeet     ? XYFeet
             : CurrentOutputCoordinateUnit == Coordinate_XYMeters ? XYMeters
                                                                  : LongLat;
    Transformations[Coordinate_XYFeet] = KVGIS_GetTransformation(XYFeet, Output);
    Transformations[Coordinate_XYMeters] = KVGIS_GetTransformation(XYMeters, Output);
    Transformations[Coordinate_LongLat] = KVGIS_GetTransformation(LongLat, Output);
    // CART repeats the reference point in the unit of the planar output. Output in longitude and
    // latitude needs no such section and gets none.
    if (CurrentOutputCoordinateUnit == Coordinate_XYFeet)
        Tree.AddAfterTITLSection(new SRBGF_Section_CART(ReferenceLongLat.x, ReferenceLongLat.y, xf, yf,
                                                        SRBGF_Section_CART::Unit_Feet, 0));
    else if (CurrentOutputCoordinateUnit == Coordinate_XYMeters)
        Tree.AddAfterTITLSection(new SRBGF_Section_CART(ReferenceLongLat.x, ReferenceLongLat.y, xm, ym,
                                                        SRBGF_Section_CART::Unit_Meters, 0));
}

// Runs both passes and then places the collected description, which is complete only once the
// second pass has ended.
void SRBGF1p1Reader::Read() {
    // Progress counts the bytes of both passes. Beyond INT32_MAX it is held at that number, since
    // the service takes 32-bit steps.
    const int64_t steps = 2 * Length;
    KV_ProgressReportService_Task progress("Reading grid file",
                                           static_cast<int32_t>(steps < INT32_MAX ? steps : INT32_MAX), 0);
    // Added before the passes, because records of pass 2 hang their sections below it.
    SourceSection = new SRBGF_Section_SORC("Unknown");
    Tree.AddBeforeENDFSection(SourceSection);
    RunPass(1, progress);
    SetUpCoordinateFrame();
    RunPass(2, progress);
    // The description goes directly behind the case name when there is one, else to the front of
    // the source section, ahead of the children that pass 2 added.
    if (!LongDescription.IsEmpty()) {
        SRBGF_Section_DESL *desl = new SRBGF_Section_DESL(LongDescription);
        if (CaseDescription)
            CaseDescription->AddAsNextSibling(desl);
        else
            SourceSection->AddAsFirstChild(desl);
    }
}

// Walks the records from the start of the file to ENDF. Settings are handled in both passes; the
// other records are skipped in pass 1, after ChooseOutput has looked at their tags, and processed
// in pass 2.
void SRBGF1p1Reader::RunPass(int32_t pass, KV_ProgressReportService_Task &progress) {
    Stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    // Without this reset, pass 2 would read the first records with the format and units that the
    // end of pass 1 left behind.
    NumberFormat = Number_Integer;
    ScalingFactor = 1;
    CurrentInputDistanceUnit = Distance_Feet;
    CurrentInputCoordinateUnit = Coordinate_XYFeet;
    ReferenceLongLat = Options.DefaultReferencePoint;
    for (;;) {
        const int64_t step = (pass - 1) * Length + Position();
        progress.UpdateNumStepsComplete(static_cast<int32_t>(step < INT32_MAX ? step : INT32_MAX));
        // A record begins with a tag and a word count of four bytes each, so fewer than 8 bytes
        // cannot hold another one.
        if (Remaining() < 8)
            Fail("The file ends before its ENDF record.");
        const KV_String tag = ReadWord(Stream);
        const int32_t count = ReadInt32(Stream);
        if (tag == SRGF_Tags::ENDF)
            return;
        if (tag == SRGF_Tags::DECM) {
            Need(2, 4, "the DECM record");
            const KV_String type = ReadWord(Stream);
            const int32_t n = ReadInt32(Stream);
            if (type == SRGF_Tags::INTG) {
                // For INTG the second word is the number of decimals; 0 means plain integers. For
                // other types it tells 2, double precision, from the rest, read as single.
                NumberFormat = n != 0 ? Number_ScaledInteger : Number_Integer;
                ScalingFactor = std::pow(0.1, n);
            } else
                NumberFormat = n == 2 ? Number_Double : Number_Single;
        } else if (tag == SRGF_Tags::FEET) {
            // FEET and METR set the distance and the coordinate unit together, whereas COOR
            // changes the coordinates alone and leaves distances in the unit they had.
            CurrentInputDistanceUnit = Distance_Feet;
            CurrentInputCoordinateUnit = Coordinate_XYFeet;
        } else if (tag == SRGF_Tags::METR) {
            CurrentInputDistanceUnit = Distance_Meters;
            CurrentInputCoordinateUnit = Coordinate_XYMeters;
        } else if (tag == SRGF_Tags::COOR)
            CurrentInputCoordinateUnit = Coordinate_LongLat;
        else if (tag == SRGF_Tags::LRLR) {
            // Read into a variable first, so that the longitude is taken from the file before the
            // latitude.
            const double lon = GetNumber();
            ReferenceLongLat = KV_Point<double>(lon, GetNumber());
        } else if (tag == SRGF_Tags::XRYR) {
            // The output unit must be settled before Distance is called below, as its result
            // depends on it.
            if (!OutputDistanceFixed) {
                CurrentOutputDistanceUnit = CurrentInputDistanceUnit;
                OutputDistanceFixed = true;
            }
            const double x = GetNumber();
            const double y = GetNumber();
            // In pass 2 the two numbers are still read, to bring the stream to the next record,
            // but the frame built from pass 1 stands.
            if (pass == 1)
                ReferenceXY = KV_Point<double>(Distance(x), Distance(y));
        } else if (pass == 1) {
            ChooseOutput(tag);
            SkipBody(tag, count);
        } else if (tag == SRGF_Tags::TITL)
            SkipBody(tag, count);
        else
            ProcessRecord(tag, count);
    }
}

// Handles one record of pass 2. A branch has to consume exactly its record's body, because the
// loop in RunPass reads the next tag from wherever the stream is left; the word count is used only
// for tags that are not known here.
void SRBGF1p1Reader::ProcessRecord(const KV_String &tag, int32_t count) {
    if (tag == SRGF_Tags::ALTD) {
        const double altitude = Distance(GetNumber());
        AppendToSource(new SRBGF_Section_ZCRD(altitude, CurrentOutputDistanceUnit == Distance_Meters
                                                            ? SRBGF_Section_ZCRD::Unit_MMSL
                                                            : SRBGF_Section_ZCRD::Unit_FMSL));
    } else if (tag == SRGF_Tags::ASEC)
        throw KV_Exception("ASEC section not processed",
                           "A SRBGF 1.1 file was being converted into the current SRBGF version.  An ASEC "
                           "section was found in this file.  The conversion routine does not support the "
                           "ASEC section.");
    else if (tag == SRGF_Tags::CASE) {
        // Kept for Read, which puts the long description behind it. When CASE occurs again, the
        // last one is remembered.
        CaseDescription = new SRBGF_Section_DESS(GetString());
        SourceSection->AddAsFirstChild(CaseDescription);
    } else if (tag == SRGF_Tags::CKSM)
        Tree.AddBeforeENDFSection(new SRBGF_Section_ATRS("Checksum", GetString()));
    else if (tag == SRGF_Tags::DAPY)
        ProcessDAPY();
    else if (tag == SRGF_Tags::DATE) {
        Need(3, 4, "the DATE record");
        // The variables of one declaration are initialized from left to right, so the words are
        // taken in file order.
        const int32_t day = ReadInt32(Stream), month = ReadInt32(Stream), year = ReadInt32(Stream);
        AppendToSource(new SRBGF_Section_DATE(day, month, year));
    } else if (tag == SRGF_Tags::DIDJ) {
        // Stored in the output unit and used by the grids that follow.
        DI = Distance(GetNumber());
        DJ = Distance(GetNumber());
    } else if (tag == SRGF_Tags::FLTK)
        ProcessFLTK();
    else if (tag == SRGF_Tags::GDRO)
        Rotation = GetNumber();
    else if (tag == SRGF_Tags::GRID || tag == SRGF_Tags::FLOW || tag == SRGF_Tags::ZALT)
        ProcessGrid();
    else if (tag == SRGF_Tags::HPAD || tag == SRGF_Tags::NAVA || tag == SRGF_Tags::RPAD ||
             tag == SRGF_Tags::SPPT)
        ProcessPointSection(tag);
    else if (tag == SRGF_Tags::HUMD)
        AppendToSource(new SRBGF_Section_ATRF("Humidity (%)", GetNumber()));
    else if (tag == SRGF_Tags::IRJR) {
        // Both indices use the tolerant read, as they may be stored as integers in a file of
        // single-precision numbers.
        IR = GetNumber_TobrinLegacyGridIntegerCheck();
        JR = GetNumber_TobrinLegacyGridIntegerCheck();
    } else if (tag == SRGF_Tags::LINC || tag == SRGF_Tags::RAIL || tag == SRGF_Tags::ROAD)
        ProcessContinuousLineSection(tag);
    else if (tag == SRGF_Tags::LINS)
        ProcessLINS();
    else if (tag == SRGF_Tags::MAGN) {
        // Remembered as well as written out: ProcessPointSection adds it to the pad headings that
        // come later.
        MagneticDeclination = GetNumber();
        AppendToSource(new SRBGF_Section_ATRF("Magnetic Declination (degrees east)", MagneticDeclination));
    } else if (tag == SRGF_Tags::MTRC)
        Tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("Unknown", GetString()));
    else if (tag == SRGF_Tags::NINJ) {
        Need(2, 4, "the NINJ record");
        // NI is the low 16 bits taken as a signed number: the word 0x00020064 gives 100. A result
        // of zero or less is refused in ProcessGrid.
        NI = static_cast<int16_t>(static_cast<uint16_t>(ReadInt32(Stream) & 0xFFFF));
        NJ = ReadInt32(Stream);
    } else if (tag == SRGF_Tags::RNWY)
        ProcessRNWY();
    else if (tag == SRGF_Tags::SUBG)
        ProcessSUBG();
    else if (tag == SRGF_Tags::TEMP)
        AppendToSource(new SRBGF_Section_ATRF("Temperature (F)", GetNumber()));
    else if (tag == SRGF_Tags::TEXT) {
        const KV_String text = GetString();
        // Several TEXT records are joined, with a line break between them and none before the
        // first.
        if (!LongDescription.IsEmpty())
            LongDescription += "\n";
        LongDescription += text;
    } else if (tag == SRGF_Tags::TIME) {
        Need(3, 4, "the TIME record");
        const int32_t hour = ReadInt32(Stream), minute = ReadInt32(Stream), second = ReadInt32(Stream);
        AppendToSource(new SRBGF_Section_TIME(hour, minute, second));
    } else {
        // A tag that is not known is passed over by its word count and leaves no section.
        SkipBody(tag, count);
    }
}

// Reads a name and a place, which the four point records share. A static pad is followed by a
// heading.
void SRBGF1p1Reader::ProcessPointSection(const KV_String &tag) {
    const KV_String name = GetName();
    const KV_Point<double> location = GetCoordinate();
    const char *category = tag == SRGF_Tags::HPAD   ? "VTOL Pad"
                           : tag == SRGF_Tags::NAVA ? "Navigational Aid"
                           : tag == SRGF_Tags::RPAD ? "Static Pad"
                                                    : "Point of Interest";
    SRBGF_Section_PNTS *point = new SRBGF_Section_PNTS(category, location);
    Tree.AddBeforeENDFSection(point);
    point->AddAsFirstChild(new SRBGF_Section_DESS(name));
    // The heading is read last because it follows the coordinates in the file. The declination in
    // degrees east turns it from magnetic to true: 350 with a declination of 15 hands 365 to
    // KV_Mod360.
    if (tag == SRGF_Tags::RPAD)
        point->AddAsLastChild(new SRBGF_Section_HEAD(KV_Mod360(GetNumber() + MagneticDeclination)));
}

// Reads a connected run of points and makes an area of it when it closes on itself, else a line.
void SRBGF1p1Reader::ProcessContinuousLineSection(const KV_String &tag) {
    const KV_String name = GetName();
    const int32_t n = GetCount(2 * NumberWidth(), "point");
    std::vector<KV_Point<double>> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        points.push_back(GetCoordinate());
    // Fewer than two points draw nothing. The return comes after the points have been read, so the
    // stream already stands at the next record.
    if (n < 2)
        return;
    const char *category = tag == SRGF_Tags::RAIL   ? "Railroad"
                           : tag == SRGF_Tags::ROAD ? "Primary Road"
                                                    : "Unknown";
    SRBGF_Section *section;
    // The comparison is exact: a run whose ends differ in the last digit stays a line. Equal
    // numbers in the file give equal points here, as both pass through the same transformation.
    if (points.front().x == points.back().x && points.front().y == points.back().y) {
        KVCG_Polygon area;
        area.BeginSegment();
        for (const KV_Point<double> &p : points)
            area.AddPoint(p);
        area.InsureLastPointEqualsFirst();
        area.EndSegment();
        section = new SRBGF_Section_ARES(category, area);
    } else {
        KVCG_Line line;
        line.BeginSegment();
        for (const KV_Point<double> &p : points)
            line.AddPoint(p);
        line.EndSegment();
        section = new SRBGF_Section_LINS(category, line);
    }
    Tree.AddBeforeENDFSection(section);
    section->AddAsFirstChild(new SRBGF_Section_DESS(name));
}

// Reads a polygon of several rings, each with its own point count, and closes each ring.
void SRBGF1p1Reader::ProcessDAPY() {
    KVCG_Polygon polygon;
    // A ring takes at least the four bytes of its own count, which bounds the number of rings.
    const int32_t rings = GetCount(4, "ring");
    for (int32_t r = 0; r < rings; ++r) {
        const int32_t k = GetCount(2 * NumberWidth(), "point");
        polygon.BeginSegment();
        for (int32_t p = 0; p < k; ++p)
            polygon.AddPoint(GetCoordinate());
        polygon.InsureLastPointEqualsFirst();
        polygon.EndSegment();
    }
    Tree.AddBeforeENDFSection(new SRBGF_Section_DAPY(polygon));
}

// Reads separate segments into one LINM section, each ending at the point where it began.
void SRBGF1p1Reader::ProcessLINS() {
    const KV_String name = GetName();
    KVCG_Line line;
    const int32_t segments = GetCount(4, "segment");
    for (int32_t s = 0; s < segments; ++s) {
        const int32_t k = GetCount(2 * NumberWidth(), "point");
        line.BeginSegment();
        KV_Point<double> first(0, 0), last(0, 0);
        for (int32_t p = 0; p < k; ++p) {
            last = GetCoordinate();
            if (p == 0)
                first = last;
            line.AddPoint(last);
        }
        // The points A, B, C become A, B, C, A. A segment that is already closed, or has a single
        // point, gets no extra one.
        if (k > 0 && (first.x != last.x || first.y != last.y))
            line.AddPoint(first);
        line.EndSegment();
    }
    SRBGF_Section_LINM *section = new SRBGF_Section_LINM("Unknown", line);
    Tree.AddBeforeENDFSection(section);
    section->AddAsFirstChild(new SRBGF_Section_DESS(name));
}

// Writes the runway as a line with its displacements, and keeps the starting points and headings
// that later flight tracks need.
void SRBGF1p1Reader::ProcessRNWY() {
    const KV_String name = GetName();
    const KV_Point<double> end1 = GetCoordinate();
    const KV_Point<double> end2 = GetCoordinate();
    // Takeoff comes before landing in the file. Both are in the output unit from here on, which
    // the attribute names state.
    const double takeoff = Distance(GetNumber());
    const double landing = Distance(GetNumber());
    SRBGF_Section_LINS *runway = new SRBGF_Section_LINS("Runway", KVCG_Line(end1, end2));
    Tree.AddBeforeENDFSection(runway);
    runway->AddAsFirstChild(new SRBGF_Section_DESS(name));
    runway->AddAsLastChild(
        new SRBGF_Section_ATRF("Takeoff Displacement (" + OutputDistanceName() + ")", takeoff));
    runway->AddAsLastChild(
        new SRBGF_Section_ATRF("Landing Displacement (" + OutputDistanceName() + ")", landing));

    // Displacements are lengths on the ground, so the turtle works in planar metres even when the
    // output is in longitude and latitude.
    const KV_Point<double> m1 = KVGIS_Transform(end1, Output, XYMeters);
    const KV_Point<double> m2 = KVGIS_Transform(end2, Output, XYMeters);
    SRBGF1p1Format_RunwayInfoStruct info;
    KVCG_PolygonTurtleCursor turtle(m1, 0);
    // Equal ends give no direction to face, so the turn is left out.
    if (m1.x != m2.x || m1.y != m2.y)
        turtle.TurnToFacePoint(m2, 0);
    // Taken before the turtle moves: the direction from end1 to end2.
    const double heading = turtle.GetHeading();
    turtle.GoForward(OutputDistanceToMeters(landing));
    info.LandingThreshold = turtle.GetLocation();
    // Back to the first end, so that the takeoff displacement is measured from there and not from
    // the landing threshold.
    turtle.GoToLocation(m1);
    if (m1.x != m2.x || m1.y != m2.y)
        turtle.TurnToFacePoint(m2, 0);
    turtle.GoForward(OutputDistanceToMeters(takeoff));
    info.TakeoffPoint = turtle.GetLocation();
    // An approach is traced outward from the threshold, against the direction of landing: a runway
    // heading of 90 gives 270.
    info.ApproachHeading = heading + 180;
    info.DepartureHeading = heading;
    // A later runway of the same name replaces this one for the tracks that follow it.
    Runways[name] = info;
}

// Rebuilds a flight track from its runway and its steps. The RNWY record has to come earlier in
// the file, since Runways holds only what has been read so far in this pass.
void SRBGF1p1Reader::ProcessFLTK() {
    const KV_String trackName = GetName();
    const KV_String runwayName = GetName();
    Need(1, 4, "the FLTK record");
    char typeBytes[5] = {0, 0, 0, 0, 0};
    Stream.Get(typeBytes, 4);
    // Cut at the first zero byte, so that a short type still compares equal to its tag.
    const KV_String type(typeBytes, static_cast<int32_t>(std::strlen(typeBytes)));
    const KV_String description = GetString();
    const int32_t steps = GetCount(2 * NumberWidth(), "step");
    const SRBGF1p1Format_RunwayInfoStruct runway = Runways[runwayName];

    // Only an approach starts at the landing threshold; departures, closed patterns and unknown
    // types start at the takeoff point. The callback reads from the stream, so it must run exactly
    // once for each step.
    const KVCG_Line path = SRBGF_TraceFlightTrack(runway, type == SRGF_Tags::APRO, steps, [this] {
        // The distance goes to the output unit and on to metres, the unit of the runway points. It
        // precedes the angle in the file and is therefore read first.
        const double distance = OutputDistanceToMeters(Distance(GetNumber()));
        const double angle = GetNumber();
        return SRBGF_TrackStep{distance, angle};
    });
    const char *typeName = type == SRGF_Tags::APRO   ? "Approach"
                           : type == SRGF_Tags::DPAR ? "Departure"
                           : type == SRGF_Tags::CLOS ? "Closed Pattern"
                                                     : "Unknown";
    // The path is in XYMeters and is brought to the output system only when it is complete.
    SRBGF_AddFlightTrackSection(Tree, KVGIS_Transform(path, XYMeters, Output), trackName, description,
                                typeName, runwayName);
}

// Decodes one value of a grid or subgrid. With GridValuesAreLengths, values in metres become feet;
// the factor is applied after that, so it has to be meant for feet.
double SRBGF1p1Reader::GetGridValue() {
    double value = GetNumber();
    if (Options.GridValuesAreLengths && CurrentInputDistanceUnit == Distance_Meters)
        value *= KV_FeetPerMeter;
    return value * Options.GridValueFactor;
}

// Builds the grid from the size, spacing, rotation and reference indices in force at this point; a
// record that changes them later has no effect on it.
void SRBGF1p1Reader::ProcessGrid() {
    if (NI <= 0 || NJ <= 0) {
        KV_StringStream message;
        message << "The grid size " << NI << " x " << NJ << " has no points.";
        Fail(message);
    }
    // Multiplied in 64 bits, as a large NI and NJ would overflow 32, and checked before the array
    // is allocated.
    const int64_t count = static_cast<int64_t>(NI) * NJ;
    if (count > Remaining() / NumberWidth()) {
        KV_StringStream message;
        message << "The grid of " << NI << " x " << NJ << " values runs past the end of the file.";
        Fail(message);
    }
    KV_Array2D<double> values(NI, NJ);
    // The values of one i stand together, with j running fastest.
    for (int32_t i = 0; i < NI; ++i)
        for (int32_t j = 0; j < NJ; ++j)
            values(i, j) = GetGridValue();
    // The origin is worked out in feet whatever the output unit, because it starts in the XYFeet
    // system below.
    const double di = OutputDistanceToFeet(DI), dj = OutputDistanceToFeet(DJ);
    const double xr = OutputDistanceToFeet(ReferenceXY.x), yr = OutputDistanceToFeet(ReferenceXY.y);
    const double theta = Rotation * 3.14159265358979323846 / 180.0;
    // Steps from the reference node back to node 1, 1, turned by the rotation. With IR and JR 51,
    // a spacing of 100 feet and the reference at 0, 0, the origin is -5000, -5000 without rotation
    // and 5000, -5000 with 90 degrees.
    const double x = xr + (1 - IR) * di * std::cos(theta) - (1 - JR) * dj * std::sin(theta);
    const double y = yr + (1 - IR) * di * std::sin(theta) + (1 - JR) * dj * std::cos(theta);
    const KV_Point<double> origin = KVGIS_Transform(KV_Point<double>(x, y), XYFeet, Output);
    // Every number that places the grid must be finite, or its points have no place to be.
    if (!std::isfinite(DI) || !std::isfinite(DJ) || !std::isfinite(Rotation) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        Fail("The grid's spacing, rotation, reference indices or reference point is not a finite number.");
    // DI and DJ are written in the output distance unit, so the unit given here must follow the
    // same setting.
    Tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Primary Grid", NI, NJ, DI, DJ,
                                                     CurrentOutputDistanceUnit == Distance_Meters
                                                         ? SRBGF_Section_GRID::Unit_Meters
                                                         : SRBGF_Section_GRID::Unit_Feet,
                                                     origin, Rotation, values));
}

// Reads a refined part of a grid: its name, its parent, its place and size in the parent, and its
// values.
void SRBGF1p1Reader::ProcessSUBG() {
    KV_String name = GetGridName();
    KV_String parent = GetGridName();
    Need(4, 4, "the SUBG record");
    const int32_t i = ReadInt32(Stream), j = ReadInt32(Stream);
    const int32_t ni = ReadInt32(Stream), nj = ReadInt32(Stream);
    // The value count in 64 bits, so that a damaged size can neither wrap nor ask for more than the file.
    const int64_t n = (3 * static_cast<int64_t>(ni) * nj - ni - nj - 1) / 4;
    KV_Array<double> values;
    // A size that calls for no value leaves the array empty, and the section is still added.
    if (n >= 1) {
        // The second test keeps n within 32 bits for the cast and the loop counter below.
        if (n > Remaining() / NumberWidth() || n > INT32_MAX) {
            KV_StringStream message;
            message << "The subgrid of " << ni << " x " << nj << " points runs past the end of the file.";
            Fail(message);
        }
        values = KV_Array<double>(static_cast<int32_t>(n));
        for (int32_t k = 0; k < n; ++k)
            values[k] = GetGridValue();
    }
    // The name must be the one ProcessGrid gives its section, or the subgrid would name a parent
    // that is not in the tree.
    if (parent == SRGF_Tags::GRID || parent == SRGF_Tags::FLOW || parent == SRGF_Tags::ZALT)
        parent = "Primary Grid";
    Tree.AddBeforeENDFSection(new SRBGF_Section_SUBG(name, parent, i, j, ni, nj, values));
}
} // namespace

// Tests the six words at the stream's present position and leaves the stream moved, so a caller
// that reads on must set the position itself.
bool SRBGF_IsStreamInSRBGF1p1Format(KV_SeekableStreamSource &stream) {
    try {
        // Six words of four bytes: the TITL tag, its count of 4, two tags, and the major and minor
        // version.
        if (stream.GetLength() - stream.GetPosition() < 24)
            return false;
        // The reads depend on || going from left to right, and a mismatch stops before the next
        // word is read.
        if (ReadWord(stream) != SRGF_Tags::TITL || ReadInt32(stream) != 4)
            return false;
        if (ReadWord(stream) != SRGF_Tags::Grid || ReadWord(stream) != SRGF_Tags::Vers)
            return false;
        const int32_t major = ReadInt32(stream);
        // Taken as unsigned, so that a negative minor number becomes a huge one and is refused;
        // 1.0 and 1.1 pass.
        const uint32_t minor = static_cast<uint32_t>(ReadInt32(stream));
        return major == 1 && minor < 2;
    } catch (...) {
        // A stream that cannot be read counts as another format, so a caller may try it on any
        // file.
        return false;
    }
}

void SRBGF_ReadFromSRBGF1p1FormatStream(KV_SeekableStreamSource &stream, SRBGF_SectionTree &tree,
                                        const SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions &options) {
    // The whole read runs inside this helper, including the test of the format, so a refused file
    // leaves an empty tree and not the one passed in.
    SRBGF_ReadIntoEmptiedTree(tree, [&] {
        // The test reads from the present position, which the caller may have left anywhere.
        stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        const bool recognized = SRBGF_IsStreamInSRBGF1p1Format(stream);
        KV_AssertText(recognized, "IsSRBGF1p1FormatStream", SourceFile);
        // Refuses the file even where the assertion above lets the program go on.
        if (!recognized)
            throw KV_Exception("Error reading SRBGF 1.x grid file", "This is not a SRBGF 1.x grid file.");
        SRBGF1p1Reader reader(stream, tree, options);
        reader.Read();
    });
}
