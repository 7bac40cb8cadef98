// The release steps for the download page: symbol files holding the version, build, date, links
// and sizes; released copies of the users guide and the disk-space text with their images, side by
// side in the templates folder; and the release notification e-mail built from the version
// history's notes. Every file written starts with the lower-cased program name and "_released_".

#include "KVF_DevelopmentSupport.h"

#include "KVF_DevelopmentSupportText.h"

#include "KVIMGIO_ImageFile.h"
#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Format.h"
#include "KV_Math.h"
#include "KV_ProgressReportService.h"

#include <cctype>
#include <string>
#include <vector>

namespace {
using namespace KVF_DevelopmentSupportText;

// Section ids continue across every document of a run.
int32_t NextSectionIdNumber = 7829581;

// Characters that are not kept are dropped, not replaced, so different texts can end up equal:
// with keepPoint true, "My Logo-2.PNG" and "mylogo2.png" both give "mylogo2.png".
KV_String KeepOnly(const KV_String &text, bool keepPoint) {
    std::string kept;
    for (char c : Str(text))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (keepPoint && c == '.'))
            kept += c;
    return Lower(KV_String(kept.c_str()));
}

// For text placed in the quoted value of a bracketed defdefine. The apostrophe in "What's New?"
// would end that value early, and a hyphen followed by a closing bracket would end the construct,
// so both are encoded along with the rest.
constexpr uint32_t EveryEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan | KVXML_Encode_Ampersand |
                                   KVXML_Encode_Apostrophe | KVXML_Encode_Quote | KVXML_Encode_OpenBracket |
                                   KVXML_Encode_CloseBracket | KVXML_Encode_Dash | KVXML_Encode_LineControls |
                                   KVXML_Encode_OtherControls | KVXML_Encode_HighCharacters;
// What an attribute value between apostrophes needs.
constexpr uint32_t AttributeEncoding =
    KVXML_Encode_LessThan | KVXML_Encode_Ampersand | KVXML_Encode_Apostrophe | KVXML_Encode_Quote;
// The notes keep their tabs, line ends, brackets and hyphens inside "<pre>".
constexpr uint32_t WhatIsNewEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan |
                                       KVXML_Encode_Ampersand | KVXML_Encode_Apostrophe | KVXML_Encode_Quote |
                                       KVXML_Encode_OtherControls | KVXML_Encode_HighCharacters;

// Every element of the subtree in document order.
void CollectElements(KVXML_Node *node, std::vector<KVXML_Node *> &elements) {
    // The node passed in is not part of the result. Callers take this list first and edit
    // afterwards, so their changes cannot disturb the walk along the siblings.
    for (KVXML_Node *child = node->GetFirstChildNode(); child; child = child->GetNextSiblingNode())
        if (child->GetNodeType() == KVXML_NodeType_Element) {
            elements.push_back(child);
            CollectElements(child, elements);
        }
}

std::vector<KVXML_Node *> ChildElements(KVXML_Node *node, const KV_String &name) {
    std::vector<KVXML_Node *> children;
    for (KVXML_Node *child = node->GetFirstChildNode(); child; child = child->GetNextSiblingNode())
        if (child->GetNodeType() == KVXML_NodeType_Element && child->GetExpandedName() == name)
            children.push_back(child);
    return children;
}

// A broken template is the release's failure, ended with a clear message.
[[noreturn]] void TemplateFailure(const KV_String &what, const KV_String &where) {
    throw KV_Exception("Web template error", KV_Format("{$1} ({$2}).", what, where));
}

// The tree is edited through the root's write access, which keeps its cached data in step.
template <class F> void EditTree(KVXML_Tree &tree, F edit) {
    KVXML_Node *root = tree.AccessRootNode_Begin();
    try {
        edit(root);
    } catch (...) {
        // A failing edit must also end the write access before the exception goes on, and edits
        // here do fail on purpose, through TemplateFailure.
        tree.AccessRootNode_End();
        throw;
    }
    tree.AccessRootNode_End();
}
} // namespace

