// The CADRG layer dialog reached through the layer's DisplayOptionsDialogBox once start-up has
// filled the hook, driven by injected mouse and keys: a new record's values shown, the limits of
// the adjustments (the edge values taken, one step beyond refused and the dialog kept open),
// Cancel leaving the record alone, and a hand-edited record's out-of-range values shown clamped.

#include "KVGISxKVFLayerDialogTestSupport.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVGIS_CADRGMapLayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The steps of a dialog program are lambdas without captures, so they reach the layer through this
// one static object. Each test assigns a new CADRG layer to it before running its program.
KVGIS_MapLayer &Layer() {
    static KVGIS_MapLayer layer;
    return layer;
}

// The cast is unchecked: it holds only once a test has put the result of KVGIS_GetCADRGMapLayer
// into Layer().
const CADRGMapLayerOptions &LayerOptions() {
    return static_cast<const KVGIS_CADRGMapLayerRef *>(Layer().GetRef())->GetOptions();
}

std::string Describe(const CADRGMapLayerOptions &o) {
    std::ostringstream s;
    s << Str(o.TableOfContentsFile.GetPathName()) << " " << o.BrightnessAmount << " " << o.ContrastAmount
      << " " << o.CorrectionOffsetInLongLat.x << " " << o.CorrectionOffsetInLongLat.y;
    return s.str();
}

// The inputs are looked up by these texts, so they must match the dialog's labels character for
// character, the degree sign as the single byte B0 included.
const char *const Brightness = "Brightness adjustment (-100 to 100):";
const char *const Contrast = "Contrast adjustment (-100 to 100):";
const char *const Longitude = "Longitude Tweak (-0.1 to 0.1 \xB0):";
const char *const Latitude = "Latitude Tweak (-0.1 to 0.1 \xB0):";

// What the front dialog shows, in the order of the record.
std::string Shown() {
    // Reads the text in each input, not its numeric value, so the expected strings also pin down
    // how the numbers are formatted.
    std::ostringstream s;
    s << Str(Labelled<KVF_FileNameInputGlyph>("Table of contents file:")->GetValue().GetPathName());
    for (const char *label : {Brightness, Contrast, Longitude, Latitude})
        s << " " << Str(Labelled<KVF_FloatInputGlyph>(label)->GetText());
    return s.str();
}

// The filters the file input's browser offers.
std::string OfferedFilters() {
    std::ostringstream s;
    const KVF_FilterOptionsInfoStruct filters =
        Labelled<KVF_FileNameInputGlyph>("Table of contents file:")->GetFilterOptionsInfo();
    for (auto f = filters.Filters.GetIterator(); f.IsValid(); f.Increment()) {
        // Gives the quoted filter name followed by its extensions, each after a blank, as in
        // 'CADRG Table of Contents File' .TOC.
        s << "'" << Str(f.Value().Name) << "'";
        for (auto e = f.Value().Extensions.GetIterator(); e.IsValid(); e.Increment())
            s << " " << Str(e.Value());
    }
    return s.str();
}

void OpenDialog() {
    RunLater([] { Layer().DisplayOptionsDialogBox(); });
}

void Type(const char *label, const char *text) {
    ReplaceText(Labelled<KVF_FloatInputGlyph>(label), text);
}

} // namespace

