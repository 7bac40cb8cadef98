#pragma once
// Maps of the case's objects on paper: a map becomes one block of formatted-document markup (the
// map picture in a framed cell, under it a framed legend with the titles and a scale bar, beside
// it a north arrow), which ends its page. The list pane prints or previews one such page per
// selected object; the report's map sections place the same blocks in a report. The picture is
// the map pane's own, drawn without the selection manager, so printed maps carry no handles.

#include "Dravik_Picture.h"

#include "KVFO_Document.h"
#include "KVFO_DocumentStream.h"
#include "KVGIS_MapScale.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

// How a map block is titled and scaled. Titles are symbol templates of the mapped object and
// the case, one or more lines.
class Dravik_MapPrintingOptions {
public:
    Dravik_MapPrintingOptions();

    void SetPrimaryTitle(const KV_String &title) { PrimaryTitle = title; }
    void SetSecondaryTitle(const KV_String &title) { SecondaryTitle = title; }
    void SetUseManualMapScale(bool use) { UseManualMapScale = use; }
    void SetManualMapScale(const KVGIS_MapScale &scale) { ManualMapScale = scale; }
    void SetShowScale(bool show) { ShowScale = show; }
    void SetShowNorthArrow(bool show) { ShowNorthArrow = show; }
    // The map's cell 6 inches high instead of as high as the page allows.
    void SetFixedSizeForMaps(bool fixed) { FixedSizeForMaps = fixed; }
    void SetShowTextDescriptionOfScale(bool show) { ShowTextDescriptionOfScale = show; }

    const KV_String &GetPrimaryTitle() const { return PrimaryTitle; }
    const KV_String &GetSecondaryTitle() const { return SecondaryTitle; }
    bool GetUseManualMapScale() const { return UseManualMapScale; }
    const KVGIS_MapScale &GetManualMapScale() const { return ManualMapScale; }
    bool GetShowScale() const { return ShowScale; }
    bool GetShowNorthArrow() const { return ShowNorthArrow; }
    bool GetFixedSizeForMaps() const { return FixedSizeForMaps; }
    bool GetShowTextDescriptionOfScale() const { return ShowTextDescriptionOfScale; }

private:
    KV_String PrimaryTitle;
    KV_String SecondaryTitle;
    bool UseManualMapScale = false;
    KVGIS_MapScale ManualMapScale;
    bool ShowScale = true;
    bool ShowNorthArrow = true;
    bool FixedSizeForMaps = false;
    bool ShowTextDescriptionOfScale = true;
};

// Appends one map block, which ends its page, to a document's block stream. The stream's
// document takes over the map, scale bar and north arrow pictures.
void Dravik_AddMapToDocumentBlockstream(KVFO_DocumentStream &stream,
                                        const Dravik_PictureOptions &pictureOptions,
                                        const Dravik_MapPrintingOptions &printingOptions);

// The document "Dravik Maps" of one page per chunk instance UID, with default printing options:
// each chunk with its own and the plot options' map annotations. A UID whose chunk is gone still
// gives a page.
KVFO_Document Dravik_CreateChunkMapsDocument(KV_ReadOnlyIterator<KV_UID> chunkIds);

// Prints that document, every page, through the print dialog or on the default printer. Throws
// KV_CancelCurrentOperationException when the user cancels the dialog.
void Dravik_PrintChunkMaps(KV_ReadOnlyIterator<KV_UID> chunkIds, bool displayPrintDialogBox);
// Shows that document in the print preview from its first page.
void Dravik_PrintPreviewChunkMaps(KV_ReadOnlyIterator<KV_UID> chunkIds);
