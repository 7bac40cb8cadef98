/*
 * Turns maps of case objects into formatted-document markup and hands the finished document to
 * printing or preview. For each chunk UID the document builder collects the picture options and
 * appends one map block to a shared stream. Each block creates its own picture and adaptor, writes
 * the framed map cell, and then writes the legend through a compiler that replaces the title
 * symbols. Pictures enter the markup by a generated name: they are added to the stream under it,
 * and a picture tag refers to it. The current case must be open throughout.
 */
#include "Dravik_MapPrinting.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_GISPictureAdaptor.h"
#include "Dravik_Symbols.h"

#include "KVFO_DocumentStreamContentCompiler.h"
#include "KVFO_PrintDocument.h"
#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVGIS_MapScalePicture.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KV_TextStreamFormatter.h"

#include <memory>
#include <vector>

namespace {

// Resolves the title symbols of a printed map: those of the mapped object (the picture's single
// instance element, while it is in the case) first, then the case's.
class Dravik_DocumentStreamContentCompiler_MapPrintContext : public KVFO_DocumentStreamContentCompiler {
public:
    explicit Dravik_DocumentStreamContentCompiler_MapPrintContext(const Dravik_PictureOptions &options) {
        // The id is null when the options name no single instance, and the lookup finds nothing
        // when the chunk is gone. In both cases the titles are resolved from the case alone.
        const KV_UID featureId = options.GetFeatureElementIdIfExists();
        const Dravik_Chunk *chunk =
            featureId.IsNull() ? nullptr : Dravik_GetCurrentCase()->GetChunkByInstanceId(featureId);
        if (chunk) {
            ObjectContext = std::make_unique<Dravik_DocumentStreamContentCompiler_ObjectContext>(chunk, true);
            // The order of the two AddSubCompiler calls sets the precedence: a symbol known to
            // both the object and the case takes the object's value.
            AddSubCompiler(*ObjectContext);
        }
        AddSubCompiler(CurrentCaseContext);
    }

private:
    // Both contexts are handed over by reference, so they are members and live as long as the
    // compiler that uses them. The pointer stays null when there is no mapped object.
    std::unique_ptr<Dravik_DocumentStreamContentCompiler_ObjectContext> ObjectContext;
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext CurrentCaseContext;
};

std::vector<KV_String> SplitLines(const KV_String &text) {
    std::vector<KV_String> lines;
    const char *p = text.GetCharPtr();
    const int32_t n = text.GetLength();
    int32_t start = 0;
    // The loop runs one step past the text so that its end closes the last line. "a\nb" gives two
    // lines, "a\n" gives "a" and an empty line, and an empty text gives one empty line.
    for (int32_t i = 0; i <= n; ++i)
        if (i == n || p[i] == '\n') {
            lines.emplace_back(p + start, i - start);
            start = i + 1;
        }
    return lines;
}

// The title's lines, each compiled, with a line break between two lines.
void WriteTitleLines(KVFO_DocumentStream &stream, const KV_String &title,
                     KVFO_DocumentStreamContentCompiler &compiler) {
    const std::vector<KV_String> lines = SplitLines(title);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break is written straight to the stream between compiled lines, so it never passes
        // through symbol replacement.
        if (i > 0)
            stream << "<kvfo_linebreak/>" << nl;
        compiler.Compile(lines[i], stream);
    }
}

