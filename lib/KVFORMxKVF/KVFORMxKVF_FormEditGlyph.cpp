/*
 * Edits a form as a tree of cells, with a sample beside a list and a toolbar. The editor owns the
 * one live tree; list rows point at its cells, while the sample and callers get clones. Commands
 * and keys change the tree at the list's focused cell and then call NoteValueChange, which renews
 * ids, sample, list and highlight in that order. Row ids and sample ids are both made from cell
 * addresses, which ties the views together. The list has no rows until SetValue is called. The
 * splitter position is shared by the editors of the process.
 */
#include "KVFORMxKVF_FormEditGlyph.h"

#include "KVFORMxKVF_FormElementEditDialogBox.h"
#include "KVFORMxKVF_FormSampleInspectionGlyph.h"
#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_ListGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_StandardCommands.h"
#include "KVF_ToolbarGlyph.h"
#include "KVR_Bitmap.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

namespace {

const char *const SourceFile = "KVFORMxKVF_FormEditGlyph";

using E = KVFORM_FormElement;

// These messages carry no data: the type alone names the command, and Is finds it by dynamic_cast.
// Each command has an update twin through which HandleUpdate tells the button whether it is
// enabled, so a new command needs both classes and a branch in both handlers.
class MoveUpCommandMessage : public KVF_StandardCommandMessage {};
class MoveUpCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class MoveDownCommandMessage : public KVF_StandardCommandMessage {};
class MoveDownCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class MoveInCommandMessage : public KVF_StandardCommandMessage {};
class MoveInCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class MoveOutCommandMessage : public KVF_StandardCommandMessage {};
class MoveOutCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class AddFormElement_ContentCommandMessage : public KVF_StandardCommandMessage {};
class AddFormElement_ContentCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class AddFormElement_HorizontalBoxCommandMessage : public KVF_StandardCommandMessage {};
class AddFormElement_HorizontalBoxCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class AddFormElement_VerticalBoxCommandMessage : public KVF_StandardCommandMessage {};
class AddFormElement_VerticalBoxCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// A cell's text on one line of the list: line feeds become blanks, carriage returns go.
const KV_StringCharTransformation &TextFilter() {
    // Built once by the lambda and then only read. A text of "A\r\nB" becomes "A B": the carriage
    // return goes and the line feed leaves one blank.
    static const KV_StringCharTransformation filter = [] {
        KV_StringCharTransformation t;
        t.AddReplaceChar('\n', ' ');
        t.AddDeleteChar('\r');
        return t;
    }();
    return filter;
}

// ---- the splitter position of the process ----

const char *const ConfigurationTopic = "KVFORMxKVF_FormEditGlyph";
const char *const SplitterKey = "HorizontalSplitterFractionalLocation";

// One value for the whole process, held in a function so that it is initialized whenever it is
// first asked for. It stays 0.5 until a stored position is read or an editor is destroyed.
double &HorizontalSplitterFractionalLocation() {
    static double location = 0.5;
    return location;
}

// Reads the position when the package starts and writes it back when the package ends; other
// stages do nothing. Both use the same topic and key, so changing either constant loses the
// position stored before.
void KVFORMxKVF_FormEditGlyph_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        HorizontalSplitterFractionalLocation() =
            KV_GetDouble(KV_AppConfigRegistry_GetNamedTopicConfigFolder(ConfigurationTopic), SplitterKey,
                         HorizontalSplitterFractionalLocation());
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        KV_SetDouble(KV_AppConfigRegistry_GetNamedTopicConfigFolder(ConfigurationTopic), SplitterKey,
                     HorizontalSplitterFractionalLocation());
}

// Registration happens as a side effect of initializing this constant, with no call from
// elsewhere. The comma operator drops the call's own result and yields true.
const bool Registered =
    (KV_InitializationService::Register(&KVFORMxKVF_FormEditGlyph_InitializationServiceCallback), true);

// ---- the cells' pictures ----

