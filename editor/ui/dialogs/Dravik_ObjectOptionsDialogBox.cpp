/*
 * Lets the user edit the display options of the object in the current view, working on a copy of
 * the whole case. The dialog picks its pages by the kind of object, and each page reads from and
 * writes to the objects in that copy, keeping a snapshot from its construction for restoring. When
 * the dialog has finished, the copy is written back over the current case between the two user
 * action notes. The objects are therefore looked up in the working copy, never in the current
 * case, once the dialog is being prepared.
 */
#include "Dravik_ObjectOptionsDialogBox.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_FlightProfilePointOptionsEditingGlyph.h"
#include "Dravik_FlightSymbolContexts.h"
#include "Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Symbols.h"
#include "Dravik_TableDisplayOptions.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "editor/ui/dialogs/Dravik_ObjectOptionsDialogBox";

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The label above the control.
void AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &labelText) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, labelText, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// The object of the current view in the case, or null.
Dravik_Chunk *ViewedObject(Dravik_Case &aCase) {
    // The view's instance id is looked up in the same case the view state came from. Passing the
    // working copy therefore gives the copy's own object, even though the id is the same in both
    // cases. A missing view state and an id without an object both give null.
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(aCase);
    return viewState ? aCase.GetChunkByInstanceId(viewState->GetViewId().GetInstanceId()) : nullptr;
}

// ---- Segment table ----

const char *const ShowChoices[] = {"Default", "Yes", "No"};

