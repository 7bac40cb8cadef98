/*
 * Presents a flat list filled by the subclass and, when the dialog saves its controls, gives the
 * focused element back to the subclass to read the answer from. Init_AddClients builds and fills
 * the list in one pass, so the string variant needs its values added before then; a later
 * AddPossibleValue does not reach the list. List positions and array positions agree because both
 * follow the order of adding.
 */
#include "KVF_SimpleListSelectionDialogBox.h"

#include "KVF_ListGlyphElements.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVF_SimpleListSelectionDialogBox";

// Starting room only, not a limit on the number of values.
constexpr int32_t InitialPossibleValuesRoom = 2;

} // namespace

KVF_SimpleListSelectionDialogBoxListGlyph::KVF_SimpleListSelectionDialogBoxListGlyph(
    KVF_SimpleListSelectionDialogBox &dialog)
    : KVF_ListGlyph(ListMode_Flat), Dialog(dialog) {}

KVF_SimpleListSelectionDialogBoxListGlyph::~KVF_SimpleListSelectionDialogBoxListGlyph() = default;

void KVF_SimpleListSelectionDialogBoxListGlyph::HandleMouseLeftDoubleClick(
    KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    // A second try, a disabled list or a click that misses the elements falls through to the base
    // class's handling.
    if (!secondTry && IsEnabled()) {
        const KVF_Point p = ClientToGlyph(message.Location);
        if (PerformElementHitCheck(KV_Point<long>(p.x, p.y))) {
            // Handled is set and the method returns, so the base class does not act on the same
            // click as well.
            message.SetHandled();
            Dialog.RespondToOKButton();
            return;
        }
    }
    KVF_ListGlyph::HandleMouseLeftDoubleClick(message, secondTry);
}

KVF_SimpleListSelectionDialogBox::KVF_SimpleListSelectionDialogBox(const KV_String &title)
    : KVF_SimpleDialogBox(title, ButtonsBelowRight, false) {}

KVF_SimpleListSelectionDialogBox::~KVF_SimpleListSelectionDialogBox() = default;

void KVF_SimpleListSelectionDialogBox::Init_AddClients() {
    List = new KVF_SimpleListSelectionDialogBoxListGlyph(*this);
    List->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    List->SetShowHierarchicalLines(false);
    AddToClientArea(List, KV_String());
    AddElementsToList(List);
    List->OpenAll();
    List->SelectFirstElement();
}

void KVF_SimpleListSelectionDialogBox::SaveControls() {
    SaveValueFromList(List->GetFocusElement());
}

KVF_SimpleStringSelectionDialogBox::KVF_SimpleStringSelectionDialogBox(const KV_String &title,
                                                                       const KV_String &initialValue)
    : KVF_SimpleListSelectionDialogBox(title), Value(initialValue),
      PossibleValues(InitialPossibleValuesRoom) {}

KVF_SimpleStringSelectionDialogBox::~KVF_SimpleStringSelectionDialogBox() = default;

void KVF_SimpleStringSelectionDialogBox::AddPossibleValue(const KV_String &value) {
    // The third value goes to index 2, just past the initial room, and relies on the array growing
    // by itself.
    PossibleValues[NumPossibleValues++] = value;
}

long KVF_SimpleStringSelectionDialogBox::GetValueByIndex() const {
    // The first match wins: with A, B, A and the value A the result is 0, never 2.
    for (int32_t i = 0; i < NumPossibleValues; ++i)
        if (PossibleValues.KV_Array<KV_String>::operator[](i) == Value)
            return i;
    KV_AssertFailed("false", SourceFile);
    return -1;
}

void KVF_SimpleStringSelectionDialogBox::AddElementsToList(KVF_ListGlyph *list) {
    for (int32_t i = 0; i < NumPossibleValues; ++i)
        list->InsertAsLastRoot(new KVF_StoredStringListGlyphElement(PossibleValues[i]));
}

void KVF_SimpleStringSelectionDialogBox::SaveValueFromList(KVF_ListGlyphElement *element) {
    // A null element or one of another type casts to null, and Value then keeps what it held
    // before.
    auto *stored = dynamic_cast<KVF_StoredStringListGlyphElement *>(element);
    KV_AssertText(stored, "SSLGE", SourceFile);
    if (stored)
        Value = stored->GetText();
}