// Loaded on first use and kept until exit.
KVR_Bitmap LoadCellBitmap(const char *resourceName) {
    bool found = false;
    return KVR_Bitmap::LoadBitmapFromResource(resourceName, found);
}
const KVR_Bitmap &ContentBitmap() {
    static const KVR_Bitmap bitmap = LoadCellBitmap("KVFORMxKVF_FormElement_Content");
    return bitmap;
}
const KVR_Bitmap &HorizontalBoxBitmap() {
    static const KVR_Bitmap bitmap = LoadCellBitmap("KVFORMxKVF_FormElement_HorizontalBox");
    return bitmap;
}
const KVR_Bitmap &VerticalBoxBitmap() {
    static const KVR_Bitmap bitmap = LoadCellBitmap("KVFORMxKVF_FormElement_VerticalBox");
    return bitmap;
}

// The cast is unchecked and fits only nodes of a form tree, which are KVFORM_FormElement objects.
// Null stays null.
E *Cell(KV_HierarchyElement *element) {
    return static_cast<E *>(element);
}

// As the focus argument of NoteValueChange this means that the focus saved from the list is kept.
KV_UID NullUID() {
    KV_UID uid;
    uid.SetToNull();
    return uid;
}

// Organizers may hold cells of both kinds; a content cell holds none.
bool IsLegalFormElementCombination(E::ElementTypeType parent, E::ElementTypeType child) {
    // Both types must be among the two known ones, otherwise the assertion fires and the pair is
    // refused. After that the parent alone decides: an organizer takes either kind, a content cell
    // takes neither.
    auto known = [](E::ElementTypeType t) { return t == E::ContentElement || t == E::OrganizerElement; };
    if (!known(parent) || !known(child)) {
        KV_AssertFailed("false", SourceFile);
        return false;
    }
    return parent == E::OrganizerElement;
}

// The id is the prefix followed by the cell's address as text. It is unique among living cells and
// stays the same while the cell lives, even when it moves within the tree, but it means nothing
// once the cell is freed.
KV_String IdOf(const E *element) {
    return KV_String(KVFORMxKVF_FormEditGlyph::FormElementIdPrefix) + KV_StringSubs::PointerToString(element);
}

// Adds a row for the cell and then, recursively, rows for its children. The row must be in the
// list before its children, because they are inserted under it. Adding each one last keeps the
// order of the siblings. A null parent makes the row a root.
void AddElements(KVF_ListGlyph *list, KVF_ListGlyphElement *parent, E *element,
                 KVFORMxKVF_FormEditGlyph *editGlyph) {
    auto *listElement = new FormElementListElement(element, editGlyph);
    if (parent)
        list->InsertAsLastChild(parent, listElement);
    else
        list->InsertAsLastRoot(listElement);
    for (KV_HierarchyElement *child = element->GetFirstChild(); child; child = child->GetNextSibling())
        AddElements(list, listElement, Cell(child), editGlyph);
}

// A mismatch gives false rather than an exception, because the cast is made on a pointer. A
// message class derived from M matches too.
template <class M> bool Is(KVF_Message &message) {
    return dynamic_cast<M *>(&message) != nullptr;
}

} // namespace

// Tells the editor's cell ids from other ids the sample may report; DecodeFormElement skips ids
// without it.
const char *const KVFORMxKVF_FormEditGlyph::FormElementIdPrefix = "KVFORMxKVF_Id_";

// ---- list elements ----

FormElementListElement::~FormElementListElement() = default;

// Uses only the cell's address and must not read the cell: after a deletion or in SetValue, rows
// exist for a moment whose cells are already freed. As the id depends on the address, a rebuilt
// row has the same id as the earlier row of the same cell, which lets the saved list state be
// applied again.
KV_UID FormElementListElement::GetId() const {
    return KV_PointerToUID(FormElement);
}

// An organizer's row stays blank even if the organizer has a text in Content; its picture shows
// what it is.
KV_String FormElementListElement::GetText() const {
    return FormElement->ElementType == E::ContentElement ? TextFilter().Transform(FormElement->Content)
                                                         : KV_String();
}

