/*
 * Turns a fixed-column text table into a map from old numeric codes to aircraft entries. The
 * loader walks the file line by line and hands each line that is neither comment nor blank to
 * ReadEntry, which reads the fields from left to right and checks them against the noise database
 * as it goes. Errors go through the parser's RaiseError, which the code relies on not to return,
 * so an entry reaches the map only after passing its checks.
 */
#include "Dravik_Case_IO_Import_Rivvel2.h"

#include "Dravik_Model.h"

#include "KV_FortranStyleTextStreamParser.h"
#include "KV_ToString.h"

#include <limits>

namespace {
using Parser = KV_FortranStyleTextStreamParser;

// Largest int32_t, used as an open upper bound; -AnyInt - 1 gives the smallest, -2147483648,
// without overflowing.
constexpr int32_t AnyInt = std::numeric_limits<int32_t>::max();

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// A comment line has "#" in column 1; a blank line only blanks in columns 1 to 10.
bool IsCommentOrBlankLine(Parser &p) {
    if (p.GetString(1, 1, Parser::StringStripping_None) == "#")
        return true;
    // Columns 1 to 10 include the old code at 5 to 7, so a line whose text starts only at column
    // 73 counts as blank and is skipped.
    return p.GetString(1, 10, Parser::StringStripping_Both).IsEmpty();
}

// The first flyover record of the aircraft and engine with the operational power code, or null.
const Dravik_Noisefile_Record *FindRecord(const Dravik_Noisefile &db, const KV_String &aircraft,
                                          const KV_String &engine, int32_t code) {
    // The query does not take the power code, so its matches are walked until one has it; later
    // matches are ignored.
    for (auto it = db.GetMatchingRecords_Flyover(aircraft, engine); it.IsValid(); it.Increment())
        if (it.Value().OperationPowerCode == code)
            return &it.Value();
    return nullptr;
}

// Compares the text, ignoring case, with the names of three codes. No return follows RaiseError,
// so this function depends on that call not coming back.
Dravik_Noisefile_InterpolationCodeType GetInterpolationCode(Parser &p) {
    const KV_String text = p.GetString(133, 140, Parser::StringStripping_Both);
    const Dravik_Noisefile_InterpolationCodeType codes[] = {Dravik_Noisefile_InterpolationCode_Variable,
                                                            Dravik_Noisefile_InterpolationCode_Parallel,
                                                            Dravik_Noisefile_InterpolationCode_Fixed};
    for (const Dravik_Noisefile_InterpolationCodeType code : codes)
        if (KV_ToUpper(text) == KV_ToUpper(Dravik_Noisefile_InterpolationCodeToName(code)))
            return code;
    p.RaiseError("The text " + Quoted(text) +
                 " is not a valid interpolation code name.  Expected one of the following: " +
                 Quoted(Dravik_Noisefile_InterpolationCodeToName(codes[0])) + ", " +
                 Quoted(Dravik_Noisefile_InterpolationCodeToName(codes[1])) + ", or " +
                 Quoted(Dravik_Noisefile_InterpolationCodeToName(codes[2])) + ".");
}

// The database checks narrow step by step: aircraft alone, aircraft with engine, then both with
// the power code. The message therefore tells which part of the combination has no record.
OldToNewAircraftTableEntryType ReadEntry(Parser &p, const Dravik_Noisefile &db,
                                         const Dravik_RivvelOldToNewAircraftCodeTable &table) {
    OldToNewAircraftTableEntryType entry;
    entry.OldCode = p.GetInt32(5, 7, -AnyInt - 1, AnyInt);
    // Repeats are looked up in the caller's map, so codes that were in it before the load count as
    // well.
    if (table.ContainsKey(entry.OldCode))
        p.RaiseError("Old AC Code " + KV_ToString(entry.OldCode) + " is repeated");
    entry.Aircraft = p.GetString(73, 92, Parser::StringStripping_Both);
    if (!db.ContainsRecords_Flyover(entry.Aircraft, KV_String()))
        p.RaiseError("There are no NOISEFILE flyover records for aircraft " + Quoted(entry.Aircraft) + ".");
    entry.Engine = p.GetString(95, 114, Parser::StringStripping_Both);
    if (!db.ContainsRecords_Flyover(entry.Aircraft, entry.Engine))
        p.RaiseError("There are no NOISEFILE flyover records for aircraft " + Quoted(entry.Aircraft) +
                     " and engine " + Quoted(entry.Engine) + ".");
    entry.OperationalPowerCode = p.GetInt32(122, 123, 0, AnyInt);
    const KV_String codeNames = "aircraft " + Quoted(entry.Aircraft) + ", engine " + Quoted(entry.Engine) +
                                ", and Operational Power Code " + KV_ToString(entry.OperationalPowerCode) +
                                ".";
    const Dravik_Noisefile_Record *record =
        FindRecord(db, entry.Aircraft, entry.Engine, entry.OperationalPowerCode);
    if (!record)
        p.RaiseError("There are no NOISEFILE flyover records for " + codeNames);
    entry.InterpolationCode = GetInterpolationCode(p);
    entry.PowerUnits = p.GetString(145, 150, Parser::StringStripping_Both);
    // The units must match, ignoring case, those of at least one power setting of the record; with
    // no settings at all this stays false and the line is rejected.
    bool known = false;
    for (int32_t i = 0; i < record->PowerSettings.GetNumElements(); ++i)
        known = known || KV_ToUpper(record->PowerSettings[i].Units) == KV_ToUpper(entry.PowerUnits);
    if (!known)
        p.RaiseError("The power units " + Quoted(entry.PowerUnits) + " are not recognized for " + codeNames);
    return entry;
}
} // namespace

KV_FileName GetRivvelOldToNewAircraftCodeTableFileName() {
    return KV_FileName(Dravik_GetRivvelDirectory() + "Rivvel Old-to-New Aircraft Code Table.txt");
}

// The map is not cleared first, and entries stored before a bad line stay in it when the error
// ends the read.
void LoadRivvelOldToNewAircraftCodeTable(const KV_FileName &fileName,
                                         Dravik_RivvelOldToNewAircraftCodeTable &table) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
    Parser p(fileName, KV_String(), 0);
    while (p.DataAvailable()) {
        if (!IsCommentOrBlankLine(p)) {
            const OldToNewAircraftTableEntryType entry = ReadEntry(p, db, table);
            table[entry.OldCode] = entry;
        }
        // Runs for skipped lines too; otherwise a comment would hold the loop on the same line.
        p.AdvanceToNextLine();
    }
}

void LoadRivvelOldToNewAircraftCodeTable(Dravik_RivvelOldToNewAircraftCodeTable &table) {
    LoadRivvelOldToNewAircraftCodeTable(GetRivvelOldToNewAircraftCodeTableFileName(), table);
}
