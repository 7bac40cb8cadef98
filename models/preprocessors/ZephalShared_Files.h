#pragma once
// File set-up and record reading shared by the flight and static preprocessors: the command-line
// name fields, the listing as a report sink, and the date code of the listing.

#include "ZephalShared_Report.h"

#include <ModelCommon_Limits.h>
#include <Zephal_InputDeckColumns.h>

#include <w32_platform.h>

#include <span>
#include <string>
#include <vector>

// Units of the preprocessors' files.
inline constexpr int Zephal_InputUnit = 5;
inline constexpr int Zephal_ListingUnit = 6;
inline constexpr int Zephal_DatabaseUnit = 7;
// The unit the input deck is read whole on before its records are read.
inline constexpr int Zephal_DeckCheckUnit = 9;

// Width of the name fields that command-line arguments are taken into.
inline constexpr size_t Zephal_ArgumentNameLength = 30;
inline constexpr size_t Zephal_DatabaseNameLength = 24;

// The executable-name suffix of this platform, used where messages name a program file.
inline constexpr const char *Zephal_ExeSuffix = W32SI_ExeSuffix;

// The listing unit as a report: every record goes to unit 6 (the console before the listing is
// opened and after it is closed).
class Zephal_ListingReport : public Zephal_Report {
protected:
    void Write(std::string_view record) override;
};

// The six-character date code (day, month number, two-digit year) of an 11-character date.
std::string Zephal_DateCode(const std::string &date);
// Whether the text begins with a date as the decks' first record gives it: "19 Dec 2026" (the day
// may begin with a blank, the month may be in capitals).
bool Zephal_ReadsAsDate(const std::string &date);

// Opens a file on a unit: existing (must exist) or written from its start. Returns success. The
// listing (Zephal_ListingUnit) names files as the system does (fortrt::shown_text).
// A written file goes to a temporary file beside it until Zephal_CloseWrite puts it in place,
// so a run that fails (a full disk) never leaves a cut deck or listing under the final name.
bool Zephal_OpenExisting(int unit, const std::string &name);
bool Zephal_OpenWrite(int unit, const std::string &name);
// Closes a unit opened by Zephal_OpenWrite and puts its file in place; a unit that is not open
// is fine. False, with a message to the console, when the file could not be written completely.
bool Zephal_CloseWrite(int unit);

// Checks a command-line name against its field width. A longer name would be cut to a
// different file, so it is refused with a message to the console naming the field and limit.
bool Zephal_NameFits(const std::string &name, size_t width, const char *what);

// A value of an input-deck record that must lie within `range` (NaN never does). Outside it, an
// error record names the record (its kind and the aircraft or profile code, and its line: the last
// record read from the input deck), the field, the value and the limits, and the result is false.
bool Zephal_InRange(double value, const model::Range &range, const std::string &record, const char *field,
                    Zephal_Report &report);
struct Zephal_DeckField;
// Whether the next record of the input deck keeps the field's value within its columns: a value
// that runs on past the field's last column (an airspeed of 1700 in a field of 5 would read 170) is
// refused with an error record naming the record, its line and the field. The unit stays before
// that record; at the end of the deck the result is true and the read that follows reports it.
bool Zephal_NextRecordWithinField(const Zephal_DeckField &field, const std::string &record,
                                  Zephal_Report &report);
// The same for a record already read: its text and its line number.
bool Zephal_RecordWithinField(const std::string &line, long long number, const Zephal_DeckField &field,
                              const std::string &record, Zephal_Report &report);
// Whether a record leaves blank every column up to its last field's end that none of its fields
// (`fields`, the record's declared columns) holds: a character there is a value out of its columns
// ("VARIABLE1200" puts the airspeed's first digit in the blank before its field, which would read
// 200), refused with an error record naming the record, its line and the column.
bool Zephal_RecordLeavesBlanks(const std::string &line, long long number,
                               std::span<const Zephal_DeckColumns> fields, const std::string &record,
                               Zephal_Report &report);
// The same for the next record of the input deck, which stays to be read.
bool Zephal_NextRecordLeavesBlanks(std::span<const Zephal_DeckColumns> fields, const std::string &record,
                                   Zephal_Report &report);
// Whether each of `fields` holds a value in its columns of the record: a field left blank would
// read as 0, which the deck does not say, and is refused with an error record naming the record,
// its line and the field.
bool Zephal_RecordFieldsFilled(const std::string &line, long long number,
                               std::span<const Zephal_DeckField> fields, const std::string &record,
                               Zephal_Report &report);
// The same for the next record of the input deck, which stays to be read.
bool Zephal_NextRecordFieldsFilled(std::span<const Zephal_DeckField> fields, const std::string &record,
                                   Zephal_Report &report);
// The same for a declared field.
bool Zephal_InRange(double value, const Zephal_DeckField &field, const std::string &record,
                    Zephal_Report &report);
// The weather fields of the decks, where a value below the lowest a program takes as written asks
// for the standard day (Zephal_DeckWeather.h): at most the models' limits.
inline constexpr model::Range Zephal_TemperatureF{-2147483648.0, model::kTemperatureFahrenheit.hi};
inline constexpr model::Range Zephal_Humidity{-2147483648.0, model::kHumidityPercent.hi};
// A requested power setting, flight or static: above 0 and within the noise data's largest
// settings, as the case editor keeps them. A setting outside would be extrapolated from the nearest
// curve.
inline constexpr model::Range Zephal_PowerSetting{0.00001, 999999.0};
// A noise adjustment in dB: added to every level, so held to the levels' own range, which the
// noise-data decks' level columns hold.
inline constexpr model::Range Zephal_NoiseAdjustmentDb = model::kLevelDb;
// A requested airspeed in knots: above 0, since the levels are adjusted by its ratio to the
// reference speed, and within the three digits of whole knots that the noise-data deck's speed
// column holds.
inline constexpr model::Range Zephal_FlightAirspeedKnots{1.0, 999.0};