// Writes the bold primary title, the secondary title and the scale bar, in that order, with a
// separator only where something stands above. A title whose symbols all resolve to nothing
// therefore still takes its line.
void WriteLegendText(KVFO_DocumentStream &stream, const Dravik_MapPrintingOptions &options,
                     Dravik_GISPictureAdaptor &adaptor, KVFO_DocumentStreamContentCompiler &compiler) {
    // Emptiness is that of the templates, before their symbols are replaced.
    const bool primary = !options.GetPrimaryTitle().IsEmpty();
    const bool secondary = !options.GetSecondaryTitle().IsEmpty();
    if (primary) {
        stream << "<kvfo_flowgroup font_weight='bold'>";
        WriteTitleLines(stream, options.GetPrimaryTitle(), compiler);
        stream << "</kvfo_flowgroup>";
    }
    if (secondary) {
        if (primary)
            stream << "<kvfo_linebreak/>" << nl;
        WriteTitleLines(stream, options.GetSecondaryTitle(), compiler);
    }
    if (options.GetShowScale()) {
        // Two breaks around a non-breaking space leave one blank line between the titles and the
        // bar.
        if (primary || secondary)
            stream << "<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>" << nl;
        // The adaptor sets the bar to the map's real scale when the document is laid out.
        auto *scaleBar = new KVGIS_MapScalePicture(KVGIS_MapScale(KVGIS_MapScale::DefaultScaleRatio));
        scaleBar->SetShowTextDescription(options.GetShowTextDescriptionOfScale());
        // The same bar goes to two places: the adaptor, which adjusts its scale, and the stream,
        // whose document takes it over. Without the first call it would keep the default ratio it
        // was made with.
        adaptor.AddMapScalePicture(scaleBar);
        const KV_String name = KVFO_DocumentStream::GenerateUniqueName();
        stream.AddPicture(name, scaleBar);
        stream << "<kvfo_picture name='" << name << "'"
               << " min_width='1 in' max_width='5 in' height='10 mm'/>";
    }
}

double SiteMagneticDeclination() {
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    // A case without a site gives the arrow its "unknown" value rather than 0, which would claim
    // that magnetic and true north agree.
    return site ? site->GetMagneticDeclination() : KVGIS_NorthArrowPicture::UnknownMagneticDeclination;
}

} // namespace

// The defaults are symbol templates, resolved separately for each map. The manual scale starts at
// a valid ratio but counts only once SetUseManualMapScale turns it on.
Dravik_MapPrintingOptions::Dravik_MapPrintingOptions()
    : PrimaryTitle("{ObjectTypeNameAndObjectName}"), SecondaryTitle("{ObjectLongName}"),
      ManualMapScale(KVGIS_MapScale::DefaultScaleRatio) {}

void Dravik_AddMapToDocumentBlockstream(KVFO_DocumentStream &stream,
                                        const Dravik_PictureOptions &pictureOptions,
                                        const Dravik_MapPrintingOptions &printingOptions) {
    auto *picture = new Dravik_Picture;
    picture->SetPictureOptions(pictureOptions);
    auto *adaptor = new Dravik_GISPictureAdaptor(picture);
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions adaptorOptions;
    adaptorOptions.SetToDefault();
    adaptorOptions.SetLevelOfDetailToAutomatic();
    // Without a manual scale the method chosen by SetToDefault stays in force.
    if (printingOptions.GetUseManualMapScale())
        adaptorOptions.SetScaleMethodToManual(printingOptions.GetManualMapScale());
    KVGISxKVF_InitializeStandardGISPictureAdaptor(*adaptor, nullptr, adaptorOptions);

    // Built from the same options as the picture, so the titles describe the object that is drawn.
    // The start and end notes to the compiler enclose all the markup of this block.
    Dravik_DocumentStreamContentCompiler_MapPrintContext compiler(pictureOptions);
    compiler.NoteDocumentStart(stream);

    // The page break after this outer table is what ends the page of each map block.
    stream << "<kvfo_table block_space_before='1.0 in' block_break_after='page' justification='center'"
              " font_family='sansserif' font_height='10 pt' cell_margin='0 mm'"
           << ">" << nl;
    stream << "<kvfo_row>" << nl;
    stream << "<kvfo_flowcell width='any'"
           << (printingOptions.GetFixedSizeForMaps() ? " height='6 in'" : " height='any'")
           << " cell_border_thickness='0.2 mm'>" << nl;
    // Names are generated afresh because several blocks can share one stream, and a fixed name
    // would clash from the second map on.
    const KV_String mapName = KVFO_DocumentStream::GenerateUniqueName();
    stream.AddPicture(mapName, adaptor);
    stream << "<kvfo_picture name='" << mapName
           << "' min_width='45 mm' max_width='9999999 mm' min_height='45 mm' max_height='9999999 mm'/>" << nl;
    stream << "</kvfo_flowcell>" << nl;
    stream << "</kvfo_row>" << nl;
    // The legend row holds a table of its own, so the split between legend and north arrow does
    // not divide the map cell above.
    stream << "<kvfo_row><kvfo_blockcell><kvfo_table>" << nl;
    stream << "<kvfo_row>" << nl;
    stream << "<kvfo_flowcell cell_border_thickness='0.2 mm' cell_horizontal_margin='4 mm'"
              " cell_vertical_margin='1 mm' width='any' height='auto'>"
           << nl;
    WriteLegendText(stream, printingOptions, *adaptor, compiler);
    stream << "</kvfo_flowcell>" << nl;
    // Without the arrow the legend is the only cell of its row, and its width of 'any' lets it
    // take the space.
    if (printingOptions.GetShowNorthArrow()) {
        stream << "<kvfo_flowcell vertical_justification='center' cell_border_thickness='0.2 mm'"
                  " cell_margin='1 mm' width='22 mm'  height='above 22 mm' >"
               << nl;
        const KV_String arrowName = KVFO_DocumentStream::GenerateUniqueName();
        stream.AddPicture(arrowName, new KVGIS_NorthArrowPicture(0, SiteMagneticDeclination()));
        stream << "<kvfo_picture name='" << arrowName << "'"
               << " width='20 mm' height='20 mm'/>";
        stream << "</kvfo_flowcell>" << nl;
    }
    stream << "</kvfo_row>" << nl;
    stream << "</kvfo_table></kvfo_blockcell></kvfo_row>" << nl;
    stream << "</kvfo_table>" << nl;

    compiler.NoteDocumentEnd(stream);
}

