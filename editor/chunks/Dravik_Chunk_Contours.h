#pragma once
// The contours chunk, the case's one set of contour export options: the noise levels whose
// contours a run exports, the coordinate system of the shapefile, and the user's values for the
// metadata file's editable elements.

#include "Dravik_Chunk.h"
#include "Dravik_ContourMetadataSet.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KV_Array.h"
#include "KV_FieldList.h"

class Dravik_Chunk_Contours : public Dravik_Chunk {
public:
    Dravik_Chunk_Contours();
    static const KV_FieldList<Dravik_Chunk_Contours> &GetFieldList();

    void CheckCase(Dravik_MessageSetGenerator &generator) const override {
        Dravik_Chunk::CheckCase(generator);
    }
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Contours(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    // In the order given, any number.
    const KV_Array<double> &GetContourLevels() const { return ContourLevels; }
    void SetContourLevels(const KV_Array<double> &levels);
    const KVGIS_CoordinateSystemInputToken &GetContourCoordinateSystem() const {
        return ContourCoordinateSystem;
    }
    void SetContourCoordinateSystem(const KVGIS_CoordinateSystemInputToken &token);
    const Dravik_ContourMetadataSet &GetContourMetadataSet() const { return ContourMetadataSet; }
    void SetContourMetadataSet(const Dravik_ContourMetadataSet &set);

private:
    KV_Array<double> ContourLevels;
    KVGIS_CoordinateSystemInputToken ContourCoordinateSystem;
    Dravik_ContourMetadataSet ContourMetadataSet;
};

KV_UID Dravik_GetContoursChunkTypeId();
Dravik_Chunk_Contours *Dravik_GetContours(Dravik_Case &aCase);
