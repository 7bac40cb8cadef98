// The controls page: buttons of every kind, check boxes, a radio group, scroll bars, labels and
// pictures, in the states a person should be able to tell apart.

#include "GalleryApplication.h"
#include "KVF_FormLayout.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_BitmapGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"

namespace {

using namespace KVF_FormLayout;
using B = KVF_ButtonGlyph;

// A scroll bar of a fixed length along its long axis.
KVF_Glyph *OfLength(KVF_ScrollBarGlyph *bar, KVF_Coordinate length) {
    using DSM = KVF_DesiredSizeModificationGlyph;
    // The Keep flags and the setter below must name the same axis. A vertical bar gets the three
    // Height flags and the vertical setter, a horizontal one the Width flags and the horizontal
    // setter. Only the length is set here; the thickness is left to the bar.
    const bool vertical = bar->GetScrollBarOrientation() == KVF_ScrollBarGlyph::Orientation_Vertical;
    auto *box =
        new DSM(bar, vertical ? DSM::KeepMinimumHeight | DSM::KeepNaturalHeight | DSM::KeepMaximumHeight
                              : DSM::KeepMinimumWidth | DSM::KeepNaturalWidth | DSM::KeepMaximumWidth);
    if (vertical)
        box->SetVerticallyRigidDesiredSize(length);
    else
        box->SetHorizontallyRigidDesiredSize(length);
    return box;
}

// Rigid goes around each button before it enters the row. A button that needs a further call is
// held in a variable first, because SetEnabled belongs to the button and not to what Rigid
// returns.
KVF_Glyph *Buttons() {
    auto *row = Row(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(Rigid(new KVF_StandardTextButtonGlyph("&Push")));
    // Starting in State_Down shows the pressed look without a click.
    row->AddToRightEdge(
        Rigid(new KVF_StandardTextButtonGlyph("&Toggle", B::ToggleMode_TwoState, B::State_Down)));
    // The mnemonic is on the h because "&Toggle" in the same row already uses T.
    row->AddToRightEdge(
        Rigid(new KVF_StandardTextButtonGlyph("T&hree-state", B::ToggleMode_ThreeState, B::State_Unknown)));
    auto *disabled = new KVF_StandardTextButtonGlyph("&Disabled");
    disabled->SetEnabled(false);
    row->AddToRightEdge(Rigid(disabled));
    // Left and right are plain enabled buttons. Up and down are built separately below, since one
    // is held down and the other disabled.
    for (const char *arrow : {"KVF_ScrollBarLeftArrowBitmap", "KVF_ScrollBarRightArrowBitmap"})
        row->AddToRightEdge(Rigid(new KVF_StandardBitmapButtonGlyph(KV_String(arrow))));
    // The variable is named for its State_Down, not for its picture, which is the up arrow.
    auto *down = new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarUpArrowBitmap"),
                                                   B::ToggleMode_TwoState, B::State_Down);
    row->AddToRightEdge(Rigid(down));
    // The down arrow's picture goes on the disabled button.
    auto *greyed = new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarDownArrowBitmap"));
    greyed->SetEnabled(false);
    row->AddToRightEdge(Rigid(greyed));
    return Group("Buttons", row);
}

KVF_Glyph *Choices() {
    auto *boxes = new KVF_CheckBoxGroupGlyph;
    boxes->AddToBottom(new KVF_CheckBoxGlyph("&Checked", false, B::State_Down));
    boxes->AddToBottom(new KVF_CheckBoxGlyph("&Unchecked"));
    // The second argument is true only for this box, the one that starts in State_Unknown. The
    // boxes that start checked pass false.
    boxes->AddToBottom(new KVF_CheckBoxGlyph("&Indeterminate", true, B::State_Unknown));
    auto *disabled = new KVF_CheckBoxGlyph("Disabled and checked", false, B::State_Down);
    disabled->SetEnabled(false);
    boxes->AddToBottom(disabled);
    boxes->AddToBottom(new KVF_BitmapAndTextCheckBoxGlyph(
        "With a &picture", KVF_MakeStandardButtonImage("KVF_ScrollBarRightArrowBitmap")));

    auto *radios = new KVF_RadioButtonGroupGlyph;
    for (const char *label : {"&Red", "&Green", "&Blue"})
        radios->AddToBottom(label);
    // The value is set once all three labels are in the group, so the button it selects already
    // exists.
    radios->SetValue(1, false);

    auto *row = Row(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(Group("Check boxes", boxes));
    row->AddToRightEdge(Group("Radio group", radios));
    return row;
}

// The bars differ in how much of the range the slider covers and where it stands. Where a position
// is set, it repeats the constructor's fourth argument, so change both together.
KVF_Glyph *Bars() {
    auto *vertical = new KVF_VerticalScrollBarGlyph(1000, 250, 10, 300, false);
    vertical->SetSliderPosition(300, false);
    auto *disabled = new KVF_VerticalScrollBarGlyph(100, 100, 1, 0, false);
    disabled->SetEnabled(false);
    // Position 90 plus the second argument, 10, comes to the full 100, which puts the slider at
    // the far end.
    auto *horizontal = new KVF_HorizontalScrollBarGlyph(100, 10, 1, 90, false);
    horizontal->SetSliderPosition(90, false);
    auto *narrow = new KVF_HorizontalScrollBarGlyph(100, 40, 1, 0, false);
    narrow->SetNarrowMode(true);
    narrow->SetSliderPosition(0, false);
    // The first two arguments are equal, so the slider has nowhere to move and its position stays
    // 0.
    auto *whole = new KVF_HorizontalScrollBarGlyph(100, 100, 1, 0, false);
    whole->SetSliderPosition(0, false);

    // The horizontal bars share one length, 200, and are stacked left-justified so that their ends
    // line up and their looks can be compared.
    auto *across = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    across->SetInterglyphMargin(Gap());
    across->AddToBottom(OfLength(horizontal, 200));
    across->AddToBottom(OfLength(narrow, 200));
    across->AddToBottom(OfLength(whole, 200));
    auto *row = Row(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(OfLength(vertical, 120));
    row->AddToRightEdge(OfLength(disabled, 120));
    // OfLength fixes a bar along one axis only, so the column, and then the whole row, are made
    // Rigid as well.
    row->AddToRightEdge(Rigid(across));
    return Group("Scroll bars", Rigid(row));
}

KVF_Glyph *Pictures() {
    auto *row = Row(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(Rigid(new KVF_ImageDisplayGlyph(KV_String("KVF_InformationBitmap"))));
    row->AddToRightEdge(Rigid(new KVF_BitmapGlyph(KV_String("KVF_ScrollOriginBitmap"), false)));
    // Nothing here starts or advances this animation, so SetFrame picks the picture to show. The
    // gears indicator after it is left on its initial frame and border, for contrast.
    auto *frame =
        new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);
    frame->SetBorder(KVF_Canvas::Border_Sunken);
    frame->SetFrame(2);
    row->AddToRightEdge(Rigid(frame));
    row->AddToRightEdge(Rigid(
        new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_GearsProgressIndicator)));
    row->AddToRightEdge(Rigid(new KVF_RedTintContainerGlyph(new KVF_StandardTextButtonGlyph("&Invalid"))));
    // The label glyph takes the check box as its client, so only the caption is added to the row;
    // the box comes with it.
    auto *caption = new KVF_StoredTextClientLabelGlyph(new KVF_CheckBoxGlyph("&Captioned"), "Client &label:",
                                                       KVF_ClientLabelGlyph::LabelPosition_LeftCentered);
    row->AddToRightEdge(Rigid(caption));
    return Group("Labels and pictures", row);
}
} // namespace

// Builds a new tree on each call and keeps no pointer to it. The helpers return their glyphs to
// the caller, which puts them under a parent. The order of the calls is the order down the page.
KVF_Glyph *GalleryControlsPage() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    column->AddToBottom(Buttons());
    column->AddToBottom(Choices());
    column->AddToBottom(Bars());
    column->AddToBottom(Pictures());
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}
