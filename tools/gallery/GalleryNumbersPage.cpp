// The numbers page: integer and float inputs (one holding a text that does not parse, tinted as
// a dialog shows it after validation), a number pair, number lists, sliders with their text
// boxes (and a disabled slider), an integer input with a spin button and named-UID edits.

#include "GalleryApplication.h"
#include "KVF_FormLayout.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NamedUIDEditGlyph.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_NumberPairInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SliderGlyph.h"
#include "KVF_SliderWithNumericTextBoxGlyph.h"
#include "KVF_SpinButtonGlyph.h"
#include "KV_List.h"

namespace {

using namespace KVF_FormLayout;

KVF_Glyph *SingleNumbers() {
    auto *column = Column();
    // The ampersand marks the letter that works as the access key; the labels in this group
    // without one have none.
    column->AddToBottom(Labelled("&Integer, 0 to 100:", new KVF_IntegerInputGlyph(42, 0, 100, 3)));
    auto *typed = new KVF_IntegerInputGlyph(42, 0, 100, 3);
    // The field starts as "42". Selecting from 0 to 2 covers both digits, so the next call
    // replaces the whole text with "4 2", which the space keeps from being an integer.
    typed->SetSelection(0, 2);
    typed->SetSelectionText("4 2", false);
    // No validation runs here: the page puts the tint on itself by wrapping the field, so it stays
    // whatever the text is.
    column->AddToBottom(Labelled("Not an integer:", new KVF_RedTintContainerGlyph(typed)));
    column->AddToBottom(Labelled("&Float, 6 digits:", new KVF_FloatInputGlyph(3.14159265, 6, 0, 10, 0)));
    column->AddToBottom(Labelled("With exponent:", new KVF_FloatInputGlyph(1.234E-4, 6, 0, 1, 0)));
    // The undefined value goes together with the AllowUndefined flag; the two float fields above
    // pass 0 for their flags.
    column->AddToBottom(
        Labelled("&Undefined allowed:", new KVF_FloatInputGlyph(KVF_FloatInputGlyph::GetUndefinedValue(), 6,
                                                                0, 10, KVF_FloatInput_AllowUndefined)));
    return Group("Integer and float inputs", column);
}

KVF_Glyph *SeveralNumbers() {
    // Both lists are locals that end with this function, and the glyphs are built from iterators
    // over them, so they have to be filled first. AddToTail keeps the order written here.
    KV_List<double> floats;
    for (double v : {1.0, 2.5, 1E6})
        floats.AddToTail(v);
    KV_List<int32_t> integers;
    for (int32_t v : {3, 5, 8, 13})
        integers.AddToTail(v);
    auto *column = Column();
    column->AddToBottom(Labelled("&Point:", new KVF_NumberPairInputGlyph({1.5, -2.25}, 6, -100, 100)));
    // The upper bound of 1E7 leaves room for the largest entry, 1E6.
    auto *floatList = new KVF_FloatListInputGlyph(floats.GetIterator(), 6, 0, 1E7, 1);
    // Room for 24 characters on one line, fixed in both directions; the integer list below gets
    // the same size, so the two boxes match.
    floatList->SetFixedSize(24, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    column->AddToBottom(Labelled("&Numbers:", floatList));
    auto *integerList = new KVF_IntegerListInputGlyph(integers.GetIterator(), 0, 100, 2);
    integerList->SetFixedSize(24, 1, KVF_TextEditGlyph::HorizontallyFixed,
                              KVF_TextEditGlyph::VerticallyFixed);
    // The t is marked because "&Integer" in the first group already uses the I.
    column->AddToBottom(Labelled("In&tegers:", integerList));
    return Group("Pairs and lists", column);
}

KVF_Glyph *Sliders() {
    auto *column = Column();
    column->AddToBottom(Labelled("&Level, 0 to 10:", new KVF_SliderWithIntegerTextBoxGlyph(7, 0, 10, 2, 1)));
    column->AddToBottom(Labelled("&Fraction:", new KVF_SliderWithFloatTextBoxGlyph(0.25, 4, 0, 1, 0.05)));
    // The bare slider takes its arguments in another order than the two above, which begin with
    // the value; here 0 and 10 come first.
    auto *disabled = new KVF_SliderGlyph(0, 10, 1, 3);
    disabled->SetEnabled(false);
    column->AddToBottom(Labelled("Disabled:", disabled));
    column->AddToBottom(Labelled("&Count:", new KVF_IntegerInputWithSpinButtonGlyph(12, 0, 99, 2)));
    return Group("Sliders and spin button", column);
}

KVF_Glyph *Names() {
    auto *row = Row(KVF_RowGlyph::RowJustify_Top);
    auto *editable = new KVF_NamedUIDEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    // The UIDs are constants and not generated, so the page holds the same values on every run.
    editable->SetValue(KV_NamedUID("Runway 27", KV_UID(1, 2, 3, 4)));
    editable->SetFixedSize(16, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    auto *readOnly = new KVF_NamedUIDEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    readOnly->SetValue(KV_NamedUID("Base group", KV_UID(5, 6, 7, 8)));
    // This is the one setting in which the two edits differ; mode and size match.
    readOnly->SetReadOnlyMode(true);
    readOnly->SetFixedSize(16, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    row->AddToRightEdge(Labelled("&Name:", editable));
    row->AddToRightEdge(Labelled("Read-only:", readOnly));
    return Group("Named identifiers", row);
}

} // namespace

// Builds a new tree of glyphs on each call and keeps no pointer to it. The first two groups stand
// side by side in the top row, with the sliders and the names below, and each group is made rigid
// by itself, not the row as a whole.
KVF_Glyph *GalleryNumbersPage() {
    auto *top = Row(KVF_RowGlyph::RowJustify_Top);
    top->AddToRightEdge(Rigid(SingleNumbers()));
    top->AddToRightEdge(Rigid(SeveralNumbers()));
    auto *column = Column();
    column->AddToBottom(top);
    column->AddToBottom(Rigid(Sliders()));
    column->AddToBottom(Rigid(Names()));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}
