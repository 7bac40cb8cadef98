// The map inputs: coordinate inputs in the long-lat degree-minute-second layout (latitude first),
// the varying-zone UTM layout and a named local X-Y system, a latitude input, a datum input and a
// coordinate-system input; then the datum chooser and the coordinate-system chooser (on its
// Lambert Conformal Conic pane) over the main window.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_DatumInputGlyph.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

// Longitude first, then latitude, in degrees: x is -117.8765 (west) and y is 34.9054 (north).
const KVGIS_Point Site(-117.8765, 34.9054);

KVGISxKVF_CoordinateInputGlyph *PointIn(const KVGIS_CoordinateSystem &system) {
    // The first system is the one the input shows; the second, WGS84 long-lat, is the one Site is
    // written in. That lets the same value be set whichever system is passed.
    auto *input = new KVGISxKVF_CoordinateInputGlyph(system, KVGIS_GetWGS84LongLatCoordinateSystem(), false);
    input->SetValue(Site);
    return input;
}

// The code selects the projection, and the options set afterwards must be those of the same
// projection. The centre is given as longitude then latitude, 96 west and 23 north, with standard
// parallels at 29.5 and 45.5 north. Both the inputs page and the system chooser start from this
// token.
KVGIS_CoordinateSystemInputToken LambertToken() {
    KVGIS_CoordinateSystemInputToken t;
    t.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_LambertConformalConic);
    KVGIS_CoordinateSystemOptions_LambertConformalConic o;
    o.SetCenterLongAndLat(KV_Point<double>(-96, 23));
    o.SetFirstStandardParallel(29.5);
    o.SetSecondStandardParallel(45.5);
    t.SetOptions_LambertConformalConic(o);
    t.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return t;
}

KVF_Glyph *MapInputsPage() {
    KVGIS_CoordinateSystemOptions_LongLat dms(KVGIS_CoordinateSystemOptions_LongLat::DegreesMinutesSeconds);
    // Puts latitude before longitude in the input; Site itself stays longitude first.
    dms.Order = 1;
    KVGIS_CoordinateSystemOptions_XY xy;
    xy.SetName("Range grid");
    // The reference point is the very point the input is given, so the value shown lies on the
    // local grid's reference point.
    xy.SetLongLatReferencePoint(Site);
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    column->AddToBottom(Rigid(LabelledAbove("Site, degrees, minutes and seconds:",
                                            PointIn(KVGIS_CreateCoordinateSystem_LongLat(dms)))));
    // The default UTM options name no zone here, so it comes from the point: longitude -117.8765
    // lies between -120 and -114, which is zone 11.
    column->AddToBottom(
        Rigid(LabelledAbove("Site, UTM with the zone of the point:",
                            PointIn(KVGIS_CreateCoordinateSystem_UTM(
                                KVGIS_CoordinateSystemOptions_UTM(),
                                KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)))))));
    column->AddToBottom(Rigid(LabelledAbove(
        "Site, local X-Y:", PointIn(KVGIS_CreateCoordinateSystem_XY(
                                xy, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)))))));
    auto *latitude = new KVGISxKVF_LatitudeInputGlyph;
    // A negative latitude is south of the equator: -33.25 is 33 degrees 15 minutes south.
    latitude->SetValue(-33.25);
    column->AddToBottom(Rigid(LabelledAbove("Standard parallel:", latitude)));
    auto *datum = new KVGISxKVF_DatumInputGlyph;
    datum->SetValue(KVGIS_Datum(KVGIS_Datum_WGS84));
    column->AddToBottom(Rigid(LabelledAbove("Datum:", datum)));
    auto *system =
        new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Input);
    system->SetValue(LambertToken());
    column->AddToBottom(Rigid(LabelledAbove("Coordinate system:", system)));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

// Opens an input's chooser from idle work, under the main window's tree; the page's close
// cancels it with Escape.
template <class Input> void OpenChooserOf(Input *input) {
    // The pointer is captured by value and used only when the queued action runs, so the input
    // must still exist then; the chooser pages see to that by adding it to the page's own tree.
    GallerySteps::OpenLater(KVF_ActionQueueCallback([input] {
        try {
            // Escape leaves the chooser as a cancel exception. It is caught here so that it ends
            // with this action and does not travel on into the code that runs the queue.
            input->ProcessPopupButtonPressed();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

// Lets the page's opener, which is called without arguments, find the input that DatumChooserPage
// built last. It returns a reference to the pointer so that the builder can assign through it.
KVGISxKVF_DatumInputGlyph *&DatumInput() {
    static KVGISxKVF_DatumInputGlyph *input = nullptr;
    return input;
}

KVGISxKVF_CoordinateSystemInputGlyph *&SystemInput() {
    static KVGISxKVF_CoordinateSystemInputGlyph *input = nullptr;
    return input;
}

KVF_Glyph *DatumChooserPage() {
    KVF_Glyph *background = PlainBackground();
    DatumInput() = new KVGISxKVF_DatumInputGlyph;
    // The cast takes the datum by number and checks nothing, so 100 has to stay a valid value of
    // the enumeration.
    DatumInput()->SetValue(KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(100)));
    background->AddChild(DatumInput());
    return background;
}

KVF_Glyph *SystemChooserPage() {
    KVF_Glyph *background = PlainBackground();
    SystemInput() =
        new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Input);
    // Set before the chooser is opened, since it is this value that brings the chooser up on the
    // Lambert pane.
    SystemInput()->SetValue(LambertToken());
    background->AddChild(SystemInput());
    return background;
}

} // namespace

void AddMapInputsPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"map-inputs", &MapInputsPage});
    // The lambda reads DatumInput() when the page is opened. At registration the pointer is still
    // null, so the page's builder must run before its opener; the entry below relies on the same
    // order.
    pages.push_back({"datum-chooser", &DatumChooserPage, [] { OpenChooserOf(DatumInput()); },
                     &GallerySteps::CloseWithEscape});
    pages.push_back({"coordinate-system-chooser", &SystemChooserPage, [] { OpenChooserOf(SystemInput()); },
                     &GallerySteps::CloseWithEscape});
}
