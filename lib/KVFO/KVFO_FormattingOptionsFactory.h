/*
 * Two option sets are kept side by side: the getters read the current one, and child elements are
 * seeded from the inherited one. For each element a walk pushes, sets that element's attributes,
 * asks for the shared options and pops at the end. Ids form a second pair with a stack, table and
 * hash of their own, so they are saved and interned apart from the rest. A flag beside each cached
 * hash tells whether it still matches its set, and code that changes a set must clear that flag or
 * stale options would be handed out.
 */
#pragma once
// Works out the formatting options of each element while the parser walks a document: the
// current set applies to the element, the inherited set is what its children start from. Entering
// an element saves both and starts it from the inherited set; leaving restores them. Options are
// handed out as shared bodies interned by hash, and a new body has its font measured on the
// canvas. One factory serves one layout run on one canvas and changes that canvas's font.

#include "KVFO_FormattingOptions.h"
#include "KVFO_Stylesheet.h"
#include "KVPIC_Canvas.h"
#include "KV_Map.h"
#include "KV_Stack.h"
#include "KV_UID.h"

class KVFO_FormattingOptionsFactory {
public:
    using Options = KVFO_FormattingOptions;

    // With restrictToFixedWidthType every text is Courier New of 10 points and font changes are
    // ignored. On a palette screen every colour set is replaced by the closest the canvas shows.
    KVFO_FormattingOptionsFactory(KVPIC_Canvas &canvas, bool restrictToFixedWidthType,
                                  const KVFO_Stylesheet &stylesheet);
    // A copy would hold the same raw body pointers in both tables, and two factories would then
    // change the font of one canvas, each unaware of the other.
    KVFO_FormattingOptionsFactory(const KVFO_FormattingOptionsFactory &) = delete;
    KVFO_FormattingOptionsFactory &operator=(const KVFO_FormattingOptionsFactory &) = delete;
    ~KVFO_FormattingOptionsFactory();

    // Each sets the current option and, with inherit, the inherited one too.
    void SetTextColor(KVR_Color color, bool inherit);
    void SetBackgroundColor(KVR_Color color, bool inherit);
    void SetCellLeftBorderColor(KVR_Color color, bool inherit);
    void SetCellRightBorderColor(KVR_Color color, bool inherit);
    void SetCellTopBorderColor(KVR_Color color, bool inherit);
    void SetCellBottomBorderColor(KVR_Color color, bool inherit);
    void SetFontTypeface(const KV_String &typeface, bool inherit);
    void SetFontHeightInPoints(double height, bool inherit);
    void SetFontWeight(int32_t weight, bool inherit);
    void SetFontItalic(bool italic, bool inherit);
    void SetUnderlineStyle(Options::UnderlineStyleType style, bool inherit);
    void SetLineVerticalAlignment(Options::LineVerticalAlignmentType alignment, bool inherit);
    void SetLinkTarget(const KV_String &target, bool inherit);
    // The inline setters differ only in the member they name; the work is done in Set. With an
    // inherited indent of 0, a call with (10, false) gives this element 10 while its children
    // start from 0 again; with (10, true) they start from 10.
    void SetBlockLeftIndent(KVFO_Dist d, bool inherit) { Set(&Ref1::BlockLeftIndent, d, inherit); }
    void SetBlockRightIndent(KVFO_Dist d, bool inherit) { Set(&Ref1::BlockRightIndent, d, inherit); }
    void SetBlockJustification(Options::BlockJustificationType j, bool inherit) {
        Set(&Ref1::BlockJustification, j, inherit);
    }
    void SetBlockVerticalJustification(Options::BlockVerticalJustificationType j, bool inherit) {
        Set(&Ref1::BlockVerticalJustification, j, inherit);
    }
    // KVFO_Line takes one of the two indents for a line, not their sum: this one where the line
    // opens the paragraph, the subsequent one elsewhere. Either is subtracted from the width the
    // line has for its objects.
    void SetLineFirstIndent(KVFO_Dist d, bool inherit) { Set(&Ref1::LineFirstIndent, d, inherit); }
    void SetLineSubsequentIndent(KVFO_Dist d, bool inherit) { Set(&Ref1::LineSubsequentIndent, d, inherit); }
    // Full spreads spare width over the first and middle lines of a paragraph only; its closing
    // line, or one ended by a forced break, stays at the left.
    void SetLineJustification(Options::LineJustificationType j, bool inherit) {
        Set(&Ref1::LineJustification, j, inherit);
    }
    void SetBlockKeepTogether(bool keep, bool inherit) { Set(&Ref1::BlockKeepTogether, keep, inherit); }
    void SetBlockBreakBefore(Options::BlockBreakType b, bool inherit) {
        Set(&Ref1::BlockBreakBefore, b, inherit);
    }
    void SetBlockBreakAfter(Options::BlockBreakType b, bool inherit) {
        Set(&Ref1::BlockBreakAfter, b, inherit);
    }
    void SetBlockSpaceBefore(KVFO_Dist d, bool inherit) { Set(&Ref1::BlockSpaceBefore, d, inherit); }
    void SetBlockSpaceAfter(KVFO_Dist d, bool inherit) { Set(&Ref1::BlockSpaceAfter, d, inherit); }
    void SetLineSpacing(double spacing, bool inherit) { Set(&Ref1::LineSpacing, spacing, inherit); }
    void SetLinePreformatted(bool preformatted, bool inherit) {
        Set(&Ref1::LinePreformatted, preformatted, inherit);
    }
    void SetBackgroundColorMode(Options::BackgroundColorModeType mode, bool inherit) {
        Set(&Ref1::BackgroundColorMode, mode, inherit);
    }
    // Never glues the object to the next one, and the glued run moves to a new line as a whole;
    // Always ends the line after the object; AsNeeded breaks only when the next run does not fit.
    void SetWordBreakAfter(Options::WordBreakType b, bool inherit) { Set(&Ref1::WordBreakAfter, b, inherit); }
    void SetCellLeftMargin(KVFO_Dist d, bool inherit) { Set(&Ref1::CellLeftMargin, d, inherit); }
    void SetCellRightMargin(KVFO_Dist d, bool inherit) { Set(&Ref1::CellRightMargin, d, inherit); }
    void SetCellTopMargin(KVFO_Dist d, bool inherit) { Set(&Ref1::CellTopMargin, d, inherit); }
    void SetCellBottomMargin(KVFO_Dist d, bool inherit) { Set(&Ref1::CellBottomMargin, d, inherit); }
    void SetCellLeftBorderThickness(KVFO_Dist d, bool inherit) {
        Set(&Ref1::CellLeftBorderThickness, d, inherit);
    }
    void SetCellRightBorderThickness(KVFO_Dist d, bool inherit) {
        Set(&Ref1::CellRightBorderThickness, d, inherit);
    }
    void SetCellTopBorderThickness(KVFO_Dist d, bool inherit) {
        Set(&Ref1::CellTopBorderThickness, d, inherit);
    }
    void SetCellBottomBorderThickness(KVFO_Dist d, bool inherit) {
        Set(&Ref1::CellBottomBorderThickness, d, inherit);
    }
    // Ids always pass to the descendants.
    void AddId(const KV_String &id);

