/*
 * Turns a document into one HTML text with image files beside it. The document is parsed against a
 * measuring canvas, and its sections, blocks and flow objects are then walked twice through the
 * same methods: the first stage writes no markup and lets pictures do early layout, the second
 * appends markup to the export context. That context is shared by the whole walk and keeps the
 * output, the names of images already saved and the ids already anchored. Cancellation is polled
 * between blocks, and the text is saved only after both walks report completion.
 */
#include "KVFO_ExportDocumentToHTML.h"

#include "KVFO_Block.h"
#include "KVFO_Block_Paragraph.h"
#include "KVFO_Block_Table.h"
#include "KVFO_Cache.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_FlowObject.h"
#include "KVFO_FormattingOptionsCollector.h"
#include "KVFO_ImageDC.h"
#include "KVFO_ParseDocument.h"
#include "KVFO_Picture_EarlyLayoutInterface.h"
#include "KVIMGIO_ImageFile.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_ProgressReportService.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <w32_kernel.h>

const char *const KVFO_ExportDocumentToHTML_ExportContext::MissingImageFileName = "MissingImage.jpg";

namespace {

const char *const SourceFile = "KVFO_ExportDocumentToHTML";

using Options = KVFO_FormattingOptions;
using HTMLContext = KVFO_ExportDocumentToHTML_ExportContext;

// Text content: markup characters, controls other than tab and line ends, and 8-bit characters.
constexpr uint32_t TextEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan | KVXML_Encode_Ampersand |
                                  KVXML_Encode_OtherControls | KVXML_Encode_HighCharacters;
// Attribute values are quoted with double quotes, and may hold neither markup nor quotes. Their
// 8-bit characters are references too, so that the file holds only ASCII and its characters are
// read alike under any declared encoding (a reference names a Unicode code point).
constexpr uint32_t AttributeEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan |
                                       KVXML_Encode_Ampersand | KVXML_Encode_Quote |
                                       KVXML_Encode_HighCharacters;
// A text object that holds just this one character is written as three hyphens by
// KVFO_FlowObject_Text.
constexpr unsigned char EmDashChar = 190;
// A PNG is kept unless it is this much larger than the JPEG of the same picture.
constexpr double PNGSizeAllowance = 1.5;
// This also bears on the choice of format: a higher quality makes the JPEG larger, so that more
// pictures stay PNG.
constexpr int32_t JPEGQuality = 90;
// Left indents from which one more block quote is written.
constexpr double BlockQuoteIndents[] = {4.9, 17.7, 30.4, 43.1};
// Weights above this are written as bold, and all others as plain text.
constexpr int32_t NormalFontWeight = 400;

int32_t RoundHalfDown(double value) {
    return int32_t(std::ceil(value - 0.5));
}

// Maps a height in points to the sizes 1 to 7 of the font element. Each limit is the largest
// height that still gets its size: 11 gives 2, 12 gives 3, and anything above 30 leaves the loop
// with 7.
int32_t HTMLFontSize(double points) {
    const double limits[] = {8.99, 11, 13, 16, 21, 30};
    int32_t size = 1;
    for (double limit : limits) {
        if (points <= limit)
            return size;
        ++size;
    }
    return size;
}

// Opens and closes the inline elements of a paragraph's flow objects as their options change.
class HTMLFlowObjectFormatter {
public:
    explicit HTMLFlowObjectFormatter(HTMLContext &context) : Output(context), Current(GetDefaultOptions()) {}
    HTMLFlowObjectFormatter(const HTMLFlowObjectFormatter &) = delete;
    HTMLFlowObjectFormatter &operator=(const HTMLFlowObjectFormatter &) = delete;
    ~HTMLFlowObjectFormatter() { CloseOpenElements(); }