// The file names and the delete pattern are both built from this, so files written under an older
// prefix would no longer be found for deletion. For a program named "MyApp" it is
// "myapp_released_".
KV_String KVF_DevelopmentSupportManager::GetProjectSpecificReleasedWebTemplateFilePrefix() const {
    return Lower(GetAppName()) + "_released_";
}

// --- the step --------------------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::UpdateWebPage() {
    KV_ProgressReportService_Task task("Updating web page");
    // Deleting has to come first: the pattern matches every file carrying the prefix, so run later
    // it would remove what the next two steps have just written. A notification e-mail written
    // earlier carries the prefix as well and goes with the rest.
    DeleteProjectSpecificReleasedWebTemplateFiles();
    WriteSynthesizedReleasedWebTemplateFiles();
    ReleaseProjectSpecificReleasedWebTemplateFiles();
}

void KVF_DevelopmentSupportManager::DeleteProjectSpecificReleasedWebTemplateFiles() {
    const KV_String folder = GetReleasedWebPageTemplatesDirectory();
    if (!KV_FileUtils::DirectoryExists(folder))
        return;
    // The names are collected before the first deletion, so the folder does not change while the
    // iterator is still going through it.
    std::vector<KV_FileName> files;
    for (auto it = KV_GetFilenameIterator(folder, GetProjectSpecificReleasedWebTemplateFilePrefix() + "*",
                                          KV_FilenameIterator_FilesOnly);
         it.IsValid(); it.Increment())
        files.push_back(it.Value().GetName());
    for (const KV_FileName &file : files)
        KV_FileUtils::SafeDelete(file);
}

// --- symbol files ----------------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::WriteSynthesizedReleasedWebTemplateFile(const KV_String &symbol,
                                                                            const KV_String &content) {
    // The symbol's case is left alone when the name is put together, unlike the names of released
    // documents and images: "Version" gives "myapp_released_Version.rxl" for a program named
    // "MyApp".
    const KV_FileName file(GetReleasedWebPageTemplatePathName(
        GetProjectSpecificReleasedWebTemplateFilePrefix() + symbol + ".rxl"));
    KV_FileUtils::SafeCreateDirectory(file.GetPath());
    KV_SaveStringAsFile(content, file.GetPathName());
}

// Writes a definition of the link text followed by a link that refers to it by name, so text and
// target are encoded separately. An empty folder stands for the web release directory. The target
// is lower-cased as a whole: folder "web" and file "MyApp.zip" give "web/myapp.zip".
void KVF_DevelopmentSupportManager::WriteSynthesizedReleasedWebTemplateFile_FileLink(
    const KV_String &symbol, const KV_String &linkText, const KV_String &fileName, KV_String folder) {
    if (folder.IsEmpty())
        folder = GetWebReleaseDirectoryName();
    // The target is an attribute value: a program or file name holding an apostrophe must not end it.
    const KV_String target = KVXML_EncodeSpecialCharacters(Lower(folder + "/" + fileName), AttributeEncoding);
    WriteSynthesizedReleasedWebTemplateFile(
        symbol, "[-defdefine linktext '" + KVXML_EncodeSpecialCharacters(linkText, EveryEncoding) +
                    "'-]<link target='" + target + "'>&linktext;</link>");
}

void KVF_DevelopmentSupportManager::WriteSynthesizedReleasedWebTemplateFile_FileSize(
    const KV_String &symbol, const KV_String &fileName) {
    // The size is read from the release directory at this moment, so the files must have been put
    // there before this step. A missing file is not an error: the symbol file is still written,
    // with question marks for the size. Otherwise the spaces are made nonbreaking, so number and
    // unit stay on one line.
    const KV_FileName file(GetLowerCasedWebReleaseDirectory() + fileName);
    WriteSynthesizedReleasedWebTemplateFile(
        symbol, KV_FileUtils::FileExists(file)
                    ? KVXML_MakeSpacesNonbreaking(KV_FormatByteCount(KV_FileUtils::GetFileSize(file)))
                    : KV_String("?????"));
}

