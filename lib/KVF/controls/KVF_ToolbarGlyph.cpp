#include "KVF_ToolbarGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_Application.h"
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ToolbarGlyph";

// One standard button: its picture, its tooltip and the messages it is bound to.
struct StandardButtonInfo {
    const char *Bitmap;
    const char *Tooltip;
    KVF_StandardCommandMessage *(*MakeCommand)();
    KVF_StandardCommandUpdateMessage *(*MakeUpdate)();
};

template <class T> KVF_StandardCommandMessage *MakeCommand() {
    return new T;
}
template <class T> KVF_StandardCommandUpdateMessage *MakeUpdate() {
    return new T;
}
// The print button asks for the print dialog.
KVF_StandardCommandMessage *MakePrintCommand() {
    return new KVF_PrintCommandMessage(true);
}

#define KVF_STANDARD_BUTTON(Bitmap, Tooltip, Name)                                                           \
    { Bitmap, Tooltip, &MakeCommand<Name##CommandMessage>, &MakeUpdate<Name##CommandUpdateMessage> }

const StandardButtonInfo StandardButtons[KVF_ToolbarGlyph::StandardButton_Num] = {
    KVF_STANDARD_BUTTON("KVF_PropertiesToolbarButtonBitmap", "Edit properties", KVF_Properties),
    KVF_STANDARD_BUTTON("KVF_InspectToolbarButtonBitmap", "Inspect properties", KVF_Inspect),
    KVF_STANDARD_BUTTON("KVF_PageSetupToolbarButtonBitmap", "Page Setup", KVF_PageSetup),
    KVF_STANDARD_BUTTON("KVF_PrintPreviewToolbarButtonBitmap", "Print Preview", KVF_PrintPreview),
    {"KVF_PrintToolbarButtonBitmap", "Print", &MakePrintCommand, &MakeUpdate<KVF_PrintCommandUpdateMessage>},
    KVF_STANDARD_BUTTON("KVF_CutToolbarButtonBitmap", "Cut", KVF_Cut),
    KVF_STANDARD_BUTTON("KVF_CopyToolbarButtonBitmap", "Copy", KVF_Copy),
    KVF_STANDARD_BUTTON("KVF_PasteToolbarButtonBitmap", "Paste", KVF_Paste),
    KVF_STANDARD_BUTTON("KVF_DeleteCrossToolbarButtonBitmap", "Delete", KVF_Delete),
    KVF_STANDARD_BUTTON("KVF_AddPlusSignToolbarButtonBitmap", "Add", KVF_Add),
    KVF_STANDARD_BUTTON("KVF_UndoToolbarButtonBitmap", "Undo", KVF_Undo),
    KVF_STANDARD_BUTTON("KVF_RedoToolbarButtonBitmap", "Redo", KVF_Redo),
    KVF_STANDARD_BUTTON("KVF_BrowseBack_ToolbarButtonBitmap", "Go Back", KVF_BrowseBack),
    KVF_STANDARD_BUTTON("KVF_BrowseForward_ToolbarButtonBitmap", "Go Forward", KVF_BrowseForward),
};

#undef KVF_STANDARD_BUTTON

// The table's row, or null (with the assertion) for a type outside it.
const StandardButtonInfo *FindStandardButton(int32_t type) {
    const bool known = type >= 0 && type < KVF_ToolbarGlyph::StandardButton_Num;
    KV_AssertText(known, "false", SourceFile);
    return known ? &StandardButtons[type] : nullptr;
}

KVF_RowGlyph *NewFaceRow() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum);
    return row;
}

// A row to add to must exist: after a failed face selection there is none.
bool HaveRow(KVF_RowGlyph *row) {
    KV_AssertText(row != nullptr, "CurrentFace", SourceFile);
    return row != nullptr;
}
} // namespace

const KVF_ToolbarGlyph::FaceIDType KVF_ToolbarGlyph::StandardFaceID = &KVF_ToolbarGlyph::StandardFaceID;

// ---- the toolbar -----------------------------------------------------------------------------

KVF_ToolbarGlyph::KVF_ToolbarGlyph(ButtonActiveType defaultButtonActive, KVF_Point margin)
    : FaceContainer(nullptr), DefaultButtonActive(defaultButtonActive) {
    KV_AssertText(defaultButtonActive != ButtonActive_Default, "aDefaultButtonActive != ButtonActive_Default",
                  SourceFile);
    if (defaultButtonActive == ButtonActive_Default)
        DefaultButtonActive = ButtonActive_OnFocusPath;
    FaceContainer = new KVF_SelectableClientNullContainerGlyph(
        KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    const KVF_Point frame = KVF_GetSizeMetric(KVF_SizeMetric_FrameThickness);
    if (margin.x < 0)
        margin.x = frame.x / 2;
    if (margin.y < 0)
        margin.y = frame.y / 2;
    AddChild(new KVF_MarginGlyph(FaceContainer, margin, 0));
    AddFace(StandardFaceID);
}

KVF_ToolbarGlyph::~KVF_ToolbarGlyph() = default;

KVF_Point KVF_ToolbarGlyph::Cust_GetSpacerWidth() const {
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0);
}

