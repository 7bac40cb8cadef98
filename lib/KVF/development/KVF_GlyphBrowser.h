#pragma once
// The glyph browser: a developer's dialog that shows a glyph tree as a tree list, each glyph with
// an icon telling how it stands on the keyboard focus path (on the path, its parent's focus child
// off the path, or neither), and the debugging description of the glyph selected in the list. The
// list is built only where the user opens it. The browsed glyphs are not owned: the dialog is
// modal, so the tree it shows cannot change under it except by repaints.

#include "KVF_ListGlyphElements.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_StandardDialogBox.h"

class KVF_ChangeableClientNullContainerGlyph;
class KVF_ListGlyph;
class KVF_StoredLabelGlyph;

// Opens the browser on the glyph, or on the main window's top-level glyph when it is null, and
// returns when the user closes it.
void KVF_Debug_ActivateGlyphBrowser(KVF_Glyph *root);

class GlyphBrowserDialogBox : public KVF_StandardDialogBox {
public:
    explicit GlyphBrowserDialogBox(KVF_Glyph *root);
    ~GlyphBrowserDialogBox() override;
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void Init_AddButtons() override;

private:
    KVF_Glyph *Root;
};

class GlyphBrowserManagerGlyph : public KVF_NullContainerGlyph {
public:
    explicit GlyphBrowserManagerGlyph(KVF_Glyph *root);
    ~GlyphBrowserManagerGlyph() override;
    void InitializeSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

    KVF_ListGlyph *GetGlyphList() const { return GlyphList; }
    KVF_StoredLabelGlyph *GetPropertyLabel() const { return PropertyLabel; }
    KVF_ChangeableClientNullContainerGlyph *GetPropertyContainer() const { return PropertyContainer; }

private:
    void LoadTopLevelGlyphsIntoList();
    void RespondToObjectSelection(KVF_ListGlyphElement *element);
    void SetGlyphPropertyText(const KV_String &text);

    KVF_Glyph *Root;
    KVF_StoredLabelGlyph *PropertyLabel = nullptr;
    KVF_ChangeableClientNullContainerGlyph *PropertyContainer = nullptr;
    KVF_ListGlyph *GlyphList = nullptr;
};

// One browsed glyph; its children become elements when it is first opened.
class GlyphList_ListElement : public KVF_BitmapAndStringListGlyphElement {
public:
    explicit GlyphList_ListElement(KVF_Glyph *glyph) : Glyph(glyph) {}
    ~GlyphList_ListElement() override;
    bool HasChildren() const override;
    void CreateVirtualChildren() const override;
    KV_String GetText() const override;
    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const override;
    KVF_Glyph *GetGlyph() const { return Glyph; }

    // How the glyph stands on the keyboard focus path; the icon shows it.
    enum FocusStandingType : int32_t {
        FocusStanding_OnFocusPath = 0,
        FocusStanding_FocusChild = 1,
        FocusStanding_NotFocusChild = 2,
    };
    static FocusStandingType GetFocusStanding(const KVF_Glyph *glyph);

private:
    KVF_Glyph *Glyph;
};