    // Call this before the output of each flow object, so that its text stands inside the right
    // elements. When anything changed, all elements are closed and the needed ones opened anew,
    // which keeps the nesting correct: going from bold to bold italic closes bold and font, then
    // opens font, italic and bold.
    void ProcessNewOptions(const Options &options) {
        if (SameLook(Current, options))
            return;
        CloseOpenElements();
        if (!options.GetLinkTarget().IsEmpty())
            EncodeOption_A(options);
        EncodeOption_FONT(options);
        if (options.GetFontItalic())
            EncodeOption_I();
        if (options.GetFontWeight() > NormalFontWeight)
            EncodeOption_B();
        if (options.GetUnderlineStyle() == Options::UnderlineStyleType::Single)
            EncodeOption_U();
        if (options.GetLineVerticalAlignment() == Options::LineVerticalAlignmentType::Subscript)
            EncodeOption_SUB();
        if (options.GetLineVerticalAlignment() == Options::LineVerticalAlignmentType::Superscript)
            EncodeOption_SUP();
        Current = options;
    }

    // Closes in the exact reverse of the order in which ProcessNewOptions opens, with the link
    // outermost and the superscript innermost; a new element needs its place in both. Current is
    // left as it is, so equal options arriving after a bare call would not reopen anything. Hence
    // the calls stand only where new options follow at once or the formatter ends.
    void CloseOpenElements() {
        Close(Sup, "</sup>");
        Close(Sub, "</sub>");
        Close(U, "</u>");
        Close(B, "</b>");
        Close(I, "</i>");
        Close(Font, "</font>");
        Close(A, "</a>");
    }

private:
    // Options that no document uses (a text colour of 0x124517 and a font of 877.3829 points), so
    // that the first object always opens its elements.
    static const Options &GetDefaultOptions() {
        static const Options defaults = [] {
            auto *body = new Options::OptionsRef1Type();
            body->TextColor = KVR_Color(uint32_t(1197335));
            body->Font.SetHeightInPoints(877.3829f);
            Options options(body, &Options::OptionsRef2Type::GetDefaultInstance());
            body->DecrementReferenceCount(); // the handle holds the body now
            return options;
        }();
        return defaults;
    }

    // Compares the options that ProcessNewOptions turns into elements. An option newly written
    // there must be compared here too, or a change in it alone would go unnoticed.
    static bool SameLook(const Options &a, const Options &b) {
        return a.GetLinkTarget() == b.GetLinkTarget() && a.GetFontTypeface() == b.GetFontTypeface() &&
               a.GetFontHeightInPoints() == b.GetFontHeightInPoints() &&
               a.GetFontWeight() == b.GetFontWeight() && a.GetFontItalic() == b.GetFontItalic() &&
               a.GetUnderlineStyle() == b.GetUnderlineStyle() &&
               a.GetLineVerticalAlignment() == b.GetLineVerticalAlignment() &&
               a.GetTextColor() == b.GetTextColor();
    }

    void EncodeOption_A(const Options &options) {
        Output.Write("<a href=\"");
        Output.WriteAttributeValue(options.GetLinkTarget());
        Output.Write("\">");
        A = true;
    }
    void EncodeOption_FONT(const Options &options) {
        Output.Write("<font size=\"");
        Output.Write(HTMLFontSize(options.GetFontHeightInPoints()));
        Output.Write("\" face=\"");
        Output.WriteAttributeValue(options.GetFontTypeface());
        Output.Write("\" color=\"");
        Output.Write(options.GetTextColor().GetWebName());
        Output.Write("\">");
        Font = true;
    }
    void EncodeOption_I() { Open(I, "<i>"); }
    void EncodeOption_B() { Open(B, "<b>"); }
    void EncodeOption_U() { Open(U, "<u>"); }
    void EncodeOption_SUB() { Open(Sub, "<sub>"); }
    void EncodeOption_SUP() { Open(Sup, "<sup>"); }

