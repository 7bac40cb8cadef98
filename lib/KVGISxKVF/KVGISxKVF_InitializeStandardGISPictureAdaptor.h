#pragma once
// The map form of the picture adaptor set-up: on top of the area and scale, the level of detail
// the exported or printed map is drawn with (automatic, as the model map control shows it now, all
// details, or that of a given scale). A manual scale is a map scale here: 1 : n is n / 1000 user
// units (metres) per millimetre.

#include "KVGIS_MapScale.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVPICxKVF_InitializeStandardPictureAdaptor.h"

class KVGISxKVF_GISPictureGlyph;

class KVGISxKVF_InitializeStandardGISPictureAdaptorOptions
    : public KVPICxKVF_InitializeStandardPictureAdaptorOptions {
public:
    enum LevelOfDetailType : int32_t {
        LevelOfDetail_Automatic = 0,
        LevelOfDetail_SameAsScreen = 1,
        LevelOfDetail_AllDetails = 2,
        LevelOfDetail_Manual = 3,
    };

    ~KVGISxKVF_InitializeStandardGISPictureAdaptorOptions() override;

    void SetToDefault();
    void SetScaleMethodToManual(const KVGIS_MapScale &scale);
    KVGIS_MapScale GetManualMapScale() const;
    void SetLevelOfDetailToAutomatic() { LevelOfDetail = LevelOfDetail_Automatic; }
    void SetLevelOfDetailToSameAsScreen() { LevelOfDetail = LevelOfDetail_SameAsScreen; }
    void SetLevelOfDetailToAllDetails() { LevelOfDetail = LevelOfDetail_AllDetails; }
    void SetLevelOfDetailToManual(const KVGIS_MapScale &scale) {
        LevelOfDetail = LevelOfDetail_Manual;
        LevelOfDetailManualScale = scale;
    }
    LevelOfDetailType GetLevelOfDetail() const { return LevelOfDetail; }
    const KVGIS_MapScale &GetLevelOfDetailManualScale() const { return LevelOfDetailManualScale; }

private:
    LevelOfDetailType LevelOfDetail = LevelOfDetail_Automatic;
    KVGIS_MapScale LevelOfDetailManualScale{KVGIS_MapScale::DefaultScaleRatio};
};

// The model map control may be null unless the options ask for its view or its level of detail.
void KVGISxKVF_InitializeStandardGISPictureAdaptor(
    KVGIS_StandardGISPictureAdaptor &adaptor, const KVGISxKVF_GISPictureGlyph *modelGlyph,
    const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &options);
