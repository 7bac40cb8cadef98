#pragma once
// Plain text that keeps the look of a laid-out document: the document is laid out on one tall
// page in fixed-width type, and its words are written row by row in the character columns
// nearest their positions, with at most two blank lines where the layout leaves gaps.

#include "KVFO_Document.h"
#include "KVFO_ExportDocumentToText_WordInfo.h"
#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

struct KVFO_TextExportLayout {
    static constexpr double PageWidth = 165.1;
    static constexpr double ColumnWidth = 2.11667; // 12 columns per inch
    static constexpr double RowPitch = 3.72525;
    static constexpr int32_t MaxBlankLines = 2;
    // Two words of a row closer than this (mm) are one word written in two pieces.
    static constexpr double JoinTolerance = 0.05;
};

// The page the document is laid out on: the fixed width, or as much wider as content that cannot be
// narrower needs (a report's table whose columns at their narrowest are wider than the page), so
// that no cell is cut by the page's edge and its words pushed into the cell before it. Messages
// keep the fixed page, whatever the length of a name they hold.
enum class KVFO_TextPageWidth { Fixed, AtLeastTheContent };

KV_String KV_ConvertDocumentToText(const KVFO_Document &document,
                                   KVFO_TextPageWidth pageWidth = KVFO_TextPageWidth::Fixed);
void KVFO_ExportDocumentToText(const KVFO_Document &document, const KV_FileName &fileName,
                               KVFO_TextPageWidth pageWidth = KVFO_TextPageWidth::Fixed);

// Writes collected words (sorted in reading order) as rows of text.
KV_String KVFO_FormatWordsAsText(const std::vector<KVFO_ExportDocumentToText_WordInfo> &words);
