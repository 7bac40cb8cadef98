#pragma once
// The program's user's guide as a formatted document: the help file, written in the report
// vocabulary, is read against the report DTD and formatted with the help options (title page,
// contents, page frames, numbered sections and captions). A guide that does not parse becomes a
// document showing the parse error with the source around it, so the reader sees why the guide is
// missing. The help dialog shows the result, and the release tooling publishes it.

#include "KVFO_Document.h"
#include "KV_FileName.h"

KVFO_Document KVF_HelpDialogBox_GetHelpFormattingDoc(const KV_FileName &helpFile);
// The program's own help file (KVF_Help_GetHelpFileName) formatted as above.
KVFO_Document KVF_Help_GetHelpFormattingDoc();
