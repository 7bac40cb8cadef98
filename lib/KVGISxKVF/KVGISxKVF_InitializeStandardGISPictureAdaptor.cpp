/*
 * Adds map scales and a level of detail to the general picture adaptor set-up. The manual drawing
 * scale is kept by the base class in user units per millimetre and converted on the way in and
 * out, while the level of detail is kept here. The set-up function runs the general part first and
 * then applies the level.
 */
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"

#include "KVGISxKVF_GISPictureGlyph.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVGISxKVF_InitializeStandardGISPictureAdaptor.cpp";
// Map-scale ratio per user unit per millimetre: 1 : n is n / 1000 metres per millimetre.
constexpr double RatioPerUserUnitPerMillimeter = 1000;

} // namespace

KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::
    ~KVGISxKVF_InitializeStandardGISPictureAdaptorOptions() = default;

void KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::SetToDefault() {
    KVPICxKVF_InitializeStandardPictureAdaptorOptions::SetToDefault();
    LevelOfDetail = LevelOfDetail_Automatic;
    LevelOfDetailManualScale = KVGIS_MapScale(KVGIS_MapScale::DefaultScaleRatio);
}

// A scale of 1 : 24000 is passed on as 24000 / 1000 = 24 user units per millimetre. The base class
// is named in the call because this method hides its namesake there.
void KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::SetScaleMethodToManual(
    const KVGIS_MapScale &scale) {
    KVPICxKVF_InitializeStandardPictureAdaptorOptions::SetScaleMethodToManual(scale.GetScaleRatio() /
                                                                              RatioPerUserUnitPerMillimeter);
}

// The inverse conversion: 24 units per millimetre give 24 * 1000, or 1 : 24000.
KVGIS_MapScale KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::GetManualMapScale() const {
    return KVGIS_MapScale(GetManualScale_UserCoordUnitsPerMillimeter() * RatioPerUserUnitPerMillimeter);
}

void KVGISxKVF_InitializeStandardGISPictureAdaptor(
    KVGIS_StandardGISPictureAdaptor &adaptor, const KVGISxKVF_GISPictureGlyph *modelGlyph,
    const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &options) {
    using Options = KVGISxKVF_InitializeStandardGISPictureAdaptorOptions;
    KVPICxKVF_InitializeStandardPictureAdaptor(adaptor, modelGlyph, options);
    switch (options.GetLevelOfDetail()) {
    // No call is made, so the adaptor keeps its own choice of detail.
    case Options::LevelOfDetail_Automatic:
        break;
    case Options::LevelOfDetail_SameAsScreen:
        KV_AssertText(modelGlyph, "ModelGISPictureGlyph", SourceFile);
        // With no model the level is left as for automatic, once the assertion has returned.
        if (modelGlyph)
            adaptor.SetLevelOfDetailScale(modelGlyph->GetCurrentScale());
        break;
    case Options::LevelOfDetail_AllDetails:
        adaptor.SetLevelOfDetailScale_ShowAllDetail();
        break;
    case Options::LevelOfDetail_Manual:
        adaptor.SetLevelOfDetailScale(options.GetLevelOfDetailManualScale());
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}
