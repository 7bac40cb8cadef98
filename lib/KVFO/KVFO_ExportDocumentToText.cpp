#include "KVFO_ExportDocumentToText.h"

#include "KVFO_DocumentRenderer.h"
#include "KVFO_ImageDC.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_RawArrayHeapSort.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The measuring canvas: 600 pixels over an inch.
constexpr int32_t MeasuringPixels = 600;
constexpr double MeasuringMillimeters = 25.4;
constexpr unsigned char EmDashChar = 190;
constexpr unsigned char NoBreakSpaceChar = 160;

// Rounds halves down, as the column and row counts are defined.
int32_t RoundHalfDown(double value) {
    return int32_t(std::ceil(value - 0.5));
}

// A canvas over a tiny image: only measuring happens on it.
class MeasuringCanvas {
public:
    MeasuringCanvas() : Backing(KVIMG_Size(2, 2), 1), DC(Backing) {
        Canvas = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC.Get(), KV_Rectangle<int32_t>(0, 0, MeasuringPixels, MeasuringPixels),
            KVPIC_Canvas::Destination_Image, KV_Point<double>(MeasuringMillimeters, MeasuringMillimeters),
            true);
        Canvas->Initialize();
    }
    ~MeasuringCanvas() { Canvas.reset(); }
    std::unique_ptr<KVPIC_DeviceContextCanvas> Canvas;

private:
    KVIMG_Image Backing;
    KVFO_ImageDC DC;
};

} // namespace

KV_String KVFO_FormatWordsAsText(const std::vector<KVFO_ExportDocumentToText_WordInfo> &words) {
    using Layout = KVFO_TextExportLayout;
    using Word = KVFO_ExportDocumentToText_WordInfo;
    const int32_t numWords = int32_t(words.size());
    std::string text;
    double previousY = numWords > 0 ? words[0].Position.y : 0;
    for (int32_t first = 0; first < numWords;) {
        const double rowY = words[first].Position.y;
        if (first > 0) {
            const int32_t blanks = std::clamp(RoundHalfDown((previousY - rowY) / Layout::RowPitch) - 1, 0,
                                              Layout::MaxBlankLines);
            text.append(size_t(blanks), '\n');
        }
        // The words of one row: the cells of a table row stand a hair apart in y when their
        // heights were summed differently, so a word less than half a pitch below the row's first
        // word is on its row (a y that is not a number joins no row).
        int32_t end = first + 1;
        while (end < numWords && rowY - words[end].Position.y < Layout::RowPitch / 2)
            ++end;
        std::vector<Word> row(words.begin() + first, words.begin() + end);
        std::stable_sort(row.begin(), row.end(),
                         [](const Word &a, const Word &b) { return a.Position.x < b.Position.x; });
        double column = 0;
        bool afterWord = false;
        for (const Word &word : row) {
            int32_t spaces = std::max(0, RoundHalfDown((word.Position.x - column) / Layout::ColumnWidth));
            // A word that starts where the one before it ends continues it; any other word (one
            // that the cell before it runs into, or that starts a hair later) stands apart.
            // A blank already between the two (ending the one before, or a blank or no-break
            // space starting this one) keeps them apart.
            const auto firstChar =
                word.Text.GetLength() > 0 ? static_cast<unsigned char>(word.Text.GetCharPtr()[0]) : 0u;
            const bool blankBetween =
                (!text.empty() && text.back() == ' ') || firstChar == ' ' || firstChar == NoBreakSpaceChar;
            const bool pushed = afterWord && spaces == 0 && !blankBetween &&
                                std::abs(word.Position.x - column) > Layout::JoinTolerance;
            if (pushed)
                spaces = 1;
            text.append(size_t(spaces), ' ');
            const char *chars = word.Text.GetCharPtr();
            for (int32_t k = 0; k < word.Text.GetLength(); ++k) {
                const auto c = static_cast<unsigned char>(chars[k]);
                if (c == EmDashChar)
                    text += "---";
                else if (c == NoBreakSpaceChar)
                    text += ' ';
                else
                    text += chars[k];
            }
            // A pushed word ends where it was written, so the words after it keep clear of it.
            column = (pushed ? std::max(word.Position.x, column + Layout::ColumnWidth) : word.Position.x) +
                     word.Text.GetLength() * Layout::ColumnWidth;
            afterWord = true;
        }
        text += '\n';
        previousY = rowY;
        first = end;
    }
    return KV_String(text.data(), int32_t(text.size()));
}

KV_String KV_ConvertDocumentToText(const KVFO_Document &document, KVFO_TextPageWidth pageWidth) {
    KVFO_DocumentRenderer renderer(document);
    renderer.SetRestrictToFixedWidthType(true);
    {
        MeasuringCanvas measuring;
        renderer.Repaginate(*measuring.Canvas, KVFO_TextExportLayout::PageWidth,
                            KVFO_DocumentRenderer::AsLongAsNecessary);
        if (pageWidth == KVFO_TextPageWidth::AtLeastTheContent &&
            renderer.GetMinPageWidth() > KVFO_TextExportLayout::PageWidth)
            renderer.Repaginate(*measuring.Canvas, renderer.GetMinPageWidth(),
                                KVFO_DocumentRenderer::AsLongAsNecessary);
    }
    KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> collected;
    int32_t numWords = 0;
    renderer.CollectWordInfo(collected, numWords);
    std::vector<KVFO_ExportDocumentToText_WordInfo> words;
    for (int32_t i = 0; i < numWords; ++i)
        words.push_back(collected[i]);
    if (words.size() > 1)
        KV_RawArrayHeapSort(words.data(), int32_t(words.size()));
    return KVFO_FormatWordsAsText(words);
}

void KVFO_ExportDocumentToText(const KVFO_Document &document, const KV_FileName &fileName,
                               KVFO_TextPageWidth pageWidth) {
    KV_SaveStringAsFile(KV_ConvertDocumentToText(document, pageWidth), fileName);
}
