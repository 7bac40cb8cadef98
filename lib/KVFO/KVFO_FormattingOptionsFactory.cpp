/*
 * Tracks the formatting options in force while nested elements are processed and hands out handles
 * on shared, interned bodies. Current describes the element at hand and Inherited is what a nested
 * element starts from; pushing and popping bracket an element and save and restore both, together
 * with the matching id lists. GetFormattingOptions hashes the working sets, looks the hashes up in
 * two tables and adds a copy only when none is found. The hashes are cached, so a change to a
 * working set has to mark its hash as out of date.
 */
#include "KVFO_FormattingOptionsFactory.h"

#include <utility>

namespace {

constexpr int32_t OptionsTableBuckets = 251;
constexpr int32_t IdsTableBuckets = 751;
const char FixedWidthTypeface[] = "Courier New";
constexpr double FixedWidthHeightInPoints = 10;

struct TypefaceClass {
    const char *Typeface;
    KVR_AbstractFont::FontFamilyType Family;
    KVR_AbstractFont::PitchType Pitch;
};

// Family and pitch of the typefaces the font mapper should not have to guess.
const TypefaceClass TypefaceClasses[] = {
    {"Times New Roman", KVR_AbstractFont::FontFamily_Roman, KVR_AbstractFont::Pitch_Variable},
    {"Arial", KVR_AbstractFont::FontFamily_Swiss, KVR_AbstractFont::Pitch_Variable},
    {"Verdana", KVR_AbstractFont::FontFamily_Swiss, KVR_AbstractFont::Pitch_Variable},
    {"Courier New", KVR_AbstractFont::FontFamily_Modern, KVR_AbstractFont::Pitch_Fixed},
};

// Gives up only the table's own count, so a body that a handle still uses stays alive until that
// handle goes.
template <class Body> void ReleaseAll(KV_Map<KV_UID, Body *> &table) {
    for (auto i = table.GetValueIterator(); i.IsValid(); i.Increment())
        i.Value()->DecrementReferenceCount();
}

// Pushes the pair (current, inherited) and starts the element from the inherited set.
template <class Body, class Stack> void Push(Stack &stack, Body &current, const Body &inherited) {
    // The current set goes in first and the inherited one on top, and Pop relies on that order.
    stack.Push(current);
    stack.Push(inherited);
    // An option that was set without inheritance is missing from the inherited set, so it stops at
    // this point and does not reach the nested element.
    current = inherited;
}

template <class Body, class Stack> void Pop(Stack &stack, Body &current, Body &inherited) {
    if (stack.IsEmpty()) {
        stack.Pop(); // reports the unmatched pop; nothing is restored
        return;
    }
    // The inherited set was pushed last, so it comes off first. Swapping these two lines would
    // exchange the sets.
    inherited = stack.Pop();
    current = stack.Pop();
}

// The interned body of the working set, made (with one count for the table) when new.
template <class Body, class Measure>
Body *Intern(KV_Map<KV_UID, Body *> &table, const KV_UID &hash, Body &working, Measure measure) {
    Body *body = nullptr;
    // Only the hash is compared, so it has to match the working set as it stands now.
    if (table.GetValue(hash, body))
        return body;
    // Measuring is done only for a new body, and before the copy so that the copy carries the
    // result.
    measure(working);
    body = new Body(working);
    // The copy also brought the working set's count with it. The table's 1 and the first handle's
    // 1 make 2, so when that handle goes the body stays in the table for the next equal set.
    body->ReferenceCount = 1;
    table.AddNew(hash, body);
    return body;
}

} // namespace

