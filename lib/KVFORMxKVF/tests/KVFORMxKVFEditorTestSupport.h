#pragma once
// What the editor tests share: the editor as a program's client on the headless display, a short
// text of a cell tree, the screen point of a cell in the editor's sample and of its row in the
// cell list, Alt-keys, and the buttons of the dialog in front.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "../../KVFORM/tests/KVFORMTestForms.h"
#include "KVFORMxKVF_FormEditGlyph.h"
#include "KVFORMxKVF_FormSampleInspectionGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_ToString.h"
#include "SondrelProgramText.h"

#include <string>
#include <unistd.h>

namespace kvformxkvf_test {

inline KVFORMxKVF_FormEditGlyph *&Editor() {
    static KVFORMxKVF_FormEditGlyph *editor = nullptr;
    return editor;
}

// "V[...]" and "H[...]" for organizers, the text (or "_" when empty) for content cells.
inline std::string Describe(const KVFORM_FormElement *e) {
    if (e->ElementType == KVFORM_FormElement::ContentElement)
        return e->Content.IsEmpty() ? "_" : Str(e->Content);
    std::string s = e->TileDirection == KVFORM_FormElement::TileHorizontally ? "H[" : "V[";
    for (const KV_HierarchyElement *c = e->GetFirstChild(); c; c = c->GetNextSibling())
        s += (c == e->GetFirstChild() ? "" : " ") + Describe(static_cast<const KVFORM_FormElement *>(c));
    return s + "]";
}

inline std::string Tree() {
    return Describe(Editor()->GetEditedRoot());
}

inline std::string Selected() {
    return Describe(Editor()->GetSelectedFormElement());
}

// The first cell of the edited tree, in pre-order, whose text is the given one ("" for none:
// the first organizer after `skip` others).
inline KVFORM_FormElement *FindCell(const std::string &text, int skip = 0) {
    std::function<KVFORM_FormElement *(KV_HierarchyElement *)> walk = [&](KV_HierarchyElement *h) {
        auto *e = static_cast<KVFORM_FormElement *>(h);
        const bool organizer = e->ElementType == KVFORM_FormElement::OrganizerElement;
        if ((organizer && text.empty()) || (!organizer && Str(e->Content) == text && !text.empty()))
            if (skip-- == 0)
                return e;
        for (KV_HierarchyElement *c = h->GetFirstChild(); c; c = c->GetNextSibling())
            if (KVFORM_FormElement *found = walk(c))
                return found;
        return static_cast<KVFORM_FormElement *>(nullptr);
    };
    return walk(const_cast<KVFORM_FormElement *>(Editor()->GetEditedRoot()));
}

inline KV_String IdOf(const KVFORM_FormElement *cell) {
    return KV_String(KVFORMxKVF_FormEditGlyph::FormElementIdPrefix) + KV_StringSubs::PointerToString(cell);
}

// Where the sample shows the cell, on the screen; the centre unless said.
inline POINT SamplePoint(const KVFORM_FormElement *cell, double fx = 0.5, double fy = 0.5) {
    const KVFORMxKVF_FormSampleInspectionViewGlyph *view = Editor()->GetSampleGlyph()->GetView();
    KVFO_ContentAreaSearchResults found;
    view->GetDocumentRenderer().SearchForContentAreaById(IdOf(cell), found);
    const KVF_Rectangle page = view->GetPageRect();
    const double sx = page.width / view->GetPaper().GetPaperLayoutWidth();
    const double sy = page.height / view->GetPaper().GetPaperLayoutHeight();
    const KVFO_Rect &r = found.BoundingRectangle;
    const KVF_Point glyph(page.x + int((r.x + fx * r.width) * sx),
                          page.y + page.height - int((r.y + fy * r.height) * sy));
    const KVF_Point screen = view->GlyphToScreen(glyph);
    return POINT{screen.x, screen.y};
}

inline void ClickInSample(const KVFORM_FormElement *cell) {
    const POINT p = SamplePoint(cell);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

inline void DoubleClickInSample(const KVFORM_FormElement *cell) {
    const POINT p = SamplePoint(cell);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

inline void ClickListRow(const KVFORM_FormElement *cell) {
    KVF_ListGlyph *list = Editor()->GetElementList();
    KVF_ListGlyphElement *element = list->FindElementById(KV_PointerToUID(cell));
    const KVF_Rectangle r = list->GlyphToScreen(list->GetElementRect(element));
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

inline void AltKey(UINT vk) {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_MENU, FALSE);
}

inline std::string WithoutAmpersands(std::string text) {
    std::erase(text, '&');
    return text;
}

// The text button whose text, without its access-letter marks, is the given one.
inline KVF_ButtonGlyph *FindTextButton(KVF_Glyph *root, const std::string &text) {
    if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(root))
        if (WithoutAmpersands(Str(b->GetText())) == WithoutAmpersands(text))
            return b;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (KVF_ButtonGlyph *found = FindTextButton(c, text))
            return found;
    return nullptr;
}

inline void Click(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Clicks the button of the dialog in front; false when there is none of that text.
inline bool ClickDialogButton(const std::string &text) {
    KVF_DialogBox *dialog = FrontDialog();
    KVF_ButtonGlyph *button = dialog ? FindTextButton(dialog->GetClientGlyph(), text) : nullptr;
    if (button)
        Click(button);
    return button != nullptr;
}

// The configuration store of program runs that remember: read from the file (as the system names
// it) when the program starts and written to it when the program ends.
inline std::string &StoreFile() {
    static std::string file;
    return file;
}

inline void LoadOrSaveStore(int32_t stage) {
    static const KV_UID uid(0x4f6d2a11, 0x7c3b5e20, 0x9a8d1c0b, 0x3b2f4e6d);
    const char *const type = "TestConfiguration";
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit &&
        access(StoreFile().c_str(), R_OK) == 0)
        KVXREG_LoadFolderFromFileInXMLFormat(sondrel_test::ProgramText(StoreFile()).c_str(),
                                             *KV_AccessApplicationConfigurationRegistryForIO(false), type,
                                             uid);
    if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        KVXREG_SaveFolderToFileInXMLFormat(sondrel_test::ProgramText(StoreFile()).c_str(),
                                           *KV_AccessApplicationConfigurationRegistryForIO(false), type, uid);
}

// The editor as the program's client, showing the form.
inline KVF_Glyph *NewEditor(const KVFORM_Form &form) {
    Editor() = new KVFORMxKVF_FormEditGlyph(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    Editor()->SetValue(form);
    return Editor();
}

} // namespace kvformxkvf_test