// A number of an input-deck record: its columns (as the record's format places it), the range it
// must lie within and its name in an error record. A reader checks its fields through these, and the
// tests sweep the same declarations.
struct Zephal_DeckField {
    int c1, c2;
    model::Range range;
    const char *name;
};
// A field at the columns the decks' declaration gives it (Zephal_InputDeckColumns.h).
constexpr Zephal_DeckField Zephal_Field(Zephal_DeckColumns columns, model::Range range, const char *name) {
    return {columns.First, columns.Last, range, name};
}
// The number of power-setting lines after an aircraft or profile line: none or more, never below.
inline constexpr model::Range Zephal_SettingCount = model::kCount;

// The numbers of a flight deck's aircraft line and power-setting line. The flight preprocessor's deck
// and its route build's deck place them at the same columns (their formats differ only in the text
// fields between), so both read through these declarations; the count is that of the power-setting
// lines that follow.
struct Zephal_FlightAircraftFields {
    Zephal_DeckField temperature =
        Zephal_Field(Zephal_FlightAircraftRecord.Temperature, Zephal_TemperatureF, "TEMPERATURE (F)");
    Zephal_DeckField humidity =
        Zephal_Field(Zephal_FlightAircraftRecord.Humidity, Zephal_Humidity, "RELATIVE HUMIDITY (%)");
    Zephal_DeckField count =
        Zephal_Field(Zephal_FlightAircraftRecord.Count, Zephal_SettingCount, "NUMBER OF POWER SETTINGS");
    Zephal_DeckField deln =
        Zephal_Field(Zephal_FlightAircraftRecord.Deln, Zephal_NoiseAdjustmentDb, "NOISE ADJUSTMENT (DB)");
};
struct Zephal_FlightSettingFields {
    Zephal_DeckField power =
        Zephal_Field(Zephal_FlightSettingRecord.Power, Zephal_PowerSetting, "POWER SETTING");
    Zephal_DeckField airspeed =
        Zephal_Field(Zephal_FlightSettingRecord.Airspeed, Zephal_FlightAirspeedKnots, "AIRSPEED (KNOTS)");
};

// The numbers of a deck as its reader holds them, for the tests that sweep them: those of its
// aircraft (or profile) line but the count, the count of the power-setting lines that follow it, and
// those of a power-setting line; and the columns of texts that may hold digits.
struct Zephal_DeckDeclaration {
    std::vector<Zephal_DeckField> aircraft;
    Zephal_DeckField count;
    std::vector<Zephal_DeckField> setting;
    std::vector<Zephal_DeckColumns> textColumns;
};

// The message of a deck that asks for no aircraft (empty, or only its date line): the run has
// produced nothing, so it sets the error flag rather than end with "No errors detected".
inline constexpr const char *Zephal_NoAircraftText = " NO AIRCRAFT WAS REQUESTED IN THE INPUT DECK.";
void Zephal_NoAircraftRequested(Zephal_Report &report);

// The files of a run: the defaults (used without arguments) and the unit of the noise-data deck.
struct Zephal_Setup {
    std::string input, listing, deck, database;
    int deckUnit = 0;
    const char *job = ""; // the program tag of the set-up messages, "ZEPHL109" or "ZEPHL115"
    // The column where the last field of the deck's last kind of record ends (Zephal_DeckWhole).
    size_t lastFieldEnd = 1;
};

// The next record of the input deck that is not blank, into `line`; the status of the read
// (fortrt::END when only blank records remain). Blank lines after the last record, as a hand-
// edited deck often ends, are passed over rather than read as an aircraft without a code.
int Zephal_NextRecord(std::string &line);

// The last read error of the run-time, for an error record: a field read from a record's text
// (an internal file of the run-time) is named by the input deck's line that record came from.
std::string Zephal_DeckReadError();
// The input deck's name as the run opened it: a refusal of one of its records names it, as the run
// names every file it reads.
std::string Zephal_InputDeckName();

// Whether the input deck open on Zephal_InputUnit is whole: it does not begin with the byte-order
// mark of another encoding (UTF-8, UTF-16), holds no tab (its fields stand in fixed columns), and its
// last line, when it has no line end, holds text up to `lastFieldEnd` (the last column of its
// record's last field). Otherwise an error record names the line and the result is false: a deck
// cut short inside a record, or inside its last field, would be computed without what was cut.
// The deck is read again by the name its unit was opened with, through the run-time.
bool Zephal_DeckWhole(size_t lastFieldEnd, Zephal_Report &report);

// Opens the default files: the listing, then the input deck and the noise-data deck; a missing
// input deck or database is reported to the listing and again to the console.
bool Zephal_DefaultSetup(const Zephal_Setup &setup, Zephal_Report &report);

// Opens arguments 1 to 3 as input deck, listing and noise-data deck and takes argument 4 as the
// database name. Any failure is reported to the listing (when open) and the console.
bool Zephal_CommandLineSetup(Zephal_Setup &setup, Zephal_Report &report);

// The frame of a preprocessor program: start message, file set-up (default names without
// arguments), the run, closing the files, the closing messages and the exit status. kind is
// "Flight" or "Static".
int Zephal_Main(int argc, char **argv, const char *kind, Zephal_Setup setup,
                void (*run)(const Zephal_Setup &setup, Zephal_Report &report));
