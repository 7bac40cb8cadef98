#pragma once
// Development support: the developer's release procedure that every framework window program
// carries. Started with "DevelopmentSupport release", a program does no interactive work: at
// start-up stage 6 one manager object reads the build number, updates the version history,
// assembles the release folder, builds the distribution archive and the installer, publishes
// files for the download page, and raises the build numbers; then start-up ends. Each folder, file
// and step is a virtual operation, so that a program can derive its own manager and change single
// steps. The developer machine's fixed folders and outside programs are settings of the options
// topic "DevelopmentSupport" (see KVF_DevelopmentSupportSettings).

#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_StringStream.h"
#include "KV_URI.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KVFO_Document;
class KVXML_Tree;

// How one web-template file is released: a self-contained document gets its sections retitled
// for the web, each label preceded by the document title and each web file name by the prefix.
struct KVF_ReleaseWebTemplateFileOptions {
    bool IsSelfContainedDocument = false;
    KV_String DocumentTitle;
    KV_String WebFileNamePrefix;
};

// The developer machine's folders and programs, read from the options topic "DevelopmentSupport"
// of the configuration store; each falls back to its default when the store has no value.
struct KVF_DevelopmentSupportSettings {
    static constexpr const char *TopicName = "DevelopmentSupport";

    struct Setting {
        const char *Key;
        const char *Default; // empty: no default; see the getters for computed defaults
    };
    static constexpr Setting LibrarySourceDirectory{"LibrarySourceDirectory", "/work/kv/lib/"};
    static constexpr Setting ReleasedWebPageTemplatesRoot{"ReleasedWebPageTemplatesDirectory",
                                                          "/work/www/templates/"};
    static constexpr Setting ReleasedWebSitesRoot{"ReleasedWebSitesDirectory", "/work/www/webs/"};
    // Defaults to the application's web name.
    static constexpr Setting ReleaseDirectoryName{"ReleaseDirectoryName", ""};
    static constexpr Setting ArchiverProgram{"ArchiverProgram", ""};
    static constexpr Setting InstallerBuilderProgram{"InstallerBuilderProgram", ""};
    static constexpr Setting FileTimeProgram{"FileTimeProgram", ""};
    // Defaults to the user's desktop folder.
    static constexpr Setting DesktopDirectory{"DesktopDirectory", ""};
    // How long the PDF step waits for the printed users guide.
    static constexpr Setting PrintedDocumentWaitSeconds{"PrintedDocumentWaitSeconds", "120"};

    // The stored text, or the default.
    static KV_String Get(const Setting &setting);
    // A folder setting, with the separator appended and either separator accepted.
    static KV_String GetDirectory(const Setting &setting);
    // A program setting: its absolute path; an empty or relative setting is a clear error.
    static KV_String GetProgram(const Setting &setting, const KV_String &purpose);
};

class KVF_DevelopmentSupportManager {
public:
    enum BuildNumberLineActionType : int32_t { ParseBuildNumber = 0, IncrementBuildNumber = 1 };
    enum SourceCodeFileGroupType : int32_t { LibrarySourceFile = 0, ProjectSourceFile = 1 };

    KVF_DevelopmentSupportManager() = default;
    KVF_DevelopmentSupportManager(const KVF_DevelopmentSupportManager &) = delete;
    KVF_DevelopmentSupportManager &operator=(const KVF_DevelopmentSupportManager &) = delete;
    virtual ~KVF_DevelopmentSupportManager() = default;

    KV_String GetAppName() const;
    KV_String GetAppVersion() const;
    void SetBuildNumber(int32_t number) { BuildNumber = number; }
    int32_t GetBuildNumber() const;
    const KV_String &GetWhatIsNewText() const { return WhatIsNewText; }

    // Folders end with the separator.
    virtual KV_String GetDevelopDirectory() const;
    virtual KV_String GetReleaseDirectory() const;
    virtual KV_String GetProjectSpecificSourceDirectory() const;
    virtual KV_String GetProjectSpecificDocsSourceDirectory() const;
    virtual KV_String GetProjectSpecificIconDirectory() const;
    virtual KV_String GetLibrarySourceDirectory() const;
    virtual KV_String GetLibraryDocsSourceDirectory() const;
    virtual KV_String GetReleasedWebPageTemplatesDirectory() const;
    virtual KV_String GetReleasedWebSiteDirectory() const;
    virtual KV_String GetUsersGuideSourcePathName() const;
    virtual KV_String GetRequiredHardDriveSpaceFilePathName() const;
    virtual KV_String GetAppIconFilePathName() const;
    virtual KV_String GetReadmeFileName() const;
    virtual KV_String GetHistoryFileName() const;
    virtual KV_String GetReleasedUsersGuideFileName_TextFormat() const;
    virtual KV_String GetReleasedUsersGuideFileName_PDFFormat() const;