KVFO_FormattingOptionsFactory::KVFO_FormattingOptionsFactory(KVPIC_Canvas &canvas,
                                                             bool restrictToFixedWidthType,
                                                             const KVFO_Stylesheet &stylesheet)
    : Canvas(canvas), Stylesheet(stylesheet) {
    OptionsTable.InitTable(OptionsTableBuckets);
    IdsTable.InitTable(IdsTableBuckets);
    // This has to be settled before the first colour is set, because MappedColor reads it. Colours
    // are replaced only on a screen without true colour.
    MapColors = Canvas.GetDestination() == KVPIC_Canvas::Destination_Screen &&
                !Canvas.GetCapability(KVPIC_Canvas::Capability_TrueColor);
    const KVR_Color text = Stylesheet.GetStandardColor(KVFO_Stylesheet::DefaultText);
    SetTextColor(text, true);
    SetBackgroundColor(Stylesheet.GetStandardColor(KVFO_Stylesheet::DefaultBackground), true);
    SetCellLeftBorderColor(text, true);
    SetCellRightBorderColor(text, true);
    SetCellTopBorderColor(text, true);
    SetCellBottomBorderColor(text, true);
    if (restrictToFixedWidthType) {
        SetFontTypeface(FixedWidthTypeface, true);
        SetFontHeightInPoints(FixedWidthHeightInPoints, true);
        // Switched on last, because from here on ChangeFont ignores every request, and the fixed
        // typeface and height above would have been ignored too.
        RestrictToFixedWidthType = true;
    }
}

KVFO_FormattingOptionsFactory::~KVFO_FormattingOptionsFactory() {
    ReleaseAll(OptionsTable);
    ReleaseAll(IdsTable);
}

KVR_Color KVFO_FormattingOptionsFactory::MappedColor(KVR_Color color) const {
    return MapColors ? Canvas.GetClosestColor(color) : color;
}

void KVFO_FormattingOptionsFactory::SetColor(KVR_Color Ref1::*option, KVR_Color color, bool inherit) {
    // The colour is mapped before it is stored, so two requested colours with the same closest
    // match do not make the option sets differ.
    Set(option, MappedColor(color), inherit);
}

void KVFO_FormattingOptionsFactory::SetTextColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::TextColor, color, inherit);
}
void KVFO_FormattingOptionsFactory::SetBackgroundColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::BackgroundColor, color, inherit);
}
void KVFO_FormattingOptionsFactory::SetCellLeftBorderColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::CellLeftBorderColor, color, inherit);
}
void KVFO_FormattingOptionsFactory::SetCellRightBorderColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::CellRightBorderColor, color, inherit);
}
void KVFO_FormattingOptionsFactory::SetCellTopBorderColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::CellTopBorderColor, color, inherit);
}
void KVFO_FormattingOptionsFactory::SetCellBottomBorderColor(KVR_Color color, bool inherit) {
    SetColor(&Ref1::CellBottomBorderColor, color, inherit);
}

template <class Change> void KVFO_FormattingOptionsFactory::ChangeFont(Change change, bool inherit) {
    // Under the restriction the whole request is dropped. That covers not only typeface and height
    // but also weight, italics, underlining and superscript or subscript, since their setters come
    // through here.
    if (RestrictToFixedWidthType)
        return;
    change(Current);
    // The same change is applied to both sets separately, so other differences between them are
    // kept.
    if (inherit)
        change(Inherited);
    OptionsHashValid = false;
}

void KVFO_FormattingOptionsFactory::SetFontTypeface(const KV_String &typeface, bool inherit) {
    // A typeface that is not in the table gets the default family and pitch. Changing from Courier
    // New to such a typeface therefore also clears the fixed pitch instead of leaving it behind.
    KVR_AbstractFont::FontFamilyType family = KVR_AbstractFont::FontFamily_Default;
    KVR_AbstractFont::PitchType pitch = KVR_AbstractFont::Pitch_Default;
    for (const TypefaceClass &c : TypefaceClasses)
        if (typeface == c.Typeface) {
            family = c.Family;
            pitch = c.Pitch;
        }
    ChangeFont(
        [&](Ref1 &o) {
            o.Font.SetTypeface(typeface);
            o.Font.SetFontFamily(family);
            o.Font.SetPitch(pitch);
        },
        inherit);
}

void KVFO_FormattingOptionsFactory::SetFontHeightInPoints(double height, bool inherit) {
    ChangeFont([&](Ref1 &o) { o.Font.SetHeightInPoints(float(height)); }, inherit);
}