void KVF_DevelopmentSupportManager::WriteSynthesizedReleasedWebTemplateFiles() {
    KV_ProgressReportService_Task task("Writing synthesized released web template files");
    const KV_String app = GetAppName();
    WriteSynthesizedReleasedWebTemplateFile("Version", GetAppVersion());
    WriteSynthesizedReleasedWebTemplateFile("Build", KV_Format("{$1}", GetBuildNumber()));
    WriteSynthesizedReleasedWebTemplateFile("ReleaseDate", KV_Date::GetCurrentLocalDate().Format("{Date}"));
    WriteSynthesizedReleasedWebTemplateFile_FileLink("ReadMeLink", app + " ReadMe File", GetReadmeFileName(),
                                                     "");
    WriteSynthesizedReleasedWebTemplateFile_FileLink("VersionHistoryLink", "What's New?",
                                                     GetHistoryFileName(), "");
    WriteSynthesizedReleasedWebTemplateFile_FileLink("TextUsersGuideLink", "Download as Plain Text",
                                                     GetReleasedUsersGuideFileName_TextFormat(), "");
    WriteSynthesizedReleasedWebTemplateFile_FileLink("PDFUsersGuideLink", "Download as PDF File",
                                                     GetReleasedUsersGuideFileName_PDFFormat(), "");
    WriteSynthesizedReleasedWebTemplateFile_FileLink("InstallProgramLink", "Download " + app,
                                                     GetInstallationFileFilename(), "");
    WriteSynthesizedReleasedWebTemplateFile_FileLink("SourceCodeLink", "Download " + app + " Source Code",
                                                     GetSourceCodeFileName(), "");
    WriteSynthesizedReleasedWebTemplateFile_FileSize("InstallProgramSize", GetInstallationFileFilename());
    WriteSynthesizedReleasedWebTemplateFile_FileSize("TextUsersGuideSize",
                                                     GetReleasedUsersGuideFileName_TextFormat());
    WriteSynthesizedReleasedWebTemplateFile_FileSize("PDFUsersGuideSize",
                                                     GetReleasedUsersGuideFileName_PDFFormat());
    WriteSynthesizedReleasedWebTemplateFile_FileSize("SourceCodeSize", GetSourceCodeFileName());
}

// --- released documents and images -----------------------------------------------------------------

void KVF_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles() {
    ReleaseProjectSpecificReleasedWebTemplateFiles_ProcessUsersGuide();
    ReleaseProjectSpecificReleasedWebTemplateFiles_RequiredHardDriveSpace();
}

void KVF_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles_ProcessUsersGuide() {
    // A program without a users guide is skipped here, before ReleaseWebTemplateFile would treat
    // the missing file as a failure.
    const KV_FileName guide(GetUsersGuideSourcePathName());
    if (!KV_FileUtils::FileExists(guide))
        return;
    KVF_ReleaseWebTemplateFileOptions options;
    options.IsSelfContainedDocument = true;
    options.DocumentTitle = GetAppName() + " User's Guide";
    // Goes in front of the chapters' web file names, so a chapter named "Getting Started" in the
    // guide of "MyApp" becomes "myapp_usersguide_gettingstarted.htm".
    options.WebFileNamePrefix = Lower(GetAppName()) + "_usersguide_";
    ReleaseWebTemplateFile(KV_URI(guide), options);
}

void KVF_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles_RequiredHardDriveSpace() {
    const KV_FileName text(GetRequiredHardDriveSpaceFilePathName());
    if (KV_FileUtils::FileExists(text))
        ReleaseWebTemplateFile(KV_URI(text), KVF_ReleaseWebTemplateFileOptions());
}

