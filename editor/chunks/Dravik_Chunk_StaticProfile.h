#pragma once
// The static profile chunk type: the engine run-ups of one aircraft, facing one heading on one
// static pad, as an ordered list of run-up steps. The aircraft with its engine, noise suppressor
// and power units is named as the noise databases name it; its class (not stored) decides which
// segment fields count. Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_StaticProfileSegment.h"

#include "KV_Array.h"
#include "KV_FieldList.h"

class Dravik_Chunk_StaticProfile : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk_StaticProfile();
    static const KV_FieldList<Dravik_Chunk_StaticProfile> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_StaticProfile(*this); }
    const char *GetLinkKey() const override { return "StaticPad"; }
    // The linked pad's view, else the default one.
    Dravik_BBox GetDefaultHomeView() const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::optional<KV_String> GetPowerTheRunUses(const KV_String &path) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool flag) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;

    KV_UID GetStaticPad() const { return GetLinkedChunk(); }
    void SetStaticPad(const KV_UID &id) { SetLinkedChunk(id); }
    const KV_Array<Dravik_StaticProfileSegment> &GetSegments() const { return Segments; }
    void SetSegments(const KV_Array<Dravik_StaticProfileSegment> &value) {
        NoteUpdate();
        Segments = value;
    }
    // Degrees magnetic: the direction the aircraft faces on the pad.
    double GetHeading() const { return Heading; }
    void SetHeading(double value) {
        NoteUpdate();
        Heading = value;
    }
    // As entered: a case's substitution may stand for it. Setting it leaves the engine,
    // suppressor and power units alone.
    const KV_String &GetAircraft() const { return Aircraft; }
    void SetAircraft(const KV_String &value) {
        NoteUpdate();
        Aircraft = value;
    }
    const KV_String &GetEngine() const { return Engine; }
    void SetEngine(const KV_String &value) {
        NoteUpdate();
        Engine = value;
    }
    const KV_String &GetNoiseSuppressor() const { return NoiseSuppressor; }
    void SetNoiseSuppressor(const KV_String &value) {
        NoteUpdate();
        NoiseSuppressor = value;
    }
    const KV_String &GetPowerUnits() const { return PowerUnits; }
    void SetPowerUnits(const KV_String &value) {
        NoteUpdate();
        PowerUnits = value;
    }

    // The class of the aircraft after substitution.
    Dravik_Chunk_StaticProfileClassType GetProfileClass() const;
    // The default static aircraft of the current case's models: Tessam's when the case runs it,
    // else Orvat's when it runs Orvat and its list has one, else Tessam's.
    static KV_String GetDefaultValue_Aircraft();

private:
    double Heading;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
    KV_String PowerUnits;
    KV_Array<Dravik_StaticProfileSegment> Segments;

    void CheckAircraft(Dravik_MessageSetGenerator &generator) const;
    void CheckSegments(Dravik_MessageSetGenerator &generator) const;
};

KV_UID Dravik_GetStaticProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetStaticProfileChunkType();
Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_StaticProfile *> Dravik_GetStaticProfiles(Dravik_Case &aCase);
