#pragma once
// What the six spreadsheet commands (the exports and imports of flight, airspace and static
// operations) share around their workbooks: the chunk of a command's options and its type, one
// system chunk per case that keeps what the user chose the last time (the workbook, the columns,
// what to do with what is missing) so that the next export or import starts from it; the case's daily
// periods; the columns a user may add to an export and their stored list; the adjustment of an
// import's columns to the daily periods; the query that asks the user for a command's options;
// and the bracket of a command run by the user.

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SpreadsheetFile.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_Set.h"
#include "KV_UID.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// The last column an import's options can name: ZZ.
constexpr int32_t Dravik_SpreadsheetMaxColumn = 702;
// A column below the first names none (the evening's, in a case without evenings); no column is
// stored below this one.
constexpr int32_t Dravik_SpreadsheetNoColumn = -1;

// The default workbook of a command: in the folder of the current case file, named after the
// case file's base name followed by the suffix.
KV_FileName Dravik_GetDefaultSpreadsheetFileName(const KV_String &suffix);
// What the default workbooks of flight, airspace and static operations add to the case file's base
// name; the import of a kind reads the workbook its export writes.
KV_String Dravik_GetDefaultFlightOperationsSpreadsheetSuffix();
KV_String Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix();
KV_String Dravik_GetDefaultStaticOperationsSpreadsheetSuffix();

// The keys the flight and airspace exports' "Columns" pages offer: all but those every such
// export writes.
std::vector<KV_UID> Dravik_FlightOperationsExportOptionalKeys(Dravik_Case &aCase);
std::vector<KV_UID> Dravik_AirspaceOperationsExportOptionalKeys(Dravik_Case &aCase);

// The keys an export writes as further columns, stored as the sequence "ExtraColumns" in their
// set's order, so that a loaded case saves and hashes as it was.
void Dravik_SetSpreadsheetColumnKeys(KV_RegistryFolder *folder, const KV_Set<KV_UID> &keys);
// Reads the stored keys into the set; false, with the set as it was, when the folder holds none.
bool Dravik_GetSpreadsheetColumnKeys(const KV_RegistryFolder *folder, KV_Set<KV_UID> &keys);
void Dravik_HashSpreadsheetColumnKeys(KV_Hasher &h, const KV_Set<KV_UID> &keys);

// The kinds of the options chunks' fields: the named workbook, hashed as its path as given; a
// column, a stored one past the last selectable column loading as that column; the further
// columns under "ExtraColumns" (a missing sequence gives the default); an export's filter.
extern const KV_FieldKind<KV_FileName> Dravik_FieldKind_SpreadsheetFileName;
extern const KV_FieldKind<int32_t> Dravik_FieldKind_SpreadsheetColumn;
extern const KV_FieldKind<KV_Set<KV_UID>> Dravik_FieldKind_SpreadsheetColumnKeys;
extern const KV_FieldKind<Dravik_FilteringOptions> Dravik_FieldKind_SpreadsheetFilter;

// One stored option after a command's file (and an export's filter): a 32-bit integer or a flag
// under its key. A column is held within the selectable columns when it is loaded, and one below
// Dravik_SpreadsheetNoColumn is named by the case check; an action is a choice of 0 to HighestChoice,
// the answers its dialog offers, and beyond them a damaged field. The chunk's field list takes the
// table's rows in their order.
template <class Options> struct Dravik_SpreadsheetOptionsField {
    const char *Key;
    int32_t Options::*Int = nullptr;
    bool Options::*Flag = nullptr;
    bool IsColumn = false;
    int32_t HighestChoice = 1;
};

// A file method: the default workbook (0) or the file the user named (1).
inline constexpr int32_t Dravik_SpreadsheetHighestFilenameMethod = 1;

// How a command keeps its options in the case: the suffix of its default workbook, the key of its
// file method, its further options in their stored and hashed order, and for an export the
// profile type its filter applies to and the further columns of a new case.
template <class Options> struct Dravik_SpreadsheetOptionsLayout {
    KV_String (*DefaultFileSuffix)();
    const char *FilenameMethodKey;
    std::vector<Dravik_SpreadsheetOptionsField<Options>> Fields;
    KV_UID (*FilteredTypeId)() = nullptr;
    KV_Set<KV_UID> DefaultColumnKeys = {};
};