    virtual void Release();
    virtual void ParseAppBuildNumber();
    virtual void UpdateHistoryFile();
    virtual void UpdateHistoryFile_IncrementReleaseLine(KV_String &text);
    virtual bool UpdateHistoryFile_IsReleaseLine(const KV_String &line);
    virtual void UpdateHistoryFile_WriteReleaseLines(KV_StringStream &s);
    virtual void RemoveOldWebReleaseDirectory();
    virtual void CreateNewWebReleaseDirectory();
    virtual KV_String GetWebReleaseDirectory();
    virtual KV_String GetWebReleaseDirectoryName();
    virtual KV_String GetWebReleaseDirectoryNamePrefix();
    virtual void DeleteReleaseDirectory();
    virtual void CopyFilesToReleaseDirectory();
    virtual void WriteReleaseFiles(KV_StringStream &s);
    virtual KV_String GetReleaseFilesRootDirectory() const;
    virtual void WriteReleaseFiles_ApplicationFile(KV_StringStream &s);
    virtual void WriteReleaseFiles_ReadmeFile(KV_StringStream &s);
    virtual void WriteReleaseFiles_HistoryFile(KV_StringStream &s);
    virtual void WriteReleaseFiles_Documentation(KV_StringStream &s);
    virtual bool KeepReleaseDirectory() const { return false; }
    virtual void UpdateInstallationFile();
    virtual KV_String GetInstallationFileFilename();
    virtual KV_String CreateDistributionZipFile();
    virtual KV_String GetDefaultInstallationRootDirectory();
    virtual void CreateInstallationFile(const KV_String &zipFile, const KV_String &installFile);
    virtual void CopyReadmeFileToWebSite();
    virtual void CopyHistoryFileToWebSite();
    virtual void CopyUsersGuideToWebSite();
    virtual bool SourceCodeShouldBeReleased() const { return true; }
    virtual void ReleaseSourceCode();
    virtual KV_String GetSourceCodeFileName() const;
    virtual void ProcessReleaseSourceCodeFile(const KV_FileName &file, SourceCodeFileGroupType group);
    virtual void AddSourceCodeHeader(KV_String &text, SourceCodeFileGroupType group);
    virtual KV_String GetSourceCodeHeader(SourceCodeFileGroupType group) const;
    virtual KV_String CreateStandardSourceCodeHeader(const KV_String &firstYear,
                                                     const KV_String &holder) const;
    virtual void ExpandTabs(KV_String &text, const KV_String &extension);
    virtual void UpdateWebPage();
    virtual void DeleteProjectSpecificReleasedWebTemplateFiles();
    virtual void WriteSynthesizedReleasedWebTemplateFiles();
    virtual void ReleaseProjectSpecificReleasedWebTemplateFiles();
    virtual void PrepareReleaseNotificationEmail();
    virtual KV_String PrepareReleaseNotificationEmail_GetSourceFileName() const;
    virtual void IncrementAppBuildNumber();
    virtual KV_String GetAppBuildNumberFileName();
    virtual void IncrementAppBuildNumberLine(KV_String &text);
    virtual void IncrementLibraryBuildNumber();
    virtual KV_String GetLibraryBuildNumberFileName();
    virtual void IncrementLibraryBuildNumberLine(KV_String &text);

    // Edits or reads the "#define <name>BuildNumber" line of a build-number file's text.
    void ProcessBuildNumberLine(KV_String &text, const KV_String &name, BuildNumberLineActionType action);

    // Copies the plain files of one folder that match the pattern into another.
    static void CopyFiles(const KV_String &pattern, KV_String from, KV_String to);
    void ReleaseFiles(const KV_String &pattern);
    void ChangeToDevelopDirectory();
    void ChangeToReleaseDirectory();
    void WriteDocument_TextFormat(const KVFO_Document &document, const KV_FileName &file);
    void WriteDocument_PDFFormat(const KVFO_Document &document, const KV_FileName &file);