// Serves a track or a profile, whichever pointer is set. Every choice between the two tests
// Profile first, so a page for a track needs a null Profile and a non-null Track.
class Dravik_ObjectOptionsDialogBoxPage_TableOptions : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    Dravik_ObjectOptionsDialogBoxPage_TableOptions(const KV_String &title, Dravik_Chunk_FlightTrack *track,
                                                   Dravik_Chunk_FlightProfile *profile)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(title, nullptr), Track(track), Profile(profile),
          InitialOptions(Get()) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        const KV_String kind = Profile ? "profile" : "track";
        const KV_String name = Profile ? Profile->GetInstanceName() : Track->GetInstanceName();
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        Control_Show = new Dropdown(Dropdown::Width_WidestElement);
        // The order of ShowChoices gives the stored number: 0 for Default, 1 for Yes and 2 for No.
        // LoadControls and SaveControls use the index directly, so the entries must not be
        // reordered.
        for (const char *choice : ShowChoices)
            Control_Show->AddElement(choice);
        AddStandardControl(column, Control_Show,
                           "Show table of flight " + kind + " segments on map of flight " + kind + " " +
                               name + ":");
        Control_Location = new Dropdown(Dropdown::Width_WidestElement);
        // Locations are loaded and saved by name rather than by index, so the order in this list
        // need not match the numbers of the enumeration.
        for (auto it = Dravik_TableDisplayOptions::GetTableLocations(true); it.IsValid(); it.Increment())
            Control_Location->AddElement(Dravik_TableDisplayOptions::TableLocationIndexToName(it.Value()));
        AddStandardControl(column, Control_Location, "Location:");
        Control_TitleMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
        Control_Title = new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
        Control_Title->AddSymbolInfo(
            Profile ? Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols()
                    : Dravik_DocumentStreamContentCompiler_FlightTrackContext::GetSymbols());
        Control_Title->AccessTextEditGlyph()->SetDesiredSize(
            KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize), KV_Point<int32_t>(0, 0),
            KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize));
        // The order of these two entries matters: the first has index 0 and the second index 1,
        // which are the values kept in ShowTitle.
        Control_TitleMethod->AddToBottom("Use default title", nullptr,
                                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        Control_TitleMethod->AddToBottom("Use the following title:", Control_Title,
                                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToBottom(Control_TitleMethod);
    }

    // A stored choice that no entry stands for shows the default one; saving stores that.
    void LoadControls() const override {
        const Dravik_ObjectSpecificTableDisplayOptions options = Get();
        // A stored 7, for example, is outside 0 to 2 and selects entry 0, Default.
        Control_Show->SetValueByIndex(options.Show >= 0 && options.Show <= 2 ? options.Show : 0);
        // The range test comes before the cast, so only numbers between the two named locations
        // are turned into the enumeration. It relies on these two being the lowest and highest
        // values in the list; a location added outside them would be shown as the default.
        const bool listed = options.Location >= Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner &&
                            options.Location <= Dravik_TableDisplayOptions::TableLocation_DefaultLocation;
        Control_Location->SetValue(Dravik_TableDisplayOptions::TableLocationIndexToName(
            listed ? static_cast<Dravik_TableDisplayOptions::TableLocationType>(options.Location)
                   : Dravik_TableDisplayOptions::TableLocation_DefaultLocation));
        Control_TitleMethod->SetValue(options.ShowTitle == 1 ? 1 : 0);
        // The title is loaded even when the default title is in use, and SaveControls stores it in
        // either case, so the user's text is still there when switching back to it.
        Control_Title->SetValue(options.Title);
    }

    void SaveControls() override {
        // The options are built from scratch instead of from the stored ones. A field added to the
        // struct has to be set here as well, or each save would put it back to its initial value.
        Dravik_ObjectSpecificTableDisplayOptions options;
        options.Show = int32_t(Control_Show->GetValueByIndex());
        options.Location = Dravik_TableDisplayOptions::TableLocationNameToIndex(Control_Location->GetValue());
        options.ShowTitle = Control_TitleMethod->GetValue();
        options.Title = Control_Title->GetValue();
        Set(options);
    }

    void RestoreData() override { Set(InitialOptions); }

private:
    Dravik_ObjectSpecificTableDisplayOptions Get() const {
        return Profile ? Profile->GetLocalProfileTableOptions() : Track->GetLocalTrackTableOptions();
    }
    void Set(const Dravik_ObjectSpecificTableDisplayOptions &options) {
        if (Profile)
            Profile->SetLocalProfileTableOptions(options);
        else
            Track->SetLocalTrackTableOptions(options);
    }

    // Exactly one of the two pointers is set. Both point into the case being edited and are not
    // owned by the page.
    Dravik_Chunk_FlightTrack *Track;
    Dravik_Chunk_FlightProfile *Profile;
    Dropdown *Control_Show = nullptr;
    Dropdown *Control_Location = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *Control_TitleMethod = nullptr;
    KVF_TextWithSymbolsInputGlyph *Control_Title = nullptr;
    // Has to stay declared after Track and Profile. Members are initialized in the order of
    // declaration, and the constructor fills this one through Get, which reads both pointers.
    Dravik_ObjectSpecificTableDisplayOptions InitialOptions;
};

// ---- Point labels ----

// The points page of an owner whose segments carry map options, with the grid that edits them.
template <class Owner, class Grid> class PointOptionsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    using SegmentArray = std::decay_t<decltype(std::declval<Owner>().GetSegments())>;

    // Takes the snapshot of the segments before any control exists, so it holds the state from
    // before the first edit.
    PointOptionsPage(const KV_String &title, Owner *owner, int32_t initialPointIndex)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(title, nullptr), TheOwner(owner),
          InitialPointIndex(initialPointIndex), SegmentMapOptionsCopy(owner->GetSegments()) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Points = new Grid(TheOwner);
        Control_Points->SetInitialPointIndexSelected(InitialPointIndex);
        // A negative index means that no point was asked for. The grid is then left without the
        // initial focus.
        if (InitialPointIndex >= 0)
            SetInitialFocusGlyph(Control_Points);
        column->AddToBottom(Control_Points);
    }

    void LoadControls() const override { Control_Points->SetValue(TheOwner->GetSegments()); }

    void SaveControls() override {
        Merge(Control_Points->GetValue(), "NumSegments == NewMapValueSegments.GetLength()");
    }

    void RestoreData() override {
        Merge(SegmentMapOptionsCopy, "NumSegments == SegmentMapOptionsCopy.GetLength()");
    }

