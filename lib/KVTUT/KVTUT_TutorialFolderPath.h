#pragma once
// The places that lesson commands may touch. A lesson file names folders and files relative to the
// tutorial folder; before a command acts, its parameter is checked here: it must be a relative
// path (no leading separator, no drive) whose components, split at either separator, hold no "..",
// it must name something strictly below the tutorial folder, and following the links that already
// exist along it must not lead out of that folder. Removal of a folder tree never follows a link:
// a link met on the way is removed itself, never what it points to.

#include "KV_String.h"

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
