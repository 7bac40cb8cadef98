#pragma once
// The editor of a whole form: the sample on the left (zoom, paper, print, click to select a cell,
// double-click to edit it) and the tree of cells on the right with a toolbar below it to edit,
// add, delete and move cells. The editor works on its own copy of the tree; its value is read and
// written as a KVFORM_Form. Every change is followed by a refresh that gives every cell a fresh id,
// shows the sample of the current tree and keeps the list's open nodes and focus. A cell clicked in
// the sample is found again through the ids of the last refresh, never from the text of an id.

#include "KVFORM_Form.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <string>
#include <unordered_map>

class KVF_HorizontalAdjustablePaneGlyph;
class KVF_ListGlyph;
class KVFORMxKVF_FormSampleInspectionGlyph;

class KVFORMxKVF_FormEditGlyph : public KVF_ColumnGlyph {
public:
    enum ElementToAddTypeType : int32_t {
        ElementToAdd_Content = 0,
        ElementToAdd_HorizontalBox = 1,
        ElementToAdd_VerticalBox = 2,
    };
    // The ids the last refresh wrote, each with its cell.
    using ElementIdMapType = std::unordered_map<std::string, KVFORM_FormElement *>;

    static const char *const FormElementIdPrefix;

    explicit KVFORMxKVF_FormEditGlyph(KVFORMxKVF_FormEditConfiguration &configuration);
    ~KVFORMxKVF_FormEditGlyph() override;

    void InitializeSelf() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    KVFORM_Form GetValue() const;
    void SetValue(const KVFORM_Form &form);

    // The refresh after every change: the focus UID names the cell to focus, or is null.
    void NoteValueChange(bool isNewValue, KV_UID focus);
    // Gives the cell and its subtree their ids and records them in the map.
    static void SetElementIds(KVFORM_FormElement *element, ElementIdMapType &ids);
    void LoadElementListControl();
    void NoteSelectionChange();

    KVFORM_FormElement *GetSelectedFormElement();
    const KVFORM_FormElement *GetSelectedFormElement() const;
    void SelectFormElement(const KVFORM_FormElement *element);

    void EditElement(KVFORM_FormElement *element);
    void EditCurrentElement();
    void AddElement(ElementToAddTypeType kind);
    void DeleteCurrentElement();
    void MoveCurrentElementUp();
    void MoveCurrentElementDown();
    void MoveCurrentElementIn();
    void MoveCurrentElementOut();

    bool CanMoveCurrentElementUp() const;
    bool CanMoveCurrentElementDown() const;
    bool CanMoveCurrentElementIn() const;
    bool CanMoveCurrentElementOut() const;
    bool CanDeleteCurrentElement() const;
    bool CanAddContentElement() const;
    bool CanAddOrganizerElement() const;
    bool CanEditCurrentElement() const { return true; }

    void MouseLeftClickCallback(const KV_ReadOnlyIterator<KV_String> &ids);
    void MouseLeftDoubleClickCallback(const KV_ReadOnlyIterator<KV_String> &ids);
    // The cell of the first id with the prefix that the last refresh wrote; null when none.
    KVFORM_FormElement *DecodeFormElement(KV_ReadOnlyIterator<KV_String> ids) const;

    KVFORMxKVF_FormSampleInspectionGlyph *GetSampleGlyph() const { return SampleGlyph; }
    KVF_ListGlyph *GetElementList() const { return ElementList; }
    KVF_HorizontalAdjustablePaneGlyph *GetPane() const { return Pane; }
    const KVFORM_FormElement *GetEditedRoot() const { return EditedRoot; }

    // The splitter position that new editors start with, kept between runs.
    static double GetHorizontalSplitterFractionalLocation();

private:
    KVFORM_FormElement *EditedRoot;
    KVFORMxKVF_FormSampleInspectionGlyph *SampleGlyph;
    KVF_ListGlyph *ElementList;
    KVFORMxKVF_FormEditConfiguration &Configuration;
    KVF_HorizontalAdjustablePaneGlyph *Pane;
    ElementIdMapType ElementIds;
};

// One cell in the editor's tree.
class FormElementListElement : public KVF_BitmapAndStringListGlyphElement {
public:
    FormElementListElement(KVFORM_FormElement *element, KVFORMxKVF_FormEditGlyph *editGlyph)
        : FormElement(element), EditGlyph(editGlyph) {}
    ~FormElementListElement() override;

    KV_UID GetId() const override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, KV_Point<long> point,
                                    KVF_ListGlyph *list) override;
    KV_String GetText() const override;
    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const override;

    KVFORM_FormElement *GetFormElement() const { return FormElement; }

private:
    KVFORM_FormElement *FormElement;
    KVFORMxKVF_FormEditGlyph *EditGlyph;
};
