/*
 * Builds the tree of option pages and gives each of them the same two pointers, one to the
 * caller's options set and one to the dialog's own copy. The page base copies one page's options
 * between the two sets, in one direction to save and in the other to restore. The flags decide the
 * configuration folder, the help topics, the pages and whether there is an Apply button. Control
 * enters through DisplayPlotOptionsDialogBox, whose dialog adds its pages while it is constructed
 * and is then run.
 */
#include "Lumara_OptionsDialogBox.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_TextEditGlyph.h"
#include "Lumara_OptionsDialogBoxPages_Annotations.h"
#include "Lumara_OptionsDialogBoxPages_Contours.h"
#include "Lumara_OptionsDialogBoxPages_View.h"

// ---- The dialog ----

LumaraOptionsDialogBox::LumaraOptionsDialogBox(LumaraPlotOptionsSet &options, const KV_String &title,
                                               uint32_t flags,
                                               const Lumara_EditPlotOptions_ApplyCallback &applyCallback)
    : KVF_PLUGIN_OptionsHierarchyDialogBox(title), EditedOptions(options), Snapshot(options),
      ApplyCallback(applyCallback), Flags(flags) {
    // IsOverlayMode reads Flags, which the initialiser list has already set when this body runs.
    // Each mode has its own folder name, so changing either string points that mode at a different
    // folder.
    SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
        IsOverlayMode() ? "LumaraPlotOptionsDialogBox_OverlayMode"
                        : "LumaraPlotOptionsDialogBox_DefaultMode"));
    AddHelpTopic("Lumara_PlotOptionsDialogBox_id", 0);
    if (IsOverlayMode())
        AddHelpTopic("Lumara_OverlayingGrids_id", 0);
    // The pages are added before a starting page is picked. The pick goes by the text "Contours",
    // which therefore has to stay in step with that page's label.
    AddPages();
    if (Flags & Lumara_EditPlotOptionsFlag_ShowContoursPage)
        SetInitialPage(KV_String("Contours"));
}

LumaraOptionsDialogBox::~LumaraOptionsDialogBox() = default;