private:
    // Only the map options change; every other field of the segments keeps its value.
    void Merge(const SegmentArray &mapOptions, const char *assertion) {
        // Works on a local array and hands it back as a whole at the end, so the owner sees a
        // single change. Saving passes the grid's values and restoring passes the snapshot; in
        // both cases only their map options are taken.
        SegmentArray segments = TheOwner->GetSegments();
        const int32_t n = Count(segments);
        KV_AssertText(n == Count(mapOptions), assertion, SourceFile);
        // Segments and options are matched by index, so the counts should be equal. The double
        // bound keeps the loop inside both arrays if execution goes on after the assertion: with 5
        // segments and 3 options, the first 3 change and the last 2 stay as they are.
        for (int32_t i = 0; i < n && i < Count(mapOptions); ++i)
            segments[i].SetMapOptions(mapOptions[i]);
        TheOwner->SetSegments(segments);
    }
    // The two owners' arrays name their length method differently. The requires test picks the
    // right one at compile time, and since the type depends on the template, the branch not taken
    // is never compiled for that type.
    static int32_t Count(const SegmentArray &segments) {
        if constexpr (requires { segments.GetNumElements(); })
            return segments.GetNumElements();
        else
            return segments.GetLength();
    }

    Owner *TheOwner;
    int32_t InitialPointIndex;
    Grid *Control_Points = nullptr;
    // Holds complete segments, although only their map options are put back by RestoreData.
    SegmentArray SegmentMapOptionsCopy;
};

using Dravik_ObjectOptionsDialogBoxPage_FlightProfilePointOptions =
    PointOptionsPage<Dravik_Chunk_FlightProfile, Dravik_FlightProfilePointOptionsEditingGlyph>;
using Dravik_ObjectOptionsDialogBoxPage_MilitaryTrainingRoutePointOptions =
    PointOptionsPage<Dravik_Chunk_MilitaryTrainingRoute,
                     Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph>;

// ---- Objects shown on this object's map ----

class Dravik_ObjectOptionsDialogBoxPage_Annotations : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    using KVF_PLUGIN_OptionsHierarchyDialogBoxPage::KVF_PLUGIN_OptionsHierarchyDialogBoxPage;
};

// One page for one type of object that can be shown on the viewed object's map. The filter is
// stored in the viewed object under the id of that type, so the pages of different types do not
// overwrite each other.
class Dravik_ObjectOptionsDialogBoxPage_Annotations_ChunkType
    : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    // The case must contain annotatedChunkId, because the snapshot is read through Object right
    // here. This also requires Case and AnnotatedChunkId to stay declared before InitialOptions.
    Dravik_ObjectOptionsDialogBoxPage_Annotations_ChunkType(const KV_String &title,
                                                            KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                            Dravik_Case &aCase,
                                                            const KV_UID &annotatingTypeId,
                                                            const KV_UID &annotatedChunkId)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(title, parent), Case(aCase),
          AnnotatingTypeId(annotatingTypeId), AnnotatedChunkId(annotatedChunkId),
          InitialOptions(Object()->GetMapAnnotationsFilterOptions(annotatingTypeId)) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Filter = new Dravik_FilteringOptionsEditingGlyph(AnnotatingTypeId, Case,
                                                                 DefaultFilter_PassNone, "display", "");
        const Dravik_ChunkType *annotating = Dravik_ChunkType::GetTypeFromId(AnnotatingTypeId);
        KV_AssertText(annotating, "AnnotatingChunkType", SourceFile);
        const Dravik_Chunk *object = Object();
        KV_AssertText(object, "AnnotatedChunk", SourceFile);
        const Dravik_ChunkType *objectType = object ? object->GetChunkType() : nullptr;
        KV_AssertText(objectType, "AnnotatedChunkType", SourceFile);
        // If a type or the object is missing, its words are simply left empty, so the labels can
        // still be put together after an assertion.
        const KV_String plural = annotating ? annotating->GetLowerCasePluralName() : KV_String();
        const KV_String objectWords = (objectType ? objectType->GetLowerCaseName() : KV_String()) + " " +
                                      (object ? object->GetInstanceName() : KV_String());
        // The shared end of the three labels. For a plural "runways" and an object "airfield Main"
        // the first label reads "Show no runways on the map of airfield Main".
        const KV_String suffix = plural + " on the map of " + objectWords;
        Control_Filter->SetSelectNoneLabel("Show &no " + suffix);
        Control_Filter->SetSelectAllLabel("Show &all " + suffix);
        Control_Filter->SetSelectSomeLabel("Show the &following " + suffix);
        column->AddToBottom(Control_Filter);
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space24).y));
        column->AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(
            "In addition to any " + plural + " selected here, all maps of " + objectWords +
            " will also show any " + plural +
            " that are selected on the \"Show On All Maps\" pages of the \"Case Options\" dialog box."));
    }

    void LoadControls() const override {
        Control_Filter->SetValue(Object()->GetMapAnnotationsFilterOptions(AnnotatingTypeId));
    }
    void SaveControls() override {
        Object()->SetMapAnnotationsFilterOptions(AnnotatingTypeId, Control_Filter->GetValue());
    }
    void RestoreData() override {
        Object()->SetMapAnnotationsFilterOptions(AnnotatingTypeId, InitialOptions);
    }