// Derives the released name from the source's last path part alone; the directories are lost, so
// files of the same name in two folders clash in ReleaseWebTemplateFile. A web address also brings
// in its scheme and, without an extension, a ".png": "http" with a path ending in "chart" gives
// "myapp_released_http_chart.png" for "MyApp". The caller chooses its treatment by this extension.
KV_FileName
KVF_DevelopmentSupportManager::ReleaseWebTemplateFile_GetDestPathName(const KV_AbsoluteURI &uri) const {
    KV_String name;
    if (uri.IsFileURI()) {
        name = uri.GetAsFile().GetFileName();
    } else {
        KV_FileName path(uri.GetPath(true));
        name = uri.GetScheme() + "_" + path.GetFileName();
        if (!path.HasExtension())
            name += ".png";
    }
    return KV_FileName(GetReleasedWebPageTemplatePathName(GetProjectSpecificReleasedWebTemplateFilePrefix() +
                                                          KeepOnly(name, true)));
}

// Releases one document or image and returns where it went. For a document it calls itself again
// through ReleaseWebTemplateFile_ProcessDocTree, once per image reference, so releasing the guide
// brings its images along.
KV_FileName
KVF_DevelopmentSupportManager::ReleaseWebTemplateFile(const KV_URI &uri,
                                                      const KVF_ReleaseWebTemplateFileOptions &options) {
    KV_ProgressReportService_Task task("Releasing web template file " + uri.GetURI());
    const KV_AbsoluteURI source = KV_URI_MakeAbsolute(uri, GetContextSourceSearchPath());
    if (!source.ResourceExists()) {
        KV_Log << "ERROR : " << uri.GetURI() << " does not exist" << nl;
        TemplateFailure("A web template or image does not exist", uri.GetURI());
    }
    const KV_FileName destination = ReleaseWebTemplateFile_GetDestPathName(source);
    // The key is lower-cased, so two destinations that differ only in case count as one, as they
    // do on a case-insensitive file system.
    const std::string key = Str(Lower(destination.GetPathName()));
    const std::string sourceText = Str(source.GetURI());
    if (const auto found = ReleasedWebTemplateFiles.find(key); found != ReleasedWebTemplateFiles.end()) {
        if (found->second == sourceText)
            return destination; // released once per run
        // Released names keep only some characters, so two sources can meet in one name; the second
        // would silently be taken for the first.
        throw KV_Exception("Web template name clash",
                           KV_Format("\"{$1}\" and \"{$2}\" would both be released as \"{$3}\".",
                                     KV_String(found->second.c_str()), source.GetURI(),
                                     destination.GetPathName()));
    }
    // Recorded before the content is handled: a reference that leads back to a document still in
    // progress then finds this entry and returns, where it would otherwise recurse without end.
    ReleasedWebTemplateFiles.emplace(key, sourceText);
    KV_FileUtils::SafeCreateDirectory(destination.GetPath());
    // Taken from the destination, because a web address without an extension has its ".png" only
    // there.
    const KV_String extension = Lower(destination.GetExtension());
    if (extension == ".rxl") {
        KVXML_Reader reader(source.GetResourceStream(), source.GetURI());
        reader.SetDTD(KVRPT_GetReportDTD());
        reader.SetParseDocumentSubset(true);
        reader.SetPassElementContentWhitespace(true);
        for (auto it = GetContextSourceSearchPath(); it.IsValid(); it.Increment())
            reader.AddAdditionalContextURI(it.Value());
        KVXML_Tree tree = reader.Read();
        // Only the tree in memory is edited and then written to the destination, so the source
        // document stays as it was and the next run starts from it again.
        ReleaseWebTemplateFile_ProcessDocTree(tree, options);
        KVXML_XMLTreeUtil_Write(tree, destination);
    } else if (extension == ".png" && !source.IsFileURI()) {
        // The image is loaded and saved anew, so the result is a PNG even if the address delivered
        // another format the loader can read.
        KVIMGIO_SaveToFile_PNG(KVIMGIO_LoadFromURI(source, 0, KVIMGIO_ImageFormatBestGuess_None),
                               destination);
    } else {
        // Everything else is copied unchanged, which needs a file. A web address whose name ends
        // in another extension, such as ".gif", therefore ends the release.
        if (!source.IsFileURI())
            TemplateFailure("Only files can be released as they are", source.GetURI());
        KV_FileUtils::Copy(source.GetAsFile(), destination, KV_FileUtils::ActionIfDestExists_Overwrite);
    }
    return destination;
}