    void Open(bool &open, const char *tag) {
        Output.Write(tag);
        open = true;
    }
    // Clearing the flag makes a second call write nothing, so the destructor can close elements
    // without knowing what was closed before.
    void Close(bool &open, const char *tag) {
        if (open)
            Output.Write(tag);
        open = false;
    }

    HTMLContext &Output;
    Options Current;
    bool A = false, Font = false, I = false, B = false, U = false, Sub = false, Sup = false;
};

// A value outside the three cases reaches the assertion; the return after it supplies a result
// should execution go on.
const char *AlignmentOf(Options::BlockJustificationType justification) {
    switch (justification) {
    case Options::BlockJustificationType::Left:
        return "left";
    case Options::BlockJustificationType::Center:
        return "center";
    case Options::BlockJustificationType::Right:
        return "right";
    }
    KV_Assert(false, SourceFile);
    return "left";
}

// A right or centred block decides by itself; for a left block the line justification is asked. So
// a left block with centred lines gives "center", while a right block with centred lines gives
// "right". Fully justified lines are written as left aligned.
const char *ParagraphAlignment(const Options &options) {
    switch (options.GetBlockJustification()) {
    case Options::BlockJustificationType::Right:
        return "right";
    case Options::BlockJustificationType::Center:
        return "center";
    default:
        break;
    }
    switch (options.GetLineJustification()) {
    case Options::LineJustificationType::Left:
    case Options::LineJustificationType::Full:
        return "left";
    case Options::LineJustificationType::Center:
        return "center";
    case Options::LineJustificationType::Right:
        return "right";
    }
    KV_Assert(false, SourceFile);
    return "left";
}

// True asks the export to stop. It is called before each section and each block, so a block is
// interrupted only where it holds blocks of its own.
bool CancelRequested() {
    return KV_ProgressReportService_Update();
}

// Exports a stream's blocks in order; false when cancelled.
bool ExportBlocks(const KVFO_BlockStream &stream, HTMLContext &context, KVFO_ExportStageType stage) {
    // The question comes before the block, so a stream without blocks succeeds without asking.
    for (int32_t i = 0; i < stream.GetNumBlocks(); ++i) {
        if (CancelRequested())
            return false;
        stream.GetBlock(i)->ExportToHTML(context, stage);
    }
    return true;
}

// The HTML file appears only when the export completes: the text is written whole beside the
// target and replaces it at the end; a failure is an ordinary error here.
void SaveInPlace(const std::string &text, const KV_String &fileName) {
    const auto fail = [&](const char *what) {
        throw KV_Exception("HTML Export", KV_String(what) + " \"" + fileName + "\"");
    };
    // Declared outside the try block because Replace below still needs it.
    std::unique_ptr<KV_FileReplacement> replacement;
    try {
        // A KV_Exception from opening or writing is exchanged for one that names this export and
        // the target file. Exceptions of other types pass through unchanged.
        replacement = std::make_unique<KV_FileReplacement>(fileName);
        replacement->OpenSink().Put(text.data(), static_cast<int32_t>(text.size()));
    } catch (const KV_Exception &) {
        fail("Cannot write the file");
    }
    // Replace reports failure by its result, so it is tested here and not caught above.
    if (!replacement->Replace())
        fail("Cannot replace the file");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The export context.

KVFO_ExportDocumentToHTML_ExportContext::KVFO_ExportDocumentToHTML_ExportContext(
    const KVFO_Document &document, const KV_FileName &fileName, KVFO_DistributionContext &context,
    KV_Point<double> canvasArea)
    : Document(document), FileName(fileName), Context(context), CanvasArea(canvasArea) {}

// Finds the size of a box in millimetres and pixels, and answers whether an image of that size can
// be made. The width is that of the canvas area, held between the limits of the box. With an area
// of 160 by 120, width limits of 20 and 100 and an aspect ratio of 2, the box is 100 by 50
// millimetres; at 4 pixels per millimetre that makes 400 by 200 pixels.
bool KVFO_ExportDocumentToHTML_ExportContext::ComputeDisplaySize(const KVFO_BoxSizeType &box,
                                                                 KV_Point<double> &millimeters,
                                                                 KV_Point<int32_t> &pixels) const {
    // The minimum is applied last, so a box that cannot shrink to the canvas area stays wider than
    // it.
    const double width = std::max(box.MinSize.x, std::min(box.MaxSize.x, CanvasArea.x));
    // With an aspect ratio the height follows from the width alone, and neither the height limits
    // nor the canvas height are consulted.
    const double height = box.AspectRatio > 0
                              ? width / box.AspectRatio
                              : std::max(box.MinSize.y, std::min(box.MaxSize.y, CanvasArea.y));
    millimeters = KV_Point<double>(width, height);
    // Only the magnitude of the factors matters for a size, hence the fabs on each of them below.
    const KVPIC_Size unitsPerMillimeter = Context.Canvas.GetCanvasToDeviceLengthConversionFactor();
    // In double: a box of the largest markup size is far beyond any pixel count.
    const double px = std::ceil(width * std::fabs(unitsPerMillimeter.x) - 0.5);
    const double py = std::ceil(height * std::fabs(unitsPerMillimeter.y) - 0.5);
    // Negating the whole condition also refuses a NaN, for which every comparison is false. On
    // this return pixels keeps the value the caller gave it, which is why callers start it at 0 by
    // 0; when the cache's test below refuses, pixels has already been set.
    if (!(px >= 1 && py >= 1 && px <= INT32_MAX && py <= INT32_MAX))
        return false;
    pixels = KV_Point<int32_t>(int32_t(px), int32_t(py));
    return KVFO_Cache::IsMakeableImageSize(pixels);
}

// Saves an image once and answers its bare file name, without a directory, so that the markup
// refers to a file beside the HTML. An equal image met again gets the earlier name. For a target
// "report.html" the first image is named "report_Image_1" with the ending of the format kept.
KV_String KVFO_ExportDocumentToHTML_ExportContext::ConvertImageToFileName(const KVIMG_Image &image) {
    for (const auto &[known, name] : ImageNames)
        if (known == image)
            return name;
    // Counted before the name is made, so numbers start at 1, and only images not met before use
    // one up.
    ++ImageCount;
    const std::filesystem::path html(FileName.GetAbsolutePathName().GetCharPtr());
    const std::string base = html.stem().string() + "_Image_" + std::to_string(ImageCount);
    const std::filesystem::path jpg = html.parent_path() / (base + ".jpg");
    const std::filesystem::path png = html.parent_path() / (base + ".png");
    // Both formats are written because their sizes are compared as finished files; the one not
    // chosen is deleted below.
    KVIMGIO_SaveToFile_JPG(image, KV_FileName(jpg.c_str()), JPEGQuality);
    KVIMGIO_SaveToFile_PNG(image, KV_FileName(png.c_str()));
    // The writers name the files in the program's code page; their sizes are asked of the system.
    const auto systemSize = [](const std::filesystem::path &file) {
        return double(std::filesystem::file_size(W32SI_SystemPath(file.c_str())));
    };
    // Against a JPEG of 100 kB, a PNG of 140 kB is kept because it does not exceed 150 kB, while
    // one of 160 kB gives way to the JPEG.
    const bool keepJPEG = systemSize(png) > PNGSizeAllowance * systemSize(jpg);
    std::filesystem::remove(W32SI_SystemPath((keepJPEG ? png : jpg).c_str()));
    const KV_String name((keepJPEG ? jpg : png).filename().c_str());
    // Entered last, so that an image whose saving ended in an exception is not taken for a saved
    // one.
    ImageNames.emplace_back(image, name);
    return name;
}

// Records the id and answers whether it was there before. The insertion reports true for a new
// entry, hence the negation: the first call for an id gives false, every later one true.
bool KVFO_ExportDocumentToHTML_ExportContext::IdAnchoredCheck(const KV_String &id) {
    return !AnchoredIds.insert(std::string(id.GetCharPtr(), size_t(id.GetLength()))).second;
}

void KVFO_ExportDocumentToHTML_ExportContext::WriteText(const KV_String &text) {
    Write(KVXML_EncodeSpecialCharacters(text, TextEncoding));
}

void KVFO_ExportDocumentToHTML_ExportContext::WriteAttributeValue(const KV_String &value) {
    Write(KVXML_EncodeSpecialCharacters(value, AttributeEncoding));
}

void KVFO_ExportDocumentToHTML_ExportContext::WriteImageElement(const KV_String &source,
                                                                KV_Point<int32_t> pixels) {
    Write("<img src=\"");
    WriteAttributeValue(source);
    Write("\" width=\"");
    Write(pixels.x);
    Write("\" height=\"");
    Write(pixels.y);
    Write("\">");
}

// ---------------------------------------------------------------------------------------------
// Parsed documents and sections.

bool KVFO_ParsedDocument::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    // The frame of the page belongs to the write stage alone, while the sections below are visited
    // in both stages.
    if (stage == KVFO_ExportStage_Write) {
        context.Write("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n\n<html>\n\n<head>\n");
        context.Write("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n");
        context.Write("<title>");
        context.WriteText(context.GetDocument().GetName());
        context.Write("</title>\n</head>\n\n<body bgcolor=\"");
        context.Write(Options.GetBackgroundColor().GetWebName());
        context.Write("\">\n");
    }
    for (const KVFO_ParsedDocumentSection &section : Sections) {
        // Returning here leaves the closing tags unwritten, which is acceptable because the caller
        // drops the text when it gets false.
        if (CancelRequested() || !section.ExportToHTML(context, stage))
            return false;
    }
    if (stage == KVFO_ExportStage_Write)
        context.Write("\n</body>\n</html>\n");
    return true;
}

bool KVFO_ParsedDocumentSection::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    return ExportBlocks(Imp->PrimaryBlockStream, context, stage);
}

