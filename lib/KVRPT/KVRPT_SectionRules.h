#pragma once
// The section rules of the report formatting stylesheet: the document section (title page,
// contents section and the body with its page frames), chapters and appendices, and the sections
// below them. They number the sections, write the headings, collect the table of contents and
// store the labels that cross-references show.

#include "KVRPT_StandardOptions.h"

KVRPT_DECLARE_RULE(KVRPT_Rule_DocumentSection, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_ChapterSection, KVXTR_RuleMode_All)
KVRPT_DECLARE_RULE(KVRPT_Rule_OtherSections, KVXTR_RuleMode_All)