    // The current options.
    const KV_String &GetIds() const { return CurrentIds.Ids; }
    // The reference leads into the current set, so what it reads changes with the next
    // SetLinkTarget, push or pop. Copy the string to keep it.
    const KV_String &GetLinkTarget() const { return Current.LinkTarget; }
    KVFO_Dist GetBlockLeftIndent() const { return Current.BlockLeftIndent; }
    KVFO_Dist GetBlockRightIndent() const { return Current.BlockRightIndent; }
    Options::BlockJustificationType GetBlockJustification() const { return Current.BlockJustification; }
    Options::BlockVerticalJustificationType GetBlockVerticalJustification() const {
        return Current.BlockVerticalJustification;
    }
    KVFO_Dist GetLineFirstIndent() const { return Current.LineFirstIndent; }
    KVFO_Dist GetLineSubsequentIndent() const { return Current.LineSubsequentIndent; }
    Options::LineJustificationType GetLineJustification() const { return Current.LineJustification; }
    bool GetBlockKeepTogether() const { return Current.BlockKeepTogether; }
    Options::BlockBreakType GetBlockBreakBefore() const { return Current.BlockBreakBefore; }
    Options::BlockBreakType GetBlockBreakAfter() const { return Current.BlockBreakAfter; }
    KVFO_Dist GetBlockSpaceBefore() const { return Current.BlockSpaceBefore; }
    KVFO_Dist GetBlockSpaceAfter() const { return Current.BlockSpaceAfter; }
    const KV_String &GetFontTypeface() const { return Current.Font.GetTypeface(); }
    double GetFontHeightInPoints() const { return Current.Font.GetHeightInPoints(); }
    int32_t GetFontWeight() const { return Current.Font.GetWeight(); }
    // A yes or no view of the font's style: whatever is not exactly the italic style reads as
    // false.
    bool GetFontItalic() const {
        return Current.Font.GetItalicStyle() == KVR_AbstractFont::ItalicStyle_Italic;
    }
    Options::UnderlineStyleType GetUnderlineStyle() const { return Current.UnderlineStyle; }
    double GetLineSpacing() const { return Current.LineSpacing; }
    bool GetLinePreformatted() const { return Current.LinePreformatted; }
    KVR_Color GetTextColor() const { return Current.TextColor; }
    KVR_Color GetBackgroundColor() const { return Current.BackgroundColor; }
    Options::BackgroundColorModeType GetBackgroundColorMode() const { return Current.BackgroundColorMode; }
    Options::LineVerticalAlignmentType GetLineVerticalAlignment() const {
        return Current.LineVerticalAlignment;
    }
    Options::WordBreakType GetWordBreakAfter() const { return Current.WordBreakAfter; }
    KVFO_Dist GetCellLeftMargin() const { return Current.CellLeftMargin; }
    KVFO_Dist GetCellRightMargin() const { return Current.CellRightMargin; }
    KVFO_Dist GetCellTopMargin() const { return Current.CellTopMargin; }
    KVFO_Dist GetCellBottomMargin() const { return Current.CellBottomMargin; }
    KVFO_Dist GetCellLeftBorderThickness() const { return Current.CellLeftBorderThickness; }
    KVFO_Dist GetCellRightBorderThickness() const { return Current.CellRightBorderThickness; }
    KVFO_Dist GetCellTopBorderThickness() const { return Current.CellTopBorderThickness; }
    KVFO_Dist GetCellBottomBorderThickness() const { return Current.CellBottomBorderThickness; }
    KVR_Color GetCellLeftBorderColor() const { return Current.CellLeftBorderColor; }
    KVR_Color GetCellRightBorderColor() const { return Current.CellRightBorderColor; }
    KVR_Color GetCellTopBorderColor() const { return Current.CellTopBorderColor; }
    KVR_Color GetCellBottomBorderColor() const { return Current.CellBottomBorderColor; }

