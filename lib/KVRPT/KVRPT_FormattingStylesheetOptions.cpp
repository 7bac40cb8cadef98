#include "KVRPT_FormattingStylesheetOptions.h"

#include "KV_Assert.h"

#include <string>

namespace {
constexpr const char *SourceFile = "lib/KVRPT/KVRPT_FormattingStylesheetOptions";
} // namespace

KVRPT_FormattingStylesheet_SectionTypeType
KVRPT_FormattingStylesheet_GetSectionTypeFromAttributeName(const KV_String &name) {
    if (name.IsEmpty() || name == "default")
        return KVRPT_FormattingStylesheet_SectionType_Default;
    if (name == "appendix")
        return KVRPT_FormattingStylesheet_SectionType_Appendix;
    KV_AssertFailed("false", SourceFile);
    return KVRPT_FormattingStylesheet_SectionType_Default;
}

KV_String
KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(KVRPT_FormattingStylesheet_SectionTypeType type) {
    switch (type) {
    case KVRPT_FormattingStylesheet_SectionType_Default:
        return "Chapter";
    case KVRPT_FormattingStylesheet_SectionType_Appendix:
        return "Appendix";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String KVRPT_LetterCount(int32_t index) {
    if (index < 0)
        return KV_String();
    return KV_String(char('A' + index % 26), index / 26 + 1);
}

KV_String
KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(int32_t index,
                                                         KVRPT_FormattingStylesheet_SectionTypeType type) {
    switch (type) {
    case KVRPT_FormattingStylesheet_SectionType_Default:
        return KV_String(std::to_string(int64_t(index) + 1).c_str());
    case KVRPT_FormattingStylesheet_SectionType_Appendix:
        return KVRPT_LetterCount(index);
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCountLabel(
    int32_t index, KVRPT_FormattingStylesheet_SectionTypeType type) {
    return KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(type) + " " +
           KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(index, type);
}

KVRPT_FormattingStylesheetOptions KVRPT_GetHelpFormattingOptions() {
    KVRPT_FormattingStylesheetOptions options;
    options.SetShowTitlePage(true);
    options.SetShowTableOfContents(true);
    options.SetGenerateBodyPageFrames(true);
    options.SetAutoPrefixSections(true);
    options.SetAutoPrefixCaptions(true);
    options.SetChapterTitleStyle(KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Table);
    options.SetChapterPageBreak(KVRPT_FormattingStylesheetOptions::PageBreak_OddPage);
    return options;
}
