#pragma once
// The attack run chunk type. One kind of air-to-ground gunnery pass at a target: the Brisan
// aircraft and munition, the rounds fired per year with their evening and night shares, and the
// firing geometry (heading of the pass, azimuth offsets, ranges, firing angles and heights). Its
// type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KVCG_Line.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

class Dravik_Chunk_AttackRun : public Dravik_LinkingOperationChunk {
public:
    // The figure of the run about its target, in the containing case's plane coordinates. Left and
    // right are as the approaching aircraft sees them; the arcs run from the right edge to the left.
    struct AttackRunGeographicalComponentsType {
        KVCG_Line NominalAttackVector;
        KVCG_Line StartFireRangeArc;
        KVCG_Line CeaseFireRangeArc;
        KVCG_Line NominalFiringRangeArc;
        KVCG_Line LeftFiringVolumeEdge;
        KVCG_Line RightFiringVolumeEdge;
        KV_Point<double> FiringVolumeCenter{0.0, 0.0};
        KV_Point<double> TargetLocation{0.0, 0.0};
    };

    Dravik_Chunk_AttackRun();
    static const KV_FieldList<Dravik_Chunk_AttackRun> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_AttackRun(*this); }
    const char *GetLinkKey() const override { return "Target"; }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;

    KV_UID GetTarget() const { return GetLinkedChunk(); }
    void SetTarget(const KV_UID &id) { SetLinkedChunk(id); }
    // As entered: a case's substitution may stand for it. Setting it leaves the munition alone.
    const KV_String &GetAircraft() const { return Aircraft; }
    void SetAircraft(const KV_String &value) {
        NoteUpdate();
        Aircraft = value;
    }
    const KV_String &GetMunition() const { return Munition; }
    void SetMunition(const KV_String &value) {
        NoteUpdate();
        Munition = value;
    }
    long GetNumberOfRoundsFiredPerYear() const { return NumberOfRoundsFiredPerYear; }
    void SetNumberOfRoundsFiredPerYear(long value) {
        NoteUpdate();
        NumberOfRoundsFiredPerYear = int32_t(value);
    }

#define DRAVIK_ATTACK_RUN_ACCESSORS(field)                                                                   \
    double Get##field() const {                                                                              \
        return Values.field;                                                                                 \
    }                                                                                                        \
    void Set##field(double value) {                                                                          \
        NoteUpdate();                                                                                        \
        Values.field = value;                                                                                \
    }
    // Percent of the rounds.
    DRAVIK_ATTACK_RUN_ACCESSORS(PercentOfOperations_Evening)
    DRAVIK_ATTACK_RUN_ACCESSORS(PercentOfOperations_Night)
    // Degrees magnetic, toward the target.
    DRAVIK_ATTACK_RUN_ACCESSORS(NominalHeading)
    // Degrees from the nominal heading to the sector's edges.
    DRAVIK_ATTACK_RUN_ACCESSORS(LeftOffset)
    DRAVIK_ATTACK_RUN_ACCESSORS(RightOffset)
    // Metres to the target.
    DRAVIK_ATTACK_RUN_ACCESSORS(StartFireRange)
    DRAVIK_ATTACK_RUN_ACCESSORS(NominalRange)
    DRAVIK_ATTACK_RUN_ACCESSORS(CeaseFireRange)
    // Degrees.
    DRAVIK_ATTACK_RUN_ACCESSORS(MinFiringAngle)
    DRAVIK_ATTACK_RUN_ACCESSORS(MaxFiringAngle)
    // Metres.
    DRAVIK_ATTACK_RUN_ACCESSORS(MinFiringHeight)
    DRAVIK_ATTACK_RUN_ACCESSORS(MaxFiringHeight)
    DRAVIK_ATTACK_RUN_ACCESSORS(Sigma)
#undef DRAVIK_ATTACK_RUN_ACCESSORS

    // The day, evening and night shares (percent) for the site's daily periods: with two periods
    // the evening share is not used; the day takes the rest, never below 0.
    void GetPercentOfOperationsToUse(double &day, double &evening, double &night) const;

    AttackRunGeographicalComponentsType CalculateAttackRunGeographicalComponents() const;

private:
    // The numbers of the run.
    struct NumbersType {
        double PercentOfOperations_Evening = 0.0;
        double PercentOfOperations_Night = 0.0;
        double NominalHeading = 0.0;
        double LeftOffset = 15.0;
        double RightOffset = 15.0;
        double StartFireRange = 914.4; // 3000 ft
        double NominalRange = 609.6;   // 2000 ft
        double CeaseFireRange = 304.8; // 1000 ft
        double MinFiringAngle = 0.0;
        double MaxFiringAngle = 30.0;
        double MinFiringHeight = 60.96; // 200 ft
        double MaxFiringHeight = 609.6; // 2000 ft
        double Sigma = 0.1;
    };

    KV_String Aircraft;
    KV_String Munition;
    int32_t NumberOfRoundsFiredPerYear = 0;
    NumbersType Values;

    void CheckAircraft(Dravik_MessageSetGenerator &generator) const;
    void CheckFiringGeometry(Dravik_MessageSetGenerator &generator) const;
    void CheckShares(Dravik_MessageSetGenerator &generator) const;
};

KV_UID Dravik_GetAttackRunChunkTypeId();
const Dravik_ChunkType *Dravik_GetAttackRunChunkType();
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_AttackRun *> Dravik_GetAttackRuns(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultAttackRunInstanceId(Dravik_Case &aCase);
