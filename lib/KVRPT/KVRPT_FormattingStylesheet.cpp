#include "KVRPT_FormattingStylesheet.h"

#include "KVRPT_BlockRules.h"
#include "KVRPT_InlineRules.h"
#include "KVRPT_SectionRules.h"

KVXTR_Stylesheet KVRPT_GetFormattingStylesheet(const KVRPT_FormattingStylesheetOptions &options) {
    KVXTR_Stylesheet stylesheet;
    for (KVXTR_Rule *rule : std::initializer_list<KVXTR_Rule *>{
             new KVRPT_Rule_PushOptions(options),
             new KVRPT_Rule_Root,
             new KVXTR_Rule_Comment,
             new KVRPT_Rule_Para,
             new KVRPT_Rule_Table,
             new KVRPT_Rule_TableHeader,
             new KVRPT_Rule_TableColumnHeader,
             new KVRPT_Rule_TableRow,
             new KVRPT_Rule_TableCell,
             new KVRPT_Rule_OrderedList,
             new KVRPT_Rule_UnorderedList,
             new KVRPT_Rule_ListItem,
             new KVRPT_Rule_Para_FirstListItemMode,
             new KVRPT_Rule_Caption,
             new KVRPT_Rule_Exhibit,
             new KVRPT_Rule_CaptionTitle,
             new KVRPT_Rule_Note,
             new KVRPT_Rule_Tagline,
             new KVRPT_Rule_DefList,
             new KVRPT_Rule_Pre,
             new KVRPT_Rule_BlockQuote,
             new KVRPT_Rule_DocumentSection,
             new KVRPT_Rule_ChapterSection,
             new KVRPT_Rule_OtherSections,
             new KVRPT_Rule_Raw_Codes_KVFO,
             new KVRPT_Rule_Raw_Codes_HTML,
             new KVRPT_Rule_Bold,
             new KVRPT_Rule_Italic,
             new KVRPT_Rule_Underline,
             new KVRPT_Rule_Superscript,
             new KVRPT_Rule_Subscript,
             new KVRPT_Rule_Img,
             new KVRPT_Rule_Picture,
             new KVRPT_Rule_Symbol,
             new KVRPT_Rule_IRef,
             new KVRPT_Rule_Link,
             new KVRPT_Rule_FileText,
             new KVRPT_Rule_FixedText,
             new KVRPT_Rule_TermText,
             new KVRPT_Rule_KeyText,
             new KVRPT_Rule_MenuText,
             new KVRPT_Rule_MenuShortcut,
             new KVRPT_Rule_Linebreak,
             new KVRPT_Rule_CommandInput,
             new KVRPT_Rule_CommandPrompt,
             new KVRPT_Rule_CommandOutput,
             new KVRPT_Rule_CommandParam,
         })
        stylesheet.AddRule(rule);
    return stylesheet;
}
