/*
 * Turns a lesson command's parameter into a path below the tutorial folder, or into a refusal with
 * its reason, and removes or lists folder trees without entering links. It all rests on resolving
 * a path and comparing the result with the place where it should lie. The resolver compares
 * component by component with the real tutorial folder, while the tree walks compare an entry with
 * its folder's real path plus its own name. The helpers for the walks therefore expect a folder
 * that is already resolved, and the public functions resolve it before they call them.
 */
#include "KVTUT_TutorialFolderPath.h"

#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Format.h"
#include "KV_RegularExpression.h"

#include <w32_kernel.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// The entry's absolute path with every link followed; empty when nothing resolves there.
std::string RealPath(const std::string &path) {
    return W32SI_RealPath(path.c_str());
}

// Both paths must be resolved already and root must not be empty. The separator check keeps a
// sibling with the same beginning out: "/data/Tutorial2" starts with "/data/Tutorial", but the
// next character is "2". A root such as "/" ends with its own separator, so nothing more is asked
// of it.
bool IsWithin(const std::string &path, const std::string &root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || path[root.size()] == '/'));
}

bool EqualIgnoringCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whether the entry named `name` in the folder whose real path is `realFolder` is a link: an entry
// that is no link resolves to itself, the folder's real path and its own name.
bool IsLink(const std::string &realFolder, const std::string &name) {
    const std::string real = RealPath(realFolder + "/" + name);
    const size_t slash = real.find_last_of('/');
    // What doesn't resolve counts as a link, so the walks never try to enter it.
    if (real.empty() || slash == std::string::npos)
        return true;
    const std::string parent = slash == 0 ? std::string("/") : real.substr(0, slash);
    // The name is compared ignoring case because an entry reached under another spelling of its
    // name is still no link.
    return parent != realFolder || !EqualIgnoringCase(real.substr(slash + 1), name);
}

// Something exists under the path, a link that leads nowhere included.
bool EntryExists(const std::string &path) {
    return KV_FileUtils::FileExists(KV_FileName(KV_String(path.c_str()))) ||
           KV_FileUtils::DirectoryExists(KV_String(path.c_str()));
}

KVTUT_TutorialFolderPath Refused(const char *reason) {
    KVTUT_TutorialFolderPath result;
    result.Reason = reason;
    return result;
}

bool HasDrive(const std::string &parameter) {
    return parameter.size() >= 2 && std::isalpha(static_cast<unsigned char>(parameter[0])) &&
           parameter[1] == ':';
}

// Empties a real folder (not a link) without following any link inside it, then removes it.
void RemoveRealFolder(const std::string &realFolder) {
    std::vector<std::string> names;
    std::vector<bool> folders;
    // The names are collected first, so the deletions below don't change a folder that is still
    // being iterated. The two vectors run in parallel.
    for (auto entries = KV_GetFilenameIterator(KV_String(realFolder.c_str()), "*", 0); entries.IsValid();
         entries.Increment()) {
        names.push_back(Text(entries.Value().GetName().GetFileName()));
        folders.push_back(entries.Value().IsDirectory());
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string child = realFolder + "/" + names[i];
        // A link to a folder may report itself as a directory; the IsLink test sends it to Delete,
        // so its target's contents stay untouched.
        if (folders[i] && !IsLink(realFolder, names[i]))
            RemoveRealFolder(child);
        else
            KV_FileUtils::Delete(KV_FileName(KV_String(child.c_str())), KV_FileUtils::ActionIfError_Throw);
    }
    // The folder is empty by now. An exception from a deletion above skips this step and leaves
    // the rest of the tree in place.
    KV_FileUtils::RemoveDirectoryA(KV_String(realFolder.c_str()), KV_FileUtils::ActionIfError_Throw);
}

// Appends the matching files and links of a real folder (not a link), then those of its real
// subfolders in turn.
void ListRealFolder(const std::string &realFolder, const KV_RegularExpression &pattern,
                    KV_Vector<KV_FileName> &into) {
    std::vector<std::string> subfolders;
    for (auto entries = KV_GetFilenameIterator(KV_String(realFolder.c_str()), "*", 0); entries.IsValid();
         entries.Increment()) {
        const KV_String name = entries.Value().GetName().GetFileName();
        const std::string text = Text(name);
        const bool link = IsLink(realFolder, text);
        // A real subfolder is only remembered for the walk and is never matched itself; a link to
        // a folder falls through to the pattern like a file.
        if (entries.Value().IsDirectory() && !link)
            subfolders.push_back(text);
        else if (pattern.Match(name))
            into.Append(KV_FileName(KV_String((realFolder + "/" + text).c_str())));
    }
    for (const std::string &sub : subfolders)
        ListRealFolder(realFolder + "/" + sub, pattern, into);
}

} // namespace