// The picture depends on the element type and, for organizers, on the tile direction. The switch
// has no default, so a type outside the two falls through to the assertion and an empty bitmap.
KVR_Bitmap FormElementListElement::GetBitmap(const KVF_ListGlyphElementDrawState *) const {
    switch (FormElement->ElementType) {
    case E::ContentElement:
        return ContentBitmap();
    case E::OrganizerElement:
        return FormElement->TileDirection == E::TileHorizontally ? HorizontalBoxBitmap()
                                                                 : VerticalBoxBitmap();
    }
    KV_AssertFailed("false", SourceFile);
    return KVR_Bitmap();
}

// The message is marked first because EditElement rebuilds the list this row belongs to. Nothing
// of the row may be used after that call.
void FormElementListElement::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                        KV_Point<long>, KVF_ListGlyph *) {
    message.SetHandled();
    EditGlyph->EditElement(FormElement);
}

// ---- the editor ----

KVFORMxKVF_FormEditGlyph::KVFORMxKVF_FormEditGlyph(KVFORMxKVF_FormEditConfiguration &configuration)
    : KVF_ColumnGlyph(ColumnJustify_Left), EditedRoot(new E), Configuration(configuration) {
    // EditedRoot already holds a new default cell at this point, a vertical organizer, so the tree
    // is never without a root. The sample reports clicks through two callbacks bound to this
    // editor, as lists of element ids.
    SampleGlyph = new KVFORMxKVF_FormSampleInspectionGlyph(configuration, true);
    SampleGlyph->SetMouseLeftClickCallback(
        KVFORMxKVF_ElementIdCallback(this, &KVFORMxKVF_FormEditGlyph::MouseLeftClickCallback));
    SampleGlyph->SetMouseLeftDoubleClickCallback(
        KVFORMxKVF_ElementIdCallback(this, &KVFORMxKVF_FormEditGlyph::MouseLeftDoubleClickCallback));

    auto *right = new KVF_ColumnGlyph(ColumnJustify_Center);
    ElementList = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical);
    ElementList->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    ElementList->SetShowHierarchicalLines(false);
    ElementList->ActivateChangeNotificationDelay();
    right->AddToBottom(ElementList);
    ElementList->PutOnFocusPath();

    using T = KVF_ToolbarGlyph;
    auto *toolbar = new T(T::ButtonActive_InToolbarContext, KVF_Point(-1, -1));
    toolbar->AddStandardButton(T::StandardButton_Properties, "KVF_PropertiesToolbarButtonBitmap",
                               "Edit Selected Cell  (Alt-E)");
    toolbar->AddSpacer(1);
    // Each of these buttons carries its command message and its update message. The key named in
    // the tooltip is not bound here but in HandleKey, so the two must be changed together.
    toolbar->AddBitmapButton("KVF_MoveUpToolbarButtonBitmap", new MoveUpCommandMessage,
                             new MoveUpCommandUpdateMessage, "Move Selected Cell Up  (Alt-Up Arrow Key)",
                             KV_String());
    toolbar->AddBitmapButton("KVF_MoveDownToolbarButtonBitmap", new MoveDownCommandMessage,
                             new MoveDownCommandUpdateMessage,
                             "Move Selected Cell Down  (Alt-Down Arrow Key)", KV_String());
    // "In" means towards the root: the cell leaves its parent and becomes the parent's sibling.
    // "Out" means deeper, into the next sibling. The left and right arrows follow the list's
    // indentation.
    toolbar->AddBitmapButton("KVF_MoveLeftToolbarButtonBitmap", new MoveInCommandMessage,
                             new MoveInCommandUpdateMessage,
                             "Move Selected Cell In One Level  (Alt-Left Arrow Key)", KV_String());
    toolbar->AddBitmapButton("KVF_MoveRightToolbarButtonBitmap", new MoveOutCommandMessage,
                             new MoveOutCommandUpdateMessage,
                             "Move Selected Cell Out One Level  (Alt-Right Arrow Key)", KV_String());
    toolbar->AddSpacer(1);
    toolbar->AddBitmapButton(
        "KVFORMxKVF_AddFormElement_Content_ToolbarButton", new AddFormElement_ContentCommandMessage,
        new AddFormElement_ContentCommandUpdateMessage, "Add Text Cell  (Alt-T)", KV_String());
    toolbar->AddBitmapButton("KVFORMxKVF_AddFormElement_HorizontalBox_ToolbarButton",
                             new AddFormElement_HorizontalBoxCommandMessage,
                             new AddFormElement_HorizontalBoxCommandUpdateMessage,
                             "Add Horizontal Organizer Cell  (Alt-H)", KV_String());
    toolbar->AddBitmapButton("KVFORMxKVF_AddFormElement_VerticalBox_ToolbarButton",
                             new AddFormElement_VerticalBoxCommandMessage,
                             new AddFormElement_VerticalBoxCommandUpdateMessage,
                             "Add Vertical Organizer Cell  (Alt-V)", KV_String());
    toolbar->AddSpacer(1);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(T::StandardButton_Delete, "KVF_DeleteCrossToolbarButtonBitmap",
                               "Delete Selected Cell  (Delete)");
    right->AddToBottom(toolbar);

    Pane = new KVF_HorizontalAdjustablePaneGlyph(SampleGlyph, right, 0.5);
    // Replaces the 0.5 given to the constructor with the position the process remembers.
    Pane->SetPaneSplitterPosition(HorizontalSplitterFractionalLocation());
    AddToBottom(Pane);
}