    const KVFO_Stylesheet &GetStylesheet() const { return Stylesheet; }
    // Links can be followed only on the screen.
    bool DestinationCanSupportHyperlinks() const;

    // Call this before setting any attribute of the element. An attribute set earlier would land
    // in the parent's current set: without inherit the element would not see it, and with inherit
    // it would reach the parent's later children too.
    void PushCurrentOptionsStack();
    // Without a matching push the stack reports "N > 0" and nothing is restored.
    void PopCurrentOptionsStack();

    // The shared options of the current sets.
    KVFO_FormattingOptions GetFormattingOptions();
    KV_UID GetCurrentOptionsRef1Hash();
    KV_UID GetCurrentOptionsRef2Hash();

private:
    using Ref1 = Options::OptionsRef1Type;
    using Ref2 = Options::OptionsRef2Type;

    // T is deduced from both the member and the value, so the two types must agree exactly: an int
    // passed for a double member does not compile instead of being converted silently. There is no
    // way to set the inherited value alone.
    template <class T> void Set(T Ref1::*option, const T &value, bool inherit) {
        Current.*option = value;
        if (inherit)
            Inherited.*option = value;
        // Cleared even when the value is the one already held, which costs a new hash but can
        // never leave an old one standing.
        OptionsHashValid = false;
    }
    void SetColor(KVR_Color Ref1::*option, KVR_Color color, bool inherit);
    // The font setters do nothing once text is restricted to the fixed-width type.
    template <class Change> void ChangeFont(Change change, bool inherit);
    KVR_Color MappedColor(KVR_Color color) const;

    // Held by reference, so the canvas must outlive the factory.
    KVPIC_Canvas &Canvas;
    bool MapColors = false;
    bool RestrictToFixedWidthType = false;
    // Held by value, unlike the canvas: the caller's stylesheet object may go away after
    // construction.
    KVFO_Stylesheet Stylesheet;
    Ref1 Current;
    Ref1 Inherited;
    // Sets are saved as whole values, so a pop undoes whatever the setters did in between without
    // any record of the single changes.
    KV_Stack<Ref1, 20> OptionsStack;
    // Pointers and not values, so that a body already handed out keeps its address while the table
    // grows.
    KV_Map<KV_UID, Ref1 *> OptionsTable;
    // False at the start and after each Set: OptionsHash means nothing until it has been worked
    // out again from the current set.
    bool OptionsHashValid = false;
    KV_UID OptionsHash;
    // Set touches neither the ids nor IdsHashValid. A new indent therefore leaves the ids' hash
    // standing, and elements that differ only in their ids can still share one body of the other
    // options.
    Ref2 CurrentIds;
    Ref2 InheritedIds;
    KV_Stack<Ref2, 20> IdsStack;
    KV_Map<KV_UID, Ref2 *> IdsTable;
    bool IdsHashValid = false;
    KV_UID IdsHash;
};