void KVF_DevelopmentSupportManager::ReleaseWebTemplateFile_ProcessDocTree(
    KVXML_Tree &tree, const KVF_ReleaseWebTemplateFileOptions &options) {
    ReleaseWebTemplateFile_ProcessDocTree_RedirectImageReferences(tree);
    ReleaseWebTemplateFile_ProcessDocTree_AddIdsToAllSections(tree);
    if (options.IsSelfContainedDocument)
        ReleaseWebTemplateFile_ProcessDocTree_ProcessSelfContainedDocument(tree, options);
}

void KVF_DevelopmentSupportManager::ReleaseWebTemplateFile_ProcessDocTree_RedirectImageReferences(
    KVXML_Tree &tree) {
    std::vector<KVRPT_RPTFileUtil_GetLinkedFiles_ElementAttributeNamePair> pairs;
    for (auto it = KVRPT_RPTFileUtil_GetLinkedFiles_GetImageReferenceAttributes(); it.IsValid();
         it.Increment())
        pairs.push_back(it.Value());
    EditTree(tree, [&](KVXML_Node *root) {
        std::vector<KVXML_Node *> elements;
        CollectElements(root, elements);
        KV_ProgressReportService_Task task("Redirect image references", int32_t(elements.size()));
        for (KVXML_Node *element : elements) {
            // The loop goes on after a match, since one element may be listed with several
            // attributes.
            for (const auto &pair : pairs) {
                if (pair.ElementName != element->GetExpandedName())
                    continue;
                const KV_String value = element->GetAttributeValue(pair.AttributeName, KV_String());
                if (value.IsEmpty())
                    continue;
                const KV_FileName released =
                    ReleaseWebTemplateFile(KV_URI(value, 0), KVF_ReleaseWebTemplateFileOptions());
                // The bare file name is enough because released files lie side by side in one
                // folder: "images/Logo.png" becomes "myapp_released_logo.png" for "MyApp".
                element->SetAttributeValue(pair.AttributeName, released.GetFileName());
            }
            task.IncrementNumStepsComplete();
        }
    });
}

void KVF_DevelopmentSupportManager::ReleaseWebTemplateFile_ProcessDocTree_AddIdsToAllSections(
    KVXML_Tree &tree) {
    EditTree(tree, [&](KVXML_Node *root) {
        std::vector<KVXML_Node *> elements;
        CollectElements(root, elements);
        std::vector<KVXML_Node *> sections;
        for (KVXML_Node *element : elements)
            if (element->GetExpandedName() == "section")
                sections.push_back(element);
        KV_ProgressReportService_Task task("Adding Ids to all sections", int32_t(sections.size()));
        for (KVXML_Node *section : sections) {
            // An id already in the source is kept, so references to it still hold, and uses up no
            // number. For "MyApp" the first section of a run without one gets "MyApp7829581_id"
            // and the next "MyApp7829582_id".
            if (section->GetAttributeValue("id", KV_String()).IsEmpty())
                section->SetAttributeValue("id",
                                           KV_Format("{$1}{$2}_id", GetAppName(), NextSectionIdNumber++));
            task.IncrementNumStepsComplete();
        }
    });
}

