#pragma once
// A run's own folder for a model folder of the suite, shared by the case editor's runs and the
// plotter's analyses: a model's temporary files are written there, never in the installed folder,
// which a run only reads, so that an install its users cannot write runs models and two runs never
// share a file.

#include "KV_String.h"

#include <string>

// The folder is "<temporary folder>/sondrel-<user id>-<process id>/<model folder below the suite
// tree>/", made when the outermost hold of the model folder starts, and holds a link to every file
// and folder of the installed model folder but the run's own temporary files (those whose names
// start with the run's temporary base name, in any case) and the route preprocessor's comdeck "IN",
// so that a program that finds its data in its current folder finds the installed data. A model
// folder below another of the tree ("orvat/bin") gets the folders between the tree's root and it
// mirrored too, so that "../" finds the installed files. Holds nest within a process: an inner hold
// of the same model folder answers the same run folder. Releasing the outermost hold, on success as
// on failure, removes the run folder with all it holds (unless TESSAM_KeepModelRunFiles, when it
// stays for the next hold to reuse).
class TESSAM_ModelRunFolder {
public:
    // Makes the run folder of the model folder, which lies in the suite tree whose root is the suite
    // folder (a model folder outside it is named by its last folder alone); one that cannot be made
    // raises "Run Folder Cannot Be Made".
    TESSAM_ModelRunFolder(const KV_String &suiteFolder, const KV_String &modelFolder,
                          const KV_String &temporaryBaseName);
    ~TESSAM_ModelRunFolder();
    TESSAM_ModelRunFolder(const TESSAM_ModelRunFolder &) = delete;
    TESSAM_ModelRunFolder &operator=(const TESSAM_ModelRunFolder &) = delete;

    // The run folder, absolute, with a trailing separator.
    const KV_String &GetFolder() const { return RunFolder; }

private:
    std::string Key;
    KV_String RunFolder;
};

// Where this process's run folder of the model folder lies, held or not, with a trailing separator.
KV_String TESSAM_GetModelRunFolder(const KV_String &suiteFolder, const KV_String &modelFolder);

// The folder a program of the model folder runs in: the model folder's run folder while this process
// holds one, the model folder itself otherwise.
KV_String TESSAM_GetModelWorkFolder(const KV_String &modelFolder);

// Raises "Run Folder Cannot Be Made", naming the folder and the system's reason, when the folder
// that holds this process's run folders cannot be made: checked before a run starts, so that it
// does not fail part way through.
void TESSAM_InsureModelRunFoldersCanBeMade();

// Whether runs keep the run folders with the models' temporary files: with the environment variable
// SONDREL_KEEP_RUN_FILES set (to anything but "0"), to look at what a model was given.
bool TESSAM_KeepModelRunFiles();
