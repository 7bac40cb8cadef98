#pragma once
// The report vocabulary as the programs carry it: its DTD, parsed once from the built-in
// resource with the app_* and company_* entities declared from the running program's metrics,
// and the lists of attributes that name the files a report document links to.

#include "KVXML_DocumentTypeDefinition.h"
#include "KVXML_LinkedFileExtractor.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

// The report DTD with its run-time entities. The first call parses it; a failure passes out and
// the next call tries again.
KVXML_DocumentTypeDefinition KVRPT_GetReportDTD();
// The same DTD as text, its run-time entities declared after it, for outside validators.
KV_String KVRPT_GetReportDTDTextWithRunTimeEntities();

struct KVRPT_RPTFileUtil_GetLinkedFiles_ElementAttributeNamePair {
    KV_String ElementName;
    KV_String AttributeName;
};

// The attributes that name image files: img src, section image, companylogo and webpagelogo.
KV_ReadOnlyIterator<KVRPT_RPTFileUtil_GetLinkedFiles_ElementAttributeNamePair>
KVRPT_RPTFileUtil_GetLinkedFiles_GetImageReferenceAttributes();

// The files a report document links to, found with the report DTD and the image attributes.
KV_ReadOnlyIterator<KV_FileName>
KVRPT_RPTFileUtil_GetLinkedFiles(const KV_FileName &fileName,
                                 KVXML_XMLFileUtil_GetLinkedFiles_Options options);
