#pragma once
// The report formatting stylesheet: the transformation rules that turn a document in the report
// vocabulary (help pages, tutorial lessons) into the kvfo_ markup of the document engine, put
// together for one set of formatting options. Each call builds an independent stylesheet.

#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVXTR_Stylesheet.h"

KVXTR_Stylesheet KVRPT_GetFormattingStylesheet(const KVRPT_FormattingStylesheetOptions &options);