// The options chunk of a command: the options, stored as the file method and file, the export's
// filter, the further fields and the export's further columns, in that order. An option missing
// from a stored folder takes its value in a new case. The options are what the next command starts
// from, no edit of the case: they enter the full checksum only.
template <class Options, const Dravik_SpreadsheetOptionsLayout<Options> &(*Layout)()>
class Dravik_SpreadsheetOptionsChunk : public Dravik_Chunk, public Options {
public:
    using OptionsType = Options;

private:
    static constexpr bool HasFilter = requires(Options o) { o.FilteringOptions; };
    static constexpr bool HasColumnKeys = requires(Options o) { o.ExtraColumns; };

public:
    Dravik_SpreadsheetOptionsChunk() { GetFieldList().SetToDefaults(*this); }

    static const KV_FieldList<Dravik_SpreadsheetOptionsChunk> &GetFieldList() {
        using Chunk = Dravik_SpreadsheetOptionsChunk;
        static const Dravik_ChunkFieldList<Chunk> list([](KV_FieldList<Chunk> &l) {
            const Options defaults;
            Dravik_HoldToChoices(l.Add(Layout().FilenameMethodKey,
                                       static_cast<int32_t Chunk::*>(&Options::FilenameMethod),
                                       KV_FieldKind_Int32, 0, KV_FieldChecksum_Full),
                                 0, Dravik_SpreadsheetHighestFilenameMethod);
            l.Add("ManualFilename", static_cast<KV_FileName Chunk::*>(&Options::ManualFilename),
                  Dravik_FieldKind_SpreadsheetFileName, KV_FileName(), KV_FieldChecksum_Full);
            if constexpr (HasFilter)
                l.Add("FilteringOptions",
                      static_cast<Dravik_FilteringOptions Chunk::*>(&Options::FilteringOptions),
                      Dravik_FieldKind_SpreadsheetFilter, DefaultFiltering(), KV_FieldChecksum_Full);
            for (const Dravik_SpreadsheetOptionsField<Options> &f : Layout().Fields) {
                if (f.Int && f.IsColumn)
                    Dravik_HoldToPageLimits(l.Add(f.Key, static_cast<int32_t Chunk::*>(f.Int),
                                                  Dravik_FieldKind_SpreadsheetColumn, defaults.*f.Int,
                                                  KV_FieldChecksum_Full),
                                            Dravik_SpreadsheetNoColumn, Dravik_SpreadsheetMaxColumn);
                else if (f.Int)
                    Dravik_HoldToChoices(l.Add(f.Key, static_cast<int32_t Chunk::*>(f.Int),
                                               KV_FieldKind_Int32, defaults.*f.Int, KV_FieldChecksum_Full),
                                         0, f.HighestChoice);
                else
                    l.Add(f.Key, static_cast<bool Chunk::*>(f.Flag), KV_FieldKind_Bool, defaults.*f.Flag,
                          KV_FieldChecksum_Full);
            }
            if constexpr (HasColumnKeys)
                l.Add("ExtraColumns", static_cast<KV_Set<KV_UID> Chunk::*>(&Options::ExtraColumns),
                      Dravik_FieldKind_SpreadsheetColumnKeys, Layout().DefaultColumnKeys,
                      KV_FieldChecksum_Full);
        });
        return list;
    }

    void SaveToFolder(KV_RegistryFolder *folder) const override {
        Dravik_Chunk::SaveToFolder(folder);
        GetFieldList().Save(*this, folder);
    }

    void LoadFromFolder(const KV_RegistryFolder *folder) override {
        Dravik_Chunk::LoadFromFolder(folder);
        GetFieldList().Load(*this, folder);
    }

    Dravik_Chunk *Clone() const override { return new Dravik_SpreadsheetOptionsChunk(*this); }

    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override {
        GetFieldList().Hash(*this, {&undo, &list, &full});
    }

    // The workbook the command reads or writes with these options.
    KV_FileName GetFileNameToUse() const {
        return Dravik_SpreadsheetFileNameToUse(this->FilenameMethod, this->ManualFilename, [] {
            return Dravik_GetDefaultSpreadsheetFileName(Layout().DefaultFileSuffix());
        });
    }

private:
    static Dravik_FilteringOptions DefaultFiltering() {
        return Dravik_FilteringOptions(Layout().FilteredTypeId(),
                                       Dravik_FilteringOptions::FilterMethod_PassAll);
    }
};