// ---------------------------------------------------------------------------------------------
// Blocks.

void KVFO_Block::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    // Block quotes are pure markup, so the other stage goes straight to the block's own method.
    if (stage != KVFO_ExportStage_Write) {
        Imp_ExportToHTML(context, stage);
        return;
    }
    // Counts the thresholds that the left indent reaches. An indent of 20 reaches 4.9 and 17.7, so
    // two quotes are opened and the same two closed after the block; from 43.1 on the number stays
    // at four.
    int32_t quotes = 0;
    for (double indent : BlockQuoteIndents)
        quotes += Options.GetBlockLeftIndent() >= indent;
    context.WriteLineEnd();
    for (int32_t i = 0; i < quotes; ++i)
        context.Write("<blockquote>");
    Imp_ExportToHTML(context, stage);
    for (int32_t i = 0; i < quotes; ++i)
        context.Write("</blockquote>");
}

// The default for blocks that do not override it: no content in either stage.
void KVFO_Block::Imp_ExportToHTML(HTMLContext &, KVFO_ExportStageType) const {}

// Writes an anchor for each id found in the collected option sets, unless the document already has
// one for it. Links can then reach the place where the id first occurs.
void KVFO_Block::InsertHTMLAnchors(HTMLContext &context) const {
    KVFO_FormattingOptionsCollector collector;
    CollectFormattingOptions(collector);
    for (KV_ReadOnlyIterator<KVFO_FormattingOptions> it = collector.GetOptionSets(); it.IsValid();
         it.Increment()) {
        const KV_String ids = it.Value().GetIds();
        const char *chars = ids.GetCharPtr();
        // Ids stand in braces, one after another: "{intro}{start}" gives intro and then start. A
        // run of braces is skipped as a whole, so an empty pair yields no id, and after the final
        // brace begin equals the length and the loop ends.
        for (int32_t i = 0; i < ids.GetLength();) {
            while (i < ids.GetLength() && (chars[i] == '{' || chars[i] == '}'))
                ++i;
            const int32_t begin = i;
            while (i < ids.GetLength() && chars[i] != '{' && chars[i] != '}')
                ++i;
            if (i == begin)
                continue;
            const KV_String id(chars + begin, i - begin);
            // The same id may come back in further option sets or blocks, but an anchor name must
            // be unique within the page.
            if (context.IdAnchoredCheck(id))
                continue;
            context.Write("<a name=\"");
            context.WriteAttributeValue(id);
            context.Write("\">\n");
        }
    }
}

