#include "KVF_FilenameListInputGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_GridGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Vector.h"

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_FilenameListInputGlyph";

// The file-name cells' width in characters.
constexpr int32_t CellWidthInCharacters = 15;
} // namespace

KVF_FilenameListInputGlyph::KVF_FilenameListInputGlyph(KV_ReadOnlyIterator<KV_FileName> fileNames)
    : Column(std::make_unique<KVF_StandardGridColumn_Filename>(
          "Filename", KV_FileName(), CellWidthInCharacters, KVF_FilterOptionsInfoStruct())) {
    SimpleGrid = new KVF_SimpleGridGlyph(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                                             KVF_SimpleGrid_MoveRowButtons,
                                         KVF_SimpleGridGlyph::ButtonsBelow);
    SimpleGrid->SetButtonText_AddRow("&Add file to list");
    SimpleGrid->SetButtonText_DeleteRow("&Remove file from list");
    SimpleGrid->Initialize();
    AddChild(SimpleGrid);
    KVF_StandardGridGlyph *grid = SimpleGrid->AccessStandardGrid();
    grid->SetAutoUpdateColumnWidthsMethod(KVF_GridGlyph::IntelligentAutoUpdate);
    grid->SetShowRowHeader(false);
    grid->SetShowColumnHeader(false);
    grid->AddColumn(*Column);
    SetFilenames(KV_ReadOnlyIterator<KV_FileName>(new KV_CopyIteratorReference<KV_FileName>(fileNames)));
}

// The cells point at the column's filter options, so the grid goes before the column does.
KVF_FilenameListInputGlyph::~KVF_FilenameListInputGlyph() {
    if (SimpleGrid)
        DeleteChild(SimpleGrid);
}

KVF_StandardGridColumn_Filename *KVF_FilenameListInputGlyph::InsureColumn() const {
    KV_AssertText(Column != nullptr, "Column_Filename", SourceFile);
    return Column.get();
}

void KVF_FilenameListInputGlyph::SetFilenames(KV_ReadOnlyIterator<KV_FileName> fileNames) {
    KVF_StandardGridGlyph *grid = SimpleGrid->AccessStandardGrid();
    grid->ClearRows();
    for (; fileNames.IsValid(); fileNames.Increment()) {
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        Column->SetValue(grid->GetElementGlyph(row, Column.get()), fileNames.Value());
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

KV_ReadOnlyIterator<KV_FileName> KVF_FilenameListInputGlyph::GetFilenames() const {
    const KVF_StandardGridGlyph *grid = SimpleGrid->AccessStandardGrid();
    KV_Vector<KV_FileName> names;
    for (int32_t r = 0; r < grid->GetNumRows(); ++r) {
        KVF_Glyph *cell = grid->GetElementGlyph(r, Column.get());
        names.Append(cell ? Column->GetValue(cell) : KV_FileName());
    }
    return KV_ReadOnlyIterator<KV_FileName>(new KV_AccumulatingIteratorReference<KV_FileName>(names));
}

void KVF_FilenameListInputGlyph::SetOptionsFolderName(const KV_String &name) {
    if (KVF_StandardGridColumn_Filename *column = InsureColumn())
        column->SetOptionsFolderName(name);
}

void KVF_FilenameListInputGlyph::SetFileMustExist(bool mustExist) {
    if (KVF_StandardGridColumn_Filename *column = InsureColumn())
        column->SetFileMustExist(mustExist);
}

void KVF_FilenameListInputGlyph::AddFilter(const KV_String &name, const KV_String &extensions, void *userData,
                                           bool select) {
    FilterOptions.AddFilter(name, extensions, userData, select);
    CopyFilterOptionsToColumn();
}

void KVF_FilenameListInputGlyph::AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions,
                                           void *userData, bool select) {
    FilterOptions.AddFilter(name, extensions, userData, select);
    CopyFilterOptionsToColumn();
}

void KVF_FilenameListInputGlyph::SetInitialFilter(void *userData) {
    FilterOptions.SelectedFilter = userData;
    CopyFilterOptionsToColumn();
}

void KVF_FilenameListInputGlyph::SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &info) {
    FilterOptions = info;
    CopyFilterOptionsToColumn();
}

void KVF_FilenameListInputGlyph::CopyFilterOptionsToColumn() {
    if (KVF_StandardGridColumn_Filename *column = InsureColumn())
        column->SetFilterOptionsInfo(FilterOptions);
}

void KVF_FilenameListInputGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

void KVF_FilenameListInputGlyph::UpdateMyDesiredSize() {
    const KVF_Glyph *child = GetFirstChild();
    KV_AssertText(child != nullptr, "Child", SourceFile);
    if (child)
        DesiredSize = child->GetDesiredSize();
}

void KVF_FilenameListInputGlyph::AcceptLayout() {
    if (KVF_Glyph *child = GetFirstChild())
        LayoutChild(child, GetBorderRect());
}

void KVF_FilenameListInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    auto *change = dynamic_cast<KVF_GridChangeNotificationMessage *>(&message);
    if (!secondTry && change && change->GetGrid() == SimpleGrid->AccessStandardGrid()) {
        DispatchControlChangeNotification();
        message.SetHandled();
        return;
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

void KVF_FilenameListInputGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    KVF_ControlGlyph::HandleKeyboardInitiatedDialogFocusGain();
    if (!SimpleGrid)
        return;
    // An empty list's focus is its add button already.
    KVF_StandardGridGlyph *grid = SimpleGrid->AccessStandardGrid();
    if (grid->IsEmpty())
        return;
    grid->PutOnFocusPath();
    grid->HandleKeyboardInitiatedDialogFocusGain();
}

void KVF_FilenameListInputGlyph::DispatchControlChangeNotification() {
    KVF_FilenameListInputChangeNotificationMessage message(this);
    Dispatch(message);
}

KVF_FilenameListInputChangeNotificationMessage::~KVF_FilenameListInputChangeNotificationMessage() = default;

KVF_FilenameListInputGlyph *
KVF_FilenameListInputChangeNotificationMessage::GetFilenameListInputGlyph() const {
    auto *input = dynamic_cast<KVF_FilenameListInputGlyph *>(GetControl());
    KV_AssertText(input != nullptr, "FLIG", SourceFile);
    return input;
}
