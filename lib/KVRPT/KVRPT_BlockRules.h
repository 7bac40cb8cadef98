#pragma once
// The block element rules of the report formatting stylesheet: paragraphs, tables with a header
// row and per-column justification, ordered and unordered lists with their bullets and numbers,
// captions and exhibits, notes with their icons, preformatted text and raw formatted-document codes.

#include "KVRPT_StandardOptions.h"

KVRPT_DECLARE_RULE(KVRPT_Rule_Para, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Table, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_TableHeader, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_TableColumnHeader, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_TableRow, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_TableCell, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_OrderedList, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_UnorderedList, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_ListItem, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Para_FirstListItemMode, KVRPT::FirstListItemRuleMode)
KVRPT_DECLARE_RULE(KVRPT_Rule_Caption, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Exhibit, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_CaptionTitle, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Note, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Tagline, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_DefList, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Pre, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_BlockQuote, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Raw_Codes_KVFO, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_Raw_Codes_HTML, KVXTR_RuleMode_All)

// A note type of the vocabulary: its label, icon resource and icon width in millimetres.
struct KVRPT_NoteType {
    const char *Type;
    const char *Label;
    const char *Icon;
    int32_t WidthInMillimeters;
};
inline constexpr KVRPT_NoteType KVRPT_NoteTypes[] = {
    {"note", "Note", "KVRPT_NoteIcon_Note", 12},
    {"tip", "Tip", "KVRPT_NoteIcon_Tip", 8},
    {"important", "Important", "KVRPT_NoteIcon_Important", 8},
    {"caution", "Caution", "KVRPT_NoteIcon_Caution", 8},
    {"warning", "Warning", "KVRPT_NoteIcon_Warning", 8},
    {"danger", "Danger", "KVRPT_NoteIcon_Danger", 8},
    {"error", "Error", "KVRPT_NoteIcon_Error", 8},
    {"success", "Success", "KVRPT_NoteIcon_Success", 8},
};

// A caption type of the vocabulary and its label.
struct KVRPT_CaptionTypeName {
    const char *Type;
    const char *Label;
};
inline constexpr KVRPT_CaptionTypeName KVRPT_CaptionTypeNames[KVRPT_NumCaptionTypes] = {
    {"table", "Table"},       {"figure", "Figure"},   {"list", "List"},
    {"equation", "Equation"}, {"listing", "Listing"},
};
