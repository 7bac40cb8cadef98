/*
 * A modal dialog holds one manager glyph, which builds two bordered halves: a hierarchical list of
 * glyphs on the left and a scrolled, read-only text on the right. Opening a list element makes the
 * elements for its glyph's direct children, so the list grows only along the branches that are
 * opened. A selection change comes back to the manager as a notification; it takes the list's
 * focus element, writes that glyph's debugging description into a stream and puts a new text glyph
 * into the right half. The icons are shared by all elements through one cache.
 */
#include "KVF_GlyphBrowser.h"

#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_Application.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"

#include <array>
#include <memory>

namespace {

const char *const SourceFile = "KVF_GlyphBrowser";

constexpr double InitialSplit = 0.5;

// The icons by focus standing, loaded once and kept for the process. Their light grey ground
// takes the list's background, on which the element draws them.
const KVR_Bitmap &FocusStandingBitmap(GlyphList_ListElement::FocusStandingType standing) {
    // The order follows the values of FocusStandingType, which index both this table and the cache
    // below. A further standing needs a name here and a larger array.
    static const char *const names[] = {
        "KVF_Debug_GlyphBrowser_OnFocusPathBitmap",
        "KVF_Debug_GlyphBrowser_FocusChildBitmap",
        "KVF_Debug_GlyphBrowser_NotFocusChildBitmap",
    };
    static std::array<std::unique_ptr<KVR_Bitmap>, 3> bitmaps;
    std::unique_ptr<KVR_Bitmap> &bitmap = bitmaps[standing];
    // A slot is filled at the first request for its standing, so the colour replacement runs once
    // per icon; the background colour of that moment stays in the cached bitmap.
    if (!bitmap) {
        bitmap = std::make_unique<KVR_Bitmap>(KV_String(names[standing]));
        bitmap->ReplaceColor(KVR_Color(192, 192, 192), KVF_GetColorMetric(KVF_ColorMetric_ControlBackground),
                             KVF_GetMetricDC().GetDC());
    }
    return *bitmap;
}

// The label and separator over each half of the browser.
KVF_ColumnGlyph *TitledColumn(KVF_Glyph *title, KVF_Glyph *body) {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->AddToEnd(new KVF_MarginGlyph(title, KVF_GetSizeMetric(KVF_SizeMetric_Space2).y,
                                         KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0));
    column->AddToEnd(new KVF_HorizontalSeparatorLineGlyph(
        KVF_Canvas::Separator_Raised, 0, 0, KVF_GetColorMetric(KVF_ColorMetric_DialogBackground)));
    column->AddToEnd(body);
    // Of the title, the line and the body, the body is made the focus child, so the focus path
    // through this column leads to the list or the scrolled text.
    column->SetFocusChild(body);
    return column;
}

} // namespace

void KVF_Debug_ActivateGlyphBrowser(KVF_Glyph *root) {
    GlyphBrowserDialogBox browser(root);
    browser.Run();
}

// ---- Dialog ----

GlyphBrowserDialogBox::GlyphBrowserDialogBox(KVF_Glyph *root)
    : KVF_StandardDialogBox(Modal, "KVF_Glyph Browser", ButtonsBelowRight, false), Root(root) {}

GlyphBrowserDialogBox::~GlyphBrowserDialogBox() = default;

void GlyphBrowserDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    organizer->AddToEnd(new GlyphBrowserManagerGlyph(Root));
}

void GlyphBrowserDialogBox::Init_AddButtons() {
    AddOKButton(nullptr, true, KV_Functor<void>());
}

// ---- Manager ----

GlyphBrowserManagerGlyph::GlyphBrowserManagerGlyph(KVF_Glyph *root) : Root(root) {}

GlyphBrowserManagerGlyph::~GlyphBrowserManagerGlyph() = default;

// GlyphList, PropertyLabel and PropertyContainer are null until this has run, and the loading and
// selection methods use them without a test.
void GlyphBrowserManagerGlyph::InitializeSelf() {
    KVF_NullContainerGlyph::InitializeSelf();
    GlyphList = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical);
    GlyphList->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    GlyphList->SetBorder(KVF_Canvas::Border_None);
    GlyphList->ActivateChangeNotificationDelay();
    auto *left = new KVF_BorderGlyph(TitledColumn(new KVF_StoredLabelGlyph("Glyphs"), GlyphList),
                                     KVF_Canvas::Border_Sunken, 0);

    PropertyLabel = new KVF_StoredLabelGlyph("KVF_Glyph Properties");
    // Starts without a client; the first selection supplies one through SetGlyphPropertyText.
    PropertyContainer = new KVF_ChangeableClientNullContainerGlyph(nullptr);
    auto *scroller = new KVF_ScrollingContainerGlyph(
        new KVF_MarginGlyph(PropertyContainer, KVF_GetSizeMetric(KVF_SizeMetric_Space4).y,
                            KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0),
        KVF_Point(0, 0), ScrollBarVisibility_AsNeeded, ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None,
        KVF_Point(0, 0));
    auto *right = new KVF_BorderGlyph(TitledColumn(PropertyLabel, scroller), KVF_Canvas::Border_Sunken, 0);

    AddChild(new KVF_VerticalAdjustablePaneGlyph(left, right, InitialSplit));
    // Comes last because it inserts into GlyphList, which must exist by then.
    LoadTopLevelGlyphsIntoList();
}

