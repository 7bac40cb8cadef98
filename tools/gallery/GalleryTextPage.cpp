// The text page: a single-line edit (focused, its whole text shown selected as after a click into
// it), a multi-line edit with more lines than it shows, an auto-resizing edit, a password edit, a
// read-only edit and a fixed-size read-only block of dialog text. The texts hold characters above
// 127 (Windows-1252) so that a person sees them drawn, and tests copy them through the clipboard.

#include "GalleryApplication.h"
#include "KVF_FormLayout.h"

#include "KVF_ActionQueue.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"
#include "KVF_TextEditGlyph.h"

namespace {

using namespace KVF_FormLayout;
using TE = KVF_TextEditGlyph;

// The edit that takes the focus when the page opens.
TE *FocusedEdit = nullptr;

// An edit of a fixed number of characters and lines, labelled on its left.
KVF_Glyph *Labelled(const char *label, TE *edit, int32_t chars, int32_t lines) {
    edit->SetFixedSize(chars, lines, TE::HorizontallyFixed, TE::VerticallyFixed);
    return new KVF_StoredTextClientLabelGlyph(edit, label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered);
}

// An auto-sized edit as high as its lines ask, as wide as given.
KVF_Glyph *OfWidth(KVF_Glyph *g, KVF_Coordinate width) {
    using DSM = KVF_DesiredSizeModificationGlyph;
    auto *box = new DSM(g, DSM::KeepMinimumWidth | DSM::KeepNaturalWidth | DSM::KeepMaximumWidth |
                               DSM::MaximumHeightIsNatural);
    box->SetHorizontallyRigidDesiredSize(width);
    return box;
}

KVF_Glyph *Entries() {
    auto *column = Column();
    auto *single = new TE(TE::LineMode_SingleLine);
    single->SetText("Caf\xE9 cr\xE8me, s'il vous pla\xEEt");
    FocusedEdit = single;
    column->AddToBottom(Labelled("&Single line:", single, 24, 1));

    auto *password = new TE(TE::LineMode_SingleLine);
    password->SetHideTextMode(true);
    password->SetText("correct horse");
    column->AddToBottom(Labelled("&Password:", password, 24, 1));

    auto *multi = new TE(TE::LineMode_MultiLine);
    multi->SetText("Runway 04L departures\n  Track A: 12 operations\n  Track B: 7 operations\n"
                   "Runway 22R arrivals\n  Track C: 19 operations\n  Track D: 3 operations\n"
                   "Night weighting applies from 22:00 to 07:00.");
    multi->SetSelection(22, 26);
    column->AddToBottom(Labelled("&Multi-line:", multi, 24, 4));

    auto *growing = new TE(TE::LineMode_AutoResizingMultiLine);
    growing->SetText("An auto-resizing edit\ngrows with its lines\n(three here)");
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        OfWidth(growing, 300), "&Auto-resizing:", KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
    return Group("Entry fields", column);
}

KVF_Glyph *Displays() {
    auto *column = Column();
    auto *readOnly = new TE(TE::LineMode_MultiLine);
    readOnly->SetReadOnlyMode(true);
    readOnly->SetText("Read-only: keys scroll,\nCtrl+C copies the whole text,\nnothing can be typed.\n"
                      "A fourth line\nand a fifth.");
    column->AddToBottom(Labelled("&Read-only:", readOnly, 24, 3));

    using RO = KVF_StandardFixedSizeReadOnlyTextEditGlyph;
    column->AddToBottom(new RO("Fixed-size block in the fixed-pitch font:\n"
                               "  Metric   DNL\n"
                               "  Levels   55 60 65 dB",
                               RO::FontSpacing_Fixed, TE::HorizontallyFixed, TE::VerticallyFixed,
                               KVF_Canvas::Border_Sunken));
    column->AddToBottom(new RO("A proportional block sized to its longest line.",
                               RO::FontSpacing_Proportional, TE::HorizontallyFixed, TE::VerticallyFixed,
                               KVF_Canvas::Border_None));
    return Group("Read-only text", column);
}

// As a dialog does when the keyboard moves the focus to the edit: on the focus path, the whole
// text selected.
void FocusTheSingleLineEdit() {
    if (!FocusedEdit)
        return;
    FocusedEdit->PutOnFocusPath();
    FocusedEdit->HandleKeyboardInitiatedDialogFocusGain();
}
} // namespace

KVF_Glyph *GalleryTextPage() {
    auto *column = Column();
    column->AddToBottom(Entries());
    column->AddToBottom(Displays());
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

void GalleryTextPage_Open() {
    // Once the page is in the window.
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&FocusTheSingleLineEdit));
}

void GalleryTextPage_Close() {
    FocusedEdit = nullptr;
}
