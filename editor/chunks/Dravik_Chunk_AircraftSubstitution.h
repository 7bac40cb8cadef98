#pragma once
// The aircraft substitution chunk type: a new aircraft name that no noise model knows, computed
// as a substitution aircraft that one does. The chunk's name is made from the two. Its type
// registers itself; the adders and finders below are its case access.

#include "Dravik_Chunk.h"
#include "Dravik_Symbols.h"

#include "KV_FieldList.h"
#include "KV_Iterator.h"
#include "KV_String.h"

class Dravik_Case;
class Dravik_ChunkType;
class Dravik_MessageSetGenerator;

class Dravik_Chunk_AircraftSubstitution : public Dravik_Chunk {
public:
    Dravik_Chunk_AircraftSubstitution();
    static const KV_FieldList<Dravik_Chunk_AircraftSubstitution> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_AircraftSubstitution(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool flag) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;

    const KV_String &GetNewAircraftName() const { return NewAircraftName; }
    const KV_String &GetSubstitutionAircraft() const { return SubstitutionAircraft; }
    void SetNewAircraftName(const KV_String &name);
    void SetSubstitutionAircraft(const KV_String &name);
    // Names the chunk "new name / substitution aircraft".
    void SetSynthesizedName();

    // The default flyover aircraft of the first of the current case's models that has one.
    static KV_String GetDefaultValue_SubstitutionAircraft();

private:
    KV_String NewAircraftName;
    KV_String SubstitutionAircraft;
};

// The substitution's own text symbols, offered before those of every chunk.

KV_UID Dravik_GetAircraftSubstitutionChunkTypeId();
const Dravik_ChunkType *Dravik_GetAircraftSubstitutionChunkType();
Dravik_Chunk_AircraftSubstitution *Dravik_AddAircraftSubstitution(Dravik_Case &aCase);
Dravik_Chunk_AircraftSubstitution *Dravik_AddAircraftSubstitution(const KV_UID &instanceId,
                                                                  Dravik_Case &aCase);
Dravik_Chunk_AircraftSubstitution *Dravik_GetAircraftSubstitution(const KV_UID &instanceId,
                                                                  Dravik_Case &aCase);
Dravik_Chunk_AircraftSubstitution *Dravik_GetAircraftSubstitution(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_AircraftSubstitution *> Dravik_GetAircraftSubstitutions(Dravik_Case &aCase);

// The check across the case's substitutions: each new aircraft name is defined once. Registered as a
// check-case callback at start-up.
void PerformGlobalAircraftSubstitutionCaseCheck(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