KVFO_Document Dravik_CreateChunkMapsDocument(KV_ReadOnlyIterator<KV_UID> chunkIds) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    KVFO_DocumentStream stream;
    stream << "<?xml version='1.0'?>" << nl << "<kvfo_document>" << nl << "<kvfo_section>" << nl
           << "<kvfo_blockstream>" << nl;
    bool anyMap = false;
    // anyMap is set in the loop's step, so it stays false only when the iterator was already at
    // its end.
    for (; chunkIds.IsValid(); chunkIds.Increment(), anyMap = true) {
        Dravik_PictureOptions pictureOptions;
        // The element is added whether or not the chunk still exists, while the chunk's own
        // annotations need the chunk. The plot options' annotations go on every page.
        pictureOptions.AddElement(chunkIds.Value(), Dravik_PlotPriority_SingleInstance);
        if (const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(chunkIds.Value()))
            Dravik_AddMapElements(pictureOptions, chunk->GetMapAnnotations(), aCase);
        if (const Dravik_Chunk_PlotOptions *plotOptions = Dravik_GetPlotOptions(aCase))
            Dravik_AddMapElements(pictureOptions, plotOptions->GetMapAnnotations(), aCase);
        Dravik_AddMapToDocumentBlockstream(stream, pictureOptions, Dravik_MapPrintingOptions());
    }
    // A block stream holds at least one block: without maps the document is one blank page.
    if (!anyMap)
        stream << "<kvfo_para></kvfo_para>" << nl;
    stream << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl << "</kvfo_document>" << nl;
    KVFO_Document document = stream.GetDocument();
    document.SetName("Dravik Maps");
    return document;
}

void Dravik_PrintChunkMaps(KV_ReadOnlyIterator<KV_UID> chunkIds, bool displayPrintDialogBox) {
    KVFO_PrintDocumentOptions options;
    options.DisplayPrintDialogBox = displayPrintDialogBox;
    options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_AllPages;
    // The document is built completely before the print call starts, so cancelling the dialog
    // comes after that work.
    KVFO_PrintDocument(Dravik_CreateChunkMapsDocument(chunkIds), options);
}

void Dravik_PrintPreviewChunkMaps(KV_ReadOnlyIterator<KV_UID> chunkIds) {
    KVFOxKVF_PrintPreviewDocument(Dravik_CreateChunkMapsDocument(chunkIds), 0);
}
