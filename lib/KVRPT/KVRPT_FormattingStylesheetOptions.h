#pragma once
// The switches that steer how report documents become formatted documents (title page, contents,
// page frames, numbered sections and captions, the chapter heading's style and page break), and
// the section types and primary section counts ("Chapter 2", "Appendix B") that the formatting
// rules and the release tooling share.

#include "KVXTR_RuleContext.h"
#include "KV_String.h"

#include <cstdint>

class KVRPT_FormattingStylesheetOptions : public KVXTR_RuleContextAdditionalInfo {
public:
    enum ChapterTitleStyleType : int32_t { ChapterTitleStyle_Inline = 0, ChapterTitleStyle_Table = 1 };
    enum PageBreakType : int32_t {
        PageBreak_None = 0,
        PageBreak_Page = 1,
        PageBreak_EvenPage = 2,
        PageBreak_OddPage = 3,
    };

    bool GetShowTitlePage() const { return ShowTitlePage; }
    void SetShowTitlePage(bool flag) { ShowTitlePage = flag; }
    bool GetShowTableOfContents() const { return ShowTableOfContents; }
    void SetShowTableOfContents(bool flag) { ShowTableOfContents = flag; }
    bool GetGenerateBodyPageFrames() const { return GenerateBodyPageFrames; }
    void SetGenerateBodyPageFrames(bool flag) { GenerateBodyPageFrames = flag; }
    bool GetAutoPrefixSections() const { return AutoPrefixSections; }
    void SetAutoPrefixSections(bool flag) { AutoPrefixSections = flag; }
    bool GetAutoPrefixCaptions() const { return AutoPrefixCaptions; }
    void SetAutoPrefixCaptions(bool flag) { AutoPrefixCaptions = flag; }
    ChapterTitleStyleType GetChapterTitleStyle() const { return ChapterTitleStyle; }
    void SetChapterTitleStyle(ChapterTitleStyleType style) { ChapterTitleStyle = style; }
    PageBreakType GetChapterPageBreak() const { return ChapterPageBreak; }
    void SetChapterPageBreak(PageBreakType pageBreak) { ChapterPageBreak = pageBreak; }

private:
    bool ShowTitlePage = false;
    bool ShowTableOfContents = false;
    bool GenerateBodyPageFrames = false;
    bool AutoPrefixSections = false;
    bool AutoPrefixCaptions = false;
    ChapterTitleStyleType ChapterTitleStyle = ChapterTitleStyle_Inline;
    PageBreakType ChapterPageBreak = PageBreak_None;
};

// The options of the user's guide and every help page: all five switches on, chapter headings as
// tables, chapters starting on an odd page.
KVRPT_FormattingStylesheetOptions KVRPT_GetHelpFormattingOptions();

enum KVRPT_FormattingStylesheet_SectionTypeType : int32_t {
    KVRPT_FormattingStylesheet_SectionType_Default = 0,
    KVRPT_FormattingStylesheet_SectionType_Appendix = 1,
};

// "default" and the empty text give the default type, "appendix" the appendix type.
KVRPT_FormattingStylesheet_SectionTypeType
KVRPT_FormattingStylesheet_GetSectionTypeFromAttributeName(const KV_String &name);
// "Chapter" or "Appendix".
KV_String
KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(KVRPT_FormattingStylesheet_SectionTypeType type);
// The count for an index from 0: "1", "2" ... for chapters, "A" ... "Z", "AA" ... for appendices.
KV_String
KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(int32_t index,
                                                         KVRPT_FormattingStylesheet_SectionTypeType type);
// The type name, a blank and the count ("Chapter 1", "Appendix B").
KV_String KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCountLabel(
    int32_t index, KVRPT_FormattingStylesheet_SectionTypeType type);
// Capital letters for an index from 0: "A" + index mod 26, repeated index / 26 + 1 times.
KV_String KVRPT_LetterCount(int32_t index);
