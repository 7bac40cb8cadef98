#pragma once
// The places that lesson commands may touch. A lesson file names folders and files relative to the
// tutorial folder; before a command acts, its parameter is checked here: it must be a relative
// path (no leading separator, no drive) whose components, split at either separator, hold no "..",
// it must name something strictly below the tutorial folder, and following the links that already
// exist along it must not lead out of that folder. Removal of a folder tree never follows a link:
// a link met on the way is removed itself, never what it points to.

#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_Vector.h"

struct KVTUT_TutorialFolderPath {
    // False when the parameter was refused; Reason then says why.
    bool Accepted = false;
    // The tutorial folder followed by the parameter's components, joined with "/".
    KV_String Path;
    KV_String Reason;
};

// Checks a command's parameter against the tutorial folder (which ends with a separator).
KVTUT_TutorialFolderPath KVTUT_ResolveTutorialFolderPath(const KV_String &tutorialFolder,
                                                         const KV_String &parameter);

// Removes the folder with everything in it, or the link itself when the path is a link; nothing
// happens when nothing exists there. A failure throws KV_Exception.
void KVTUT_RemoveTreeWithoutFollowingLinks(const KV_String &path);

// The files in the folder and in every folder below it whose names match the wildcard pattern
// (ignoring case), without following links: a link whose name matches is listed itself, whatever
// it leads to (a folder, a file or nothing), and the walk never enters a folder through a link, so
// it stays inside the folder's own tree. The folder's own files come before those of its folders.
KV_Vector<KV_FileName> KVTUT_ListFilesWithoutFollowingLinks(const KV_String &folder,
                                                            const KV_String &pattern);
