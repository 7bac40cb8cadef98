/*
 * Carries the area and scale choices of an options object over to a picture adaptor through its
 * setters. Two independent switches do this, area first and then scale, and a choice that needs no
 * setter leaves the adaptor's value as it was.
 */
#include "KVPICxKVF_InitializeStandardPictureAdaptor.h"

#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVPICxKVF_InitializeStandardPictureAdaptor.cpp";
constexpr double WholePictureMarginInMillimeters = 5.0;

} // namespace

KVPICxKVF_InitializeStandardPictureAdaptorOptions::~KVPICxKVF_InitializeStandardPictureAdaptorOptions() =
    default;

// modelGlyph is read only for the current view, so it may be null for the whole picture.
void KVPICxKVF_InitializeStandardPictureAdaptor(
    KVPIC_StandardPictureAdaptor &adaptor, const KVPICxKVF_PictureGlyph *modelGlyph,
    const KVPICxKVF_InitializeStandardPictureAdaptorOptions &options) {
    using Options = KVPICxKVF_InitializeStandardPictureAdaptorOptions;
    switch (options.GetAreaOfInterestMethod()) {
    case Options::AreaOfInterest_WholePictureWithMargin:
        adaptor.SetMargin(WholePictureMarginInMillimeters);
        break;
    case Options::AreaOfInterest_CurrentView:
        KV_AssertText(modelGlyph, "ModelPictureGlyph", SourceFile);
        // Should execution pass the assertion without a glyph, the adaptor keeps its area and
        // margin, and the scale is still applied.
        if (modelGlyph) {
            adaptor.SetAreaOfInterest(modelGlyph->GetCurrentViewBoundingBoxInUserCoords(
                KVPICxKVF_PictureGlyph::HomeViewMargin_WholeArea));
            // Replaces any margin set earlier, so none is asked for around the view's box.
            adaptor.SetMargin(0.0);
        }
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    switch (options.GetScaleMethod()) {
    case Options::ScaleMethod_Default:
        break;
    case Options::ScaleMethod_Manual:
        adaptor.SetScale(options.GetManualScale_UserCoordUnitsPerMillimeter());
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}