void KVF_DevelopmentSupportManager::ReleaseWebTemplateFile_ProcessDocTree_ProcessSelfContainedDocument(
    KVXML_Tree &tree, const KVF_ReleaseWebTemplateFileOptions &options) {
    KV_ProgressReportService_Task task("Creating section titles");
    if (!options.IsSelfContainedDocument)
        TemplateFailure("Only a self-contained document is retitled", "Options.IsSelfContainedDocument");
    EditTree(tree, [&](KVXML_Node *root) {
        // The document's own section is the contents section.
        const std::vector<KVXML_Node *> top = ChildElements(root, "section");
        if (top.empty())
            TemplateFailure("The document has no contents section", "TOCSectionNode");
        KVXML_Node *contents = top.front();
        if (contents->GetAttributeValue("webpagetype", KV_String()) != "contents")
            TemplateFailure("The first section is not the contents section", "webpagetype='contents'");
        // Chapters and appendices are counted separately, with the section type as the index. The
        // check of the type name below must therefore stay ahead of the lookup: only an empty
        // name, "default" and "appendix" pass, so an unknown type never becomes an index.
        int32_t counters[2] = {0, 0};
        for (KVXML_Node *section : ChildElements(contents, "section")) {
            const KV_String typeName = section->GetAttributeValue("type", KV_String());
            if (typeName != "" && typeName != "default" && typeName != "appendix")
                TemplateFailure(
                    KV_Format("The section type \"{$1}\" is neither a chapter nor an appendix", typeName),
                    "Index >= 0 and Index < N");
            const auto type = KVRPT_FormattingStylesheet_GetSectionTypeFromAttributeName(typeName);
            const KV_String label =
                KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCountLabel(counters[type], type);
            // Raised after the label is made, so the first section of each type is labelled with
            // count 0.
            ++counters[type];
            KVXML_Node *titleElement = section->GetChildElement("title");
            if (!titleElement)
                TemplateFailure("A section of the contents has no title", "title");
            const KV_String title = KVXML_NormalizeWhitespace(titleElement->GetStringValue(),
                                                              KVXML_WhitespaceMode_CollapseAndTrim);
            // Each name falls back on the one before it. With the title "Setup" and only a
            // reftitle of "Install", the webtitle is "Setup" and the webname and tocname are
            // "Install", which makes the default file name "install.htm". All are read before any
            // attribute is written, so no label gets into a fallback.
            const KV_String webTitle = section->GetAttributeValue("webtitle", title);
            const KV_String refTitle = section->GetAttributeValue("reftitle", webTitle);
            const KV_String webName = section->GetAttributeValue("webname", refTitle);
            const KV_String tocName = section->GetAttributeValue("tocname", webName);
            // The default drops points as well, leaving only the one of ".htm". A webfilename
            // given in the source is just lower-cased and trimmed, so its other characters stay.
            std::string webFileName =
                Str(Lower(section->GetAttributeValue("webfilename", KeepOnly(webName, false) + ".htm")));
            // With nothing but blanks, the first erase removes everything, since find_first_not_of
            // gives npos; in the second, npos + 1 wraps to 0, which is valid for an empty string.
            webFileName.erase(0, webFileName.find_first_not_of(' '));
            webFileName.erase(webFileName.find_last_not_of(' ') + 1);
            titleElement->DeleteAllChildren();
            titleElement->AddAsLastChild(
                new KVXML_Node_Text(options.DocumentTitle + ", " + label + ": " + title));
            section->SetAttributeValue("webtitle", options.DocumentTitle + ", " + label + ": " + webTitle);
            // The reftitle and webname stay without a label, and the tocname gets the label but
            // not the document title. Because the additions go in front of whatever is there, this
            // step may run only once on a tree.
            section->SetAttributeValue("reftitle", refTitle);
            section->SetAttributeValue("webname", webName);
            section->SetAttributeValue("tocname", label + ": " + tocName);
            section->SetAttributeValue("webfilename",
                                       options.WebFileNamePrefix + KV_String(webFileName.c_str()));
        }
    });
}