// The body runs before the base class destructor, so the pane can still be asked for its position.
// With several editors, the one destroyed last decides what is remembered.
KVFORMxKVF_FormEditGlyph::~KVFORMxKVF_FormEditGlyph() {
    HorizontalSplitterFractionalLocation() = Pane->GetPaneSplitterPosition();
    delete EditedRoot;
}

// Gives the remembered position, not that of an open editor: moving a splitter shows here only
// after its editor is destroyed.
double KVFORMxKVF_FormEditGlyph::GetHorizontalSplitterFractionalLocation() {
    return HorizontalSplitterFractionalLocation();
}

// The first row is the root cell, provided SetValue has filled the list before.
void KVFORMxKVF_FormEditGlyph::InitializeSelf() {
    KVF_ColumnGlyph::InitializeSelf();
    ElementList->PutOnFocusPath();
    ElementList->SelectFirstElement();
}

// The form owns the clone, so later edits do not reach it. The clone carries the ids written by
// SetElementIds, which do not count when forms are compared.
KVFORM_Form KVFORMxKVF_FormEditGlyph::GetValue() const {
    return KVFORM_Form(EditedRoot->CloneTree());
}

void KVFORMxKVF_FormEditGlyph::SetValue(const KVFORM_Form &form) {
    // The editor is the only owner of this tree, since callers and the sample hold clones. The
    // form's tree is copied as well, so editing leaves the caller's form unchanged.
    delete EditedRoot;
    EditedRoot = form.GetRootElementCopy();
    // The cells are all new, so the open and focus state of the previous rows is not carried over.
    NoteValueChange(true, NullUID());
}

// Overwrites the id of the cell and of its whole subtree, including ids the form came with, and
// maps each id to the live cell. A click on the sample's clone can so be led back to the cell
// being edited.
void KVFORMxKVF_FormEditGlyph::SetElementIds(KVFORM_FormElement *element, ElementIdMapType &ids) {
    element->Id = IdOf(element);
    ids[std::string(element->Id.GetCharPtr(), element->Id.GetLength())] = element;
    for (KV_HierarchyElement *child = element->GetFirstChild(); child; child = child->GetNextSibling())
        SetElementIds(Cell(child), ids);
}