private:
    // The object is looked up by its id on every use instead of being kept as a pointer, so the
    // page does not depend on the object staying at one address.
    Dravik_Chunk *Object() const { return Case.GetChunkByInstanceId(AnnotatedChunkId); }

    Dravik_Case &Case;
    // Both ids are kept as copies, since the constructor receives them by reference and the page
    // lives on after that call.
    KV_UID AnnotatingTypeId;
    KV_UID AnnotatedChunkId;
    Dravik_FilteringOptionsEditingGlyph *Control_Filter = nullptr;
    Dravik_FilteringOptions InitialOptions;
};

// ---- The dialog ----

class ObjectOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    // The title is computed while the base class is being constructed, when the members do not
    // exist yet; that is why Title is static and takes the case and id as arguments. AddPages
    // reads the members, so it is called from the body.
    ObjectOptionsDialogBox(Dravik_Case &aCase, const KV_UID &objectId,
                           Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options)
        : KVF_PLUGIN_OptionsHierarchyDialogBox(Title(aCase, objectId)), Case(aCase), ObjectId(objectId),
          Options(options) {
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("DravikObjectOptionsDialogBox"));
        AddHelpTopic("Dravik_ObjectOptionsDialogBox_id", 0);
        AddPages();
    }
    ~ObjectOptionsDialogBox() override = default;

    // The pages write to a working copy that reaches the current case only after the dialog has
    // finished, so applying in between would show no effect there.
    bool Cust_ShowApplyButton() const override { return false; }

