#pragma once
// The state that the rules of the report formatting stylesheet share during one transformation:
// nesting and section counters, caption counters, the labels that cross-references show and the
// table of contents being collected; the element names and constants of the vocabulary; and the
// startup, root and comment rules that set the state up and frame the output.

#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVXTR_Rule.h"
#include "KVXTR_RuleContext.h"
#include "KV_CommandLine.h"
#include "KV_String.h"
#include "KV_StringStream.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace KVRPT {

inline const KV_String ParaElementName = "para";
inline const KV_String TableElementName = "table";
inline const KV_String TableHeaderElementName = "tableheader";
inline const KV_String TableColumnHeaderElementName = "tablecolumnheader";
inline const KV_String TableRowElementName = "tablerow";
inline const KV_String TableCellElementName = "tablecell";
inline const KV_String TableBlockCellElementName = "tableblockcell";
inline const KV_String TitleElementName = "title";
inline const KV_String TaglineElementName = "tagline";
inline const KV_String TagimageElementName = "tagimage";
inline const KV_String SectionElementName = "section";
inline const KV_String OrderedListElementName = "orderedlist";
inline const KV_String UnorderedListElementName = "unorderedlist";
inline const KV_String ListItemElementName = "listitem";
inline const KV_String DefListElementName = "deflist";
inline const KV_String NoteElementName = "note";
inline const KV_String CaptionElementName = "caption";
inline const KV_String ExhibitElementName = "exhibit";
inline const KV_String Raw_Codes_KVFO_ElementName = "raw_codes_kvfo";
inline const KV_String Raw_Codes_HTML_ElementName = "raw_codes_html";
inline const KV_String PreElementName = "pre";
inline const KV_String ImgElementName = "img";
inline const KV_String PictureElementName = "picture";
inline const KV_String SymbolElementName = "symbol";
inline const KV_String IRefElementName = "iref";
inline const KV_String LinkElementName = "link";
inline const KV_String BoldElementName = "bold";
inline const KV_String ItalicElementName = "italic";
inline const KV_String UnderlineElementName = "underline";
inline const KV_String SuperscriptElementName = "superscript";
inline const KV_String SubscriptElementName = "subscript";
inline const KV_String FileTextElementName = "filetext";
inline const KV_String FixedTextElementName = "fixedtext";
inline const KV_String TermTextElementName = "termtext";
inline const KV_String CommandInputElementName = "commandinput";
inline const KV_String CommandPromptElementName = "commandprompt";
inline const KV_String CommandOutputElementName = "commandoutput";
inline const KV_String CommandParamElementName = "commandparam";
inline const KV_String KeyTextElementName = "keytext";
inline const KV_String MenuTextElementName = "menutext";
inline const KV_String MenuShortcutElementName = "menushortcut";
inline const KV_String LinebreakElementName = "linebreak";
inline const KV_String BlockQuoteElementName = "blockquote";

inline const KV_String IdAttributeName = "id";
inline const KV_String TOCNameAttributeName = "tocname";
// Added to every link, cross-reference and contents entry.
inline const KV_String LinkVisualFormattingAttributes =
    " hyperlink_text_color='standard color - hyperlink text'";
inline const KV_String ListItemIndent = "0.35 in";

// The command-line flag that shows the comments of report documents.
extern KV_SimpleFlagCommandLineElement ShowCommentsCommandLineFlag;
// The mode in which the first paragraph of a list item is written with its bullet.
extern const int32_t FirstListItemRuleMode;

} // namespace KVRPT

// Caption types, indexing the caption counters.
enum class KVRPT_CaptionType : int32_t { Table = 0, Figure = 1, List = 2, Equation = 3, Listing = 4 };
constexpr int32_t KVRPT_NumCaptionTypes = 5;

class KVRPT_StandardOptions : public KVXTR_RuleContextAdditionalInfo {
public:
    // -1 outside the document section, 0 inside it, 1 inside a chapter, 2 and up below.
    int32_t NestingLevel = -1;
    // Entry 0 counts document sections, 1 chapters or appendices, 2 and up deeper sections.
    std::vector<int32_t> SectionCounters{0};
    std::array<int32_t, KVRPT_NumCaptionTypes> CaptionCounters{};
    KVRPT_FormattingStylesheet_SectionTypeType CurrentPrimarySectionType =
        KVRPT_FormattingStylesheet_SectionType_Default;
    // What a cross-reference to an element id shows.
    std::unordered_map<KV_String, KV_String, KVXML_StringHash> CrossReferenceLabels;
    KV_StringStream TableOfContents;

    // The count of the current chapter ("1", "2" ... or "A", "B" ...).
    KV_String GetCurrentPrimarySectionCountLabel() const;
    // The counter at a level, the array grown with zeros to reach it.
    int32_t &Counter(int32_t level);
};

// An attribute's value, empty when absent.
inline KV_String KVRPT_Attribute(const KVXML_Node *node, const KV_String &name) {
    return node->GetAttributeValue(name, KV_String());
}

// The options and shared state of the running transformation; null (after a failed assertion)
// only under a stylesheet without the startup rule.
KVRPT_FormattingStylesheetOptions *KVRPT_CurrentOptions(KVXTR_RuleContext &context);
KVRPT_StandardOptions *KVRPT_CurrentState(KVXTR_RuleContext &context);

// Writes the table of contents collected by the section rules (kind 0).
class KVXTR_RuleContext_Fixup_StringReference : public KVXTR_RuleContext_Fixup {
public:
    static constexpr int32_t TableOfContents = 0;
    explicit KVXTR_RuleContext_Fixup_StringReference(int32_t kind) : Kind(kind) {}
    void WriteFixupReplacementText(KV_StringStream &output, KVXTR_RuleContext &context) const override;

private:
    int32_t Kind;
};

// Startup rule: pushes a copy of the options and a fresh shared state.
class KVRPT_Rule_PushOptions : public KVXTR_Rule {
public:
    explicit KVRPT_Rule_PushOptions(const KVRPT_FormattingStylesheetOptions &options)
        : KVXTR_Rule(0, KVXTR_RuleMode_Startup), Options(options) {}
    KVXTR_DEFINE_CLONE(KVRPT_Rule_PushOptions)
    bool Applies(KVXTR_RuleContext &) const override { return true; }
    void Apply(KVXTR_RuleContext &context) const override;

private:
    KVRPT_FormattingStylesheetOptions Options;
};

// Declares a rule class of priority 0 whose only data are the rule fields.
#define KVRPT_DECLARE_RULE(ClassName, RuleMode)                                                              \
    class ClassName : public KVXTR_Rule {                                                                    \
    public:                                                                                                  \
        ClassName() : KVXTR_Rule(0, RuleMode) {}                                                             \
        KVXTR_DEFINE_CLONE(ClassName)                                                                        \
        bool Applies(KVXTR_RuleContext &context) const override;                                             \
        void Apply(KVXTR_RuleContext &context) const override;                                               \
    };

KVRPT_DECLARE_RULE(KVRPT_Rule_Root, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVXTR_Rule_Comment, KVXTR_RuleMode_All)
