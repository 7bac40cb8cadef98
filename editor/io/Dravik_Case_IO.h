#pragma once
// The case file: a whole case written to and read from disk, in the binary form of ordinary use
// (a short text header, then one zlib stream of the case folder's registry stream) or in the XML
// registry document form of development use. The case folder holds one item per registered chunk
// type, walked in the registry's order, so every type takes part by being registered. Readers
// tell the forms apart by content alone, never by file name; a saved file replaces the old one
// only once it is complete.

#include "Dravik_KeptFileParts.h"

#include "KV_DefaultedKeysNotice.h"
#include "KV_FileName.h"
#include "KV_FileReplacement.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Dravik_Case;
class KV_RegistryFolder;
struct Dravik_KeptFileParts;

enum Dravik_CaseFileFormatType : int32_t {
    Dravik_CaseFileFormat_Binary = 0,
    Dravik_CaseFileFormat_XML = 1,
};

// The binary form begins with this text (ending in one blank), then "<major>.<minor> -" and a
// line feed.
extern const KV_String Dravik_BinaryFileFormatMarkerText;
extern const KV_String Dravik_CaseDocumentTypeName;
// Its text form, 0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969, marks the XML form.
extern const KV_UID Dravik_CaseDocumentTypeUID;
constexpr int32_t Dravik_CaseFileFormatMajorVersion = 1;
constexpr int32_t Dravik_CaseFileFormatMinorVersion = 0;

// The header of the binary form as this system writes it.
const KV_String &Dravik_GetBinaryFileFormatHeaderText();

// The case folder the case file holds, in either form, with the parts kept from the file read.
void Dravik_WriteCaseFolder(Dravik_Case &aCase, KV_RegistryFolder &caseFolder);

// Writes the case; an existing file of the name is replaced only by a complete new file written
// beside it, so a failure leaves it as it was.
void Dravik_SaveCase(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_CaseFileFormatType format);
// Writes the case in binary form into the temporary file of the replacement, which the caller then
// puts in place (KV_FileReplacement::Replace); a failure throws KV_Exception, and the replacement
// removes what was written.
void Dravik_WriteCaseToReplacement(KV_FileReplacement &replacement, Dravik_Case &aCase);
// For tests: called after each block written by Dravik_WriteCaseToReplacement with the bytes
// written so far; an empty function removes it.
void Dravik_SetCaseWriteTestHook(std::function<void(int64_t bytesWritten)> hook);
// What a read of a case file tells the user beside the case, each entry a phrase naming the
// object and the key: the keys the file lacks, which took their defaults ("the key "Contact_Fax"
// of the case, which takes the default """), and, where the read was asked to, the values that
// could not be read as stored, which took their fields' defaults instead of refusing the file.
// Keys that files of earlier versions lack (Dravik_EarlierFileKeys) are not named.
// The report grows with what the file holds, never with what it lacks: it names at most a
// screenful of keys, and counts the rest by where they lie, by the notice's rule
// (KV_DefaultedKeysNotice). The keys that change a run's results (Dravik_KeyChangesResults) come
// first, each with the value taken, so that what is only counted is what changes none, unless those
// alone fill the screen.
struct Dravik_CaseFileReadReport {
    // Keys the notice does not name: how many more elements of a list of objects ("elements of
    // "HistoryEvents"") or how many more keys of one object ("keys of the grid") took defaults,
    // and whether they change a run's results.
    using Unnamed = KV_DefaultedKeysNotice::Counted;
    // The keys that took their defaults, named and counted by the notice's rule.
    KV_DefaultedKeysNotice DefaultedKeys;
    // The values repaired, named and counted alike: "fields of "Runways"", "fields of the case".
    std::vector<KV_String> RepairedValues;
    std::vector<Unnamed> MoreRepairedValues;

    // Names the repaired value, or counts it under the place it lies once the notice names no more.
    template <class Phrase> void NameRepairedValue(const KV_String &where, Phrase phrase) {
        if (RepairedValues.size() >= size_t(Dravik_MostNamedInANotice))
            KV_AddCounted(MoreRepairedValues, where, 1, false);
        else
            RepairedValues.push_back(phrase());
    }
};

// What the read does with a value that cannot be read as stored (a choice outside its list, a text
// that does not read whole, a number that is not finite): refuse the file as damaged, or give the
// field its default and name it in the report.
enum class Dravik_UnreadableValues { Refuse, TakeDefaults };

// Fills the case from the file and answers the form it had. A failure before the chunks are read
// leaves the case untouched; a failure while they are read leaves it partly filled, so callers
// read into a case of their own. A value beyond the limits of its page is kept as stored: the case
// check names it.
Dravik_CaseFileFormatType
Dravik_LoadCase(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_CaseFileReadReport *report = nullptr,
                Dravik_UnreadableValues unreadable = Dravik_UnreadableValues::Refuse);
// The one notice of the keys that took their defaults; empty when there are none.
KV_String Dravik_DescribeDefaultedKeys(const Dravik_CaseFileReadReport &report, const KV_FileName &fileName);
// The notice for a batch run in lines: the first names the file ("The case file "..." lacks keys
// that Dravik reads with their defaults"), for the run to add what it does with them; then each
// key named, a line each, and how many more there are.
std::vector<KV_String> Dravik_DefaultedKeysNoteLines(const Dravik_CaseFileReadReport &report,
                                                     const KV_FileName &fileName);
// The question whether to open the file with the values that could not be read at their defaults.
KV_String Dravik_DescribeRepairedValues(const Dravik_CaseFileReadReport &report, const KV_FileName &fileName);
// What the user is told of the parts of the file that no reader knew (the case's kept file
// parts): the file, each part by its object and key, and whether they are written back.
KV_String Dravik_DescribeUnknownFileParts(const Dravik_KeptFileParts &parts, const KV_FileName &fileName);
// Whether the file holds a case in either form; never fails.
bool Dravik_ContainsCase(const KV_FileName &fileName);
