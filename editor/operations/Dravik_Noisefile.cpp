/*
 * Reads flyover and static noise records from fixed-column text files and answers searches by
 * aircraft, engine, noise suppressor, power units and ID. The constructor parses and sorts the
 * records, builds the name indexes, checks the IDs and then fills the name-to-ID maps; the indexes
 * point into the sorted vectors, so this order matters. Searches for matching records walk one
 * aircraft's list through FindMatching, where an empty engine or suppressor matches everything.
 * One shared database per flavour is built at first use. The table of old aircraft codes is
 * checked against the Tessam database while it is read.
 */
#include "Dravik_Noisefile.h"

#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_InitializationService.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"
#include "KV_StringSubroutines.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"

#include <cmath>
#include <limits>
#include <string>

namespace {
const char *const SourceFile = "editor/operations/Dravik_Noisefile";

// The first letters of these names are also the one-letter codes looked for in the files, so the
// three names must keep different initials.
const KV_String InterpolationCodeName_Variable("Variable");
const KV_String InterpolationCodeName_Parallel("Parallel");
const KV_String InterpolationCodeName_Fixed("Fixed");
// Joins the parts of a map key; no aircraft, engine or suppressor name holds it.
const KV_String InertCombiningDelimiter("~`~");

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

KV_String FromStd(const std::string &text) {
    return KV_String(text.c_str(), static_cast<int32_t>(text.size()));
}

// Compares character ranges directly, so the answer does not depend on the locale, and the bytes
// of a UTF-8 character outside ASCII do not count as letters.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An empty text answers true, so callers test for emptiness or length themselves. A sign, a
// decimal point or a blank answers false, which keeps negative numbers out of the fields checked
// this way.
bool IsDigitsOnly(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Replaces the first occurrence only; answers whether there was one.
bool ReplaceFirst(std::string &text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// Orders by aircraft, engine, suppressor and then description; the first key that differs decides.
// Two records equal in all four answer false both ways, as a sort comparison must, and their order
// relative to each other is left to the sort. The defaults offered for an aircraft depend on this
// order, because they come from the first matching record.
bool RecordLess(const Dravik_Noisefile_Record &a, const Dravik_Noisefile_Record &b) {
    const KV_String *keysA[] = {&a.AircraftName, &a.EngineName, &a.NoiseSuppressor,
                                &a.OperationPowerDescription};
    const KV_String *keysB[] = {&b.AircraftName, &b.EngineName, &b.NoiseSuppressor,
                                &b.OperationPowerDescription};
    for (int i = 0; i < 4; ++i)
        if (const int32_t c = keysA[i]->CompareTo(*keysB[i]))
            return c < 0;
    return false;
}

void SortTexts(KV_Vector<KV_String> &texts) {
    KV_RawArrayHeapSort(texts.GetElements(), texts.GetNumElements(), KV_AscendingSortComparer<KV_String>());
}

// An iterator over references to records that live in a database for the whole run.
class RecordPointerIteratorReference : public KV_ReadOnlyIteratorReference<Dravik_Noisefile_Record> {
public:
    explicit RecordPointerIteratorReference(const KV_Vector<const Dravik_Noisefile_Record *> &records)
        : Records(records) {}
    // Answers whether the iterator stands on a record after the step. With two records the first
    // call moves to index 1 and answers true, the second moves to 2 and answers false. At the end
    // the index stays where it is, so further calls cannot run it past the count.
    bool Increment() override {
        KV_Assert(Index < Records.GetNumElements(), SourceFile);
        if (Index < Records.GetNumElements())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Records.GetNumElements(); }
    void Reset() override { Index = 0; }
    // The interface hands out a non-const reference, hence the cast. The records belong to a const
    // database whose sort order and maps were built from their names, so callers must not write
    // through the reference. IsValid must be true before the call, since Index is used as it
    // stands.
    Dravik_Noisefile_Record &Value() override {
        return const_cast<Dravik_Noisefile_Record &>(*Records[Index]);
    }
    // The copy takes the current index along, so a clone goes on from the same record instead of
    // starting over.
    RecordPointerIteratorReference *Clone() const override {
        return new RecordPointerIteratorReference(*this);
    }

private:
    // Held by value, because the queries pass in a list that lives only for the call. The records
    // themselves are not owned.
    KV_Vector<const Dravik_Noisefile_Record *> Records;
    int32_t Index = 0;
};

Dravik_NoisefileRecordIterator IterateRecords(const KV_Vector<const Dravik_Noisefile_Record *> &records) {
    return Dravik_NoisefileRecordIterator(new RecordPointerIteratorReference(records));
}

Dravik_NoisefileTextIterator IterateTexts(const KV_Vector<KV_String> &texts) {
    return Dravik_NoisefileTextIterator(new KV_AccumulatingIteratorReference<KV_String>(texts));
}

// Distinct texts in order of first appearance.
class DistinctTexts {
public:
    void Add(const KV_String &text) {
        // The set tells whether the text is new and the vector keeps the order of arrival. That
        // order matters to callers that take the first text as a default.
        if (Seen.Add(text))
            Texts.Append(text);
    }
    const KV_Vector<KV_String> &Get() const { return Texts; }

private:
    KV_Set<KV_String> Seen;
    KV_Vector<KV_String> Texts;
};
} // namespace

// --- names and codes ---

KV_String Dravik_Noisefile_RecordTypeToName(Dravik_Noisefile_RecordTypeType type) {
    switch (type) {
    case Dravik_Noisefile_RecordType_Flyover:
        return "Flyover";
    case Dravik_Noisefile_RecordType_Static:
        return "Static";
    }
    KV_AssertFailed("unknown record type", SourceFile);
    return KV_String();
}

// Static records use 'R', not the initial of their name. ReadLine1 demands this letter in column
// 10, which is also the first character of the aircraft ID. Flyover and static IDs therefore never
// coincide, and one map can hold both kinds.
char Dravik_Noisefile_RecordTypeToOneLetterCode(Dravik_Noisefile_RecordTypeType type) {
    switch (type) {
    case Dravik_Noisefile_RecordType_Flyover:
        return 'F';
    case Dravik_Noisefile_RecordType_Static:
        return 'R';
    }
    KV_AssertFailed("unknown record type", SourceFile);
    return 'x';
}

// ReadLine1 compares the upper-case form of these names with columns 1 to 8 of a record, so
// changing a name changes which files can be read. Both names have exactly the eight letters that
// the field holds.
KV_String Dravik_Noisefile_AircraftTypeToName(Dravik_Noisefile_AircraftTypeType type) {
    switch (type) {
    case Dravik_Noisefile_AircraftType_Military:
        return "Military";
    case Dravik_Noisefile_AircraftType_Civilian:
        return "Civilian";
    }
    KV_AssertFailed("unknown aircraft type", SourceFile);
    return KV_String();
}

// This letter must stand in column 11 of a record's first line and agree with the type spelled out
// in columns 1 to 8. It is the second character of the aircraft ID.
char Dravik_Noisefile_AircraftTypeToOneLetterCode(Dravik_Noisefile_AircraftTypeType type) {
    switch (type) {
    case Dravik_Noisefile_AircraftType_Military:
        return 'M';
    case Dravik_Noisefile_AircraftType_Civilian:
        return 'C';
    }
    KV_AssertFailed("unknown aircraft type", SourceFile);
    return 'x';
}

KV_String Dravik_Noisefile_InterpolationCodeToName(Dravik_Noisefile_InterpolationCodeType code) {
    switch (code) {
    case Dravik_Noisefile_InterpolationCode_Variable:
        return InterpolationCodeName_Variable;
    case Dravik_Noisefile_InterpolationCode_Parallel:
        return InterpolationCodeName_Parallel;
    case Dravik_Noisefile_InterpolationCode_Fixed:
        return InterpolationCodeName_Fixed;
    }
    KV_AssertFailed("unknown interpolation code", SourceFile);
    return KV_String();
}

KV_String Dravik_Noisefile_InterpolationCodeToUpperCaseName(Dravik_Noisefile_InterpolationCodeType code) {
    return KV_ToUpper(Dravik_Noisefile_InterpolationCodeToName(code));
}

// The first letter of the name, such as "V" for Variable. A code without a name gives "x", which
// is none of the three letters that ReadLine1 accepts.
KV_String Dravik_Noisefile_InterpolationCodeToOneLetterCode(Dravik_Noisefile_InterpolationCodeType code) {
    const KV_String name = Dravik_Noisefile_InterpolationCodeToName(code);
    return name.IsEmpty() ? KV_String("x") : name.Left(1);
}

// Case is ignored, so the upper-case names made by
// Dravik_Noisefile_InterpolationCodeToUpperCaseName are found as well. After the assertion an
// unknown name falls back to Variable, so the caller gets a valid code even then.
Dravik_Noisefile_InterpolationCodeType Dravik_Noisefile_InterpolationNameToCode(const KV_String &name) {
    for (auto code : {Dravik_Noisefile_InterpolationCode_Variable,
                      Dravik_Noisefile_InterpolationCode_Parallel, Dravik_Noisefile_InterpolationCode_Fixed})
        if (name.CompareTo(Dravik_Noisefile_InterpolationCodeToName(code), KV_String::CaseCompare_Ignore) ==
            0)
            return code;
    KV_AssertFailed("unknown interpolation name", SourceFile);
    return Dravik_Noisefile_InterpolationCode_Variable;
}

// The name stored for a static record whose suppressor columns are blank. A function-local static
// is built at the first call, so the reference can be used whatever the order in which other
// globals are initialised.
const KV_String &Dravik_Noisefile_GetNoiseSuppressorName_None() {
    static const KV_String None("NONE");
    return None;
}

// Drops the first character, which tells flyover from static, so the seven characters of a
// record's ID become six. A text shorter than two characters fails the assertion and then gives an
// empty text.
KV_String Dravik_AircraftIdToShortAircraftId(const KV_String &id) {
    KV_AssertText(id.GetLength() >= 2, "an aircraft ID of at least 2 characters", SourceFile);
    return id.GetLength() >= 1 ? id.Right(id.GetLength() - 1) : KV_String();
}

// --- appearance of descriptions ---

KV_String Dravik_ImproveCaseOfOperationPowerDescription(const KV_String &text) {
    // Lowers each capital that follows a letter, which leaves the first letter of a word as it
    // was: "APPROACH POWER" becomes "Approach Power". Working in place is fine, because a lowered
    // letter still counts as a letter for the one after it. A capital after a digit, blank or
    // bracket stays.
    std::string s(text.GetCharPtr(), text.GetLength());
    for (size_t i = 1; i < s.size(); ++i)
        if (IsAsciiLetter(s[i - 1]) && s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
    // Puts back abbreviations that the pass above has lowered. The left-hand texts must be spelled
    // the way that pass leaves them, "Rpm" and not "RPM", or they are not found. Blanks in a
    // pattern tie it to a word boundary, as in " At ", and for each pair only the first occurrence
    // changes.
    static const char *const Replacements[][2] = {
        {" Kts", " kts"},   {"(Mil)", "(mil)"}, {"Rpm", "RPM"}, {" Epr", " EPR"}, {" Etr", " ETR"},
        {"Faa", "FAA"},     {"Usa", "USA"},     {"Bbn", "BBN"}, {"Mu-", "MU-"},   {"Sb ", "SB "},
        {"Stol ", "STOL "}, {"Sd", "SD"},       {"Inm", "INM"}, {"Cerl", "CERL"}, {"Dot", "DOT"},
        {" At ", " at "},   {" And ", " and "},
    };
    for (const auto &r : Replacements)
        ReplaceFirst(s, r[0], r[1]);
    // "Db" becomes "dB" only where it begins a word.
    const size_t db = s.find("Db");
    if (db != std::string::npos && (db == 0 || !IsAsciiLetter(s[db - 1])))
        s.replace(db, 2, "dB");
    ReplaceFirst(s, "(Lpa)", "(LPA)");
    ReplaceFirst(s, "(Hpa)", "(HPA)");
    const KV_String result = FromStd(s);
    // The edits above may change case and nothing else. A replacement that adds, drops or swaps
    // letters would fail here; such changes belong in
    // Dravik_ImproveWordingOfOperationPowerDescription.
    KV_Assert(result.CompareTo(text, KV_String::CaseCompare_Ignore) == 0, SourceFile);
    return result;
}

// Shortens the wording of a text whose case has already been improved. The patterns are in mixed
// case, so " Power" is found in "Approach Power" but not in "APPROACH POWER".
KV_String Dravik_ImproveWordingOfOperationPowerDescription(const KV_String &text) {
    std::string s(text.GetCharPtr(), text.GetLength());
    // Removes the word together with the blank before it, but only where the word ends. In
    // "Approach Power" the match is at 8 and 8 + 6 is the length 14, so "Approach" remains; in "
    // Powered" a letter follows and the text is kept.
    const size_t power = s.find(" Power");
    if (power != std::string::npos && (power + 6 == s.size() || !IsAsciiLetter(s[power + 6])))
        s.erase(power, 6);
    ReplaceFirst(s, " Pwr", "");
    ReplaceFirst(s, "Knots", "kts");
    ReplaceFirst(s, " %", "%");
    // The two bytes are the degree sign in UTF-8. The blank goes with the word, so "40 Deg"
    // becomes "40" followed directly by the sign.
    ReplaceFirst(s, " Deg", "\xC2\xB0");
    ReplaceFirst(s, "Flps ", "Flaps ");
    // Each pass turns one pair of blanks into a single blank, so three blanks in a row take two
    // passes. The text gets shorter every time, which ends the loop.
    while (ReplaceFirst(s, "  ", " ")) {
    }
    // The blank at the end of the pattern keeps a text that already says "Intermediate" from being
    // expanded again.
    ReplaceFirst(s, "Intermed ", "Intermediate ");
    ReplaceFirst(s, "Inter. ", "Intermediate ");
    return FromStd(s);
}

// The case pass must run first, because the wording patterns are spelled the way it leaves the
// text. "APPROACH POWER" becomes "Approach Power" and then "Approach".
KV_String Dravik_ImproveAppearanceOfOperationPowerDescription(const KV_String &text) {
    return Dravik_ImproveWordingOfOperationPowerDescription(
        Dravik_ImproveCaseOfOperationPowerDescription(text));
}

// --- records ---

bool Dravik_Noisefile_Record::IsHelicopter() const {
    // The third character of the ID comes from column 12 of the record's first line, and a '6'
    // there marks a helicopter. The length test keeps the index inside shorter texts.
    return AircraftId.GetLength() >= 3 && AircraftId[2] == '6';
}

bool Dravik_Noisefile_Record::IsPowerUnits(const KV_String &units) const {
    return FindPowerSetting(units) != nullptr;
}

// The first setting in these units wins, and null means that the record has none. The pointer
// leads into the record's own vector, so it lasts no longer than the record and its unchanged list
// of settings.
const Dravik_Noisefile_Record::PowerSettingType *
Dravik_Noisefile_Record::FindPowerSetting(const KV_String &units) const {
    for (int32_t i = 0; i < PowerSettings.GetNumElements(); ++i)
        if (PowerSettings[i].Units == units)
            return &PowerSettings[i];
    return nullptr;
}

// For callers that know the record has these units; IsPowerUnits tells beforehand. After a failed
// assertion the first setting is returned, or an empty static one, so that the reference refers to
// a real object in every case.
const Dravik_Noisefile_Record::PowerSettingType &
Dravik_Noisefile_Record::GetPowerSetting(const KV_String &units) const {
    if (const PowerSettingType *found = FindPowerSetting(units))
        return *found;
    KV_AssertFailed("the record has a power setting in these units", SourceFile);
    static const PowerSettingType None;
    return PowerSettings.GetNumElements() > 0 ? PowerSettings[0] : None;
}

// Writes one record as aligned text under the number that the caller gives. Fields that belong to
// one record type are written only when filled: ReadLine2 reads airspeed and drag configuration
// for flyover records and the suppressor for static ones.
void Dravik_Noisefile_Record::Dump(KV_TextStreamFormatter &f, int32_t number) const {
    f << "Record " << KV_ToString(number) << "\n\n";
    f << "             Aircraft Type = " << Dravik_Noisefile_AircraftTypeToName(AircraftType) << "\n";
    f << "               Aircraft ID = " << AircraftId << "\n";
    f << "             Aircraft Name = " << AircraftName << "\n";
    f << "               Engine Name = " << EngineName << "\n";
    f << "         Number of Engines = " << KV_ToString(NumberOfEngines) << "\n";
    if (!NoiseSuppressor.IsEmpty())
        f << "         Noise Suppression = " << NoiseSuppressor << "\n";
    f << "      Operation Power Code = " << KV_ToString(OperationPowerCode) << "  ("
      << OperationPowerDescription << ")\n";
    f << "        Interpolation Code = " << Dravik_Noisefile_InterpolationCodeToName(InterpolationCode)
      << "\n";
    if (Airspeed != 0)
        f << "                  Airspeed = " << KV_ToString(Airspeed) << " knots\n";
    if (!DragConfiguration.IsEmpty())
        f << "        Drag Configuration = " << DragConfiguration << "\n";
    for (int32_t i = 0; i < PowerSettings.GetNumElements(); ++i) {
        const PowerSettingType &p = PowerSettings[i];
        f << "     Power Setting " << KV_ToString(i + 1) << " Value = " << KV_ToString(p.Value) << " "
          << p.Units << "\n";
        // Equal limits are left out, which covers the usual way of giving none, with both at 0.
        if (p.LowerLimit != p.UpperLimit)
            f << "    Power Setting " << KV_ToString(i + 1) << " Limits = " << KV_ToString(p.LowerLimit)
              << " to " << KV_ToString(p.UpperLimit) << " " << p.Units << "\n";
    }
    f << "\n\n";
}

// --- reading ---

namespace {
// The columns of one record type's fields that differ between the two layouts.
struct RecordLayout {
    // One column further right for flyover records, because their column 19 holds a character that
    // goes into the record key.
    int32_t InterpolationColumn;
    int32_t EnginesFirstColumn;
    // First column of each power setting. From there the value takes columns c to c + 8 and the
    // units c + 10 to c + 19; flyover settings go on with the lower limit at c + 21 to c + 29 and
    // the upper at c + 30 to c + 38. Flyover groups are therefore 39 columns apart and static ones
    // 20.
    int32_t PowerGroupColumns[3];
    int32_t LinesAfterLine3;
};
const RecordLayout FlyoverLayout = {20, 41, {21, 60, 99}, 3};
const RecordLayout StaticLayout = {19, 55, {21, 41, 61}, 33};

const RecordLayout &LayoutOf(Dravik_Noisefile_RecordTypeType type) {
    return type == Dravik_Noisefile_RecordType_Flyover ? FlyoverLayout : StaticLayout;
}

// The smallest value accepted for a setting itself. The limits are read with 0 as their minimum
// instead, because a limit of 0 means that none is given.
constexpr double MinPowerValue = 0.01;
constexpr double MaxPowerValue = 1000000;
// Both ends are legal: 1 and 1000 knots are accepted, 0 and 1001 are refused.
constexpr int32_t MinAirspeed = 1;
constexpr int32_t MaxAirspeed = 1000;

// Reads the type, ID, power code and interpolation code, and puts the record key together along
// the way. RaiseError stops the read, so the lines after a check can rely on what it tested. The
// aircraft type must be settled first, since column 11 is compared with its letter.
void ReadLine1(KV_FortranStyleTextStreamParser &p, Dravik_Noisefile_Record &r,
               Dravik_Noisefile_RecordTypeType type) {
    const KV_String military =
        KV_ToUpper(Dravik_Noisefile_AircraftTypeToName(Dravik_Noisefile_AircraftType_Military));
    const KV_String civilian =
        KV_ToUpper(Dravik_Noisefile_AircraftTypeToName(Dravik_Noisefile_AircraftType_Civilian));
    const KV_String kind = p.GetString(1, 8);
    if (kind == military)
        r.AircraftType = Dravik_Noisefile_AircraftType_Military;
    else if (kind == civilian)
        r.AircraftType = Dravik_Noisefile_AircraftType_Civilian;
    else
        p.RaiseError("Expected either " + Quoted(military) + " or " + Quoted(civilian) +
                     ", but instead read " + Quoted(kind));
    const KV_String recordLetter(Dravik_Noisefile_RecordTypeToOneLetterCode(type), 1);
    const KV_String letter = p.GetString(10, 10);
    if (letter != recordLetter)
        p.RaiseError("Expected " + Quoted(recordLetter) + " in column 10, but instead read " +
                     Quoted(letter));
    const KV_String typeLetter(Dravik_Noisefile_AircraftTypeToOneLetterCode(r.AircraftType), 1);
    const KV_String readTypeLetter = p.GetString(11, 11);
    if (readTypeLetter != typeLetter)
        p.RaiseError("Expected " + Quoted(typeLetter) + " in column 11, but instead read " +
                     Quoted(readTypeLetter));
    // Takes in columns 10 and 11 again, whose letters were checked above, so an accepted ID starts
    // with the record type followed by the aircraft type.
    r.AircraftId = p.GetString(10, 16);
    if (r.AircraftId.GetLength() != 7)
        p.RaiseError("Expected 7-character aircraft ID, but instead read " + Quoted(r.AircraftId));
    // Both digits must be written out, so code 5 has to stand in the file as "05".
    const KV_String opc = p.GetString(17, 18);
    if (opc.GetLength() != 2 || !IsDigitsOnly(opc))
        p.RaiseError("Expected 2-digit operation power code (OPC), but instead read " + Quoted(opc));
    r.OperationPowerCode = KV_StringSubs::StringToInt32(opc.GetCharPtr(), opc.GetLength(), 10);
    // The key repeats the first line from column 10 on: seven characters of ID, two of power code,
    // column 19 for flyover records and the interpolation letter. With column 19 filled that makes
    // 11 characters for a flyover record and 10 for a static one.
    r.RecordKey = r.AircraftId + opc;
    if (type == Dravik_Noisefile_RecordType_Flyover)
        r.RecordKey += p.GetString(19, 19);
    const int32_t column = LayoutOf(type).InterpolationColumn;
    const KV_String interpolation = p.GetString(column, column);
    bool known = false;
    for (auto code : {Dravik_Noisefile_InterpolationCode_Variable,
                      Dravik_Noisefile_InterpolationCode_Parallel, Dravik_Noisefile_InterpolationCode_Fixed})
        if (interpolation == Dravik_Noisefile_InterpolationCodeToOneLetterCode(code)) {
            r.InterpolationCode = code;
            known = true;
        }
    if (!known) {
        auto letterOf = [](Dravik_Noisefile_InterpolationCodeType code) {
            return Quoted(Dravik_Noisefile_InterpolationCodeToOneLetterCode(code));
        };
        p.RaiseError("Expected either " + letterOf(Dravik_Noisefile_InterpolationCode_Variable) + ", " +
                     letterOf(Dravik_Noisefile_InterpolationCode_Parallel) + ", or " +
                     letterOf(Dravik_Noisefile_InterpolationCode_Fixed) + ", but instead read " +
                     Quoted(interpolation));
    }
    r.RecordKey += interpolation;
}

// A whole number of digits only, or the message with the text read.
int32_t ReadDigits(KV_FortranStyleTextStreamParser &p, int32_t first, int32_t last, const char *expected) {
    // Emptiness is tested on its own, because IsDigitsOnly accepts an empty text. The caller's
    // message is completed with the text that was read.
    const KV_String text = p.GetString(first, last);
    if (text.IsEmpty() || !IsDigitsOnly(text))
        p.RaiseError(KV_String(expected) + ", but instead read " + Quoted(text));
    return KV_StringSubs::StringToInt32(text.GetCharPtr(), text.GetLength(), 10);
}

// Reads the names, the number of engines and the fields that differ by record type. Aircraft and
// engine names are never left empty, which lets the searches use an empty engine to mean any
// engine.
void ReadLine2(KV_FortranStyleTextStreamParser &p, Dravik_Noisefile_Record &r,
               Dravik_Noisefile_RecordTypeType type) {
    r.AircraftName = p.GetString(1, 20);
    if (r.AircraftName.IsEmpty())
        p.RaiseError("Expected aircraft name");
    r.EngineName = p.GetString(21, 40);
    if (r.EngineName.IsEmpty())
        r.EngineName = r.AircraftName;
    const int32_t engines = LayoutOf(type).EnginesFirstColumn;
    r.NumberOfEngines = ReadDigits(p, engines, engines + 1, "Expected number of engines");
    // Digits carry no sign, so zero is the one value to refuse here; the two columns allow 1 to
    // 99.
    if (r.NumberOfEngines == 0)
        p.RaiseError("Number of engines cannot be zero");
    if (type == Dravik_Noisefile_RecordType_Flyover) {
        // Only the case is improved, so words such as "Power" stay in the drag configuration,
        // unlike in the operation power description.
        r.DragConfiguration = Dravik_ImproveCaseOfOperationPowerDescription(p.GetString(44, 68));
        r.Airspeed = ReadDigits(p, 110, 114, "Expected airspeed");
        if (r.Airspeed < MinAirspeed || r.Airspeed > MaxAirspeed)
            p.RaiseError("Airspeed of " + KV_ToString(r.Airspeed) + " is outside the legal range of " +
                         KV_ToString(MinAirspeed) + " to " + KV_ToString(MaxAirspeed) + " kts");
    } else {
        r.NoiseSuppressor = p.GetString(41, 54);
        // With "NONE" filled in, no static record has an empty suppressor, and an empty text in a
        // search can stand for any suppressor.
        if (r.NoiseSuppressor.IsEmpty())
            r.NoiseSuppressor = Dravik_Noisefile_GetNoiseSuppressorName_None();
    }
}

// Reads the description and up to three power settings. The improved description is the one
// stored, and it is also the last sort key, so the records sort by "Approach" where the file says
// "APPROACH POWER".
void ReadLine3(KV_FortranStyleTextStreamParser &p, Dravik_Noisefile_Record &r,
               Dravik_Noisefile_RecordTypeType type) {
    const KV_String description = p.GetString(1, 20);
    if (description.IsEmpty())
        p.RaiseError("Expected a description of the operation power setting (for example, " +
                     Quoted("APPROACH POWER") + ")");
    r.OperationPowerDescription = Dravik_ImproveAppearanceOfOperationPowerDescription(description);
    const RecordLayout &layout = LayoutOf(type);
    auto groupFilled = [&](int32_t group) {
        const int32_t c = layout.PowerGroupColumns[group];
        return !p.GetString(c, c + 8).IsEmpty();
    };
    // Tested from the last group down, so a filled third group makes three settings even if the
    // second is blank, and the second is then read and checked like the others. A blank line still
    // counts as one setting, so a record that gets through has at least one.
    r.NumPowerSettings = groupFilled(2) ? 3 : groupFilled(1) ? 2 : 1;
    for (int32_t i = 0; i < r.NumPowerSettings; ++i) {
        const int32_t c = layout.PowerGroupColumns[i];
        Dravik_Noisefile_Record::PowerSettingType s;
        // For the second flyover group c is 60: the value is in columns 60 to 68, the units in 70
        // to 79, the lower limit in 81 to 89 and the upper in 90 to 98.
        s.Value = p.GetDouble(c, c + 8, MinPowerValue, MaxPowerValue);
        s.Units = p.GetString(c + 10, c + 19);
        if (s.Units.IsEmpty())
            p.RaiseError("Expected power setting units");
        if (type == Dravik_Noisefile_RecordType_Flyover) {
            // A limit of 0 means none and is not compared. Otherwise the limits must enclose the
            // value: a setting of 90 may have limits of 80 and 95, but a lower limit of 92 is
            // refused. A limit equal to the value passes.
            s.LowerLimit = p.GetDouble(c + 21, c + 29, 0, MaxPowerValue);
            if (s.LowerLimit != 0 && s.LowerLimit > s.Value)
                p.RaiseError("Lower power setting limit of " + KV_ToString(s.LowerLimit) + " " + s.Units +
                             " is greater than the power setting value of " + KV_ToString(s.Value) + " " +
                             s.Units);
            s.UpperLimit = p.GetDouble(c + 30, c + 38, 0, MaxPowerValue);
            if (s.UpperLimit != 0 && s.UpperLimit < s.Value)
                p.RaiseError("Upper power setting limit of " + KV_ToString(s.UpperLimit) + " " + s.Units +
                             " is less than the power setting value of " + KV_ToString(s.Value) + " " +
                             s.Units);
        }
        r.PowerSettings.Append(s);
    }
}

// The first text comes from the record entered earlier and the second from the one that disagrees
// with it. The exception leaves the constructor of the database, so a database with conflicting
// IDs never comes into being.
[[noreturn]] void RaiseIdConflict(Dravik_Noisefile_RecordTypeType type, const KV_String &id, const char *what,
                                  const char *label, const KV_String &first, const KV_String &second) {
    const KV_String title = "Error in " + Dravik_Noisefile_RecordTypeToName(type) + " NOISEFILE";
    throw KV_Exception(title, title + "\n\nAircraft ID " + id + " matches more than one " + what + "\n\n" +
                                  label + " 1  = " + first + "\n" + label + " 2  = " + second + "\n");
}
} // namespace

Dravik_Noisefile::Dravik_Noisefile(Dravik_NoisefileFlavorType flavor) : Flavor(flavor) {
    switch (flavor) {
    case Dravik_NoisefileFlavor_Tessam:
        ReadNoisefile(KV_FileName(Dravik_GetTessamDirectory() + "Flight01.dat"),
                      Dravik_Noisefile_RecordType_Flyover);
        ReadNoisefile(KV_FileName(Dravik_GetTessamDirectory() + "Static01.dat"),
                      Dravik_Noisefile_RecordType_Static);
        break;
    // This flavour has no static file, so its static lists stay empty and ContainsRecords_Static
    // answers false for it.
    case Dravik_NoisefileFlavor_Rivvel:
        ReadNoisefile(KV_FileName(Dravik_GetRivvelDirectory() + "Flight02.dat"),
                      Dravik_Noisefile_RecordType_Flyover);
        break;
    default:
        KV_AssertFailed("unknown noise database flavour", SourceFile);
    }
    // From here on the record vectors must not grow, be sorted or lose elements: the indexes and
    // RecordByAircraftId keep the addresses of their elements.
    BuildIndexes(Dravik_Noisefile_RecordType_Flyover);
    BuildIndexes(Dravik_Noisefile_RecordType_Static);
    // Both calls fill the same map from ID to record. The checks run before the name-to-ID maps
    // are filled, so an ID entered there stands for one aircraft and engine, and for one
    // suppressor if it is static.
    CheckAircraftIds(Dravik_Noisefile_RecordType_Flyover);
    CheckAircraftIds(Dravik_Noisefile_RecordType_Static);
    // An aircraft usually has several records, one for each power setting, so the same key is
    // assigned repeatedly. Should records with the same names carry different IDs, the last one in
    // sorted order stays.
    for (auto type : {Dravik_Noisefile_RecordType_Flyover, Dravik_Noisefile_RecordType_Static}) {
        const KV_Vector<Dravik_Noisefile_Record> &records = Records(type);
        for (int32_t i = 0; i < records.GetNumElements(); ++i) {
            const Dravik_Noisefile_Record &r = records[i];
            if (type == Dravik_Noisefile_RecordType_Flyover)
                FlyoverAircraftIdByNameAndEngine[r.AircraftName + InertCombiningDelimiter + r.EngineName] =
                    r.AircraftId;
            else
                StaticAircraftIdByNameEngineAndSuppressor[r.AircraftName + InertCombiningDelimiter +
                                                          r.EngineName + InertCombiningDelimiter +
                                                          r.NoiseSuppressor] = r.AircraftId;
        }
    }
}

KV_Vector<Dravik_Noisefile_Record> &Dravik_Noisefile::Records(Dravik_Noisefile_RecordTypeType type) {
    return type == Dravik_Noisefile_RecordType_Flyover ? FlyoverRecords : StaticRecords;
}

const KV_Vector<Dravik_Noisefile_Record> &
Dravik_Noisefile::Records(Dravik_Noisefile_RecordTypeType type) const {
    return type == Dravik_Noisefile_RecordType_Flyover ? FlyoverRecords : StaticRecords;
}

// Reads records until one would start on an empty line, so lines after such a gap are not read.
// The first parser argument names the file, and the text after it describes the file with its full
// path.
void Dravik_Noisefile::ReadNoisefile(const KV_FileName &file, Dravik_Noisefile_RecordTypeType type) {
    KV_FortranStyleTextStreamParser parser(
        file, Dravik_Noisefile_RecordTypeToName(type) + " noisefile " + Quoted(file.GetAbsolutePathName()),
        0);
    int32_t count = 0;
    while (!parser.CurrentLineEmpty())
        ReadNoisefileRecord(parser, count, type);
    KV_Vector<Dravik_Noisefile_Record> &records = Records(type);
    KV_Assert(records.GetNumElements() == count, SourceFile);
    // Sorted before anything points into the vector, since sorting moves the records. The sort
    // brings the records of an aircraft together by engine and suppressor, which gives the lists
    // of available names their order.
    if (records.GetNumElements() > 1)
        KV_RawArrayHeapSort(records.GetElements(), records.GetNumElements(), &RecordLess);
}

// Expects the parser on the first line of a record and leaves it on the first line of the next. A
// wrong number of advances would shift every record that follows. The count is compared with the
// size of the vector once the file is read.
void Dravik_Noisefile::ReadNoisefileRecord(KV_FortranStyleTextStreamParser &parser, int32_t &count,
                                           Dravik_Noisefile_RecordTypeType type) {
    ++count;
    Dravik_Noisefile_Record r;
    ReadLine1(parser, r, type);
    parser.AdvanceToNextLine();
    ReadLine2(parser, r, type);
    parser.AdvanceToNextLine();
    ReadLine3(parser, r, type);
    for (int32_t i = 0; i < LayoutOf(type).LinesAfterLine3; ++i)
        parser.AdvanceToNextLine();
    Records(type).Append(std::move(r));
}

// Links each record into the list of its aircraft name and gathers the distinct names. It relies
// on the vector being final, because the lists hold addresses of its elements.
void Dravik_Noisefile::BuildIndexes(Dravik_Noisefile_RecordTypeType type) {
    const bool flyover = type == Dravik_Noisefile_RecordType_Flyover;
    KV_Vector<Dravik_Noisefile_Record> &records = Records(type);
    KV_Map<KV_String, RecordList> &byName =
        flyover ? FlyoverRecordsByAircraftName : StaticRecordsByAircraftName;
    KV_Vector<KV_String> &names = flyover ? FlyoverAircraftNames : StaticAircraftNames;
    KV_Vector<KV_String> &engines = flyover ? FlyoverEngineNames : StaticEngineNames;
    KV_Set<KV_String> seenEngines, seenSuppressors;
    for (int32_t i = 0; i < records.GetNumElements(); ++i) {
        Dravik_Noisefile_Record &r = records[i];
        // The subscript creates an empty list for a name not met before, so an empty list means
        // that the name is new and has to be entered in the names. This has to be tested before
        // the record is added.
        RecordList &list = byName[r.AircraftName];
        if (list.IsEmpty())
            names.Append(r.AircraftName);
        // Adding at the tail keeps the records of an aircraft in sorted order, which makes the
        // first one found the default.
        list.AddToTail(&r);
        if (seenEngines.Add(r.EngineName))
            engines.Append(r.EngineName);
        if (!flyover && seenSuppressors.Add(r.NoiseSuppressor))
            NoiseSuppressorNames.Append(r.NoiseSuppressor);
    }
    // Engines are met aircraft by aircraft and so arrive out of order: an aircraft "A" with engine
    // "Z" comes before an aircraft "B" with engine "Y". Suppressors are sorted for the same
    // reason.
    SortTexts(names);
    SortTexts(engines);
    if (!flyover)
        SortTexts(NoiseSuppressorNames);
}

// Records for different power settings may share an ID, but they must agree on the names. The
// first record with an ID is entered and later ones are compared with it, which is enough to show
// that they agree with one another. The suppressor is compared for static records alone, because
// flyover records do not read one.
void Dravik_Noisefile::CheckAircraftIds(Dravik_Noisefile_RecordTypeType type) {
    const KV_Vector<Dravik_Noisefile_Record> &records = Records(type);
    for (int32_t i = 0; i < records.GetNumElements(); ++i) {
        const Dravik_Noisefile_Record &r = records[i];
        const Dravik_Noisefile_Record *entered = nullptr;
        if (!RecordByAircraftId.GetValue(r.AircraftId, entered)) {
            RecordByAircraftId.AddNew(r.AircraftId, &r);
            continue;
        }
        if (r.AircraftName != entered->AircraftName)
            RaiseIdConflict(type, r.AircraftId, "aircraft name", "Aircraft Name", entered->AircraftName,
                            r.AircraftName);
        if (r.EngineName != entered->EngineName)
            RaiseIdConflict(type, r.AircraftId, "engine name", "Engine Name", entered->EngineName,
                            r.EngineName);
        if (type == Dravik_Noisefile_RecordType_Static && r.NoiseSuppressor != entered->NoiseSuppressor)
            RaiseIdConflict(type, r.AircraftId, "noise suppressor name", "Noise Suppressor Name",
                            entered->NoiseSuppressor, r.NoiseSuppressor);
    }
}

// Records are numbered from 1 within their type in sorted order, so the number does not give the
// place in the file.
void Dravik_Noisefile::Dump(KV_TextStreamFormatter &f) const {
    f << "\n\n\n\n Flyover Noisefile Records\n===========================\n\n\n";
    for (int32_t i = 0; i < FlyoverRecords.GetNumElements(); ++i)
        FlyoverRecords[i].Dump(f, i + 1);
    f << "\n\n Static Noisefile Records\n==========================\n\n\n";
    for (int32_t i = 0; i < StaticRecords.GetNumElements(); ++i)
        StaticRecords[i].Dump(f, i + 1);
    f << "\n\n\n\n";
}

// --- queries ---

const Dravik_Noisefile::RecordList *Dravik_Noisefile::RecordsNamed(Dravik_Noisefile_RecordTypeType type,
                                                                   const KV_String &name) const {
    // Null when no record has this name. Callers use that to test a name before FindMatching,
    // which asserts that the name is known.
    const auto &byName = type == Dravik_Noisefile_RecordType_Flyover ? FlyoverRecordsByAircraftName
                                                                     : StaticRecordsByAircraftName;
    return byName.GetPointerToValue(name);
}

// The lambda answers false for every record, so the walk does not stop early and gathers all
// matches, in sorted order. The pointers lead into the database and stay good as long as it lives.
Dravik_Noisefile::RecordPointers Dravik_Noisefile::Matching(Dravik_Noisefile_RecordTypeType type,
                                                            const KV_String &name, const KV_String &engine,
                                                            const KV_String &supp) const {
    RecordPointers out;
    FindMatching(type, name, engine, supp, [&](const Dravik_Noisefile_Record &r) {
        out.Append(&r);
        return false;
    });
    return out;
}

// Walks the records of one aircraft and returns the first that fits the filters and satisfies the
// predicate, or null. An empty engine or suppressor lets every record through, and the suppressor
// is ignored for flyover records. The predicate sees only records that passed the filters, so it
// can also be used to collect them.
template <class Predicate>
const Dravik_Noisefile_Record *
Dravik_Noisefile::FindMatching(Dravik_Noisefile_RecordTypeType type, const KV_String &name,
                               const KV_String &engine, const KV_String &supp, Predicate &&predicate) const {
    // The name cannot be left open as the engine can: an empty or unknown name fails the assertion
    // and then finds nothing.
    const RecordList *list = name.IsEmpty() ? nullptr : RecordsNamed(type, name);
    KV_AssertText(list, "records of a non-empty aircraft name", SourceFile);
    if (!list)
        return nullptr;
    const bool flyover = type == Dravik_Noisefile_RecordType_Flyover;
    for (const RecordList::Link *l = list->GetHead(); l; l = l->Next) {
        const Dravik_Noisefile_Record *r = l->Value;
        if (!engine.IsEmpty() && r->EngineName != engine)
            continue;
        if (!flyover && !supp.IsEmpty() && r->NoiseSuppressor != supp)
            continue;
        if (predicate(*r))
            return r;
    }
    return nullptr;
}

const Dravik_Noisefile_Record *Dravik_Noisefile::FirstMatching(Dravik_Noisefile_RecordTypeType type,
                                                               const KV_String &name, const KV_String &engine,
                                                               const KV_String &supp) const {
    return FindMatching(type, name, engine, supp, [](const Dravik_Noisefile_Record &) { return true; });
}

Dravik_NoisefileTextIterator Dravik_Noisefile::GetAircraftNames_Flyover() const {
    return IterateTexts(FlyoverAircraftNames);
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAircraftNames_Static() const {
    return IterateTexts(StaticAircraftNames);
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAircraftNames(Dravik_Noisefile_RecordTypeType type) const {
    return type == Dravik_Noisefile_RecordType_Flyover ? GetAircraftNames_Flyover()
                                                       : GetAircraftNames_Static();
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetEngineNames_Flyover() const {
    return IterateTexts(FlyoverEngineNames);
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetEngineNames_Static() const {
    return IterateTexts(StaticEngineNames);
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetEngineNames(Dravik_Noisefile_RecordTypeType type) const {
    return type == Dravik_Noisefile_RecordType_Flyover ? GetEngineNames_Flyover() : GetEngineNames_Static();
}
// Gathered from static records, so "NONE" is among them as soon as one static record has a blank
// suppressor.
Dravik_NoisefileTextIterator Dravik_Noisefile::GetNoiseSuppressorNames() const {
    return IterateTexts(NoiseSuppressorNames);
}

// The list of pointers is made anew for each call and belongs to the iterator, so several
// iterators can run over the same records without disturbing one another.
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetAllRecords(Dravik_Noisefile_RecordTypeType type) const {
    const KV_Vector<Dravik_Noisefile_Record> &records = Records(type);
    RecordPointers all;
    for (int32_t i = 0; i < records.GetNumElements(); ++i)
        all.Append(&records[i]);
    return IterateRecords(all);
}
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetAllRecords_Flyover() const {
    return GetAllRecords(Dravik_Noisefile_RecordType_Flyover);
}
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetAllRecords_Static() const {
    return GetAllRecords(Dravik_Noisefile_RecordType_Static);
}

// The name is looked up first because FirstMatching would assert on an unknown one, while here
// that is an ordinary "no". Without an engine the name alone decides.
bool Dravik_Noisefile::ContainsRecords_Flyover(KV_String name, KV_String engine) const {
    if (!RecordsNamed(Dravik_Noisefile_RecordType_Flyover, name))
        return false;
    return engine.IsEmpty() || FirstMatching(Dravik_Noisefile_RecordType_Flyover, name, engine, KV_String());
}

// A suppressor is tested together with the engine, which may be empty and then matches any.
// Without a suppressor the engine decides, and without either the name does.
bool Dravik_Noisefile::ContainsRecords_Static(KV_String name, KV_String engine, KV_String supp) const {
    if (!RecordsNamed(Dravik_Noisefile_RecordType_Static, name))
        return false;
    if (!supp.IsEmpty())
        return FirstMatching(Dravik_Noisefile_RecordType_Static, name, engine, supp);
    return engine.IsEmpty() || FirstMatching(Dravik_Noisefile_RecordType_Static, name, engine, KV_String());
}

bool Dravik_Noisefile::ContainsRecords(Dravik_Noisefile_RecordTypeType type, KV_String name, KV_String engine,
                                       KV_String supp) const {
    return type == Dravik_Noisefile_RecordType_Flyover ? ContainsRecords_Flyover(name, engine)
                                                       : ContainsRecords_Static(name, engine, supp);
}

// The name must be one the database holds, which ContainsRecords_Flyover can tell; an unknown one
// fails the assertion in FindMatching and gives an iterator without records.
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetMatchingRecords_Flyover(KV_String name,
                                                                            KV_String engine) const {
    return IterateRecords(Matching(Dravik_Noisefile_RecordType_Flyover, name, engine, KV_String()));
}
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetMatchingRecords_Static(KV_String name, KV_String engine,
                                                                           KV_String supp) const {
    return IterateRecords(Matching(Dravik_Noisefile_RecordType_Static, name, engine, supp));
}
// The suppressor is dropped for flyover records, so callers may pass one whatever the type.
Dravik_NoisefileRecordIterator Dravik_Noisefile::GetMatchingRecords(Dravik_Noisefile_RecordTypeType type,
                                                                    KV_String name, KV_String engine,
                                                                    KV_String supp) const {
    return IterateRecords(
        Matching(type, name, engine, type == Dravik_Noisefile_RecordType_Flyover ? KV_String() : supp));
}

namespace {
enum class RecordText { Engine, Suppressor };

// Texts come out in the order of the records. Within one aircraft that means ascending engines,
// and for a given engine ascending suppressors; without an engine the suppressors follow the order
// of the engines instead.
KV_Vector<KV_String> DistinctOf(const KV_Vector<const Dravik_Noisefile_Record *> &records, RecordText which) {
    DistinctTexts texts;
    for (int32_t i = 0; i < records.GetNumElements(); ++i)
        texts.Add(which == RecordText::Engine ? records[i]->EngineName : records[i]->NoiseSuppressor);
    return texts.Get();
}

// Goes record by record and through the settings of each, so the first units of the first record
// lead the list and become the default.
KV_Vector<KV_String> UnitsOf(const KV_Vector<const Dravik_Noisefile_Record *> &records) {
    DistinctTexts texts;
    for (int32_t i = 0; i < records.GetNumElements(); ++i)
        for (int32_t s = 0; s < records[i]->PowerSettings.GetNumElements(); ++s)
            texts.Add(records[i]->PowerSettings[s].Units);
    return texts.Get();
}

// Whether the units are among the available ones, without gathering them.
bool AnyHasUnits(const KV_Vector<const Dravik_Noisefile_Record *> &records, const KV_String &units) {
    for (int32_t i = 0; i < records.GetNumElements(); ++i)
        if (records[i]->FindPowerSetting(units))
            return true;
    return false;
}

// An empty list fails the assertion and then gives an empty text, so a default is either a text
// from the database or empty.
KV_String FirstOf(const KV_Vector<KV_String> &texts) {
    KV_AssertText(texts.GetNumElements() > 0, "a default of an empty list", SourceFile);
    return texts.GetNumElements() > 0 ? texts[0] : KV_String();
}
} // namespace

// The empty braces are empty texts, which leave engine and suppressor open, so every flyover
// record of the aircraft is looked at.
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAvailableEngines_Flyover(KV_String name) const {
    return IterateTexts(
        DistinctOf(Matching(Dravik_Noisefile_RecordType_Flyover, name, {}, {}), RecordText::Engine));
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAvailableEngines_Static(KV_String name) const {
    return IterateTexts(
        DistinctOf(Matching(Dravik_Noisefile_RecordType_Static, name, {}, {}), RecordText::Engine));
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAvailableNoiseSuppressors_Static(KV_String name,
                                                                                   KV_String engine) const {
    return IterateTexts(
        DistinctOf(Matching(Dravik_Noisefile_RecordType_Static, name, engine, {}), RecordText::Suppressor));
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAvailablePowerUnits_Flyover(KV_String name,
                                                                              KV_String engine) const {
    return IterateTexts(UnitsOf(Matching(Dravik_Noisefile_RecordType_Flyover, name, engine, {})));
}
Dravik_NoisefileTextIterator Dravik_Noisefile::GetAvailablePowerUnits_Static(KV_String name, KV_String engine,
                                                                             KV_String supp) const {
    return IterateTexts(UnitsOf(Matching(Dravik_Noisefile_RecordType_Static, name, engine, supp)));
}
bool Dravik_Noisefile::IsPowerUnits_Flyover(KV_String name, KV_String engine, KV_String units) const {
    return AnyHasUnits(Matching(Dravik_Noisefile_RecordType_Flyover, name, engine, {}), units);
}
bool Dravik_Noisefile::IsPowerUnits_Static(KV_String name, KV_String engine, KV_String supp,
                                           KV_String units) const {
    return AnyHasUnits(Matching(Dravik_Noisefile_RecordType_Static, name, engine, supp), units);
}
bool Dravik_Noisefile::IsPowerUnits(Dravik_Noisefile_RecordTypeType type, KV_String name, KV_String engine,
                                    KV_String supp, KV_String units) const {
    return type == Dravik_Noisefile_RecordType_Flyover ? IsPowerUnits_Flyover(name, engine, units)
                                                       : IsPowerUnits_Static(name, engine, supp, units);
}

KV_String Dravik_Noisefile::GetDefaultAircraft_Flyover() const {
    return FirstOf(FlyoverAircraftNames);
}
KV_String Dravik_Noisefile::GetDefaultAircraft_Static() const {
    return FirstOf(StaticAircraftNames);
}
// The first of the distinct engines is the engine of the first record, and the first of the
// distinct units the first units of the first record with a power setting.
KV_String Dravik_Noisefile::GetDefaultEngine_Flyover(KV_String name) const {
    const Dravik_Noisefile_Record *first = FirstMatching(Dravik_Noisefile_RecordType_Flyover, name, {}, {});
    // The empty list passed to FirstOf triggers the same assertion and empty text as in the static
    // counterpart, which gathers the engines first.
    return first ? first->EngineName : FirstOf({});
}
KV_String Dravik_Noisefile::GetDefaultEngine_Static(KV_String name) const {
    return FirstOf(
        DistinctOf(Matching(Dravik_Noisefile_RecordType_Static, name, {}, {}), RecordText::Engine));
}
KV_String Dravik_Noisefile::GetDefaultNoiseSuppressor_Static(KV_String name, KV_String engine) const {
    return FirstOf(
        DistinctOf(Matching(Dravik_Noisefile_RecordType_Static, name, engine, {}), RecordText::Suppressor));
}
KV_String Dravik_Noisefile::GetDefaultNoiseSuppressors_Static(KV_String name, KV_String engine) const {
    return GetDefaultNoiseSuppressor_Static(name, engine);
}
KV_String Dravik_Noisefile::GetDefaultPowerUnits_Flyover(KV_String name, KV_String engine) const {
    // Stops at the first record with a setting, which spares gathering the units of all matching
    // records. The predicate also guarantees that PowerSettings[0] below exists.
    const Dravik_Noisefile_Record *first =
        FindMatching(Dravik_Noisefile_RecordType_Flyover, name, engine, {},
                     [](const Dravik_Noisefile_Record &r) { return r.PowerSettings.GetNumElements() > 0; });
    return first ? first->PowerSettings[0].Units : FirstOf({});
}
KV_String Dravik_Noisefile::GetDefaultPowerUnits_Static(KV_String name, KV_String engine,
                                                        KV_String supp) const {
    return FirstOf(UnitsOf(Matching(Dravik_Noisefile_RecordType_Static, name, engine, supp)));
}

// Answers false for an unknown ID and then leaves the name and engine as the caller had them.
bool Dravik_Noisefile::FindFlyoverAircraftById(KV_String id, KV_String &name, KV_String &engine) const {
    const Dravik_Noisefile_Record *r = nullptr;
    if (!RecordByAircraftId.GetValue(id, r))
        return false;
    name = r->AircraftName;
    engine = r->EngineName;
    return true;
}

bool Dravik_Noisefile::FindStaticAircraftById(KV_String id, KV_String &name, KV_String &engine,
                                              KV_String &supp) const {
    const Dravik_Noisefile_Record *r = nullptr;
    if (!RecordByAircraftId.GetValue(id, r))
        return false;
    name = r->AircraftName;
    engine = r->EngineName;
    supp = r->NoiseSuppressor;
    return true;
}

// The key must be joined exactly as the constructor joins it, so the engine has to be given in
// full; an empty one does not mean any engine here. A pair that is not held fails the assertion
// and gives an empty ID.
KV_String Dravik_Noisefile::FindFlyoverAircraftId(KV_String name, KV_String engine) const {
    KV_String id;
    const bool found = FlyoverAircraftIdByNameAndEngine.GetValue(name + InertCombiningDelimiter + engine, id);
    KV_AssertText(found, "a flyover name and engine that the database holds", SourceFile);
    return id;
}

// The suppressor is part of the key as stored, so an aircraft without one is found under "NONE"
// and not under an empty text.
KV_String Dravik_Noisefile::FindStaticAircraftId(KV_String name, KV_String engine, KV_String supp) const {
    KV_String id;
    const bool found = StaticAircraftIdByNameEngineAndSuppressor.GetValue(
        name + InertCombiningDelimiter + engine + InertCombiningDelimiter + supp, id);
    KV_AssertText(found, "a static name, engine and suppressor that the database holds", SourceFile);
    return id;
}

// Judged by the first record of the name, from the flyover records if there are any and otherwise
// from the static ones. An unknown name answers false.
bool Dravik_Noisefile::IsAircraftHelicopter(KV_String name) const {
    const RecordList *list = RecordsNamed(Dravik_Noisefile_RecordType_Flyover, name);
    if (!list)
        list = RecordsNamed(Dravik_Noisefile_RecordType_Static, name);
    return list && !list->IsEmpty() && list->GetHead()->Value->IsHelicopter();
}

// Consults flyover records alone and judges by the first, so a name without flyover records
// answers false.
bool Dravik_Noisefile::IsAircraftCivilian(KV_String name) const {
    const RecordList *list = RecordsNamed(Dravik_Noisefile_RecordType_Flyover, name);
    return list && !list->IsEmpty() &&
           list->GetIterator().Value()->AircraftType == Dravik_Noisefile_AircraftType_Civilian;
}

// Picks the record whose setting in the given units is nearest to the power level. The
// interpolation code counts for more than the distance: a distant record with the requested code
// is preferred to an exact one with another code. The reference leads into the database.
const Dravik_Noisefile_Record &Dravik_Noisefile::GetClosestMatchingRecord(
    Dravik_Noisefile_RecordTypeType type, KV_String name, KV_String engine, KV_String supp,
    Dravik_Noisefile_InterpolationCodeType code, double powerLevel, KV_String units) const {
    const bool flyover = type == Dravik_Noisefile_RecordType_Flyover;
    // An unknown name gives an empty list here instead of an assertion in FindMatching, so it ends
    // in the exception below with a message for the user.
    const RecordPointers matching = RecordsNamed(type, name)
                                        ? Matching(type, name, engine, flyover ? KV_String() : supp)
                                        : RecordPointers();
    using Code = Dravik_Noisefile_InterpolationCodeType;
    // The requested code comes first and the other two follow: Variable tries Variable, Parallel,
    // Fixed; Parallel tries Parallel, Variable, Fixed; Fixed tries Fixed, Variable, Parallel. The
    // three entries are always different.
    const Code order[3] = {
        code,
        code == Dravik_Noisefile_InterpolationCode_Variable ? Dravik_Noisefile_InterpolationCode_Parallel
                                                            : Dravik_Noisefile_InterpolationCode_Variable,
        code == Dravik_Noisefile_InterpolationCode_Fixed ? Dravik_Noisefile_InterpolationCode_Parallel
                                                         : Dravik_Noisefile_InterpolationCode_Fixed,
    };
    for (Code tried : order) {
        const Dravik_Noisefile_Record *best = nullptr;
        double bestDistance = std::numeric_limits<double>::max();
        for (int32_t i = 0; i < matching.GetNumElements(); ++i) {
            const Dravik_Noisefile_Record *r = matching[i];
            const Dravik_Noisefile_Record::PowerSettingType *setting = r->FindPowerSetting(units);
            if (r->InterpolationCode != tried || !setting)
                continue;
            const double distance = std::fabs(setting->Value - powerLevel);
            // For a level of 90 a setting of 95 beats one of 80, as 5 is less than 10. With 85 and
            // 95 the distances are equal and the earlier record in sorted order stays, because
            // only a smaller distance replaces it.
            if (!best || distance < bestDistance) {
                best = r;
                bestDistance = distance;
            }
        }
        if (best)
            return *best;
    }
    // Reached for an unknown aircraft, for an engine or suppressor without records, and when no
    // matching record has a setting in the requested units.
    KV_String description = "There are no " + KV_ToLower(Dravik_Noisefile_RecordTypeToName(type)) +
                            " NOISEFILE records that match aircraft = " + name + ", engine = " + engine;
    if (!supp.IsEmpty() && !flyover)
        description += ", noise suppressor = " + supp;
    throw KV_Exception("Missing Records in NOISEFILE", description + ".");
}

// --- the shared instances ---

const Dravik_Noisefile &Dravik_GetNoisefile(Dravik_NoisefileFlavorType flavor) {
    // A constructor that throws leaves its static uninitialized, so the next call tries again.
    if (flavor == Dravik_NoisefileFlavor_Tessam) {
        // Read at the first call that asks for this flavour; later calls return the same object.
        // Record references and iterators from it can therefore be kept without owning anything.
        static const Dravik_Noisefile TheTessamNoisefile(Dravik_NoisefileFlavor_Tessam);
        return TheTessamNoisefile;
    }
    // After the assertion a flavour other than these two is served the Rivvel database.
    KV_Assert(flavor == Dravik_NoisefileFlavor_Rivvel, SourceFile);
    static const Dravik_Noisefile TheRivvelNoisefile(Dravik_NoisefileFlavor_Rivvel);
    return TheRivvelNoisefile;
}

// --- the old-to-new aircraft code table ---

namespace {

// "first" or "first\second" when the two differ.
KV_String BothNames(const KV_String &first, const KV_String &second) {
    return first == second ? first : first + "\\" + second;
}

// Reads one line of the table and enters it only after its names have been found in the database,
// so an entry fits at least one kind of record. Static names left blank are taken from the flyover
// columns.
void ReadOldToNewEntry(KV_FortranStyleTextStreamParser &p, const Dravik_Noisefile &db,
                       Dravik_OldToNewAircraftCodeTable &table) {
    const int32_t code =
        p.GetInt32(1, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (table.ContainsKey(code))
        p.RaiseError("Old Aircraft Code " + KV_ToString(code) + " is repeated");
    Dravik_OldToNewAircraftCode e;
    e.FlyoverAircraftName = p.GetString(27, 46);
    e.StaticAircraftName = p.GetString(104, 123);
    if (e.StaticAircraftName.IsEmpty())
        e.StaticAircraftName = e.FlyoverAircraftName;
    // This first test looks at the aircraft names alone, so that a misspelt aircraft gets its own
    // message. Engine and suppressor are tested further down.
    if (!db.ContainsRecords_Flyover(e.FlyoverAircraftName, KV_String()) &&
        !db.ContainsRecords_Static(e.StaticAircraftName, KV_String(), KV_String()))
        p.RaiseError("Neither the flyover nor static noisefiles contain records for aircraft " +
                     BothNames(e.FlyoverAircraftName, e.StaticAircraftName));
    e.FlyoverEngineName = p.GetString(49, 68);
    e.StaticEngineName = p.GetString(126, 145);
    if (e.StaticEngineName.IsEmpty())
        e.StaticEngineName = e.FlyoverEngineName;
    // A blank suppressor stays empty here and is not turned into "NONE"; ContainsRecords_Static
    // then accepts records with any suppressor.
    e.NoiseSuppressor = p.GetString(82, 101);
    // The two flags tell which conversions the code supports. If the flyover names are found but
    // the static engine is not, the entry is kept, the flyover update works and the static one
    // answers false.
    e.IsFlyoverAircraft = db.ContainsRecords_Flyover(e.FlyoverAircraftName, e.FlyoverEngineName);
    e.IsStaticAircraft =
        db.ContainsRecords_Static(e.StaticAircraftName, e.StaticEngineName, e.NoiseSuppressor);
    if (!e.IsFlyoverAircraft && !e.IsStaticAircraft)
        p.RaiseError("Neither the flyover nor the static noisefiles contains any records for aircraft " +
                     BothNames(e.FlyoverAircraftName, e.StaticAircraftName) + ", engine " +
                     BothNames(e.FlyoverEngineName, e.StaticEngineName) + ", and noise suppressor " +
                     e.NoiseSuppressor);
    table.AddNew(code, e);
}

// The table is built from the file whenever it holds no entry; a failed build keeps nothing.
const Dravik_OldToNewAircraftCodeTable &Dravik_GetOldToNewAircraftCodeTable() {
    static Dravik_OldToNewAircraftCodeTable OldToNewAircraftCodeTable;
    if (OldToNewAircraftCodeTable.GetNumElements() > 0)
        return OldToNewAircraftCodeTable;
    // The table is built completely before it is assigned, so an exception while reading leaves
    // the static empty and the next call reads the file again. The first call also reads the
    // Tessam database if nothing has done so yet.
    OldToNewAircraftCodeTable = Dravik_ReadOldToNewAircraftCodeTable(
        Dravik_GetOldToNewAircraftCodeTableFileName(), Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam));
    return OldToNewAircraftCodeTable;
}
} // namespace

Dravik_OldToNewAircraftCodeTable Dravik_ReadOldToNewAircraftCodeTable(const KV_FileName &file,
                                                                      const Dravik_Noisefile &db) {
    KV_FortranStyleTextStreamParser p(file, KV_String(), 0);
    Dravik_OldToNewAircraftCodeTable table;
    for (; p.DataAvailable(); p.AdvanceToNextLine()) {
        // Skips comment lines and lines whose first ten columns are blank. The code is expected in
        // columns 1 to 7.
        if (p.GetString(1, 1) == "#" || p.GetString(1, 10).IsEmpty())
            continue;
        ReadOldToNewEntry(p, db, table);
    }
    return table;
}

KV_FileName Dravik_GetOldToNewAircraftCodeTableFileName() {
    return KV_FileName(Dravik_GetTessamDirectory() + "Old-to-New Aircraft Code Table.txt");
}

// Fetches the shared table for the sake of reading it, so that start-up meets any error in the
// file. It does nothing more once the table holds entries.
void Dravik_ReadOldToNewAircraftCodeTable() {
    Dravik_GetOldToNewAircraftCodeTable();
}

// Replaces an old numeric code by the names now in use. An unknown code and a code whose flyover
// names have no records both answer false, and the caller's texts are then left unchanged.
bool Dravik_UpdateTessam6xFlyoverAircraftCode(int32_t oldCode, KV_String &aircraft, KV_String &engine) {
    const auto *e = Dravik_GetOldToNewAircraftCodeTable().GetPointerToValue(oldCode);
    if (!e || !e->IsFlyoverAircraft)
        return false;
    aircraft = e->FlyoverAircraftName;
    engine = e->FlyoverEngineName;
    return true;
}

// Works like the flyover version but relies on the static flag, so one code can succeed here and
// fail there. The suppressor handed back is empty if the table gives none.
bool Dravik_UpdateTessam6xStaticAircraftCode(int32_t oldCode, KV_String &aircraft, KV_String &engine,
                                             KV_String &suppressor) {
    const auto *e = Dravik_GetOldToNewAircraftCodeTable().GetPointerToValue(oldCode);
    if (!e || !e->IsStaticAircraft)
        return false;
    aircraft = e->StaticAircraftName;
    engine = e->StaticEngineName;
    suppressor = e->NoiseSuppressor;
    return true;
}

// --- start-up ---

namespace {
// Reads everything at one start-up stage, so errors in the files show up then and not at the first
// query. The code table comes last because its entries are checked against the Tessam database.
void Dravik_Noisefile_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeTranslationUnit)
        return;
    Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
    Dravik_ReadOldToNewAircraftCodeTable();
}

// The constant exists for its initialiser: Register runs while this translation unit's globals are
// set up, and the comma expression then supplies the value true.
const bool Registered =
    (KV_InitializationService::Register(&Dravik_Noisefile_InitializationServiceCallback), true);
} // namespace

// Words the message for a power level that fits several settings. An empty search text means that
// a level was given without a setting name, so the message explains how to add one; otherwise it
// quotes the ambiguous text. In both cases the caller's list of settings is appended as it stands.
KV_String Dravik_Noisefile_SeveralPowerSettingsMatchText(const KV_String &searchText,
                                                         const KV_String &matchedLines) {
    if (searchText.IsEmpty())
        return "A power level alone does not say which power setting is meant: name the setting in single "
               "quotes after the level, as in p90'ap'.  The following power settings are available:\n" +
               matchedLines;
    return "The text '" + searchText +
           "' matches more than one power setting.  The following are the power settings that are "
           "matched:\n" +
           matchedLines;
}