void GlyphBrowserManagerGlyph::LoadTopLevelGlyphsIntoList() {
    // The fallback is stored in Root. With neither a glyph nor an application the list stays
    // empty.
    if (!Root && KVF_ApplicationInstance)
        Root = KVF_ApplicationInstance->GetTopLevelGlyph();
    if (Root)
        GlyphList->InsertAsLastRoot(new GlyphList_ListElement(Root));
}

void GlyphBrowserManagerGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // The base class sees the message first; one that it has handled, or that is on its second
    // try, is left alone here.
    KVF_NullContainerGlyph::HandleNotification(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *selection = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&message);
    // A selection change from a list other than GlyphList passes on unhandled.
    if (!selection || selection->GetList() != GlyphList)
        return;
    auto *element = dynamic_cast<GlyphList_ListElement *>(GlyphList->GetFocusElement());
    KV_AssertText(element, "Element", SourceFile);
    // The assertion reports a focus element that is missing or of another type; this test keeps
    // the null pointer from being used below.
    if (!element)
        return;
    RespondToObjectSelection(element);
    message.SetHandled();
}

void GlyphBrowserManagerGlyph::RespondToObjectSelection(KVF_ListGlyphElement *element) {
    // The static_cast is enough because the one caller passes a pointer that its own dynamic_cast
    // has already checked.
    auto *glyphElement = static_cast<GlyphList_ListElement *>(element);
    PropertyLabel->SetLabelText("Properties of " + glyphElement->GetText());
    KV_StringStream description;
    glyphElement->GetGlyph()->WriteDebugDescription(description);
    SetGlyphPropertyText(description);
}

void GlyphBrowserManagerGlyph::SetGlyphPropertyText(const KV_String &text) {
    // Each selection makes a new text glyph, and ExistingClient_Delete has the container delete
    // the one it replaces.
    PropertyContainer->SetClient(new KVF_StandardFixedSizeReadOnlyTextEditGlyph(
                                     text, KVF_StandardFixedSizeReadOnlyTextEditGlyph::FontSpacing_Fixed,
                                     KVF_TextEditGlyph::HorizontallyStretchable,
                                     KVF_TextEditGlyph::VerticallyStretchable, KVF_Canvas::Border_None),
                                 KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
}

// ---- Elements ----

GlyphList_ListElement::~GlyphList_ListElement() = default;

bool GlyphList_ListElement::HasChildren() const {
    return Glyph->GetFirstChild() != nullptr;
}

void GlyphList_ListElement::CreateVirtualChildren() const {
    for (KVF_Glyph *child = Glyph->GetFirstChild(); child; child = Glyph->GetNextChild(child))
        AddVirtualChild(new GlyphList_ListElement(child));
}

KV_String GlyphList_ListElement::GetText() const {
    KV_StringStream text;
    // The address tells apart glyphs that share a debugging name.
    text << Glyph->GetDebuggingName() << " " << static_cast<const void *>(Glyph);
    return text;
}

// Say root R has focus child A, and A has focus child B: B is on the path. If R's focus child is C
// instead, B is only a focus child, and a child of A other than B is neither in both cases.
GlyphList_ListElement::FocusStandingType GlyphList_ListElement::GetFocusStanding(const KVF_Glyph *glyph) {
    const KVF_Glyph *parent = glyph->GetParent();
    if (!parent)
        return FocusStanding_OnFocusPath;
    if (parent->GetFocusChild() != glyph)
        return FocusStanding_NotFocusChild;
    // Starts at the parent, since the glyph's own link was checked above, and ends at the glyph
    // without a parent; one broken link on the way decides.
    for (const KVF_Glyph *g = parent; g->GetParent(); g = g->GetParent())
        if (g->GetParent()->GetFocusChild() != g)
            return FocusStanding_FocusChild;
    return FocusStanding_OnFocusPath;
}

KVR_Bitmap GlyphList_ListElement::GetBitmap(const KVF_ListGlyphElementDrawState *) const {
    return FocusStandingBitmap(GetFocusStanding(Glyph));
}