void KVF_ToolbarGlyph::AddFace(FaceIDType id) {
    KVF_Glyph *shown = FaceContainer->GetSelectedClient();
    KVF_RowGlyph *row = NewFaceRow();
    FaceContainer->AddClient(row, id);
    // The container lays a new client out in front; the face shown before stays shown.
    if (shown && FaceContainer->GetFirstChild() != shown)
        FaceContainer->SelectClientGlyph(shown);
    CurrentFace = row;
}

void KVF_ToolbarGlyph::SelectFace(FaceIDType id) {
    if (!FaceContainer->ContainsClient(id)) {
        CurrentFace = nullptr;
        KV_AssertFailed("G", SourceFile);
        return;
    }
    FaceContainer->SelectClient(id);
    CurrentFace = static_cast<KVF_RowGlyph *>(FaceContainer->GetClient(id));
}

void KVF_ToolbarGlyph::AddClientToRow(KVF_RowGlyph *row, KVF_Glyph *glyph) {
    if (!glyph)
        return;
    if (!HaveRow(row)) {
        delete glyph;
        return;
    }
    row->AddToEnd(glyph);
    glyph->Resize();
}

void KVF_ToolbarGlyph::BindButton(KVF_RowGlyph *row, KVF_ButtonGlyph *button,
                                  KVF_StandardCommandMessage *command,
                                  KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic,
                                  ButtonActiveType activeType) {
    if (!HaveRow(row)) {
        delete button;
        delete command;
        delete update;
        return;
    }
    button->SetToggleMode(dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(update)
                              ? KVF_ButtonGlyph::ToggleMode_TwoState
                              : KVF_ButtonGlyph::ToggleMode_OneState);
    if (!helpTopic.IsEmpty())
        button->AddHelpTopics(helpTopic);
    const auto mode = activeType == ButtonActive_InToolbarContext
                          ? KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton
                          : KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromRoot;
    AddClientToRow(row, new KVF_ButtonCommandAdaptorGlyph(button, command, update, mode));
}

KVF_StandardBitmapButtonGlyph *KVF_ToolbarGlyph::AddBitmapButtonToRow(
    KVF_RowGlyph *row, const KV_String &bitmapResourceName, KVF_StandardCommandMessage *command,
    KVF_StandardCommandUpdateMessage *update, const KV_String &tooltip, const KV_String &helpTopic,
    ButtonActiveType activeType, ButtonAutoRepeatType autoRepeat) {
    if (!HaveRow(row)) {
        delete command;
        delete update;
        return nullptr;
    }
    auto *button = new KVF_StandardBitmapButtonGlyph(bitmapResourceName, KVF_ButtonGlyph::ToggleMode_OneState,
                                                     KVF_ButtonGlyph::State_Up);
    button->SetMouseAutorepeatMode(autoRepeat != ButtonAutoRepeat_Off
                                       ? KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown
                                       : KVF_ButtonGlyph::MouseAutorepeatMode_None);
    button->SetTooltipMessageText(tooltip);
    BindButton(row, button, command, update, helpTopic, activeType);
    return button;
}

KVF_StandardBitmapButtonGlyph *KVF_ToolbarGlyph::AddStandardButtonToRow(
    KVF_RowGlyph *row, StandardButtonType type, const KV_String &bitmapResourceName, const KV_String &tooltip,
    const KV_String &helpTopic, ButtonActiveType activeType, ButtonAutoRepeatType autoRepeat) {
    const StandardButtonInfo *info = FindStandardButton(type);
    if (!info)
        return nullptr;
    return AddBitmapButtonToRow(
        row, bitmapResourceName.IsEmpty() ? KV_String(info->Bitmap) : bitmapResourceName, info->MakeCommand(),
        info->MakeUpdate(), tooltip.IsEmpty() ? KV_String(info->Tooltip) : tooltip, helpTopic, activeType,
        autoRepeat);
}

void KVF_ToolbarGlyph::AddSpacerToRow(KVF_RowGlyph *row, KVF_Coordinate width) {
    AddClientToRow(row, new KVF_HorizontalGlueGlyph(width));
}

KV_String KVF_ToolbarGlyph::GetStandardButtonBitmapName(StandardButtonType type) {
    const StandardButtonInfo *info = FindStandardButton(type);
    return info ? KV_String(info->Bitmap) : KV_String();
}

KV_String KVF_ToolbarGlyph::GetStandardButtonTooltip(StandardButtonType type) {
    const StandardButtonInfo *info = FindStandardButton(type);
    return info ? KV_String(info->Tooltip) : KV_String();
}

void KVF_ToolbarGlyph::AddClient(KVF_Glyph *glyph) {
    AddClientToRow(CurrentFace, glyph);
}

void KVF_ToolbarGlyph::AddButton(KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                                 KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic,
                                 ButtonActiveType activeType) {
    BindButton(CurrentFace, button, command, update, helpTopic, ResolveActive(activeType));
}