// The pages in the order of the page tree, each child after its parent. An overlaid grid has no
// home view, orientation, legend or background of its own.
void LumaraOptionsDialogBox::AddPages() {
    // The pages hold on to these pointers, so both sets must outlive them. The first leads to the
    // caller's own set, since EditedOptions is a reference; the second leads to a member of the
    // dialog.
    LumaraPlotOptionsSet *const o = &EditedOptions;
    LumaraPlotOptionsSet *const s = &Snapshot;
    AddPage(new LumaraOptionsDialogBoxPage_PrimaryGrid(o, s, IsOverlayMode()));
    // Kept in a variable because the seven pages added after it name it as their parent.
    auto *contours = new LumaraOptionsDialogBoxPage_Contours(o, s);
    AddPage(contours);
    AddPage(new LumaraOptionsDialogBoxPage_Contours_Levels(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_Styles(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_Smoothing(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_LabelLocations(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_ContourClipping(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_ContourTopology(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Contours_Cells(contours, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_ColorGradient(o, s));
    auto *annotations = new LumaraOptionsDialogBoxPage_Annotations(o, s);
    AddPage(annotations);
    AddPage(new LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures(annotations, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures(annotations, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures(annotations, o, s));
    // Takes no parent, unlike the three pages above, so it stands at the top level of the tree
    // although its class name begins like theirs.
    AddPage(new LumaraOptionsDialogBoxPage_Annotations_GridPoints(o, s));
    // A page wanted in both modes has to be added above this return; those below exist in the
    // default mode only.
    if (IsOverlayMode())
        return;
    AddPage(new LumaraOptionsDialogBoxPage_HomeView(o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Orientation(o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Legend(o, s));
    auto *background = new LumaraOptionsDialogBoxPage_Background(o, s);
    AddPage(background);
    AddPage(new LumaraOptionsDialogBoxPage_Background_Color(background, o, s));
    AddPage(new LumaraOptionsDialogBoxPage_Background_Layers(background, o, s));
}

void LumaraOptionsDialogBox::Apply() {
    // An empty callback is accepted and makes Apply do nothing. Edits the pages have saved are
    // still in the caller's set, because the dialog works on a reference to it.
    if (!ApplyCallback.IsEmpty())
        ApplyCallback(EditedOptions);
}

bool LumaraOptionsDialogBox::Cust_ShowApplyButton() const {
    return !IsOverlayMode();
}

void Lumara_EditPlotOptions::DisplayPlotOptionsDialogBox(
    LumaraPlotOptionsSet &options, const KV_String &title, uint32_t flags,
    const Lumara_EditPlotOptions_ApplyCallback &applyCallback) {
    // The constructor takes the snapshot, so it holds the options as they were before Run. Nothing
    // is returned: the caller finds the outcome in the set it passed in.
    LumaraOptionsDialogBox dialog(options, title, flags, applyCallback);
    dialog.Run();
}

// ---- The page base ----

LumaraOptionsDialogBoxPage_Abstract::LumaraOptionsDialogBoxPage_Abstract(
    const KV_String &description, const KV_String &label, KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
    LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(description, label, parent), Options(options),
      Snapshot(snapshot) {}

// Makes the page's present options the state that a later RestoreData goes back to. Options of
// other pages in the snapshot stay as they are, and a page that does not override CopyPageOptions
// copies nothing.
void LumaraOptionsDialogBoxPage_Abstract::SaveData() {
    CopyPageOptions(*Options, *Snapshot);
}

// The same copy with source and destination exchanged. It changes the edited set, not the
// controls.
void LumaraOptionsDialogBoxPage_Abstract::RestoreData() {
    CopyPageOptions(*Snapshot, *Options);
}

void LumaraOptionsDialogBoxPage_Abstract::AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control,
                                                             const KV_String &label) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, label, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// ---- The grid file page ----

namespace {
// Lower case, for use inside a sentence; titles pass it through Capitalised. In overlay mode the
// row's label contains "overlay grid file" and the page's label becomes "Overlay Grid".
KV_String GridWord(bool overlayMode) {
    return overlayMode ? "overlay" : "primary";
}
KV_String Capitalised(const KV_String &word) {
    std::string s(word.GetCharPtr(), word.GetLength());
    // An empty word has no first character to change. The cast is needed because std::toupper is
    // undefined for negative values other than EOF, which a plain char may hold.
    if (!s.empty())
        s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return KV_String(s.c_str());
}
} // namespace

LumaraOptionsDialogBoxPage_PrimaryGrid::LumaraOptionsDialogBoxPage_PrimaryGrid(LumaraPlotOptionsSet *options,
                                                                               LumaraPlotOptionsSet *snapshot,
                                                                               bool overlayMode)
    : LumaraOptionsDialogBoxPage_Rows(Capitalised(GridWord(overlayMode)) + " Grid Description",
                                      Capitalised(GridWord(overlayMode)) + " Grid", nullptr, options,
                                      snapshot) {
    AddHelpTopic("Lumara_PrimaryGrid_id", 0);
    Rows.Add("File name of " + GridWord(overlayMode) + " grid file:",
             KVF_CustomRow<KVF_FileNameInputGlyph>([this] {
                 auto *input = new KVF_FileNameInputGlyph(Options->GetPrimaryGridFilename());
                 // The folder name does not depend on the mode, so the primary and the overlaid
                 // grid share it, unlike the dialog's own configuration folder.
                 input->SetOptionsFolderName(Lumara_PrimaryGridFileInputOptionsFolderName);
                 Lumara_AddGridFileFilters(*input);
                 // An empty name is refused by the page's own check, with its own message.
                 input->SetAllowNullFilename(true);
                 return input;
             }),
             &LumaraPlotOptionsSet::GetPrimaryGridFilename, &LumaraPlotOptionsSet::SetPrimaryGridFilename)
        .Placed([this](KVF_FileNameInputGlyph &input) { SetInitialFocusGlyph(&input); })
        .Check("Invalid File Name", [](const KVF_FileNameInputGlyph &input) {
            // An empty string stands for a valid name, and any other text is the message to show.
            // Only a missing name is refused here; whether the file exists is not looked at.
            return input.GetFilename().IsNull() ? KV_String("A file name must be supplied.") : KV_String();
        });
}