void KVFO_Block_Paragraph::Imp_ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    // The flow objects are visited in this stage too, since pictures, also those inside nested
    // blocks, do their early layout now.
    if (stage != KVFO_ExportStage_Write) {
        for (const KVFO_FlowObject *object = FirstFlowObject; object; object = object->GetNext())
            object->ExportToHTML(context, stage);
        return;
    }
    using WordBreak = KVFO_FormattingOptions::WordBreakType;
    const KVFO_FormattingOptions &options = GetFormattingOptions();
    InsertHTMLAnchors(context);
    const bool preformatted = options.GetLinePreformatted();
    if (preformatted) {
        context.Write("<pre>");
    } else {
        context.Write("<p align=\"");
        context.Write(ParagraphAlignment(options));
        context.Write("\"> ");
    }
    {
        // The inner scope matters: the formatter's destructor closes the inline elements at its
        // end, before the closing tag of the paragraph is written.
        HTMLFlowObjectFormatter formatter(context);
        for (const KVFO_FlowObject *object = FirstFlowObject; object; object = object->GetNext()) {
            formatter.ProcessNewOptions(object->GetFormattingOptions());
            object->ExportToHTML(context, stage);
            // Spaces and breaks are written only between objects, so the last one gets none.
            if (!object->GetNext())
                break;
            const bool nothingFollows = object->GetTrailingSpace() == KVFO_FlowObject::TrailingSpace_None;
            // The separator is written while the elements of the object before it are still open,
            // so a space after underlined text is underlined as well. A trailing space becomes an
            // ordinary one where the line may break and a non-breaking one where it may not; a
            // forced break is written whether or not there is a space.
            switch (object->GetWordBreakAfter()) {
            case WordBreak::AsNeeded:
                if (!nothingFollows)
                    context.Write(" ");
                break;
            case WordBreak::Never:
                if (!nothingFollows)
                    context.Write("&nbsp;");
                break;
            case WordBreak::Always:
                // Preformatted text keeps its line ends, so a plain one is enough there.
                if (preformatted)
                    context.WriteLineEnd();
                else
                    context.Write("<BR>");
                break;
            default:
                KV_Assert(false, SourceFile);
            }
        }
    }
    context.Write(preformatted ? "</pre>" : "</p>");
    context.WriteLineEnd();
}

