#pragma once
// What the six spreadsheet commands (the exports and imports of flight, airspace and static
// operations) share around their workbooks: the chunk type of a command's options, one system
// chunk per case that keeps what the user chose the last time (the workbook, the columns, what to
// do with what is missing) so that the next export or import starts from it; the case's daily
// periods; the columns a user may add to an export; and the bracket of a command run by the user.

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"

#include "KV_Assert.h"
#include "KV_FileName.h"
#include "KV_UID.h"

#include <cstdint>
#include <functional>
#include <vector>

template <class Options> class Dravik_SpreadsheetOptionsChunkType : public Dravik_ChunkType {
public:
    Dravik_SpreadsheetOptionsChunkType(const KV_UID &typeId, const char *name)
        : Dravik_ChunkType(typeId, name, name, InstanceNumber_Single, Category_System,
                           Dravik_NoiseModelIdSet(~0u), 0, KV_String(), 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Options; }
};

// The case's options chunk of the type; a case always holds it, so a missing one is a programming
// error of the command named by sourceFile.
template <class Options>
Options &Dravik_GetSpreadsheetOptions(const KV_UID &typeId, Dravik_Case &aCase, const char *sourceFile) {
    auto *options = dynamic_cast<Options *>(aCase.GetChunkByInstanceId(typeId));
    KV_AssertText(options != nullptr, "options", sourceFile);
    return *options;
}

// The case's daily periods, 2 or 3; a case without its site counts 2 (a programming error).
int32_t Dravik_SpreadsheetNumDailyPeriods(Dravik_Case &aCase);

// The sorting and filtering keys of the profile type that a user may add as columns: those the
// case offers less the ones every export writes, in the case's order.
std::vector<KV_UID> Dravik_SpreadsheetOptionalKeys(const KV_UID &profileTypeId,
                                                   const std::vector<KV_UID> &alwaysWritten,
                                                   Dravik_Case &aCase);

// Runs a command the user chose, bracketed as a user action.
void Dravik_RunSpreadsheetCommand(const std::function<void()> &command);

// The default workbook of an export: in the folder of the current case file, named after the
// case file's base name followed by the suffix.
KV_FileName Dravik_GetDefaultSpreadsheetFileName(const KV_String &suffix);