// Brings the views in line with the tree and must follow each change to it. The ids come first
// because the sample's clone copies them. The list state is saved before the reload clears the
// rows, and a requested focus is written into the saved state before it is loaded. The highlight
// comes last, since it reads the focus from the finished list.
void KVFORMxKVF_FormEditGlyph::NoteValueChange(bool isNewValue, KV_UID focus) {
    ElementIds.clear();
    SetElementIds(EditedRoot, ElementIds);
    SampleGlyph->SetTheForm(KVFORM_Form(EditedRoot->CloneTree()));
    KV_RegistryFolder state;
    ElementList->SaveUserConfiguration(&state);
    LoadElementListControl();
    if (!isNewValue) {
        if (!focus.IsNull())
            KVF_ListGlyph::SetUserConfigurationFocusElement(&state, focus);
        // Cells that survived the change are found again by their address-based ids. A cell just
        // added is not in the saved state, and the last argument covers such rows.
        ElementList->LoadUserConfiguration(&state, KVF_ListGlyph::DefaultElementOpenState_Open);
    }
    NoteSelectionChange();
}

void KVFORMxKVF_FormEditGlyph::LoadElementListControl() {
    ElementList->Clear();
    {
        // The inner block ends the lock before OpenAll runs.
        KVF_ListGlyphExtensiveElementModificationLock lock(ElementList);
        AddElements(ElementList, nullptr, EditedRoot, this);
    }
    ElementList->OpenAll();
}

void KVFORMxKVF_FormEditGlyph::NoteSelectionChange() {
    // The id is computed from the live cell's address, which equals the id its clone in the sample
    // received in NoteValueChange.
    SampleGlyph->SetHighlightedElementId(IdOf(GetSelectedFormElement()));
}

const KVFORM_FormElement *KVFORMxKVF_FormEditGlyph::GetSelectedFormElement() const {
    auto *listElement = dynamic_cast<FormElementListElement *>(ElementList->GetFocusElement());
    if (!listElement) {
        // The tree always has its root; without a focus element the root stands in.
        KV_AssertFailed("ListElement", SourceFile);
        return EditedRoot;
    }
    return listElement->GetFormElement();
}

KVFORM_FormElement *KVFORMxKVF_FormEditGlyph::GetSelectedFormElement() {
    // Reuses the const overload. Dropping const is valid because the cells are created as
    // non-const objects owned by this editor.
    return const_cast<KVFORM_FormElement *>(std::as_const(*this).GetSelectedFormElement());
}

void KVFORMxKVF_FormEditGlyph::SelectFormElement(const KVFORM_FormElement *element) {
    // Rows are looked up by the same address-based id that GetId returns; a cell without a row
    // changes nothing. The highlight is not set here but in NoteSelectionChange, when the list's
    // notification arrives.
    if (KVF_ListGlyphElement *listElement = ElementList->FindElementById(KV_PointerToUID(element)))
        ElementList->SimulateUserChoosingElement(listElement, true);
}

// ---- legality ----

bool KVFORMxKVF_FormEditGlyph::CanMoveCurrentElementUp() const {
    // The root has no siblings, so it can move neither up nor down.
    return GetSelectedFormElement()->GetPrevSibling() != nullptr;
}

bool KVFORMxKVF_FormEditGlyph::CanMoveCurrentElementDown() const {
    return GetSelectedFormElement()->GetNextSibling() != nullptr;
}

// The cell would become a child of its grandparent. With root[P[s]], s may move in because its
// grandparent is the root; P may not, because it would end up beside the root.
bool KVFORMxKVF_FormEditGlyph::CanMoveCurrentElementIn() const {
    const E *s = GetSelectedFormElement();
    const KV_HierarchyElement *parent = s->GetParent();
    const KV_HierarchyElement *grandparent = parent ? parent->GetParent() : nullptr;
    return grandparent &&
           IsLegalFormElementCombination(Cell(const_cast<KV_HierarchyElement *>(grandparent))->ElementType,
                                         s->ElementType);
}

// The cell would go inside its next sibling, so there must be one and it must be an organizer. A
// text cell as next sibling refuses the move.
bool KVFORMxKVF_FormEditGlyph::CanMoveCurrentElementOut() const {
    const E *s = GetSelectedFormElement();
    const KV_HierarchyElement *next = s->GetNextSibling();
    return next && IsLegalFormElementCombination(Cell(const_cast<KV_HierarchyElement *>(next))->ElementType,
                                                 s->ElementType);
}