TEST(KVGISxKVF_CADRGMapLayerOptionsDialogBox, ANewRecordShowsItsDefaultsAndTheLimitsHold) {
    RUN_IN_A_FRESH_PROCESS();
    // Static because the steps capture nothing. They fill these while the program runs, and the
    // expectations read them after RunProgramHere has returned.
    static std::string shownAtOpen, filters, afterRefusal, refusedLongitude, stillOpen;
    Layer() = KVGIS_GetCADRGMapLayer();
    RunProgramHere([] { return new WidePlacingRecorder; },
                   {
                       [] { OpenDialog(); },
                       [] {
                           shownAtOpen = Shown();
                           filters = OfferedFilters();
                           Type(Brightness, "100.5");
                       },
                       [] { ClickButton("&OK"); },
                       // The refusal's message in front: Enter closes it, the dialog stays.
                       [] { TypeKeyAndGoOn(VK_RETURN); },
                       [] {
                           // The refused OK must not have written anything, so the record still
                           // reads 30. The limit itself, 100, then replaces the refused 100.5.
                           afterRefusal = Describe(LayerOptions());
                           Type(Brightness, "100");
                       },
                       [] { Type(Contrast, "-100"); },
                       [] { Type(Longitude, "0.11"); },
                       [] { ClickButton("&OK"); },
                       [] { TypeKeyAndGoOn(VK_RETURN); },
                       [] {
                           // Brightness 100 and contrast -100 were valid by now, but the refused
                           // longitude of 0.11 holds back the whole record: it still shows 30 and
                           // -70.
                           refusedLongitude = Describe(LayerOptions());
                           Type(Longitude, "0.1");
                       },
                       [] { Type(Latitude, "-0.1"); },
                       [] { ClickButton("&OK"); },
                       [] { OpenDialog(); },
                       [] { Type(Brightness, "5"); },
                       [] {
                           // Taken before Cancel: the typed 5 stands beside the values confirmed
                           // by the earlier OK. The record itself must keep its 100.
                           stillOpen = Shown();
                           ClickButton("&Cancel");
                       },
                   });
    EXPECT_EQ(shownAtOpen, "A.TOC 30 -70 0 0");
    EXPECT_EQ(filters, "'CADRG Table of Contents File' .TOC");
    EXPECT_EQ(afterRefusal, "A.TOC 30 -70 0 0");
    EXPECT_EQ(refusedLongitude, "A.TOC 30 -70 0 0");
    EXPECT_EQ(stillOpen, "A.TOC 5 -100 0.1 -0.1");
    // Cancel kept the confirmed values.
    EXPECT_EQ(Describe(LayerOptions()), "A.TOC 100 -100 0.1 -0.1");
}

TEST(KVGISxKVF_CADRGMapLayerOptionsDialogBox, AHandEditedRecordShowsClampedAndChangesOnlyOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string shown, afterCancel;
    // Each number lies beyond one of its limits: 250 above 100, -101 below -100, 0.5 above 0.1 and
    // -3 below -0.1. Clamping therefore yields 100, -100, 0.1 and -0.1.
    CADRGMapLayerOptions odd;
    odd.TableOfContentsFile = KV_FileName("charts/RPF/A.TOC");
    odd.BrightnessAmount = 250;
    odd.ContrastAmount = -101;
    odd.CorrectionOffsetInLongLat = KV_Point<double>(0.5, -3);
    Layer() = KVGIS_GetCADRGMapLayer();
    // Written straight into the layer, past the dialog, so the record really holds the
    // out-of-range values when the dialog opens.
    static_cast<KVGIS_CADRGMapLayerRef *>(Layer().GetMutableRef())->SetOptions(odd);
    RunProgramHere([] { return new WidePlacingRecorder; }, {
                                                               [] { OpenDialog(); },
                                                               [] {
                                                                   shown = Shown();
                                                                   ClickButton("&Cancel");
                                                               },
                                                               [] {
                                                                   // Describes the record before the second opening,
                                                                   // whose OK without any typing writes the clamped
                                                                   // values back.
                                                                   afterCancel = Describe(LayerOptions());
                                                                   OpenDialog();
                                                               },
                                                               [] { ClickButton("&OK"); },
                                                           });
    EXPECT_EQ(shown, "charts/RPF/A.TOC 100 -100 0.1 -0.1");
    // Compared with the odd record itself: showing clamped values and cancelling must leave 250
    // and -101 in place.
    EXPECT_EQ(afterCancel, Describe(odd));
    EXPECT_EQ(Describe(LayerOptions()), "charts/RPF/A.TOC 100 -100 0.1 -0.1");
}
