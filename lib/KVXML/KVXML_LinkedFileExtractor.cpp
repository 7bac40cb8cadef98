/*
 * Runs the event parser over one XML file and collects the paths of the files it refers to. The
 * constructor copies the options into the parser and into a set of "element~attribute" keys. While
 * parsing, the element callbacks keep a stack of open element names, from which the attribute
 * callback forms the key to look up. Matching attribute values and include commands both end in
 * AddLinkedFile, which resolves the name and stores it in a sorted set, so the list is complete
 * once Parse has returned.
 */
#include "KVXML_LinkedFileExtractor.h"

#include "KV_AccumulatingIterator.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"

#include <w32_kernel.h>

#include <cctype>
#include <filesystem>

namespace {

std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// A reference with a scheme other than "file" ("intres:", "http:") names no file.
bool HasOtherScheme(const KV_String &reference) {
    int32_t i = 0;
    while (i < reference.GetLength() && (isalnum(static_cast<unsigned char>(reference[i])) ||
                                         reference[i] == '+' || reference[i] == '-' || reference[i] == '.'))
        ++i;
    // "http:x" stops at i = 4 and counts as a scheme; "C:/a.png" stops at i = 1 and goes on as a
    // path.
    if (i < 2 || i >= reference.GetLength() || reference[i] != ':')
        return false; // no scheme, or a one-letter drive name
    return !(KV_ToLower(reference.Left(i)) == "file");
}

} // namespace

KVXML_LinkedFileExtractor::KVXML_LinkedFileExtractor(const KV_FileName &fileName,
                                                     const KVXML_XMLFileUtil_GetLinkedFiles_Options &options)
    : KVXML_Parser(fileName, options.SourceName, 0) {
    SetDTD(options.DTD);
    for (const KV_String &context : options.AdditionalContextURIs)
        AddAdditionalContextURI(context);
    for (const KV_String &key : options.FileReferenceAttributes)
        FileReferenceKeys.insert(Std(key));
    for (const auto &v : options.PredefinedEntityVariables)
        DefineEntityVariable(v.Name, v.Value);
}

void KVXML_LinkedFileExtractor::NoteElementBegin(const ElementBeginInfoStruct &info) {
    ElementStack.push_back(info.Name);
}

void KVXML_LinkedFileExtractor::NoteElementEnd(const ElementEndInfoStruct &) {
    if (!ElementStack.empty())
        ElementStack.pop_back();
}

void KVXML_LinkedFileExtractor::NoteAttribute(const AttributeInfoStruct &info) {
    if (ElementStack.empty())
        return;
    // The element on top of the stack is the one whose tag is being reported, since the parser
    // reports an element's begin before its attributes.
    if (FileReferenceKeys.count(Std(ElementStack.back() + "~" + info.Name)))
        AddLinkedFile(info.Value, info.ValueMark);
}

// The parser splices the included text in after this call, so references inside that file are
// collected in the same run.
void KVXML_LinkedFileExtractor::NoteExtensionCommand_Include(const ExtensionCommand_IncludeStruct &info) {
    AddLinkedFile(info.FileName, info.Mark);
}

void KVXML_LinkedFileExtractor::AddLinkedFile(const KV_String &reference, const MarkType &mark) {
    if (HasOtherScheme(reference))
        return;
    KV_String path = reference;
    if (path.BeginsWith("file://"))
        path = path.Remainder(7);
    else if (path.BeginsWith("file:"))
        path = path.Remainder(5);
    // The file is only named here, not opened, so a reference outside the document's folder is
    // listed as it stands; the later of the bases under which it exists wins.
    KV_String found;
    if (path.BeginsWith("/") || path.BeginsWith("\\")) {
        if (KV_FileUtils::FileExists(KV_FileName(path)))
            found = path;
    } else
        for (const KV_String &context : Util_GetContextURIs()) {
            // Entry 0 is the folder of the text being read, which inside an included file is that
            // file's own folder.
            if (context.IsEmpty() || context.BeginsWith("intres:"))
                continue;
            const KV_FileName candidate(context + "/" + path);
            if (KV_FileUtils::FileExists(candidate))
                found = candidate.GetAbsolutePathName();
        }
    if (found.IsEmpty())
        RaiseError(KV_Format("Cannot find file \"{$1}\".", reference), mark);
    // Two spellings of one file collapse into one entry here; without a real path the name is kept
    // as found.
    const std::string canonical = W32SI_RealPath(Std(found).c_str());
    LinkedFiles.insert(canonical.empty() ? Std(found) : canonical);
}

KV_ReadOnlyIterator<KV_FileName> KVXML_LinkedFileExtractor::GetLinkedFiles() const {
    KV_Vector<KV_FileName> files;
    for (const std::string &f : LinkedFiles)
        files.Append(KV_FileName(KV_String(f.c_str(), static_cast<int32_t>(f.size()))));
    return KV_ReadOnlyIterator<KV_FileName>(new KV_AccumulatingIteratorReference<KV_FileName>(files));
}

KV_ReadOnlyIterator<KV_FileName>
KVXML_XMLFileUtil_GetLinkedFiles(const KV_FileName &fileName,
                                 const KVXML_XMLFileUtil_GetLinkedFiles_Options &options) {
    KVXML_LinkedFileExtractor extractor(fileName, options);
    extractor.Parse();
    return extractor.GetLinkedFiles();
}
