#pragma once
// The operations file (OPS) of a run: the airfield, its tracks and what flies and runs up on it, in
// fixed-column records grouped in keyword sections, for the airfield model Tessam or the outside
// models Kaldo and Orvat. One creator writes one file from a prepared case; each section writer
// decides for itself whether its target gets the section. The file is composed in memory and
// written under its name only when every section is complete, so a failed run never leaves a
// partial file behind; a value that does not fit its field stops the run with an error naming the
// record, the field and its columns instead of spilling into the next field.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_FileName.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_StringStream.h"
#include "KV_UID.h"

#include "Dravik_FixedColumnLines.h"
#include "Dravik_Noisefile.h"
#include "OPS_DeckColumns.h"

#include <cstdint>
#include <functional>

class Dravik_Case;
class Dravik_Chunk;
class Dravik_Chunk_FlightProfile;
class Dravik_Chunk_Site;
class Dravik_Chunk_StaticProfile;
class Dravik_MessageSetGenerator;
class Dravik_ZephalRecordSet;

enum Dravik_OPSFileTargetType : int32_t {
    Dravik_OPSFileTarget_Tessam = 0,
    Dravik_OPSFileTarget_Kaldo = 1,
    Dravik_OPSFileTarget_Orvat = 2,
};

class Dravik_OPSFileCreator {
public:
    // Every line is composed in this many columns; the last one is never written.
    static constexpr int32_t MaxLineLength = 150;

    Dravik_OPSFileCreator(const KV_FileName &fileName, Dravik_OPSFileTargetType targetType,
                          Dravik_Case &aCase, const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator);
    Dravik_OPSFileCreator(const Dravik_OPSFileCreator &) = delete;
    Dravik_OPSFileCreator &operator=(const Dravik_OPSFileCreator &) = delete;
    virtual ~Dravik_OPSFileCreator();

    // The sections, in the order of the file.
    virtual void WriteSection_CASE();
    virtual void WriteSection_AIRFIELD();
    virtual void WriteSection_POINT();
    virtual void WriteSection_NAVAID();
    virtual void WriteSection_RUNWAY();
    virtual void WriteSection_VTOLPAD();
    virtual void WriteSection_STATICPAD();
    virtual void WriteSection_TRACK();
    virtual void WriteSection_FLIGHTAC();
    virtual void WriteSection_FLIGHTPROF();
    virtual void WriteSection_ROTARYWINGAC();
    virtual void WriteSection_ROTARYWINGPROF();
    virtual void WriteSection_FIXEDWINGAC();
    virtual void WriteSection_FIXEDWINGPROF();
    virtual void WriteSection_STATICAC();
    virtual void WriteSection_STATICPROF();
    virtual void WriteSection_ROTARYWINGSTATICAC();
    virtual void WriteSection_ROTARYWINGSTATICPROF();
    virtual void WriteSection_FIXEDWINGSTATICAC();
    virtual void WriteSection_FIXEDWINGSTATICPROF();
    virtual void WriteSection_NOTERRCHECK();
    virtual void WriteSection_ENDOPS();

    // Ends the line under construction (trailing blanks removed, one line feed) and starts a blank
    // one; the first call only starts the first line.
    void StartNewLine();
    // Columns are 1-based, first and last column of the field. Texts go left-justified, numbers
    // right-justified. A value that does not fit, or columns outside the line, add an error naming
    // the current record, the field and the columns and end the run with
    // KV_CancelCurrentOperationException; nothing is written outside the field.
    void PutText(const KV_String &X, int32_t StartColumn, int32_t EndColumn, const char *field = "text");
    void PutInt(int64_t value, int32_t StartColumn, int32_t EndColumn, const char *field = "number");
    // The value rounded as ceil(value - 0.5).
    void PutFloatAsInt(double value, int32_t StartColumn, int32_t EndColumn, const char *field = "number");
    // Up to 16 significant digits, always with the point, never an exponent, cut at the right to
    // the field (7.25 in three columns is 7.2); answers the text written. The integer part and the
    // point must fit.
    KV_String PutFloat(double value, int32_t StartColumn, int32_t EndColumn, const char *field = "number");
    // Longitude and latitude in 40 columns: absolute values with E/W and N/S letters, each value
    // in 19 columns of which the first stays blank, whatever the value's size.
    void PutLongLat(const KV_Point<double> &location, int32_t StartColumn, int32_t EndColumn);
    // The same in the written columns of a field of the deck's table, named by what it holds.
    void PutText(const KV_String &X, const OPS_DeckField &field);
    void PutInt(int64_t value, const OPS_DeckField &field);
    void PutFloatAsInt(double value, const OPS_DeckField &field);
    KV_String PutFloat(double value, const OPS_DeckField &field);
    void PutLongLat(const KV_Point<double> &location, const OPS_DeckField &field);