KVF_StandardBitmapButtonGlyph *
KVF_ToolbarGlyph::AddBitmapButton(const KV_String &bitmapResourceName, KVF_StandardCommandMessage *command,
                                  KVF_StandardCommandUpdateMessage *update, const KV_String &tooltip,
                                  const KV_String &helpTopic, ButtonActiveType activeType,
                                  ButtonAutoRepeatType autoRepeat) {
    return AddBitmapButtonToRow(CurrentFace, bitmapResourceName, command, update, tooltip, helpTopic,
                                ResolveActive(activeType), autoRepeat);
}

KVF_StandardBitmapButtonGlyph *
KVF_ToolbarGlyph::AddStandardButton(StandardButtonType type, const KV_String &bitmapResourceName,
                                    const KV_String &tooltip, const KV_String &helpTopic,
                                    ButtonActiveType activeType, ButtonAutoRepeatType autoRepeat) {
    return AddStandardButtonToRow(CurrentFace, type, bitmapResourceName, tooltip, helpTopic,
                                  ResolveActive(activeType), autoRepeat);
}

void KVF_ToolbarGlyph::AddSpacer(int32_t count) {
    AddSpacerToRow(CurrentFace, count * Cust_GetSpacerWidth().x);
}

void KVF_ToolbarGlyph::AddRightJustificationSpacer() {
    AddClientToRow(CurrentFace, new KVF_HorizontalGlueGlyph(0, 0, KVF_UnlimitedSize));
}

KVF_ToolbarSpike KVF_ToolbarGlyph::AddSpike() {
    if (!HaveRow(CurrentFace))
        return KVF_ToolbarSpike(nullptr, this);
    KVF_RowGlyph *row = NewFaceRow();
    AddClientToRow(CurrentFace, row);
    return KVF_ToolbarSpike(row, this);
}

void KVF_ToolbarGlyph::InstallIntoApplication(KVF_ToolbarGlyph *toolbar) {
    auto *edges = KVF_ApplicationInstance
                      ? dynamic_cast<KVF_EdgeContainerGlyph *>(KVF_ApplicationInstance->GetEdgeContainer())
                      : nullptr;
    KV_AssertText(edges != nullptr, "KVF_Application::GetEdgeContainer ()", SourceFile);
    if (edges)
        edges->AddEdgeChild(toolbar, KVF_EdgeContainerGlyph::Edge_Top);
}

void KVF_ToolbarGlyph::UpdateMyDesiredSize() {
    DesiredSize = FirstChild->GetDesiredSize();
}

void KVF_ToolbarGlyph::AcceptLayout() {
    LayoutChild(FirstChild, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}

void KVF_ToolbarGlyph::DrawSelf(KVF_Canvas &canvas) {
    if (!Clip(canvas, Clip_Self))
        return;
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

// ---- the spike -------------------------------------------------------------------------------

void KVF_ToolbarSpike::Clear() {
    if (!HaveRow(Row))
        return;
    Row->DeleteChildren();
    Row->Resize();
}

void KVF_ToolbarSpike::AddClient(KVF_Glyph *glyph) {
    KVF_ToolbarGlyph::AddClientToRow(Row, glyph);
}

void KVF_ToolbarSpike::AddButton(KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                                 KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic,
                                 int32_t activeType) {
    KVF_ToolbarGlyph::BindButton(Row, button, command, update, helpTopic,
                                 static_cast<KVF_ToolbarGlyph::ButtonActiveType>(activeType));
}

KVF_StandardBitmapButtonGlyph *
KVF_ToolbarSpike::AddBitmapButton(const KV_String &bitmapResourceName, KVF_StandardCommandMessage *command,
                                  KVF_StandardCommandUpdateMessage *update, const KV_String &tooltip,
                                  const KV_String &helpTopic, int32_t activeType, int32_t autoRepeat) {
    return KVF_ToolbarGlyph::AddBitmapButtonToRow(
        Row, bitmapResourceName, command, update, tooltip, helpTopic,
        static_cast<KVF_ToolbarGlyph::ButtonActiveType>(activeType),
        static_cast<KVF_ToolbarGlyph::ButtonAutoRepeatType>(autoRepeat));
}

KVF_StandardBitmapButtonGlyph *KVF_ToolbarSpike::AddStandardButton(int32_t type,
                                                                   const KV_String &bitmapResourceName,
                                                                   const KV_String &tooltip,
                                                                   const KV_String &helpTopic,
                                                                   int32_t activeType, int32_t autoRepeat) {
    return KVF_ToolbarGlyph::AddStandardButtonToRow(
        Row, static_cast<KVF_ToolbarGlyph::StandardButtonType>(type), bitmapResourceName, tooltip, helpTopic,
        static_cast<KVF_ToolbarGlyph::ButtonActiveType>(activeType),
        static_cast<KVF_ToolbarGlyph::ButtonAutoRepeatType>(autoRepeat));
}

void KVF_ToolbarSpike::AddSpacer(int32_t count) {
    KVF_ToolbarGlyph::AddSpacerToRow(Row, count * Toolbar->Cust_GetSpacerWidth().x);
}