KVTUT_TutorialFolderPath KVTUT_ResolveTutorialFolderPath(const KV_String &tutorialFolder,
                                                         const KV_String &parameter) {
    const std::string text = Text(parameter);
    if (text.empty())
        return Refused("names no path");
    if (text[0] == '/' || text[0] == '\\' || HasDrive(text))
        return Refused("is not a relative path");
    std::vector<std::string> components;
    // The bound is inclusive so that the text after the last separator is handled too. "a\b/"
    // yields "a", "b" and an empty component at position 4, which is dropped; start then becomes 5
    // and the loop ends.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of("/\\", start), text.size());
        const std::string component = text.substr(start, end - start);
        // Refused wherever it stands, so "a/../b" fails although it would stay inside.
        if (component == "..")
            return Refused("climbs out with \"..\"");
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }
    if (components.empty())
        return Refused("names the tutorial folder itself");

    const std::string root = RealPath(Text(tutorialFolder));
    if (root.empty())
        return Refused("cannot be checked: the tutorial folder does not exist");
    // Follow the links that exist along the path; the rest will be made fresh below the last
    // folder that exists, which lies inside.
    std::string current = root;
    // Tells a path that exists completely from one whose tail is still to be created; the check
    // after the loop needs the difference.
    bool everyComponentExists = true;
    for (const std::string &component : components) {
        const std::string candidate = current + "/" + component;
        const std::string real = RealPath(candidate);
        if (real.empty()) {
            // The entry exists but resolves to nothing, so it can't be treated as a name still
            // free to create: writing through such a link could create its target somewhere else.
            if (EntryExists(candidate))
                return Refused("passes through a link that leads nowhere");
            everyComponentExists = false;
            break;
        }
        if (!IsWithin(real, root))
            return Refused("leads out of the tutorial folder through a link");
        // Going on from the resolved place means that the next component is looked up where the
        // link really leads.
        current = real;
    }
    // Catches a link below the folder that points back to it. With a missing component current may
    // rightly equal root: a new "Work" directly in the tutorial folder is accepted.
    if (everyComponentExists && current == root)
        return Refused("names the tutorial folder itself");

    KVTUT_TutorialFolderPath result;
    result.Accepted = true;
    std::string joined;
    for (const std::string &component : components)
        joined += (joined.empty() ? "" : "/") + component;
    // The result keeps the tutorial folder as the caller spelled it, not its real path: "T/" and
    // "Work\.\Case1.txt" give "T/Work/Case1.txt".
    result.Path = tutorialFolder + joined.c_str();
    return result;
}

void KVTUT_RemoveTreeWithoutFollowingLinks(const KV_String &path) {
    std::string text = Text(path);
    // With a trailing separator the name split off below would be empty, and IsLink could not
    // compare it.
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    if (!EntryExists(text))
        return;
    const size_t slash = text.find_last_of("/\\");
    const std::string parent = slash == std::string::npos ? std::string(".") : text.substr(0, slash);
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string realParent = RealPath(parent);
    if (realParent.empty())
        throw KV_Exception("Cannot remove folder", KV_Format("The folder \"{$1}\" cannot be reached.", path));
    // Only the parent is resolved for this test; resolving the whole path would already have
    // followed the link. Links and plain files are deleted as single entries.
    if (IsLink(realParent, name) || !KV_FileUtils::DirectoryExists(KV_String(text.c_str())))
        KV_FileUtils::Delete(KV_FileName(KV_String(text.c_str())), KV_FileUtils::ActionIfError_Throw);
    else
        RemoveRealFolder(RealPath(text));
}

KV_Vector<KV_FileName> KVTUT_ListFilesWithoutFollowingLinks(const KV_String &folder,
                                                            const KV_String &pattern) {
    KV_Vector<KV_FileName> files;
    // The starting folder itself may be a link: it is resolved here, and the listed names begin
    // with its real path. A missing folder or a plain file gives an empty list.
    const std::string root = RealPath(Text(folder));
    if (root.empty() || !KV_FileUtils::DirectoryExists(KV_String(root.c_str())))
        return files;
    ListRealFolder(root, KV_MakeSimpleRegularExpression(pattern, KV_RegularExpression_IgnoreCase), files);
    return files;
}
