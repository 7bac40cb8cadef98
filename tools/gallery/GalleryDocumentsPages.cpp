// The gallery's document pages: a short report formatted as the help display formats it and shown
// in the document browser, in the print preview at four pages over the main window, and in the
// simple document dialog.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVFOxKVF_DocumentBrowserGlyph.h"
#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVFOxKVF_SimpleDocumentDialogBox.h"
#include "KVF_ActionQueue.h"
#include "KVF_Message.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

// The XML declaration must be the first characters of the text, so nothing may come between the
// opening parenthesis and it. The iref targets, setup and results, have to match section ids, and
// BrowserPage relies on the id tracks.
const char *const SampleReport = R"(<?xml version='1.0'?>
<section id='guide' toc='true' tocname='Guide'>
<title>Noise Study Guide</title>
<para id='intro'>This guide walks through a noise study: <iref target='setup'/> prepares the case,
<iref target='results'/> reads the contours.</para>
<section id='setup'><title>Setting Up the Case</title>
<para>Enter the airfield, its runways and the flight tracks. Each track carries its operations by
time of day.</para>
<section id='tracks'><title>Flight Tracks</title><para>A track is a ground path with a profile of
altitude, speed and power along it.</para></section>
</section>
<section id='results'><title>Reading the Results</title>
<para>The contours show the day-night average sound level in steps of five decibels.</para>
<note type='tip'><para>Compare two cases by subtracting their grids.</para></note>
</section>
<section id='appendix' type='appendix'><title>Terms</title>
<para>DNL: the day-night average sound level, with ten decibels added at night.</para></section>
</section>
)";

// Works in two passes. The report is read against the report DTD and put through the help
// stylesheet; the result is then read again against the document DTD, and that tree becomes the
// document. Each reader gets its DTD before its Read. Each caller gets a newly formatted document.
KVFO_Document SampleDocument() {
    const KV_String report(SampleReport);
    KVXML_Reader reader(report, KV_String());
    reader.SetDTD(KVRPT_GetReportDTD());
    const KVRPT_FormattingStylesheetOptions o = KVRPT_GetHelpFormattingOptions();
    KVXML_Reader formatted(KVRPT_GetFormattingStylesheet(o).Apply(reader.Read()), KV_String());
    formatted.SetDTD(KVFO_GetDocumentDTD());
    KVFO_Document document;
    document.SetFormattingObjectsTree(formatted.Read());
    document.SetName("Noise Study Guide");
    return document;
}

// The second argument is the id of the nested Flight Tracks section in SampleReport, so the two
// must be renamed together.
KVF_Glyph *BrowserPage() {
    return new KVFOxKVF_DocumentBrowserGlyph(SampleDocument(), "tracks");
}

// Ctrl+3 to the window on top, as the keyboard would give it.
void ShowFourPages() {
    // Looked up when the queued action runs, so that it finds the preview's window. With no focus
    // window the key is dropped and the preview stays as it opened.
    KVF_Window *window = KVF_Window::GetFocusWindow();
    if (!window)
        return;
    KVF_DownKeyMessage key;
    key.Key = '3';
    key.Control = true;
    window->GetTopLevelGlyph()->Dispatch(key);
}

// Only queues work and returns. The preview is queued before the key, because the key needs its
// window. A cancel exception raised while the preview runs ends in the catch and does not leave
// the queued action.
void OpenPreview() {
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
        try {
            KVFOxKVF_PrintPreviewDocument(SampleDocument(), 0);
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
    // Runs inside the preview's own loop, once it is shown.
    GallerySteps::OpenLater(KVF_ActionQueueCallback(&ShowFourPages));
}

void OpenSimpleDialog() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        // The dialog is a local of the queued action, so it lasts exactly as long as Run. The
        // width is set first; on a screen 1920 wide, 0.4 asks for 768.
        KVFOxKVF_SimpleDocumentDialogBox dialog(SampleDocument(), 0);
        dialog.SetDesiredWidthAsFractionOfScreenWidth(0.4);
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

} // namespace

// The browser is the page's own glyph and needs no open or close step. The other two open a window
// over a plain background, and Escape closes it.
void AddDocumentPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"documents-browser", &BrowserPage});
    pages.push_back({"documents-preview", &PlainBackground, &OpenPreview, &GallerySteps::CloseWithEscape});
    pages.push_back(
        {"documents-simple-dialog", &PlainBackground, &OpenSimpleDialog, &GallerySteps::CloseWithEscape});
}
