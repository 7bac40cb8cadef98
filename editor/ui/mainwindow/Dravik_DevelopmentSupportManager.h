#pragma once
// The case editor's release manager for the framework's developer release run: it names the
// suite's installer and installation folder, lists what the suite's distribution holds (the
// editor, its sample cases, the noise models, the plotter and the outside models' lists), adds
// the plotter's files to the release folder by unpacking the plotter's released installer, and
// publishes the editor's history file and its two web-page templates. It plays no part in
// ordinary use. The unpacking tool is a program setting of the "DevelopmentSupport" topic, like
// the framework's archiver and installer builder, started from an argument vector.

#include "KVF_DevelopmentSupport.h"

class Dravik_DevelopmentSupportManager : public KVF_DevelopmentSupportManager {
public:
    // The unpacking tool: its absolute path. It is started in the folder to unpack into with the
    // arguments "-d" and the archive's path, and must end with exit code 0.
    static constexpr KVF_DevelopmentSupportSettings::Setting UnpackingProgram{"UnpackingProgram", "wzunzip"};

    ~Dravik_DevelopmentSupportManager() override = default;

    void CopyFilesToReleaseDirectory() override;
    void WriteReleaseFiles(KV_StringStream &s) override;
    KV_String GetReleaseFilesRootDirectory() const override;
    KV_String GetInstallationFileFilename() override;
    KV_String GetDefaultInstallationRootDirectory() override;
    void CopyHistoryFileToWebSite() override;
    void ReleaseProjectSpecificReleasedWebTemplateFiles() override;

    // The plotter's installer in the released web site: the one "lumara_build*" folder there
    // followed by "Install_Lumara.exe". None or more than one is an error naming the folder.
    KV_String FindPlotterInstaller();
};

// At stage 3 makes the framework's release run use the editor's manager; other stages do nothing.
void Dravik_DevelopmentSupport_InitializationServiceCallback(KV_InitializationService::StageType stage);
