/*
 * Lets the user choose a coordinate system with its options. A compact control shows the current
 * token as text, and its popup button opens a dialog around a large control that has an entry for
 * each system type. The token is what passes between them: the large control is loaded from it and
 * read back once the dialog has run. Loading and reading cover the panes of all types, not just
 * the selected one, so settings of the other types are kept as well. The usage bits decide which
 * controls exist, which leaves some control pointers null. Tokens from a file or the clipboard
 * pass a range check before they are shown.
 */
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ClipboardTransfer.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_KeyCodes.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_DatumInputGlyph.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cmath>
#include <functional>
#include <type_traits>

namespace {

const char *const SourceFile = "lib/KVGISxKVF/KVGISxKVF_CoordinateSystemInputGlyph";
// Copy writes the token under this key and Paste looks for it there, so both have to use the same
// one.
const char *const ClipboardKey = "CoordinateSystem";
// Shared by the save and load queries, which thus keep their options in one folder.
const char *const OptionsFolderName = "KVGISxKVF_CoordinateSystemInputGlyph";
const char *const HelpTopic_Systems = "KVGIS_GeographicCoordinateSystems_id";
const char *const HelpTopic_Control = "KVGISxKVF_CoordinateSystemControl_id";

using LIG = KVGISxKVF_LargeCoordinateSystemInputGlyph;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
using LongLatOptions = KVGIS_CoordinateSystemOptions_LongLat;
using UTMOptions = KVGIS_CoordinateSystemOptions_UTM;

// With neither of these bits the longitude-latitude entry gets no pane of its own, and the token's
// options for it pass through unchanged.
constexpr unsigned long Usage_InputOrOutput = KVGISxKVF_CoordinateSystemInput_Options_Usage_Input |
                                              KVGISxKVF_CoordinateSystemInput_Options_Usage_Output;
// With either of these bits the UTM zone cannot follow the data: the pane shows the zone without a
// check box, and GetValue reports it as fixed.
constexpr unsigned long Usage_ZoneAlwaysFixed = KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage |
                                                KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection;
// Both constructors assert that at least one of these bits is given.
constexpr unsigned long Usage_Any = Usage_InputOrOutput | Usage_ZoneAlwaysFixed;

// The long-lat pane's entries, in the order of the options' values.
const char *const PresentationEntries[] = {"Decimal Degrees", "Degrees, Minutes, and Seconds",
                                           "Degrees and Decimal Minutes"};
// The index is the value of the Order option: 0 puts longitude first, 1 latitude. GetValue
// recognizes the choice by comparing the dropdown's text with these entries, so the texts have to
// differ from each other.
const char *const OrderEntries[] = {"Longitude-Latitude", "Latitude-Longitude"};

// Standard parallels this close to symmetric about the equator define no cone.
constexpr double SymmetricParallelsTolerance = 0.001;

// The name the chooser's file dialogs start from, shared by saving and loading for the run.
KV_FileName &CoordinateSystemFile() {
    // A local static is built at the first call, so the extension is asked for then and not during
    // static initialization. The reference returned lets both dialogs assign the name the user
    // picked.
    static KV_FileName name(KV_String("Saved Coordinate System.") +
                            KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension());
    return name;
}

// Identities of the save dialog's two filters.
int CoordinateSystemFilter, PrjFilter;

KVF_Glyph *Captioned(KVF_Glyph *client, const KV_String &caption) {
    return new KVF_StoredTextClientLabelGlyph(client, caption,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

KVF_Glyph *Label(const KV_String &text) {
    return new KVF_InlineStoredLabelGlyph(text, 0);
}

KVF_ColumnGlyph *Pane() {
    auto *pane = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    pane->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    return pane;
}

Dropdown *Choices(std::initializer_list<const char *> entries) {
    auto *d = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (const char *e : entries)
        d->AddElement(e);
    return d;
}

// A default value in an alternative's caption: grouped by thousands, never in exponent form.
KV_String DefaultValueText(double value) {
    KV_StringStream s;
    s << KV_TextFormatterAttributeType_ShowExponent(1) << KV_TextFormatterAttributeType_GroupSize(3) << value;
    return s;
}

// Interaction and value system are the same default longitude-latitude system, so the numbers
// typed are the numbers stored. They do not go through a change of datum when another datum is
// chosen in the large input. Serves projection centers and the reference point of the local X-Y
// system.
KVGISxKVF_CoordinateInputGlyph *CenterInput() {
    return new KVGISxKVF_CoordinateInputGlyph(KVGIS_CreateCoordinateSystem_LongLat(),
                                              KVGIS_CreateCoordinateSystem_LongLat(), false);
}

// The discrete settings a token indexes tables and zones with; a token from outside (pasted
// text, a file) that breaks one is refused rather than shown.
bool IsUsableToken(const KVGIS_CoordinateSystemInputToken &t) {
    const UTMOptions &utm = t.GetOptions_UTM();
    // Widened to a plain integer so that a value outside the enumeration can be compared with the
    // range 0 to 2, the indexes of PresentationEntries. A 3 from a damaged file has no entry and
    // is refused.
    const int32_t presentation = t.GetOptions_LongLat().DegreesPresentation;
    // The type code and the false northing method are tested as ranges between the first and last
    // accepted enumerator. An enumerator added outside those bounds would be refused until the
    // bounds are moved.
    return t.GetCoordinateSystemCode() >= KVGIS_CoordinateSystemCode_LongLat &&
           t.GetCoordinateSystemCode() <= KVGIS_CoordinateSystemCode_AzimuthalEquidistant &&
           KVGIS_IsLegalUTMZone(utm.GetZone()) && presentation >= 0 && presentation <= 2 &&
           (utm.GetFalseEastingMethod() == UTMOptions::FalseEasting_Default ||
            utm.GetFalseEastingMethod() == UTMOptions::FalseEasting_UserSpecified) &&
           utm.GetFalseNorthingMethod() >= UTMOptions::FalseNorthing_NorthernHemisphereDefault &&
           utm.GetFalseNorthingMethod() <= UTMOptions::FalseNorthing_UserSpecified;
}

// ---- Projection panes: one shape for every projection's options ----

using Token = KVGIS_CoordinateSystemInputToken;

// Every projection pane with its system's code and the token's accessors of its options; the
// panes are built, loaded and read through this one list, in its order.
template <class Panes, class Visit> void ForEachProjectionPane(Panes &c, Visit visit) {
    // Panes is deduced as const or not, so the constructor can fill the panes through this list
    // and GetValue can read them from a const object. The accessors differ in type from call to
    // call; a visitor therefore takes them as auto and is instantiated for each projection, which
    // is how the options type becomes known at compile time.
    visit(KVGIS_CoordinateSystemCode_AlbersConicalEqualArea, c.AlbersConicalEqualArea,
          &Token::GetOptions_AlbersConicalEqualArea, &Token::SetOptions_AlbersConicalEqualArea);
    visit(KVGIS_CoordinateSystemCode_AzimuthalEquidistant, c.AzimuthalEquidistant,
          &Token::GetOptions_AzimuthalEquidistant, &Token::SetOptions_AzimuthalEquidistant);
    visit(KVGIS_CoordinateSystemCode_Equirectangular, c.Equirectangular, &Token::GetOptions_Equirectangular,
          &Token::SetOptions_Equirectangular);
    visit(KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea, c.LambertAzimuthalEqualArea,
          &Token::GetOptions_LambertAzimuthalEqualArea, &Token::SetOptions_LambertAzimuthalEqualArea);
    visit(KVGIS_CoordinateSystemCode_LambertConformalConic, c.LambertConformalConic,
          &Token::GetOptions_LambertConformalConic, &Token::SetOptions_LambertConformalConic);
    visit(KVGIS_CoordinateSystemCode_Orthographic, c.Orthographic, &Token::GetOptions_Orthographic,
          &Token::SetOptions_Orthographic);
    visit(KVGIS_CoordinateSystemCode_Stereographic, c.Stereographic, &Token::GetOptions_Stereographic,
          &Token::SetOptions_Stereographic);
    visit(KVGIS_CoordinateSystemCode_WebMercator, c.WebMercator, &Token::GetOptions_WebMercator,
          &Token::SetOptions_WebMercator);
}

// The options type a token accessor reads.
template <class Get> using OptionsOf = std::remove_cvref_t<std::invoke_result_t<Get, const Token &>>;

// What a projection's options hold decides which controls its pane has.
template <class Options> constexpr bool HasCenter = requires(const Options &o) {
    o.GetCenterLongAndLat();
};
// Tests for the first parallel alone; LoadProjectionPane and ReadProjectionPane then call the
// accessors of both, so an options type has to offer the pair or neither.
template <class Options> constexpr bool HasParallels = requires(const Options &o) {
    o.GetFirstStandardParallel();
};

// Copies one projection's options into its controls. The compile-time tests drop the calls an
// options type does not have, and they are the same tests that told MakeProjectionPane which
// controls to create, so Center and the parallels are touched just where they exist.
template <class Options> void LoadProjectionPane(const LIG::ProjectionPane &pane, const Options &o) {
    if constexpr (HasCenter<Options>)
        pane.Center->SetValue(o.GetCenterLongAndLat());
    if constexpr (HasParallels<Options>) {
        pane.FirstParallel->SetValue(o.GetFirstStandardParallel());
        pane.SecondParallel->SetValue(o.GetSecondStandardParallel());
    }
    pane.FalseEasting->SetValue(o.GetFalseEastingAndNorthing().x);
    pane.FalseNorthing->SetValue(o.GetFalseEastingAndNorthing().y);
    pane.Units->SetValue(o.GetUnits());
}

// The counterpart of LoadProjectionPane: starts from default options and fills in what the pane's
// controls hold. An options type without center or parallels never touches those pointers.
template <class Options> Options ReadProjectionPane(const LIG::ProjectionPane &pane) {
    Options o;
    o.SetUnits(KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    if constexpr (HasCenter<Options>)
        o.SetCenterLongAndLat(pane.Center->GetValue());
    if constexpr (HasParallels<Options>) {
        // These two calls give the pair a known state before the pane's values replace it one at a
        // time. With 30 and 50 in the pane, the pairs run (20, 60), (30, 60), (30, 50).
        o.SetFirstStandardParallel(20);
        o.SetSecondStandardParallel(60);
        o.SetFirstStandardParallel(pane.FirstParallel->GetValue());
        o.SetSecondStandardParallel(pane.SecondParallel->GetValue());
    }
    o.SetFalseEastingAndNorthing(
        KV_Point<double>(pane.FalseEasting->GetValue(), pane.FalseNorthing->GetValue()));
    o.SetUnits(pane.Units->GetValue());
    return o;
}

// The latitude inputs give north as positive, so two parallels mirrored about the equator add up
// to zero. 30 and -30 give 0 and are refused, as are 0 and 0; 30 and -29.5 give 0.5 and pass, and
// so do two equal parallels such as 45 and 45. The exception carries both inputs, since either one
// can be changed to resolve the conflict.
void CheckStandardParallels(const LIG::ProjectionPane &pane) {
    const double sum = pane.FirstParallel->GetValue() + pane.SecondParallel->GetValue();
    if (std::fabs(sum) <= SymmetricParallelsTolerance)
        throw KVF_ValidationFailureException("Conflicting Standard Parallels",
                                             "Standard parallels cannot be symmetrical about the equator",
                                             pane.FirstParallel, pane.SecondParallel);
}

// ---- The chooser dialog ----

class SelectCoordinateSystemDialogBox : public KVF_SimpleDialogBox {
public:
    // The input is the same control the caller puts into the client area; the dialog keeps the
    // pointer for its two file buttons.
    SelectCoordinateSystemDialogBox(const KV_String &title, LIG *input)
        : KVF_SimpleDialogBox(title, ButtonsBelowRight, false), Input(input) {}

    void Init_AddUtilityButtons() override {
        AddButton("Save To File", false,
                  KV_Functor<void>(this, &SelectCoordinateSystemDialogBox::SaveToFile));
        AddButton("Load From File", false,
                  KV_Functor<void>(this, &SelectCoordinateSystemDialogBox::LoadFromFile));
    }

    // Writes what the controls show at this moment, which the compact input does not have yet. Run
    // gives no result to test, so the lines after it count on its returning only once a file name
    // has been accepted.
    void SaveToFile() {
        KVF_FileNameQueryDialogBox query;
        query.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
        query.SetFileName(CoordinateSystemFile());
        query.AddFilter("Coordinate System File",
                        KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension(),
                        &CoordinateSystemFilter, true);
        // The address of PrjFilter is this filter's identity: it is compared with the selected
        // filter to decide which of the two formats is written.
        query.AddFilter(".prj File", "prj", &PrjFilter, false);
        query.SetDefaultExtension(
            KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension());
        query.SetTitle("Save Coordinate System To File");
        query.SetFileMustExist(false);
        query.SetVerifyOnOverwrite(true);
        query.SetOptionsFolderName(OptionsFolderName);
        query.Run();
        // Remembered ahead of the write, so the next file dialog starts from this name even if the
        // write fails.
        CoordinateSystemFile() = query.GetFileName();
        const KVGIS_CoordinateSystemInputToken token = Input->GetValue();
        // Both writers replace an existing file only once the new one is complete.
        if (query.GetSelectedFilter() == &PrjFilter)
            token.SaveToPrjFile(CoordinateSystemFile());
        else
            token.SaveToFile(CoordinateSystemFile());
    }

    // Loads into a local token and checks it before the controls change, so a file that cannot be
    // read or is refused leaves the input as it was. The compact input gets the loaded system
    // after the chooser itself has run.
    void LoadFromFile() {
        KVF_FileNameQueryDialogBox query;
        query.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
        query.SetFileName(CoordinateSystemFile());
        query.AddFilter("Coordinate System File",
                        KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension(),
                        &CoordinateSystemFilter, true);
        query.SetTitle("Load Coordinate System From File");
        query.SetFileMustExist(true);
        query.SetOptionsFolderName(OptionsFolderName);
        query.Run();
        CoordinateSystemFile() = query.GetFileName();
        // Starts from the current settings, not from an empty token, and lets the file be read
        // over them.
        KVGIS_CoordinateSystemInputToken token = Input->GetValue();
        token.LoadFromFile(CoordinateSystemFile());
        if (!IsUsableToken(token))
            throw KV_Exception("Invalid Coordinate System File",
                               KV_String("The file \"") + CoordinateSystemFile().GetAbsolutePathName() +
                                   "\" is not a valid coordinate system file.");
        Input->SetValue(token);
    }

private:
    LIG *Input;
};

} // namespace

// ---- Large input ----

const LIG::TypeEntry LIG::TypeEntries[11] = {
    {"Albers Conical Equal Area", KVGIS_CoordinateSystemCode_AlbersConicalEqualArea,
     "KVGISxKVF_CoordinateSystemControl_AlbersConicalEqualArea_id"},
    {"Azimuthal Equidistant", KVGIS_CoordinateSystemCode_AzimuthalEquidistant,
     "KVGISxKVF_CoordinateSystemControl_AzimuthalEquidistant_id"},
    {"Equirectangular", KVGIS_CoordinateSystemCode_Equirectangular,
     "KVGISxKVF_CoordinateSystemControl_Equirectangular_id"},
    {"Lambert Azimuthal Equal Area", KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea,
     "KVGISxKVF_CoordinateSystemControl_LambertAzimuthalEqualArea_id"},
    {"Lambert Conformal Conic", KVGIS_CoordinateSystemCode_LambertConformalConic,
     "KVGISxKVF_CoordinateSystemControl_LambertConformalConic_id"},
    {"Local Flat-Earth X-Y", KVGIS_CoordinateSystemCode_XY, "KVGISxKVF_CoordinateSystemControl_XY_id"},
    {"Longitude and Latitude", KVGIS_CoordinateSystemCode_LongLat,
     "KVGISxKVF_CoordinateSystemControl_LongitudeAndLatitude_id"},
    {"Orthographic", KVGIS_CoordinateSystemCode_Orthographic,
     "KVGISxKVF_CoordinateSystemControl_Orthographic_id"},
    {"Stereographic", KVGIS_CoordinateSystemCode_Stereographic,
     "KVGISxKVF_CoordinateSystemControl_Stereographic_id"},
    {"Universal Transverse Mercator (UTM)", KVGIS_CoordinateSystemCode_UTM,
     "KVGISxKVF_CoordinateSystemControl_UTM_id"},
    {"Web Mercator", KVGIS_CoordinateSystemCode_WebMercator,
     "KVGISxKVF_CoordinateSystemControl_WebMercator_id"},
};

// The west edge of a zone lies 3 degrees west of its central longitude and the east edge 6 degrees
// further on. The signs are dropped and the zone number gives the side. Zone 18 has its center at
// -75, so the edges are -78 and -72 and the text says 78 to 72 West; zone 30 gives 6 to 0 West and
// zone 31 gives 0 to 6 East.
KV_String LIG::GetZoneEntryText(int32_t zone) {
    const int32_t west = static_cast<int32_t>(KVGIS_UTMZoneToCentralLongitude(zone) - 3);
    // The escape is the degree sign in Latin-1. The space after it also ends the escape, which
    // would otherwise swallow a hexadecimal digit that followed.
    return KV_ToString(zone) + "    (Longitude from " + KV_ToString(std::abs(west)) + " to " +
           KV_ToString(std::abs(west + 6)) + " \xB0 " + (zone <= 30 ? "West" : "East") + ")";
}

// Builds the panes of all types at once, in the order of TypeEntries. The container's selection
// index is thereby also the index into that table, and SetValue and GetValue rely on it.
KVGISxKVF_LargeCoordinateSystemInputGlyph::KVGISxKVF_LargeCoordinateSystemInputGlyph(unsigned long options)
    : Options(options) {
    KV_AssertText(options & Usage_Any,
                  "Options & (KVGISxKVF_CoordinateSystemInput_Options_Usage_Input | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Output | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection)",
                  SourceFile);
    C.TypeContainer = new KVF_DropdownSelectableClientContainerGlyph(0);
    C.Datum = new KVGISxKVF_DatumInputGlyph;
    // The datum is a constant client below the panes, so one control serves all types and keeps
    // its value when the type changes.
    C.TypeContainer->AddConstantBottomClient(Captioned(C.Datum, "Datum:"),
                                             KVF_DropdownSelectableClientContainerGlyph::StandardSpacing);
    for (const TypeEntry &entry : TypeEntries) {
        KVF_Glyph *pane = nullptr;
        switch (entry.Code) {
        case KVGIS_CoordinateSystemCode_XY:
            pane = MakeXYPane();
            break;
        case KVGIS_CoordinateSystemCode_LongLat:
            pane = MakeLongLatPane();
            break;
        case KVGIS_CoordinateSystemCode_UTM:
            pane = MakeUTMPane();
            break;
        default:
            // Visits the whole projection list and builds the pane whose code matches this entry.
            // The options type, known from the accessor, decides at compile time whether the pane
            // gets a center and parallels.
            ForEachProjectionPane(C, [&](KVGIS_CoordinateSystemCodeType code, ProjectionPane &controls,
                                         auto get, auto) {
                using PaneOptions = OptionsOf<decltype(get)>;
                if (code == entry.Code)
                    pane = MakeProjectionPane(controls, HasCenter<PaneOptions>, HasParallels<PaneOptions>);
            });
            break;
        }
        // The pane may be null, as for longitude and latitude without input or output usage. The
        // entry is added all the same; leaving it out would shift the indexes of those after it.
        C.TypeContainer->AddClient(entry.Label, pane, entry.HelpTopic);
    }
    SetClient(C.TypeContainer);
}

KVGISxKVF_LargeCoordinateSystemInputGlyph::~KVGISxKVF_LargeCoordinateSystemInputGlyph() = default;

// Creates a projection's controls, stores their pointers in the given pane and returns the column
// that holds them. Center and parallels are created on request; the false origin and its units
// belong to every projection.
KVF_Glyph *KVGISxKVF_LargeCoordinateSystemInputGlyph::MakeProjectionPane(ProjectionPane &pane,
                                                                         bool withCenter,
                                                                         bool withParallels) {
    KVF_ColumnGlyph *column = Pane();
    if (withCenter) {
        pane.Center = CenterInput();
        column->AddChild(Captioned(pane.Center, "Center longitude and latitude:"));
    }
    if (withParallels) {
        pane.FirstParallel = new KVGISxKVF_LatitudeInputGlyph;
        pane.SecondParallel = new KVGISxKVF_LatitudeInputGlyph;
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddChild(Label("First: "));
        row->AddChild(pane.FirstParallel);
        row->AddChild(Label("     Second: "));
        row->AddChild(pane.SecondParallel);
        column->AddChild(Captioned(row, "Standard parallels:"));
    }
    constexpr int32_t falseOriginDigits = 9;
    constexpr double limit = KVGIS_MaxInputPlaneCoordinate;
    pane.FalseEasting = new KVF_FloatInputGlyph(0, falseOriginDigits, -limit, limit, 0);
    pane.FalseNorthing = new KVF_FloatInputGlyph(0, falseOriginDigits, -limit, limit, 0);
    // One units control serves easting and northing alike, because the options hold a single unit
    // for the pair.
    pane.Units = new KVPUxKVF_UnitsInputGlyph(KVGIS_CoordinateSystem::GetDistanceUnitsCategory());
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddChild(pane.FalseEasting);
    row->AddChild(Label("  ,  "));
    row->AddChild(pane.FalseNorthing);
    row->AddChild(Label("   "));
    row->AddChild(pane.Units);
    column->AddChild(Captioned(row, "False easting and northing:"));
    return column;
}

// Returns null when the system is used just for storage or projection, where the way of writing
// degrees has no part. Presentation and Order are created together, so testing Presentation is
// enough to know that both exist.
KVF_Glyph *KVGISxKVF_LargeCoordinateSystemInputGlyph::MakeLongLatPane() {
    if (!HasUsage(Usage_InputOrOutput))
        return nullptr;
    KVF_ColumnGlyph *column = Pane();
    C.Presentation = Choices({PresentationEntries[0], PresentationEntries[1], PresentationEntries[2]});
    C.Order = Choices({OrderEntries[0], OrderEntries[1]});
    // The first pair is spelled out so that the list's element type can be deduced; the second, in
    // bare braces, is then converted to it.
    for (auto [caption, dropdown] :
         {std::pair{"Express As:  ", C.Presentation}, {"Display Order:  ", C.Order}}) {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddChild(Label(caption));
        row->AddChild(dropdown);
        column->AddChild(row);
    }
    return column;
}

// Builds the zone choice and the two false origin choices. C.ZoneFixed is created in one of the
// two branches below and is otherwise left alone, so the rest of the class tests it before use.
KVF_Glyph *KVGISxKVF_LargeCoordinateSystemInputGlyph::MakeUTMPane() {
    KVF_ColumnGlyph *column = Pane();
    C.Zone = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    // Zones are added in ascending order without gaps, and elsewhere the index is taken as the
    // zone less 1: zone 18 sits at index 17. A list that started at another zone or left one out
    // would break that conversion in both SetValue and GetValue.
    for (int32_t zone = KVGIS_MinUTMZone; zone <= KVGIS_MaxUTMZone; ++zone)
        C.Zone->AddElement(GetZoneEntryText(zone));
    if (HasUsage(Usage_ZoneAlwaysFixed)) {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddChild(Label("Zone:  "));
        row->AddChild(C.Zone);
        column->AddChild(row);
    } else {
        // The dropdown becomes the client of the check box, which stands for the token's
        // fixed-zone setting. Unchecked, the zone is left to vary with the data.
        C.ZoneFixed = new KVF_CheckBoxContainerGlyph("Always use zone ", C.Zone);
        column->AddChild(C.ZoneFixed);
    }
    constexpr int32_t digits = 8;
    constexpr double limit = KVGIS_MaxInputPlaneCoordinate;
    C.UserFalseEasting = new KVF_FloatInputGlyph(0, digits, -limit, limit, 0);
    C.FalseEastingMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
    // The order in which the alternatives are added is their value: GetValue casts the group's
    // selection straight to the false easting method, so the default has to come first and the
    // user's value second.
    C.FalseEastingMethod->AddToBottom(
        "Default value  (" + DefaultValueText(UTMOptions::GetDefaultFalseEasting()) + ")", nullptr,
        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    C.FalseEastingMethod->AddToBottom("User specified value", C.UserFalseEasting,
                                      KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    column->AddChild(Captioned(C.FalseEastingMethod, "False easting:"));
    C.UserFalseNorthing = new KVF_FloatInputGlyph(0, digits, -limit, limit, 0);
    C.FalseNorthingMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
    // The same holds here: northern default, southern default and user value follow the order of
    // the false northing methods, and reordering them would change what a selection means.
    C.FalseNorthingMethod->AddToBottom(
        "Default value for northern hemisphere  (" +
            DefaultValueText(UTMOptions::GetDefaultFalseNorthing_NorthernHemisphere()) + ")",
        nullptr, KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    C.FalseNorthingMethod->AddToBottom(
        "Default value for southern hemisphere  (" +
            DefaultValueText(UTMOptions::GetDefaultFalseNorthing_SouthernHemisphere()) + ")",
        nullptr, KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    C.FalseNorthingMethod->AddToBottom("User specified value", C.UserFalseNorthing,
                                       KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    column->AddChild(Captioned(C.FalseNorthingMethod, "False northing:"));
    return column;
}

// Builds the controls of the local flat system, which is tied to the globe by one point given
// twice, once in its own X-Y coordinates and once as longitude and latitude.
KVF_Glyph *KVGISxKVF_LargeCoordinateSystemInputGlyph::MakeXYPane() {
    KVF_ColumnGlyph *column = Pane();
    constexpr int32_t digits = 9;
    constexpr double limit = KVGIS_MaxInputPlaneCoordinate;
    C.ReferenceX = new KVF_FloatInputGlyph(0, digits, -limit, limit, 0);
    C.ReferenceY = new KVF_FloatInputGlyph(0, digits, -limit, limit, 0);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddChild(C.ReferenceX);
    row->AddChild(Label("  ,  "));
    row->AddChild(C.ReferenceY);
    column->AddChild(Captioned(row, "X-Y coordinates of a reference point:"));
    C.LongLatReference = CenterInput();
    column->AddChild(Captioned(C.LongLatReference, "Longitude and latitude of a reference point:"));
    C.XYUnits = new KVPUxKVF_UnitsInputGlyph(KVGIS_CoordinateSystem::GetDistanceUnitsCategory());
    column->AddChild(Captioned(C.XYUnits, "Units of X-Y coordinate system axes:"));
    // The rotation is left out whenever the projection bit is set, even together with other
    // usages. C.Rotation then stays unset, SetValue skips it and GetValue gives a rotation of 0.
    if (!HasUsage(KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection)) {
        C.Rotation = new KVF_FloatInputGlyph(0, 6, -KVGIS_MaxInputRotation, KVGIS_MaxInputRotation, 0);
        column->AddChild(Captioned(C.Rotation, "Rotation of X axis in degrees counterclockwise from east:"));
    }
    return column;
}

// Shows the token in the panes of all types, whichever type it selects. The whole token is kept
// too, because GetValue starts from it and some of its settings have no control under certain
// usages. The discrete settings are expected within their ranges, which IsUsableToken checks for
// tokens from a file or the clipboard.
void KVGISxKVF_LargeCoordinateSystemInputGlyph::SetValue(const KVGIS_CoordinateSystemInputToken &token) {
    Token = token;
    int32_t entry = -1;
    // The table is ordered by label and not by code, so the entry has to be searched for. A code
    // without an entry leaves -1, and the container keeps its selection.
    for (int32_t i = 0; i < 11; ++i)
        if (TypeEntries[i].Code == token.GetCoordinateSystemCode())
            entry = i;
    KV_AssertText(entry >= 0, "false", SourceFile);
    if (entry >= 0)
        C.TypeContainer->SetSelectionByIndex(entry);

    C.Datum->SetValue(token.GetOptions_Global().Datum);

    const LongLatOptions &longLat = token.GetOptions_LongLat();
    // Absent when the usage has no longitude-latitude pane; Order is then absent too.
    if (C.Presentation) {
        const int32_t presentation = longLat.DegreesPresentation;
        KV_AssertText(presentation >= 0 && presentation <= 2, "false", SourceFile);
        if (presentation >= 0 && presentation <= 2)
            C.Presentation->SetValue(PresentationEntries[presentation]);
        KV_AssertText(longLat.Order == 0 || longLat.Order == 1, "false", SourceFile);
        C.Order->SetValue(OrderEntries[longLat.Order == 1 ? 1 : 0]);
    }

    const UTMOptions &utm = token.GetOptions_UTM();
    // A zone that is not fixed is shown as the zone of the data, if a legal one was given. With 33
    // for the data and 18 in the token the dropdown shows zone 33. GetValue still returns 18 while
    // the box is unchecked; once the user checks it, it returns the 33 on display. ZoneOfData
    // therefore has to be set before this call.
    const bool followsData = C.ZoneFixed && !utm.GetZoneFixed() && KVGIS_IsLegalUTMZone(ZoneOfData);
    if (followsData)
        C.Zone->SetValueByIndex(ZoneOfData - 1);
    else if (KVGIS_IsLegalUTMZone(utm.GetZone()))
        C.Zone->SetValueByIndex(utm.GetZone() - 1);
    if (C.ZoneFixed)
        C.ZoneFixed->SetValue(utm.GetZoneFixed(), 0);
    C.FalseEastingMethod->SetValue(utm.GetFalseEastingMethod());
    C.FalseNorthingMethod->SetValue(utm.GetFalseNorthingMethod());
    C.UserFalseEasting->SetValue(utm.GetUserSpecifiedFalseEasting());
    C.UserFalseNorthing->SetValue(utm.GetUserSpecifiedFalseNorthing());

    const KVGIS_CoordinateSystemOptions_XY &xy = token.GetOptions_XY();
    C.ReferenceX->SetValue(xy.GetUserReferencePoint().x);
    C.ReferenceY->SetValue(xy.GetUserReferencePoint().y);
    C.LongLatReference->SetValue(xy.GetLongLatReferencePoint());
    // The unit is looked up in the meter-based category by its scale factor with an offset of 0,
    // so the control gets a unit of that category with the token's scale. The X unit stands for
    // both axes, as the pane has one control for them.
    C.XYUnits->SetValue(
        KVPU_GetCategory_TownScaleDistance_Meters().GetUnitsByCoefficients(xy.GetXUnits().GetC1(), 0));
    if (C.Rotation)
        C.Rotation->SetValue(xy.GetRotationInDegrees());

    // Inside the generic lambda the accessor is a member pointer; calling it on the token yields
    // this projection's options, whose type picks the LoadProjectionPane instance.
    ForEachProjectionPane(C, [&](KVGIS_CoordinateSystemCodeType, const ProjectionPane &pane, auto get, auto) {
        LoadProjectionPane(pane, (token.*get)());
    });
}

// Starts from a copy of the token set last and overwrites what the controls cover, so settings
// without a control in this usage survive. All panes are read, not just the selected one: a center
// typed under one projection is still there after switching to another type.
KVGIS_CoordinateSystemInputToken KVGISxKVF_LargeCoordinateSystemInputGlyph::GetValue() const {
    KVGIS_CoordinateSystemInputToken t = Token;
    const int32_t entry = C.TypeContainer->GetSelectionByIndex();
    KV_AssertText(entry >= 0 && entry < 11, "false", SourceFile);
    if (entry >= 0 && entry < 11)
        t.SetCoordinateSystemCode(TypeEntries[entry].Code);
    t.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(C.Datum->GetValue()));

    // Skipped when there is no pane, which leaves the token's longitude-latitude options as they
    // were.
    if (C.Presentation) {
        LongLatOptions longLat;
        // The dropdown is read by its text, and the position of the matching entry is the option's
        // value. Text that matches none leaves the default presentation.
        for (int32_t i = 0; i < 3; ++i)
            if (C.Presentation->GetValue() == PresentationEntries[i])
                longLat.DegreesPresentation = static_cast<LongLatOptions::DegreesPresentationType>(i);
        KV_AssertText(C.Order, "Control_Order", SourceFile);
        if (C.Order)
            longLat.Order = C.Order->GetValue() == OrderEntries[1] ? 1 : 0;
        t.SetOptions_LongLat(longLat);
    }

    UTMOptions utm;
    // Usages for storage or projection force a fixed zone. Otherwise the check box decides.
    utm.SetZoneFixed(HasUsage(Usage_ZoneAlwaysFixed) || (C.ZoneFixed && C.ZoneFixed->GetValue(0)));
    // A zone that varies with the data keeps the token's own, whatever the greyed choice shows.
    const int32_t storedZone = Token.GetOptions_UTM().GetZone();
    // The stored zone is used just when the zone varies and the stored one is legal. A fixed zone
    // comes from the dropdown, and so does the replacement for an illegal one; index 17 gives zone
    // 18.
    utm.SetZone(!utm.GetZoneFixed() && KVGIS_IsLegalUTMZone(storedZone) ? storedZone
                                                                        : C.Zone->GetValueByIndex() + 1);
    // The selection index of each group is the enumerator's value, by the order in which
    // MakeUTMPane added the alternatives.
    utm.SetFalseEastingMethod(
        static_cast<UTMOptions::FalseEastingMethodType>(C.FalseEastingMethod->GetValue()));
    utm.SetFalseNorthingMethod(
        static_cast<UTMOptions::FalseNorthingMethodType>(C.FalseNorthingMethod->GetValue()));
    utm.SetUserSpecifiedFalseEasting(C.UserFalseEasting->GetValue());
    utm.SetUserSpecifiedFalseNorthing(C.UserFalseNorthing->GetValue());
    t.SetOptions_UTM(utm);

    KVGIS_CoordinateSystemOptions_XY xy;
    xy.SetLongLatReferencePoint(C.LongLatReference->GetValue());
    xy.SetUserReferencePoint(KVGIS_Point(C.ReferenceX->GetValue(), C.ReferenceY->GetValue()));
    // Both axes get the unit of the one control, so X and Y always leave here with the same scale.
    xy.SetXUnits(C.XYUnits->GetValue());
    xy.SetYUnits(C.XYUnits->GetValue());
    xy.SetRotationInDegrees(C.Rotation ? C.Rotation->GetValue() : 0);
    xy.SetName(KV_String());
    t.SetOptions_XY(xy);

    // The getter is used for its type alone, to find the options type to build; the setter then
    // stores the result in the token.
    ForEachProjectionPane(C, [&](KVGIS_CoordinateSystemCodeType, const ProjectionPane &pane, auto get,
                                 auto set) { (t.*set)(ReadProjectionPane<OptionsOf<decltype(get)>>(pane)); });
    return t;
}

// Runs the inherited validation first, then the check that involves two inputs at once and so
// cannot be left to either of them. A failure leaves by exception.
void KVGISxKVF_LargeCoordinateSystemInputGlyph::ValidateSelf() {
    KVF_NullContainerGlyph::ValidateSelf();
    // Both conic panes are checked whichever type is selected: their values are kept in the token.
    CheckStandardParallels(C.LambertConformalConic);
    // Comes second, so if both panes hold mirrored parallels the Lambert pair is reported first
    // and this one after that has been corrected.
    CheckStandardParallels(C.AlbersConicalEqualArea);
}

// ---- Compact input ----

const char *const KVGISxKVF_CoordinateSystemInputGlyph::ClipboardDocumentType = "CoordinateSystem";

// Built at the first call and kept for the rest of the run, so the reference stays valid. Copy and
// Paste both pass it together with ClipboardDocumentType; a difference between the two sides would
// keep pasted content from being recognized.
const KV_UID &KVGISxKVF_CoordinateSystemInputGlyph::GetClipboardDocumentUID() {
    static const KV_UID uid{KV_String("0018-990c-0000-e33e-044c-2769-f390-d604")};
    return uid;
}

// Sizes the text for the longest description a system can have, so switching systems does not need
// more lines. The usage bits are kept and handed on to the large input when the popup button is
// pressed.
KVGISxKVF_CoordinateSystemInputGlyph::KVGISxKVF_CoordinateSystemInputGlyph(unsigned long options)
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(
          30, KVGIS_CoordinateSystem::GetMaxNumLinesInDescription()),
      Options(options) {
    KV_AssertText(options & Usage_Any,
                  "Options & (KVGISxKVF_CoordinateSystemInput_Options_Usage_Input | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Output | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage | "
                  "KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection)",
                  SourceFile);
    AddHelpTopic(HelpTopic_Systems, -1);
    AddHelpTopic(HelpTopic_Control, -1);
    SetColors(KVF_ColorMetric_DialogBackground, KVF_ColorMetric_DialogText);
    SetBorder(KVF_Canvas::Border_Etched);
    SetShowFocusWithBorder(true);
    // Shows the default token's system until SetValue is called.
    UpdateLabelText();
}

KVGISxKVF_CoordinateSystemInputGlyph::~KVGISxKVF_CoordinateSystemInputGlyph() = default;

// Replaces the token and the text that stands for it, and sends no notification; a caller whose
// change comes from the user has to dispatch one, as Paste does. The token is taken as it is, so
// one from outside must have passed IsUsableToken first.
void KVGISxKVF_CoordinateSystemInputGlyph::SetValue(const KVGIS_CoordinateSystemInputToken &token) {
    Token = token;
    UpdateLabelText();
}

// The text is derived from the token and not kept in step by itself, so it has to be renewed after
// every assignment to Token.
void KVGISxKVF_CoordinateSystemInputGlyph::UpdateLabelText() {
    const KVGIS_CoordinateSystem system = Token.GetCorrespondingCoordinateSystem();
    SetLabelText((Options & KVGISxKVF_CoordinateSystemInput_Options_ShowNameInLabel)
                     ? system.GetName()
                     : system.GetDescription());
}

KV_String KVGISxKVF_CoordinateSystemInputGlyph::Cust_GetButtonTooltipMessage() const {
    return (Options & KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection)
               ? "Change projection coordinate system"
               : "Change coordinate system";
}

KVR_Color KVGISxKVF_CoordinateSystemInputGlyph::Cust_GetInternalMarginColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}

// Runs the chooser on a fresh large input loaded from the current token. The token is replaced
// after Run has returned; if Run is left by an exception, the last line is not reached and the old
// system stays.
void KVGISxKVF_CoordinateSystemInputGlyph::ProcessPopupButtonPressed() {
    const bool projection = (Options & KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection) != 0;
    auto *large = new KVGISxKVF_LargeCoordinateSystemInputGlyph(Options);
    // Has to precede SetValue, which reads the data's zone to decide what the zone dropdown shows.
    large->SetZoneOfData(ZoneOfData);
    SelectCoordinateSystemDialogBox dialog(
        projection ? "Select Projection Coordinate System" : "Select Coordinate System", large);
    dialog.AddHelpTopic(HelpTopic_Systems, 0);
    dialog.AddHelpTopic(HelpTopic_Control, 0);
    large->SetValue(Token);
    dialog.AddToClientArea(large, KV_String());
    dialog.Run();
    // Reads the controls while the dialog that contains them is still in scope.
    SetValue(large->GetValue());
}

// The message names this control as its source, which lets a receiver with several inputs tell
// them apart by pointer.
void KVGISxKVF_CoordinateSystemInputGlyph::DispatchControlChangeNotification() {
    KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVGISxKVF_CoordinateSystemInputGlyph::Copy() {
    // The clipboard helper calls its writer with folder, key and value; this wrapper supplies the
    // fourth argument, so the options of all system types travel with the copy and not just those
    // of the selected one.
    const auto setAllOptions = [](KV_RegistryFolder *folder, const KV_String &key,
                                  const KVGIS_CoordinateSystemInputToken &token) {
        KVGIS_SetCoordinateSystemInputToken(folder, key, token,
                                            KVGIS_CoordinateSystemInputToken_SaveAllOptions);
    };
    KVF_CopyValueToClipboard(setAllOptions, ClipboardKey, Token, ClipboardDocumentType,
                             GetClipboardDocumentUID());
}

void KVGISxKVF_CoordinateSystemInputGlyph::Paste() {
    // A token whose type, zone or methods lie outside their ranges is ignored like any other text
    // that holds no coordinate system.
    const auto pasted = KVF_PasteValueFromClipboard(&KVGIS_GetCoordinateSystemInputToken, ClipboardKey, Token,
                                                    ClipboardDocumentType, GetClipboardDocumentUID());
    // The emptiness test comes first, since the token may be read only if the clipboard held one.
    // Returning here leaves the value unchanged and sends no notification.
    if (!pasted || !IsUsableToken(*pasted))
        return;
    // The value is set before the notification goes out, so that receivers asking for it get the
    // pasted system.
    SetValue(*pasted);
    DispatchControlChangeNotification();
}

// Clipboard keys are taken on the first try and while the control is enabled; a disabled control
// neither copies nor pastes by key. Keys the helper does not use go on to the base class.
void KVGISxKVF_CoordinateSystemInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && !secondTry &&
        KVF_HandleClipboardKey(
            message, [this] { Copy(); }, [this] { Paste(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

// ---- Change notification ----

KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage::
    ~KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage() = default;

// Gives the sending control in its own type. If the control is of another kind, the cast yields
// null: the assertion reports it and null is returned.
KVGISxKVF_CoordinateSystemInputGlyph *
KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage::GetCompactCoordinateSystemInputGlyph()
    const {
    auto *input = dynamic_cast<KVGISxKVF_CoordinateSystemInputGlyph *>(GetControl());
    KV_AssertText(input, "G", SourceFile);
    return input;
}