    // Description texts are split at line feeds (a carriage return before one is dropped); text
    // after the last line feed is a line too.
    int32_t GetNumDescriptionLines(const KV_String &text, int32_t maximum, int32_t StartColumn,
                                   int32_t EndColumn);
    void PutDescriptionLines(const KV_String &text, int32_t maximum, int32_t StartColumn, int32_t EndColumn);
    // A record's description lines, and their count, in the deck's description columns.
    int32_t GetNumDescriptionLines(const KV_String &text, int32_t maximum);
    void PutDescriptionLines(const KV_String &text, int32_t maximum);

    // "VARIABLE", "PARALLEL" or "FIXED"; empty for any other code.
    // The long name, a line feed and the notes; either alone when the other is empty.
    static KV_String CombineLongNameAndNotes(const KV_String &longName, const KV_String &notes);
    // The description texts of the case header and of the airfield record, and the lines a
    // description text makes before a record's count keeps the first of them.
    static KV_String CaseDescription(const Dravik_Chunk_Site &site);
    static KV_String AirfieldDescription(const Dravik_Chunk_Site &site);
    static int32_t CountDescriptionLines(const KV_String &text);

    // Writes every section in order.
    void CreateOPSFile();
    // Writes the composed file under its name (through a temporary file beside it); the text is
    // lost unless this is called.
    void SaveOPSFile();

    // The text composed so far, the line under construction excluded.
    const KV_String &GetText() const { return OPSLines.GetText(); }

protected:
    // The record the next fields belong to, named in field errors.
    void SetCurrentRecord(const KV_String &description, const KV_UID &chunkId = KV_UID());
    // Adds the error and ends the run.
    [[noreturn]] void Fail(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID());
    // Ends the run when a section holds more than the models read: "Too many runways.
    // Tessam/Orvat/Kaldo allow a maximum of 50 runways." (`modelsAllow` is "Tessam allows" and the like).
    void FailIfOverLimit(int32_t count, int32_t limit, const KV_String &plural, const KV_String &modelsAllow,
                         const KV_UID &chunkTypeId = KV_UID());
    // The keyword line of a list section: the keyword from column 1 and the count in 15-20.
    void PutKeywordLine(const char *keyword, int64_t count);
    // A position in the OPS X-Y system, in feet.
    KV_Point<double> ToOPSFileXY(const KV_Point<double> &location) const;