void KVFO_Block_Table::Imp_ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    using VJ = KVFO_FormattingOptions::BlockVerticalJustificationType;
    using HJ = KVFO_FormattingOptions::BlockJustificationType;
    // Both stages walk the same rows and cells; this flag guards every piece of markup, so that
    // the first stage only passes through to the blocks.
    const bool write = stage == KVFO_ExportStage_Write;
    if (write) {
        context.Write("<div align=\"");
        context.Write(AlignmentOf(GetFormattingOptions().GetBlockJustification()));
        context.Write("\">");
        InsertHTMLAnchors(context);
        context.Write("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">\n");
    }
    for (const RowInfoStruct &row : Rows) {
        if (write)
            context.Write("<tr align=\"left\" valign=\"top\">");
        // The lambda returns nothing to ForEachCell and so cannot end the iteration. After a
        // cancellation this flag makes it return at once for the remaining cells of the row.
        bool cancelled = false;
        ForEachCell(row, [&](const CellInfoStruct *cell, int32_t) {
            if (cancelled)
                return;
            if (write) {
                const KVFO_FormattingOptions &o = cell->Options;
                context.Write("<td");
                // Only departures from the defaults are written: a span of 1 needs no attribute,
                // and left and top alignment are already set by the row.
                if (cell->ColumnSpan >= 2) {
                    context.Write(" colspan=\"");
                    context.Write(cell->ColumnSpan);
                    context.Write("\"");
                }
                if (o.GetBlockJustification() == HJ::Center)
                    context.Write(" align=\"center\"");
                else if (o.GetBlockJustification() == HJ::Right)
                    context.Write(" align=\"right\"");
                if (o.GetBlockVerticalJustification() == VJ::Center)
                    context.Write(" valign=\"center\"");
                else if (o.GetBlockVerticalJustification() == VJ::Bottom)
                    context.Write(" valign=\"bottom\"");
                context.Write(" bgcolor=\"");
                context.Write(o.GetBackgroundColor().GetWebName());
                context.Write("\">");
            }
            cancelled = !ExportBlocks(cell->BlockStream, context, stage);
            if (write)
                context.Write("</td>");
        });
        if (write)
            context.Write(" </tr>\n");
    }
    if (write)
        context.Write("</table>\n</div>\n");
}