// The chunk type of a command's options chunk: a single system chunk that every case holds. A
// case without it is a programming error of the command named by sourceFile.
template <class Chunk> class Dravik_SpreadsheetOptionsChunkType : public Dravik_ChunkType {
public:
    Dravik_SpreadsheetOptionsChunkType(const KV_UID &typeId, const char *name, const char *sourceFile)
        : Dravik_ChunkType(typeId, name, name, InstanceNumber_Single, Category_System,
                           Dravik_NoiseModelIdSet(~0u), 0, KV_String(), 99999),
          SourceFile(sourceFile) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Chunk; }
    // The options are kept as the user set them.
    bool ReadsEveryStoredValueAsItStands() const override { return true; }

    // The current case's options.
    Chunk &GetCurrent() const {
        auto *options = dynamic_cast<Chunk *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(GetId()));
        KV_AssertText(options != nullptr, "options", SourceFile);
        return *options;
    }

private:
    const char *SourceFile;
};

// The case's daily periods, 2 or 3; a case without its site counts 2 (a programming error).
int32_t Dravik_SpreadsheetNumDailyPeriods(Dravik_Case &aCase);

// The sorting and filtering keys of the profile type that a user may add as columns: those the
// case offers less the ones every export writes, in the case's order.
std::vector<KV_UID> Dravik_SpreadsheetOptionalKeys(const KV_UID &profileTypeId,
                                                   const std::vector<KV_UID> &alwaysWritten,
                                                   Dravik_Case &aCase);

// An operations import's columns adapted to the case's daily periods: with three periods an
// evening column goes in right after the day column and the columns behind it move one place
// right, as in a file exported from such a case (a column moved right stays within the
// selectable columns); back in two periods it goes again and they move back. Notes the update on
// the options chunk only when a column changes.
void Dravik_FixUpSpreadsheetEveningColumn(Dravik_Chunk &options, int32_t &dayColumn, int32_t &eveningColumn,
                                          const std::vector<int32_t *> &otherColumns);

// Asks the user for a command's options before it runs: the query edits them in place, noting
// each change on their chunk first, and answers false on Cancel. The editor installs one query per
// options type; with none installed (a batch run, a test) the options stand as the case holds them.
template <class Options>
using Dravik_SpreadsheetOptionsQuery = std::function<bool(Dravik_Chunk &, Options &)>;

template <class Options> Dravik_SpreadsheetOptionsQuery<Options> &Dravik_SpreadsheetOptionsQuerySlot() {
    static Dravik_SpreadsheetOptionsQuery<Options> query;
    return query;
}

// Installs the query (an empty one removes it) and answers the one installed before.
template <class Options>
Dravik_SpreadsheetOptionsQuery<Options>
Dravik_SetSpreadsheetOptionsQuery(Dravik_SpreadsheetOptionsQuery<Options> query) {
    return std::exchange(Dravik_SpreadsheetOptionsQuerySlot<Options>(), std::move(query));
}

// Asks the installed query, if any; the user's Cancel throws KV_CancelCurrentOperationException,
// which ends the command as every cancelled command ends.
template <class Options> void Dravik_AskSpreadsheetOptions(Dravik_Chunk &chunk, Options &options) {
    const Dravik_SpreadsheetOptionsQuery<Options> &query = Dravik_SpreadsheetOptionsQuerySlot<Options>();
    if (query && !query(chunk, options))
        throw KV_CancelCurrentOperationException();
}

// Runs a command the user chose, bracketed as a user action.
void Dravik_RunSpreadsheetCommand(const std::function<void()> &command);

// Runs a command the user chose on the current case's options of the type: prepared (an import's
// columns adapted), asked for, then the command's work.
template <class Chunk>
void Dravik_RunSpreadsheetOptionsCommand(
    const Dravik_SpreadsheetOptionsChunkType<Chunk> &type,
    const std::type_identity_t<std::function<void(Chunk &)>> &work,
    const std::type_identity_t<std::function<void(Chunk &)>> &prepare = {}) {
    Dravik_RunSpreadsheetCommand([&] {
        Chunk &options = type.GetCurrent();
        if (prepare)
            prepare(options);
        Dravik_AskSpreadsheetOptions<typename Chunk::OptionsType>(options, options);
        work(options);
    });
}