    // A flight profile a profile section writes, with its sort key and its aircraft after the
    // case's substitutions; the order compares the keys byte by byte.
    struct FlightProfSortHelperStruct {
        const Dravik_Chunk_FlightProfile *Profile = nullptr;
        KV_String SortKey;
        KV_String Aircraft;
        bool operator<(const FlightProfSortHelperStruct &other) const {
            return SortKey.CompareTo(other.SortKey, KV_String::CaseCompare_Sensitive) < 0;
        }
    };
    // The rules the flight profile sections share: the profiles whose substituted aircraft the
    // section accepts, sorted stably by their key; more than the limit stop the run with "Too many "
    // and the plural; otherwise the keyword line with the count is written.
    KV_List<FlightProfSortHelperStruct> SelectFlightProfiles(
        const char *keyword, bool (*accept)(const KV_String &aircraft),
        const std::function<KV_String(const Dravik_Chunk_FlightProfile &, const KV_String &aircraft)>
            &sortKey,
        int32_t limit, const char *plural, const char *model);
    // The name of the outside model the file is for, in messages.
    const char *OutsideModelName() const;
    // How the outside model's file names an aircraft: Kaldo by its name, Orvat by its noise
    // hemisphere id, each cut to the 10 columns of the field.
    KV_String OutsideModelAircraftId(const KV_String &aircraft) const;
    // The aircraft section of the outside model: the distinct substituted aircraft of the flight
    // profiles that the section accepts, in byte order, with their ids and names. More than the
    // model's limit, or two Kaldo aircraft of one id, stop the run before the keyword line.
    // Orvat's run-up sections of the rotary-wing or the fixed-wing aircraft: nothing when no static
    // profile flies such an aircraft; more profiles than the three-column count field holds stop
    // the run before the keyword line.
    void WriteOrvatStaticAircraftSection(bool fixedWing);
    void WriteOrvatStaticProfileSection(bool fixedWing);
    KV_List<KV_String> SelectOutsideModelAircraft(bool (*accept)(const KV_String &aircraft),
                                                  const char *keyword);
    // The shared parts of the flight profile sections: the operations line with its description
    // block, and the geometry of a segment line.
    void PutFlightProfileOperations(const Dravik_Chunk_FlightProfile &profile, int32_t numDailyPeriods);
    void PutFlightProfileSegmentGeometry(const Dravik_Chunk_FlightProfile &profile, int32_t segmentIndex,
                                         double trackLengthFeet);
    // The written length of the profile's track; an unknown track stops the run.
    double GetOPSTotalTrackLength(const Dravik_Chunk_FlightProfile &profile);
    // The shared parts of the static profile sections: the description block and the operation
    // fields of a segment line.
    void PutStaticProfileDescription(const Dravik_Chunk_StaticProfile &profile);
    void PutStaticProfileSegmentOperations(const Dravik_Chunk_StaticProfile &profile, int32_t segmentIndex,
                                           int32_t numDailyPeriods);

    KV_FileName FileName;
    Dravik_OPSFileTargetType TargetType;
    Dravik_Case &Case;
    const Dravik_ZephalRecordSet &ZephalRecordSet;
    Dravik_MessageSetGenerator &MessageSetGenerator;
    Dravik_FixedColumnLines OPSLines{MaxLineLength};
    KVGIS_CoordinateSystemTransformation StorageToOPSFileXYTransformation;
    double ReferencePointElevationFeet = 0;
    // Track instance name to the track's total length in feet as the TRACK section wrote it.
    KV_Map<KV_String, double> OPSTotalTrackLength;

private:
    KV_String CurrentRecord = "a record";
    KV_UID CurrentRecordId;

    // Checks the columns and the width the text needs; fails naming the field otherwise.
    void CheckField(const KV_String &text, int32_t StartColumn, int32_t EndColumn, const char *field);
    [[noreturn]] void FailField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                const char *field);
};

// Writes the operations file for the target from the prepared case.
void Dravik_CreateOPSFile(const KV_FileName &fileName, Dravik_OPSFileTargetType targetType,
                          Dravik_Case &aCase, const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator);

// Joins the Tessam operations file and the two noise-data decks into the OPX file, after checking
// that each begins (and where required ends) with its keyword. An old OPX file is deleted first,
// so after a failure none is left.
void Dravik_CreateOPXFile(const KV_FileName &opsFile, const KV_FileName &zephal10OutputFile,
                          const KV_FileName &zephal11OutputFile, const KV_FileName &opxFile);

// The text of one part of a joined model input: the file read whole, trimmed of white space at both
// ends, without carriage returns, and ended with one line feed. A missing file raises "File not
// found"; a text that does not begin with the first text, or (when given) end with the last text,
// raises "Missing file prefix" or "Missing file suffix" naming the file.
KV_String Dravik_LoadModelInputFilePart(const KV_FileName &file, const KV_String &firstText,
                                        const KV_String &lastText);

// A description longer than its record's lines in the operations file (the case notes, the airfield's,
// a track's or a profile's) is cut to the first lines as the file is written: warned of, naming the
// object, the lines it takes and the lines the file carries, when the run writes the file.
void Dravik_CheckDescriptionsFitTheOperationsFile(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