bool KVFORMxKVF_FormEditGlyph::CanDeleteCurrentElement() const {
    // The root is the only cell without a parent, and it must stay because the editor needs a tree
    // to edit.
    return GetSelectedFormElement()->GetParent() != nullptr;
}

bool KVFORMxKVF_FormEditGlyph::CanAddContentElement() const {
    // A new cell becomes a child of the selected one, so the selected cell must be an organizer.
    switch (GetSelectedFormElement()->ElementType) {
    case E::OrganizerElement:
        return true;
    case E::ContentElement:
        return false;
    }
    KV_AssertFailed("false", SourceFile);
    return false;
}

bool KVFORMxKVF_FormEditGlyph::CanAddOrganizerElement() const {
    // The kind of the new cell makes no difference, since organizers take both.
    return CanAddContentElement();
}

// ---- operations ----

void KVFORMxKVF_FormEditGlyph::MoveCurrentElementUp() {
    E *s = GetSelectedFormElement();
    // The neighbour is looked up before the removal, because it marks the place to insert at. With
    // A B C and C selected, B is the neighbour and the result is A C B.
    KV_HierarchyElement *previous = s->GetPrevSibling();
    if (!previous)
        return;
    // RemoveChild only detaches the cell, which goes back into the tree on the next line;
    // DeleteChild would free it.
    s->GetParent()->RemoveChild(s);
    previous->AddAsPreviousSibling(s);
    // The moved cell keeps its address, so the saved focus finds it again and no other needs to be
    // named.
    NoteValueChange(false, NullUID());
}

void KVFORMxKVF_FormEditGlyph::MoveCurrentElementDown() {
    E *s = GetSelectedFormElement();
    KV_HierarchyElement *next = s->GetNextSibling();
    if (!next)
        return;
    s->GetParent()->RemoveChild(s);
    // The mirror of moving up: with A B C and A selected, B is the neighbour and the result is B A
    // C.
    next->AddAsNextSibling(s);
    NoteValueChange(false, NullUID());
}

void KVFORMxKVF_FormEditGlyph::MoveCurrentElementIn() {
    // Checked here as well because HandleKey calls the operation directly, without asking for the
    // button's state. The check also guarantees that the parent is not the root.
    if (!CanMoveCurrentElementIn())
        return;
    E *s = GetSelectedFormElement();
    KV_HierarchyElement *parent = s->GetParent();
    parent->RemoveChild(s);
    // The cell lands just before its old parent: root[P[a, s]] becomes root[s, P[a]].
    parent->AddAsPreviousSibling(s);
    NoteValueChange(false, NullUID());
}

void KVFORMxKVF_FormEditGlyph::MoveCurrentElementOut() {
    if (!CanMoveCurrentElementOut())
        return;
    E *s = GetSelectedFormElement();
    // Must be read before the removal, while the cell still has its place among its siblings.
    KV_HierarchyElement *next = s->GetNextSibling();
    s->GetParent()->RemoveChild(s);
    // The cell becomes the first child: root[s, N[a]] becomes root[N[s, a]]. Moving it in again
    // restores the earlier order, because that puts it just before N.
    next->AddAsFirstChild(s);
    NoteValueChange(false, NullUID());
}

// The cell belongs to this method until it is added to the tree, so each early return deletes it.
void KVFORMxKVF_FormEditGlyph::AddElement(ElementToAddTypeType kind) {
    auto *cell = new E;
    switch (kind) {
    case ElementToAdd_HorizontalBox:
    case ElementToAdd_VerticalBox:
        if (!CanAddOrganizerElement()) {
            delete cell;
            return;
        }
        cell->ElementType = E::OrganizerElement;
        cell->TileDirection = kind == ElementToAdd_HorizontalBox ? E::TileHorizontally : E::TileVertically;
        // Organizers get no margins, like the root of a form made from a text, so nesting them
        // adds no space by margins. Content cells keep the defaults of 5 and 2.
        cell->LeftMargin = cell->RightMargin = cell->TopMargin = cell->BottomMargin = 0;
        break;
    case ElementToAdd_Content:
        if (!CanAddContentElement()) {
            delete cell;
            return;
        }
        cell->ElementType = E::ContentElement;
        cell->Content = KV_String();
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        delete cell;
        return;
    }
    // The tree owns the cell from here on. It goes before the existing children.
    GetSelectedFormElement()->AddAsFirstChild(cell);
    // The new cell takes the focus. Its address was unknown when the list was last loaded, so it
    // has to be named.
    NoteValueChange(false, KV_PointerToUID(cell));
}

