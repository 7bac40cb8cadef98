#pragma once
// The formatting options of one element of a laid-out document: a value handle on two shared,
// never-changed bodies, one with every formatting option and one with the element's id list, so
// that elements that look alike share the large body however their ids differ. Bodies are made
// and interned by the options factory; counts are plain integers (one thread at a time).

#include "KVFO_Types.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KVFO_FormattingOptions {
public:
    enum class BlockJustificationType : int32_t { Left = 0, Center = 1, Right = 2 };
    enum class BlockVerticalJustificationType : int32_t { Top = 0, Center = 1, Bottom = 2 };
    enum class LineJustificationType : int32_t { Left = 0, Center = 1, Right = 2, Full = 3 };
    enum class BlockBreakType : int32_t {
        AsNeeded = 0,
        Never = 1,
        Column = 2,
        Page = 3,
        EvenPage = 4,
        OddPage = 5
    };
    enum class UnderlineStyleType : int32_t { None = 0, Single = 1 };
    enum class BackgroundColorModeType : int32_t { Opaque = 0, PageTransparent = 1, AllTransparent = 2 };
    enum class LineVerticalAlignmentType : int32_t { Normal = 0, Superscript = 1, Subscript = 2 };
    enum class WordBreakType : int32_t { AsNeeded = 0, Never = 1, Always = 2 };

    // Every formatting option. Copies are member-wise, the count included: whoever shares a copy
    // (the factory) sets its count.
    struct OptionsRef1Type {
        // The font metrics and the count take no part.
        KV_UID GetCurrentOptionsHash() const;
        // One body for the process; it holds a count of its own, so handles never free it.
        static OptionsRef1Type &GetDefaultInstance();
        void DecrementReferenceCount();

        int32_t ReferenceCount = 1;
        KV_String LinkTarget;
        KVFO_Dist BlockLeftIndent = 0;
        KVFO_Dist BlockRightIndent = 0;
        BlockJustificationType BlockJustification = BlockJustificationType::Left;
        BlockVerticalJustificationType BlockVerticalJustification = BlockVerticalJustificationType::Top;
        BlockBreakType BlockBreakBefore = BlockBreakType::AsNeeded;
        BlockBreakType BlockBreakAfter = BlockBreakType::AsNeeded;
        bool BlockKeepTogether = false;
        KVFO_Dist BlockSpaceBefore = 6 * 25.4 / 72; // 6 points
        KVFO_Dist BlockSpaceAfter = 6 * 25.4 / 72;
        KVFO_Dist LineFirstIndent = 0;
        KVFO_Dist LineSubsequentIndent = 0;
        LineJustificationType LineJustification = LineJustificationType::Left;
        double LineSpacing = 1.0;
        bool LinePreformatted = false;
        LineVerticalAlignmentType LineVerticalAlignment = LineVerticalAlignmentType::Normal;
        KVR_AbstractFont Font; // Times New Roman, 12 points, weight 400, upright
        UnderlineStyleType UnderlineStyle = UnderlineStyleType::None;
        KVR_Color TextColor = KVR_Black;
        KVR_Color BackgroundColor = KVR_White;
        BackgroundColorModeType BackgroundColorMode = BackgroundColorModeType::Opaque;
        WordBreakType WordBreakAfter = WordBreakType::AsNeeded;
        KVFO_Dist CellLeftMargin = 5.0;
        KVFO_Dist CellRightMargin = 5.0;
        KVFO_Dist CellTopMargin = 1.0;
        KVFO_Dist CellBottomMargin = 1.0;
        KVFO_Dist CellLeftBorderThickness = 0;
        KVFO_Dist CellRightBorderThickness = 0;
        KVFO_Dist CellTopBorderThickness = 0;
        KVFO_Dist CellBottomBorderThickness = 0;
        KVR_Color CellLeftBorderColor = KVR_Black;
        KVR_Color CellRightBorderColor = KVR_Black;
        KVR_Color CellTopBorderColor = KVR_Black;
        KVR_Color CellBottomBorderColor = KVR_Black;
        KVR_FontMetrics FontMetrics{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0'};
    };

    // The ids of the element and its ancestors, each in braces, outermost first: "{a}{b}".
    struct OptionsRef2Type {
        KV_UID GetCurrentOptionsHash() const;
        static OptionsRef2Type &GetDefaultInstance();
        void DecrementReferenceCount();

        int32_t ReferenceCount = 1;
        KV_String Ids;
    };

    KVFO_FormattingOptions();
    // Takes one count on each body.
    KVFO_FormattingOptions(OptionsRef1Type *options, OptionsRef2Type *ids);
    KVFO_FormattingOptions(const KVFO_FormattingOptions &other);
    KVFO_FormattingOptions &operator=(const KVFO_FormattingOptions &other);
    ~KVFO_FormattingOptions();

    // The break between two blocks: as needed gives way to anything, never wins over everything,
    // otherwise the stronger of column, page, even page and odd page.
    static BlockBreakType GetInterblockBreak(BlockBreakType after, BlockBreakType before);

    const KV_String &GetLinkTarget() const { return Ref1->LinkTarget; }
    KVFO_Dist GetBlockLeftIndent() const { return Ref1->BlockLeftIndent; }
    KVFO_Dist GetBlockRightIndent() const { return Ref1->BlockRightIndent; }
    BlockJustificationType GetBlockJustification() const { return Ref1->BlockJustification; }
    BlockVerticalJustificationType GetBlockVerticalJustification() const {
        return Ref1->BlockVerticalJustification;
    }
    BlockBreakType GetBlockBreakBefore() const { return Ref1->BlockBreakBefore; }
    BlockBreakType GetBlockBreakAfter() const { return Ref1->BlockBreakAfter; }
    bool GetBlockKeepTogether() const { return Ref1->BlockKeepTogether; }
    KVFO_Dist GetBlockSpaceBefore() const { return Ref1->BlockSpaceBefore; }
    KVFO_Dist GetBlockSpaceAfter() const { return Ref1->BlockSpaceAfter; }
    KVFO_Dist GetLineFirstIndent() const { return Ref1->LineFirstIndent; }
    KVFO_Dist GetLineSubsequentIndent() const { return Ref1->LineSubsequentIndent; }
    LineJustificationType GetLineJustification() const { return Ref1->LineJustification; }
    double GetLineSpacing() const { return Ref1->LineSpacing; }
    bool GetLinePreformatted() const { return Ref1->LinePreformatted; }
    LineVerticalAlignmentType GetLineVerticalAlignment() const { return Ref1->LineVerticalAlignment; }
    const KVR_AbstractFont &GetFont() const { return Ref1->Font; }
    const KV_String &GetFontTypeface() const { return Ref1->Font.GetTypeface(); }
    float GetFontHeightInPoints() const { return Ref1->Font.GetHeightInPoints(); }
    int32_t GetFontWeight() const { return Ref1->Font.GetWeight(); }
    bool GetFontItalic() const { return Ref1->Font.GetItalicStyle() != KVR_AbstractFont::ItalicStyle_Normal; }
    UnderlineStyleType GetUnderlineStyle() const { return Ref1->UnderlineStyle; }
    KVR_Color GetTextColor() const { return Ref1->TextColor; }
    KVR_Color GetBackgroundColor() const { return Ref1->BackgroundColor; }
    BackgroundColorModeType GetBackgroundColorMode() const { return Ref1->BackgroundColorMode; }
    WordBreakType GetWordBreakAfter() const { return Ref1->WordBreakAfter; }
    KVFO_Dist GetCellLeftMargin() const { return Ref1->CellLeftMargin; }
    KVFO_Dist GetCellRightMargin() const { return Ref1->CellRightMargin; }
    KVFO_Dist GetCellTopMargin() const { return Ref1->CellTopMargin; }
    KVFO_Dist GetCellBottomMargin() const { return Ref1->CellBottomMargin; }
    KVFO_Dist GetCellLeftBorderThickness() const { return Ref1->CellLeftBorderThickness; }
    KVFO_Dist GetCellRightBorderThickness() const { return Ref1->CellRightBorderThickness; }
    KVFO_Dist GetCellTopBorderThickness() const { return Ref1->CellTopBorderThickness; }
    KVFO_Dist GetCellBottomBorderThickness() const { return Ref1->CellBottomBorderThickness; }
    KVR_Color GetCellLeftBorderColor() const { return Ref1->CellLeftBorderColor; }
    KVR_Color GetCellRightBorderColor() const { return Ref1->CellRightBorderColor; }
    KVR_Color GetCellTopBorderColor() const { return Ref1->CellTopBorderColor; }
    KVR_Color GetCellBottomBorderColor() const { return Ref1->CellBottomBorderColor; }
    const KVR_FontMetrics &GetFontMetrics() const { return Ref1->FontMetrics; }
    const KV_String &GetIds() const { return Ref2->Ids; }

    // The bodies, for the factory and for tests of sharing.
    const OptionsRef1Type *GetOptionsBody() const { return Ref1; }
    const OptionsRef2Type *GetIdsBody() const { return Ref2; }

private:
    OptionsRef1Type *Ref1;
    OptionsRef2Type *Ref2;
};
