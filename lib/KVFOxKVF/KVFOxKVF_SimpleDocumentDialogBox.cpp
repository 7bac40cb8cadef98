/*
 * Shows one document in a dialog box whose print, preview and export buttons pass their presses on
 * to the display glyph, which must therefore have been created by the client-control step before a
 * press arrives.
 */
#include "KVFOxKVF_SimpleDocumentDialogBox.h"

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_Metrics.h"

KVFOxKVF_SimpleDocumentDialogBox::KVFOxKVF_SimpleDocumentDialogBox(const KVFO_Document &document,
                                                                   uint32_t flags)
    : KVF_SimpleDialogBox(document.GetName(), ButtonsBelowRight, false), Document(document), Flags(flags) {
    SetDisplayCancelButton(false);
}

KVFOxKVF_SimpleDocumentDialogBox::~KVFOxKVF_SimpleDocumentDialogBox() = default;

void KVFOxKVF_SimpleDocumentDialogBox::RespondToPrintButtonPress() {
    DisplayGlyph->HandlePrintRequest(true);
}

void KVFOxKVF_SimpleDocumentDialogBox::RespondToPrintPreviewButtonPress() {
    DisplayGlyph->HandlePrintPreviewRequest();
}

void KVFOxKVF_SimpleDocumentDialogBox::RespondToExportButtonPress() {
    DisplayGlyph->HandleExportDocumentRequest();
}

void KVFOxKVF_SimpleDocumentDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    DisplayGlyph = new KVFOxKVF_DocumentDisplayGlyph(Document);
    KVF_Glyph *client = DisplayGlyph;
    // A fraction of zero or less adds the display glyph unwrapped; otherwise the width is that
    // share of its monitor's width, so 0.5 on a 1920-pixel screen asks for 960, with any
    // fractional pixel dropped by the cast.
    if (DesiredWidthFraction > 0) {
        auto *sized = new KVF_DesiredSizeModificationGlyph(
            DisplayGlyph, KVF_DesiredSizeModificationGlyph::KeepNaturalWidth);
        sized->SetNaturalWidthDesiredSize(static_cast<KVF_Coordinate>(
            KVF_GetGlyphMonitorScreenSizeInPixels(DisplayGlyph).x * DesiredWidthFraction));
        client = sized;
    }
    // The organizer receives the wrapper if there is one, while DisplayGlyph still points at the
    // inner glyph that the button handlers call.
    organizer->AddToEnd(client);
}

void KVFOxKVF_SimpleDocumentDialogBox::Init_AddButtons() {
    using Self = KVFOxKVF_SimpleDocumentDialogBox;
    // The flag drops these three buttons and their spacers; OK is added either way.
    if ((Flags & Flag_OKButtonOnly) == 0) {
        AddButton("&Print", false, KV_Functor<void>(this, &Self::RespondToPrintButtonPress));
        AddButton("Print Previe&w", false, KV_Functor<void>(this, &Self::RespondToPrintPreviewButtonPress));
        AddButtonSpacer(2.0);
        AddButton("&Export", false, KV_Functor<void>(this, &Self::RespondToExportButtonPress));
        AddButtonSpacer(2.0);
    }
    AddOKButton(nullptr, true, KV_Functor<void>());
}