// ---------------------------------------------------------------------------------------------
// Flow objects.

void KVFO_FlowObject::ExportToHTML(HTMLContext &, KVFO_ExportStageType) const {}

void KVFO_FlowObject_Text::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    if (stage != KVFO_ExportStage_Write)
        return;
    // This holds only when the character is the whole text. Within a longer text it goes through
    // WriteText like any other.
    if (Text.GetLength() == 1 && static_cast<unsigned char>(Text.GetCharPtr()[0]) == EmDashChar) {
        context.Write("---");
        context.WriteLineEnd();
        return;
    }
    context.WriteText(Text);
}

void KVFO_FlowObject_PageRefFixupText::ExportToHTML(HTMLContext &, KVFO_ExportStageType) const {}

void KVFO_FlowObject_Space::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    if (stage == KVFO_ExportStage_Write)
        context.Write("&nbsp;");
}

// Passes on both stages, so that pictures within the nested block also get their early layout.
void KVFO_FlowObject_Block::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    Block->ExportToHTML(context, stage);
}

void KVFO_FlowObject_Error::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    if (stage != KVFO_ExportStage_Write)
        return;
    KV_Point<double> millimeters;
    KV_Point<int32_t> pixels(0, 0);
    // The answer is not needed, because no image is made here. A box without a usable pixel count
    // is written as 0 by 0.
    context.ComputeDisplaySize(GetBoxSize(), millimeters, pixels);
    context.WriteImageElement(HTMLContext::MissingImageFileName, pixels);
}

void KVFO_FlowObject_Img::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    if (stage != KVFO_ExportStage_Write)
        return;
    KV_Point<double> millimeters;
    KV_Point<int32_t> pixels(0, 0);
    // The cache is asked only for sizes that can be made; any other goes straight to the error
    // image.
    const bool makeable = context.ComputeDisplaySize(GetBoxSize(), millimeters, pixels);
    const KVIMG_Image image =
        makeable ? GetDistributionContext().ImageCache->GetImage(URI, pixels, ColorTransformation)
                 : KVFO_GetErrorImage();
    // A failure is recognised by comparison with the error image, which is then referred to by the
    // fixed name and not saved as a numbered file.
    if (image == KVFO_GetErrorImage())
        context.WriteImageElement(HTMLContext::MissingImageFileName, pixels);
    else
        context.WriteImageElement(context.ConvertImageToFileName(image), pixels);
}