private:
    // Type name, instance name and the word Options: a type "Flight Track" with the name "07A"
    // gives "Flight Track 07A Options".
    static KV_String Title(Dravik_Case &aCase, const KV_UID &objectId) {
        const Dravik_Chunk *object = aCase.GetChunkByInstanceId(objectId);
        KV_AssertText(object, "Chunk", SourceFile);
        const Dravik_ChunkType *type = object ? object->GetChunkType() : nullptr;
        KV_AssertText(type, "ChunkType", SourceFile);
        return (type ? type->GetName() : KV_String()) + " " +
               (object ? object->GetInstanceName() : KV_String()) + " Options";
    }

    // The page is given its help topic and added to the dialog before it may be named as the
    // initial one.
    void Add(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page, const char *helpTopic, bool initial) {
        page->AddHelpTopic(helpTopic, 0);
        AddPage(page);
        if (initial)
            SetInitialPage(page);
    }

    void AddPages() {
        // InitialPage 1 asks for the table page and 2 for the points page. With any other number,
        // or when the object has no such page, as with 2 for a flight track, no page is marked as
        // initial.
        const bool tablePage = Options.InitialPage == 1;
        const bool pointsPage = Options.InitialPage == 2;
        const char *const tableHelp = "Dravik_DisplayingFlightTrackAndProfileTables_id";
        // The object is asked for as each of the three kinds, and a null result skips that kind's
        // pages. An object that is none of them still gets the Show On Map pages.
        Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(ObjectId, Case);
        Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(ObjectId, Case);
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_GetMilitaryTrainingRoute(ObjectId, Case);
        if (track)
            Add(new Dravik_ObjectOptionsDialogBoxPage_TableOptions("Flight Track Table", track, nullptr),
                tableHelp, tablePage);
        if (profile) {
            Add(new Dravik_ObjectOptionsDialogBoxPage_TableOptions("Flight Profile Table", nullptr, profile),
                tableHelp, tablePage);
            Add(new Dravik_ObjectOptionsDialogBoxPage_FlightProfilePointOptions("Profile Points", profile,
                                                                                Options.InitialPointIndex),
                "Dravik_CustomizingFlightProfilePointLabels_id", pointsPage);
        }
        if (route)
            Add(new Dravik_ObjectOptionsDialogBoxPage_MilitaryTrainingRoutePointOptions(
                    "Segment Points", route, Options.InitialPointIndex),
                "Dravik_CustomizingMilitaryTrainingRoutePointLabels_id", pointsPage);
        const char *const annotationsHelp = "Dravik_AnnotatingMapsWithObjects_id";
        // This page has no controls of its own and only groups the pages of the types below it. It
        // is created and added first, because each of them takes it as its parent.
        auto *annotations = new Dravik_ObjectOptionsDialogBoxPage_Annotations("Show On Map", nullptr);
        Add(annotations, annotationsHelp, false);
        for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
            const Dravik_ChunkType *type = it.Value();
            // A type gets a page only if it applies to the selected noise models and can be drawn
            // on a map.
            if (type->ApplicableToCurrentlySelectedNoiseModels() && Dravik_IsMappableChunkType(type->GetId()))
                Add(new Dravik_ObjectOptionsDialogBoxPage_Annotations_ChunkType(
                        type->GetPluralName(), annotations, Case, type->GetId(), ObjectId),
                    annotationsHelp, false);
        }
    }

    // The working copy made by the caller, which has to outlive the dialog.
    Dravik_Case &Case;
    KV_UID ObjectId;
    Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType Options;
};

} // namespace

// True only if there is a current case, its view shows an object that exists, and the object's
// type allows several instances. Any missing link in that chain gives false instead of an error.
// The display function below uses the same test as its guard.
bool Dravik_CanDisplayObjectOptionsDialogBox() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk *object = current ? ViewedObject(*current) : nullptr;
    const Dravik_ChunkType *type = object ? object->GetChunkType() : nullptr;
    return type && type->IsMultipleInstance();
}

void Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options) {
    // Also guarantees that the current case is not null in the rest of the function.
    if (!Dravik_CanDisplayObjectOptionsDialogBox())
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    // Remembered before the dialog opens, since the dialog takes the focus and the case is
    // overwritten afterwards. It is selected again as the very last step.
    const Dravik_SelectedControlId focused = Dravik_GetCurrentlySelectedControlId();
    Dravik_Case workingCase;
    workingCase.Copy(*Dravik_GetCurrentCase());
    // Looked up again in the working copy, so that the dialog gets its id from the case it will
    // edit.
    const Dravik_Chunk *object = ViewedObject(workingCase);
    KV_AssertText(object, "Chunk", SourceFile);
    if (!object)
        return;
    {
        // The inner block destroys the dialog and its pages, which hold pointers and references
        // into workingCase, before the copy is written back.
        ObjectOptionsDialogBox dialog(workingCase, object->GetInstanceId(), options);
        dialog.Run();
    }
    // Runs however the dialog was closed. A cancelled dialog changes nothing only as long as the
    // pages leave the working copy as it was or put it back with RestoreData, so a new page must
    // keep to that too.
    Dravik_GetCurrentCase()->Copy(workingCase);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
    Dravik_SetSelectedControl(focused);
}