// --- the notification e-mail -------------------------------------------------------------------------

KV_String KVF_DevelopmentSupportManager::PrepareReleaseNotificationEmail_GetSourceFileName() const {
    // Directory and file name are joined without a separator, so the directory getters must return
    // one at the end. The program's own template wins over the shared one.
    const KV_String own =
        GetProjectSpecificDocsSourceDirectory() + GetAppName() + "_ReleaseNotificationEmail.rxl";
    if (KV_FileUtils::FileExists(KV_FileName(own)))
        return own;
    const KV_String shared = GetLibraryDocsSourceDirectory() + "KV_ReleaseNotificationEmail.rxl";
    if (!KV_FileUtils::FileExists(KV_FileName(shared)))
        TemplateFailure("The release notification e-mail template is missing", shared);
    return shared;
}

void KVF_DevelopmentSupportManager::PrepareReleaseNotificationEmail() {
    KV_ProgressReportService_Task task("Creating release notification e-mail");
    const KV_FileName source(PrepareReleaseNotificationEmail_GetSourceFileName());
    KVXML_Reader reader(source, source.GetPathName());
    reader.SetDTD(KVRPT_GetReportDTD());
    // Must be set before Read, which puts the notes in where the template names the variable. Only
    // the notes are encoded; the surrounding element is added afterwards, or it would show up as
    // text in the e-mail.
    reader.DefineEntityVariable(
        "what_is_new",
        "<pre>" + KVXML_EncodeSpecialCharacters(GetWhatIsNewText(), WhatIsNewEncoding) + "</pre>");
    const KVXML_Tree tree = reader.Read();
    const KV_FileName destination(GetReleasedWebPageTemplatePathName(
        GetProjectSpecificReleasedWebTemplateFilePrefix() + "releasenotificationemail.rxl"));
    KV_FileUtils::SafeCreateDirectory(destination.GetPath());
    KVXML_XMLTreeUtil_Write(tree, destination);
}

// --- web symbols in pages ----------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::ReplaceSymbol(KV_String &text, const KV_String &beginMarker,
                                                  const KV_String &endMarker, const KV_String &value) {
    // Replaces what stands between the markers and keeps the markers, so a page can be updated
    // again later. With "[" and "]" as markers and the value "9", "a[1]b[2]" becomes "a[9]b[9]".
    // The markers must not both be empty, as the search would then never reach the end.
    std::string s = Str(text);
    const std::string begin = Str(beginMarker), end = Str(endMarker), v = Str(value);
    size_t from = 0;
    for (;;) {
        const size_t b = s.find(begin, from);
        if (b == std::string::npos)
            break;
        const size_t contentStart = b + begin.size();
        const size_t e = s.find(end, contentStart);
        // A begin marker without an end marker stops the work, and the rest of the text stays as
        // it is.
        if (e == std::string::npos)
            break;
        s.replace(contentStart, e - contentStart, v);
        // Continues behind the new value and its end marker, so a begin marker inside the value is
        // not searched. In the example above the first round goes on at 2 + 1 + 1 = 4, the "b".
        from = contentStart + v.size() + end.size();
    }
    text = KV_String(s.c_str(), int32_t(s.size()));
}

void KVF_DevelopmentSupportManager::ReplaceWebSymbol(KV_String &text, const KV_String &symbolName,
                                                     const KV_String &value) {
    // The end marker is the same for all symbols, so a symbol's content reaches to the first end
    // marker after it and symbols cannot be nested.
    ReplaceSymbol(text,
                  GetWebSymbolBeginMarkerTextPrefix() + symbolName + GetWebSymbolBeginMarkerTextSuffix(),
                  GetWebSymbolEndMarkerText(), value);
}