void KVFORMxKVF_FormEditGlyph::DeleteCurrentElement() {
    E *s = GetSelectedFormElement();
    // Fetched before the question and used after the deletion, when the cell itself can no longer
    // be asked.
    KV_HierarchyElement *parent = s->GetParent();
    if (!parent)
        return;
    KVF_YesOrNoDialogBox question("Are you sure you want to delete the current cell?", "Delete current cell?",
                                  KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", "&Cancel");
    question.Run();
    // Any answer other than yes leaves the tree as it is.
    if (!question.AnswerWasYes())
        return;
    parent->DeleteChild(s);
    // The saved focus would name the deleted cell, so the parent takes its place. The cell and its
    // subtree must not be used any more.
    NoteValueChange(false, KV_PointerToUID(parent));
}

void KVFORMxKVF_FormEditGlyph::EditCurrentElement() {
    EditElement(GetSelectedFormElement());
}

void KVFORMxKVF_FormEditGlyph::EditElement(KVFORM_FormElement *element) {
    // A cancel restores the cell inside the dialog and passes on without a refresh.
    KVFORMxKVF_DisplayFormElementEditDialogBox(element, Configuration);
    // The dialog changes the cell in place, so its address and its row's id stay the same and the
    // focus needs no new target.
    NoteValueChange(false, NullUID());
}

// ---- the sample's clicks ----

KVFORM_FormElement *KVFORMxKVF_FormEditGlyph::DecodeFormElement(KV_ReadOnlyIterator<KV_String> ids) const {
    // The iterator is a copy, so stepping it leaves the caller's unchanged. Ids without the prefix
    // are skipped, and the first one with it decides: if the map does not know it, the answer is
    // null and later ids are not tried.
    for (; ids.IsValid(); ids.Increment()) {
        const KV_String &id = ids.Value();
        if (!id.BeginsWith(FormElementIdPrefix))
            continue;
        // Only ids of the last refresh name cells; any other text names none.
        const auto found = ElementIds.find(std::string(id.GetCharPtr(), id.GetLength()));
        return found == ElementIds.end() ? nullptr : found->second;
    }
    return nullptr;
}

void KVFORMxKVF_FormEditGlyph::MouseLeftClickCallback(const KV_ReadOnlyIterator<KV_String> &ids) {
    // A click that hits no known cell leaves the selection as it was.
    if (KVFORM_FormElement *cell = DecodeFormElement(ids))
        SelectFormElement(cell);
}

void KVFORMxKVF_FormEditGlyph::MouseLeftDoubleClickCallback(const KV_ReadOnlyIterator<KV_String> &ids) {
    // The click before the double click has selected the cell.
    if (DecodeFormElement(ids))
        EditCurrentElement();
}

// ---- messages ----

void KVFORMxKVF_FormEditGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // The base class goes first, and the editor acts only on the second try, if the message is
    // still unhandled. While the list is disabled, no command changes the form.
    KVF_ColumnGlyph::HandleCommand(message, secondTry);
    if (message.IsHandled() || !ElementList->IsEnabled() || !secondTry)
        return;
    if (Is<MoveUpCommandMessage>(message))
        MoveCurrentElementUp();
    else if (Is<MoveDownCommandMessage>(message))
        MoveCurrentElementDown();
    else if (Is<MoveInCommandMessage>(message))
        MoveCurrentElementIn();
    else if (Is<MoveOutCommandMessage>(message))
        MoveCurrentElementOut();
    else if (Is<KVF_DeleteCommandMessage>(message))
        DeleteCurrentElement();
    else if (Is<KVF_PropertiesCommandMessage>(message))
        EditCurrentElement();
    else if (Is<AddFormElement_ContentCommandMessage>(message))
        AddElement(ElementToAdd_Content);
    else if (Is<AddFormElement_HorizontalBoxCommandMessage>(message))
        AddElement(ElementToAdd_HorizontalBox);
    else if (Is<AddFormElement_VerticalBoxCommandMessage>(message))
        AddElement(ElementToAdd_VerticalBox);
    else
        return;
    // Reached for each recognized command, even if the operation found nothing to do, such as
    // moving up the first of several siblings.
    message.SetHandled();
}

