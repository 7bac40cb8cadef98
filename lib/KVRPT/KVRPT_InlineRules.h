#pragma once
// The inline element rules of the report formatting stylesheet: styled text, line breaks,
// images, pictures, symbols, hyperlinks and cross-references. A cross-reference leaves a fixup
// that writes the referenced section's or caption's label once the whole document is known.

#include "KVRPT_StandardOptions.h"

// Writes the link to a referenced element with its label, or the missing-id error text.
class KVXTR_RuleContext_Fixup_InsetIdRef : public KVXTR_RuleContext_Fixup {
public:
    explicit KVXTR_RuleContext_Fixup_InsetIdRef(const KV_String &target) : Target(target) {}
    void WriteFixupReplacementText(KV_StringStream &output, KVXTR_RuleContext &context) const override;

private:
    KV_String Target;
};

// A styled-text rule: an element name and the opening text of its flow group, followed by the
// element's id when the rule carries one.
class KVRPT_Rule_StyledText : public KVXTR_Rule {
public:
    KVRPT_Rule_StyledText(const KV_String &elementName, const char *openingText, bool withId)
        : KVXTR_Rule(0, KVXTR_RuleMode_All), ElementName(elementName), OpeningText(openingText),
          WithId(withId) {}
    KVXTR_DEFINE_CLONE(KVRPT_Rule_StyledText)
    bool Applies(KVXTR_RuleContext &context) const override;
    void Apply(KVXTR_RuleContext &context) const override;

private:
    KV_String ElementName;
    const char *OpeningText;
    bool WithId;
};

// The fifteen styled-text rules, each bound to its element.
#define KVRPT_DECLARE_STYLED_TEXT_RULE(ClassName, ElementName, OpeningText, WithId)                          \
    class ClassName : public KVRPT_Rule_StyledText {                                                         \
    public:                                                                                                  \
        ClassName() : KVRPT_Rule_StyledText(ElementName, OpeningText, WithId) {}                             \
        KVXTR_DEFINE_CLONE(ClassName)                                                                        \
    };

KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_Bold, KVRPT::BoldElementName, "<kvfo_flowgroup font_weight='bold'>",
                               false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_Italic, KVRPT::ItalicElementName,
                               "<kvfo_flowgroup font_italic='true'>", false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_Underline, KVRPT::UnderlineElementName,
                               "<kvfo_flowgroup font_underline='true'>", false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_Superscript, KVRPT::SuperscriptElementName,
                               "<kvfo_flowgroup line_vertical_alignment='superscript' font_height='67 %'>",
                               false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_Subscript, KVRPT::SubscriptElementName,
                               "<kvfo_flowgroup line_vertical_alignment='subscript' font_height='67 %'>",
                               false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_MenuShortcut, KVRPT::MenuShortcutElementName,
                               "<kvfo_flowgroup font_underline='true'>", false)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_FileText, KVRPT::FileTextElementName,
                               "<kvfo_flowgroup font_family='monospace'", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_FixedText, KVRPT::FixedTextElementName,
                               "<kvfo_flowgroup font_family='monospace'", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_TermText, KVRPT::TermTextElementName,
                               "<kvfo_flowgroup font_italic='true'", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_KeyText, KVRPT::KeyTextElementName,
                               "<kvfo_flowgroup font_family='sansserif' font_height='- 2 pt'", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_MenuText, KVRPT::MenuTextElementName,
                               "<kvfo_flowgroup font_family='sansserif' font_height='- 2 pt'", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(
    KVRPT_Rule_CommandInput, KVRPT::CommandInputElementName,
    "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_weight='bold' ", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_CommandPrompt, KVRPT::CommandPromptElementName,
                               "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' "
                               "text_color='standard color - gray text' ",
                               true)
KVRPT_DECLARE_STYLED_TEXT_RULE(KVRPT_Rule_CommandOutput, KVRPT::CommandOutputElementName,
                               "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' ", true)
KVRPT_DECLARE_STYLED_TEXT_RULE(
    KVRPT_Rule_CommandParam, KVRPT::CommandParamElementName,
    "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_italic='true' "
    "font_weight='bold' ",
    true)

KVRPT_DECLARE_RULE(KVRPT_Rule_Linebreak, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Img, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Picture, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Symbol, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Link, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_IRef, KVXTR_RuleMode_All)
