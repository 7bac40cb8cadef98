/*
 * Builds the guide in two parses: the report source is read and put through the stylesheet to give
 * text, and that text is read again, against the document DTD, to give the tree the document
 * holds. A failure in the first stage becomes displayable text that goes through the second stage
 * like a guide, while a failure in the second is logged and rethrown.
 */
#include "KVF_HelpFormattingDoc.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVFO_Utils_Text.h"
#include "KVF_Help.h"
#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_URI.h"

namespace {
// The guide formatted, or the parse error's display in its place.
KV_String FormattedGuideText(const KV_FileName &helpFile) {
    try {
        KVXML_Reader reader(helpFile, helpFile.GetPathName());
        reader.SetDTD(KVRPT_GetReportDTD());
        const KVXML_Tree tree = reader.Read();
        return KVRPT_GetFormattingStylesheet(KVRPT_GetHelpFormattingOptions()).Apply(tree);
    } catch (const KV_AbstractTextStreamParserException &e) {
        // The parser's exception brings its source and position with it. The handler below has
        // neither, so it loads the file and passes -1 for line and column.
        return KVFO_FormatXMLParsingErrorForDisplay(e.GetSourceBuffer(), e, KV_String(), e.GetSourceLine(),
                                                    e.GetSourceColumn());
    } catch (const KV_Exception &e) {
        return KVFO_FormatXMLParsingErrorForDisplay(KV_LoadFileIntoString(helpFile.GetPathName()), e,
                                                    KV_String(), -1, -1);
    }
}
} // namespace

KVFO_Document KVF_HelpDialogBox_GetHelpFormattingDoc(const KV_FileName &helpFile) {
    const KV_String text = FormattedGuideText(helpFile);
    KVXML_Tree formattingObjects;
    try {
        // This parses the stylesheet's output, so a line number in an error counts lines of that
        // output, although the path beside it is the help file's.
        KVXML_Reader reader(text, helpFile.GetPathName());
        reader.SetDTD(KVFO_GetDocumentDTD());
        formattingObjects = reader.Read();
    } catch (const KV_Exception &e) {
        KV_Log << e.GetName() << nl << e.GetDescription() << nl;
        throw;
    }
    KVFO_ExternalContext context;
    context.SetReferenceURI(KV_AbsoluteURI(helpFile));
    KVFO_Document document;
    document.SetName(KV_Format("{$1} User's Guide", KV_GetApplicationMetrics()->GetAppName()));
    document.SetFormattingObjectsTree(formattingObjects);
    document.SetExternalContext(context);
    return document;
}

KVFO_Document KVF_Help_GetHelpFormattingDoc() {
    return KVF_HelpDialogBox_GetHelpFormattingDoc(KV_FileName(KVF_Help_GetHelpFileName()));
}