// Draws the picture into an image of its display size and writes a reference to the saved file.
// Both stages compute the same size and set up the canvas alike, so early layout works with the
// dimensions used for drawing later.
void KVFO_FlowObject_Picture::ExportToHTML(HTMLContext &context, KVFO_ExportStageType stage) const {
    KV_Point<double> millimeters;
    KV_Point<int32_t> pixels(0, 0);
    if (!context.ComputeDisplaySize(GetBoxSize(), millimeters, pixels)) {
        if (stage == KVFO_ExportStage_Write)
            context.WriteImageElement(HTMLContext::MissingImageFileName, pixels);
        return;
    }
    KVIMG_Image image(KVIMG_Size(pixels.x, pixels.y), 24);
    // The picture need not cover its whole box, so what it leaves free must have a defined colour.
    image.SetToWhite();
    {
        // The inner scope ends the canvas and its device context before the finished image is
        // compared and saved below.
        const KVFO_ImageDC drawing(image);
        KVPIC_DeviceContextCanvas canvas(drawing.Get(), KV_Rectangle<int32_t>(0, 0, pixels.x, pixels.y),
                                         KVPIC_Canvas::Destination_Image, millimeters, true);
        canvas.SetBackingImage(&image);
        canvas.Initialize();
        // The early stage needs the canvas only for layout, and its image is dropped on return.
        // Pictures without the interface do nothing here.
        if (stage != KVFO_ExportStage_Write) {
            if (const auto *early = dynamic_cast<const KVFO_Picture_EarlyLayoutInterface *>(Picture.Get()))
                early->KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
                    canvas, KV_Rectangle<double>(0, 0, millimeters.x, millimeters.y));
            return;
        }
        Picture->DrawPicture(canvas);
    }
    context.WriteImageElement(context.ConvertImageToFileName(image), pixels);
}

// ---------------------------------------------------------------------------------------------
// The export.

void KVFO_ExportDocumentToHTML(const KVFO_Document &document, const KV_FileName &fileName,
                               const KVFO_ExportDocumentToHTML_Options &options) {
    KV_ProgressReportService_Task task("Exporting to HTML");
    const KV_Point<int32_t> pixels = options.GetCanvasAreaInPixels();
    const double factor = options.GetPixelToMillimeterFactor();
    // The area is in whole millimetres. With a factor of 0.25, a width of 642 pixels is 160.5 and
    // becomes 160.
    const KV_Point<double> area(RoundHalfDown(pixels.x * factor), RoundHalfDown(pixels.y * factor));

    // This canvas serves for measuring, and pictures are drawn on canvases of their own. An image
    // of 2 by 2 is therefore enough behind it, although its rectangle spans the full area.
    const KVIMG_Image backing(KVIMG_Size(2, 2), 24);
    const KVFO_ImageDC measuring(backing);
    KVPIC_DeviceContextCanvas canvas(measuring.Get(), KV_Rectangle<int32_t>(0, 0, pixels.x, pixels.y),
                                     KVPIC_Canvas::Destination_Screen, area, true);
    canvas.Initialize();

    // Each object from here on is built from those above it, so the order of these declarations
    // has to stay.
    KV_CountedPtr<KVFO_Cache> cache(new KVFO_Cache);
    KVFO_DistributionContext context(canvas, document.GetExternalContext(), cache, false, document.GetName(),
                                     false, KVFO_Stylesheet());
    const KVFO_ParsedDocument parsed = KVFO_ParseDocument(document.GetFormattingObjectsTree(), context);
    // One context serves both walks. The first covers the whole document before the second starts,
    // so the early layout of every picture is done before any picture is drawn.
    HTMLContext exportContext(document, fileName, context, area);
    // A cancelled export writes nothing: the file stays as it was.
    if (!parsed.ExportToHTML(exportContext, KVFO_ExportStage_Prepare) ||
        !parsed.ExportToHTML(exportContext, KVFO_ExportStage_Write))
        return;
    SaveInPlace(exportContext.GetOutput(), fileName.GetAbsolutePathName());
}