void KVFORMxKVF_FormEditGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || !ElementList->IsEnabled() || !secondTry)
        return;
    // Enabled is a member of the standard update messages, so other kinds of update are left
    // alone.
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    // Each branch asks the test that belongs to the command's operation. The tests read the list's
    // focus at this moment, so the buttons follow the selection without any stored state.
    if (Is<MoveUpCommandUpdateMessage>(message))
        update->Enabled = CanMoveCurrentElementUp();
    else if (Is<MoveDownCommandUpdateMessage>(message))
        update->Enabled = CanMoveCurrentElementDown();
    else if (Is<MoveInCommandUpdateMessage>(message))
        update->Enabled = CanMoveCurrentElementIn();
    else if (Is<MoveOutCommandUpdateMessage>(message))
        update->Enabled = CanMoveCurrentElementOut();
    else if (Is<KVF_DeleteCommandUpdateMessage>(message))
        update->Enabled = CanDeleteCurrentElement();
    else if (Is<KVF_PropertiesCommandUpdateMessage>(message))
        update->Enabled = CanEditCurrentElement();
    else if (Is<AddFormElement_ContentCommandUpdateMessage>(message))
        update->Enabled = CanAddContentElement();
    else if (Is<AddFormElement_HorizontalBoxCommandUpdateMessage>(message) ||
             Is<AddFormElement_VerticalBoxCommandUpdateMessage>(message))
        update->Enabled = CanAddOrganizerElement();
    else
        return;
    message.SetHandled();
}

void KVFORMxKVF_FormEditGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // The highlight follows on the first try only, so one change does not move it twice. The
    // notification is not marked as handled and goes on to the base class in either case.
    if (!secondTry)
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message))
            if (change->GetControl() == ElementList)
                NoteSelectionChange();
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void KVFORMxKVF_FormEditGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The focused list handles plain keys first.
    if (!secondTry || !ElementList->IsEnabled())
        return;
    const char key = message.Key;
    // Takes both cases of the letter, for 'T' also 't' (84 - 65 + 97 = 116), so Shift and Caps
    // Lock do not matter. Alt must be down and Control up.
    auto letter = [&](char upper) {
        return (key == upper || key == upper - 'A' + 'a') &&
               message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Down);
    };
    // Unlike the letters, the arrows require Shift to be up.
    auto arrow = [&](char code) {
        return key == code && message.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Down);
    };
    // The operations are called directly, without a command message, and so depend on their own
    // checks. Delete works with or without Alt; the other keys need it.
    if (letter('T'))
        AddElement(ElementToAdd_Content);
    else if (letter('H'))
        AddElement(ElementToAdd_HorizontalBox);
    else if (letter('V'))
        AddElement(ElementToAdd_VerticalBox);
    else if (letter('E'))
        EditCurrentElement();
    else if (key == KVF_Key_Delete && message.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Any))
        DeleteCurrentElement();
    else if (arrow(KVF_Key_Left))
        MoveCurrentElementIn();
    else if (arrow(KVF_Key_Right))
        MoveCurrentElementOut();
    else if (arrow(KVF_Key_Up))
        MoveCurrentElementUp();
    else if (arrow(KVF_Key_Down))
        MoveCurrentElementDown();
    else
        return;
    // A recognized key counts as handled even if its operation was refused. Other keys return
    // above and stay unhandled.
    message.SetHandled();
}