    // The download page names the web release folder and the released files in lower case. Only
    // the names the release makes are lower-cased: the configured folders above them keep their
    // case, which matters on a case-sensitive file system.
    static KV_String LowerCasedBelow(const KV_String &path, const KV_String &folder);
    KV_String GetLowerCasedWebReleaseDirectory();
    KV_String GetReleasedWebPageTemplatePathName(const KV_String &name) const;

    // The web-template release.
    KV_String GetProjectSpecificReleasedWebTemplateFilePrefix() const;
    void WriteSynthesizedReleasedWebTemplateFile(const KV_String &symbol, const KV_String &content);
    void WriteSynthesizedReleasedWebTemplateFile_FileLink(const KV_String &symbol, const KV_String &linkText,
                                                          const KV_String &fileName, KV_String folder);
    void WriteSynthesizedReleasedWebTemplateFile_FileSize(const KV_String &symbol, const KV_String &fileName);
    KV_FileName ReleaseWebTemplateFile(const KV_URI &uri, const KVF_ReleaseWebTemplateFileOptions &options);
    KV_FileName ReleaseWebTemplateFile_GetDestPathName(const KV_AbsoluteURI &uri) const;
    void ReleaseWebTemplateFile_ProcessDocTree(KVXML_Tree &tree,
                                               const KVF_ReleaseWebTemplateFileOptions &options);
    void ReleaseWebTemplateFile_ProcessDocTree_RedirectImageReferences(KVXML_Tree &tree);
    void ReleaseWebTemplateFile_ProcessDocTree_AddIdsToAllSections(KVXML_Tree &tree);
    void ReleaseWebTemplateFile_ProcessDocTree_ProcessSelfContainedDocument(
        KVXML_Tree &tree, const KVF_ReleaseWebTemplateFileOptions &options);
    void ReleaseProjectSpecificReleasedWebTemplateFiles_ProcessUsersGuide();
    void ReleaseProjectSpecificReleasedWebTemplateFiles_RequiredHardDriveSpace();
    // Markers of a web symbol in a page: the value between them is replaced, the markers stay.
    static KV_String GetWebSymbolBeginMarkerTextPrefix() { return "<!--["; }
    static KV_String GetWebSymbolBeginMarkerTextSuffix() { return "]-->"; }
    static KV_String GetWebSymbolEndMarkerText() { return "<!--[]-->"; }
    static void ReplaceSymbol(KV_String &text, const KV_String &beginMarker, const KV_String &endMarker,
                              const KV_String &value);
    static void ReplaceWebSymbol(KV_String &text, const KV_String &symbolName, const KV_String &value);

    // The folders a relative template or document reference is looked up in.
    KV_ReadOnlyIterator<KV_AbsoluteURI> GetContextSourceSearchPath();

    // Deletes a folder tree the release computed, refusing folders whose loss would be
    // irreparable (see the implementation); links are removed themselves, never followed.
    void DeleteComputedDirectory(const KV_String &directory);
    // Starts an outside program from its argument vector in the current folder and waits; a
    // non-zero exit code ends the release.
    static void RunOutsideProgram(const KV_String &program, const std::vector<KV_String> &arguments);

private:
    int32_t BuildNumber = -999;
    KV_String WhatIsNewText;
    // The destinations the web-template release wrote in this run, lower-cased, with the source
    // each came from.
    std::map<std::string, std::string> ReleasedWebTemplateFiles;
    std::vector<KV_AbsoluteURI> ContextSourceSearchPath;
    bool ContextSourceSearchPathBuilt = false;
};

// Acts at stage 6 only, when the program was started with "-DevelopmentSupport release".
void KVF_DevelopmentSupport_InitializationServiceCallback(KV_InitializationService::StageType stage);
void KVF_DevelopmentSupport_SetCreateManagerCallback(KVF_DevelopmentSupportManager *(*callback)());

enum KVF_DevelopmentSupportOperationType : int32_t { KVF_DevelopmentSupport_ReleaseOperation = 0 };

// Runs the operation, writes "DevelopmentSupportErrorReport.txt" beside the program when it fails,
// and ends start-up through the cancel path (exit code 0 after success, 1 after a failure).
[[noreturn]] void KVF_PerformDevelopmentSupportOperation(KVF_DevelopmentSupportOperationType operation);