void KVFO_FormattingOptionsFactory::SetFontWeight(int32_t weight, bool inherit) {
    ChangeFont([&](Ref1 &o) { o.Font.SetWeight(weight); }, inherit);
}

void KVFO_FormattingOptionsFactory::SetFontItalic(bool italic, bool inherit) {
    const auto style = italic ? KVR_AbstractFont::ItalicStyle_Italic : KVR_AbstractFont::ItalicStyle_Normal;
    ChangeFont([&](Ref1 &o) { o.Font.SetItalicStyle(style); }, inherit);
}

void KVFO_FormattingOptionsFactory::SetUnderlineStyle(Options::UnderlineStyleType style, bool inherit) {
    ChangeFont([&](Ref1 &o) { o.UnderlineStyle = style; }, inherit);
}

void KVFO_FormattingOptionsFactory::SetLineVerticalAlignment(Options::LineVerticalAlignmentType alignment,
                                                             bool inherit) {
    ChangeFont([&](Ref1 &o) { o.LineVerticalAlignment = alignment; }, inherit);
}

void KVFO_FormattingOptionsFactory::SetLinkTarget(const KV_String &target, bool inherit) {
    Set(&Ref1::LinkTarget, target, inherit);
}

void KVFO_FormattingOptionsFactory::AddId(const KV_String &id) {
    // The id is added to the inherited list, so nested elements carry it as well: with "{a}"
    // inherited, adding b gives "{a}{b}" for this element and those inside it. Popping the element
    // brings back the list saved by the matching push.
    InheritedIds.Ids = InheritedIds.Ids + "{" + id + "}";
    CurrentIds.Ids = InheritedIds.Ids;
    IdsHashValid = false;
}

bool KVFO_FormattingOptionsFactory::DestinationCanSupportHyperlinks() const {
    return Canvas.GetDestination() == KVPIC_Canvas::Destination_Screen;
}

void KVFO_FormattingOptionsFactory::PushCurrentOptionsStack() {
    // Options and ids are pushed together and popped together, so the two stacks keep the same
    // depth.
    Push(OptionsStack, Current, Inherited);
    Push(IdsStack, CurrentIds, InheritedIds);
    // Both working sets have just been replaced by their inherited versions, so neither cached
    // hash can be relied on.
    OptionsHashValid = IdsHashValid = false;
}

void KVFO_FormattingOptionsFactory::PopCurrentOptionsStack() {
    Pop(OptionsStack, Current, Inherited);
    OptionsHashValid = false;
    Pop(IdsStack, CurrentIds, InheritedIds);
    IdsHashValid = false;
}

KV_UID KVFO_FormattingOptionsFactory::GetCurrentOptionsRef1Hash() {
    // The hash is worked out again only after a change. A change that left the flag set would make
    // GetFormattingOptions return the body of the earlier options.
    if (!OptionsHashValid) {
        OptionsHash = Current.GetCurrentOptionsHash();
        OptionsHashValid = true;
    }
    return OptionsHash;
}

KV_UID KVFO_FormattingOptionsFactory::GetCurrentOptionsRef2Hash() {
    if (!IdsHashValid) {
        IdsHash = CurrentIds.GetCurrentOptionsHash();
        IdsHashValid = true;
    }
    return IdsHash;
}

KVFO_FormattingOptions KVFO_FormattingOptionsFactory::GetFormattingOptions() {
    // On a miss the canvas is left with this font selected. The metrics are also written into
    // Current, which does not upset the cached hash because they take no part in it.
    Ref1 *options = Intern(OptionsTable, GetCurrentOptionsRef1Hash(), Current, [this](Ref1 &o) {
        Canvas.SetFont(o.Font);
        o.FontMetrics = Canvas.CanvasGetFontMetrics();
    });
    // Id lists have nothing to measure, so the step is empty.
    Ref2 *ids = Intern(IdsTable, GetCurrentOptionsRef2Hash(), CurrentIds, [](Ref2 &) {});
    // The handle takes its own count on each body, leaving the tables' counts as they are.
    return KVFO_FormattingOptions(options, ids);
}
