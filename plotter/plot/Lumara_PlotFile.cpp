// The plot file: written as an XML registry document of the options, read in that form or in the
// older binary form (a marker, a version run and a binary registry stream), recognised by its
// content; and the plot cache that shares one loaded plot between the handles of one file.
//
// A key the file lacks is read as its key table's default, as a file written with only the keys it
// needs (by a script, a converter, an earlier version) expects; the keys that took a default are
// named to the user at open (a notice in the window, a note on standard output in batch), those
// that change what is drawn or exported before those that change only how it looks, but for
// those that files of earlier versions lack, listed with what they are read as beside the reader
// (LumaraPlotOptionsSet::GetKeysOlderFilesLack). A value that cannot be read as stored (a choice
// outside its list, a text that does not read as its number, a number that is not finite or lies
// beyond what its page takes, a count beyond its items) makes the file damaged, named with the
// file, the key and the value; read with the unreadable values at their defaults, such a file opens
// with each of them named, for the window to offer. A part no reader knows is named to the user
// and written back unchanged, at its place, on every save.

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_DefaultedKeysNotice.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileName.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistryNumbers.h"
#include "KV_RegistryReadBack.h"
#include "KV_StackTrace.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "Lumara_PlotHandle.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The length of the word "Binary" that follows the version in the older form.
constexpr int32_t BinaryWordLength = 6;

bool IsVersionCharacter(char c) {
    return c == '.' || (c >= '0' && c <= '9');
}

// The older form: the marker, one byte, the version (digits and dots, not checked), the byte that
// ends it, six bytes, then a binary registry stream. Errors name the file and the byte offset.
void ReadBinaryPlotFile(const KV_FileName &fileName, KV_RegistryFolder &folder) {
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
    try {
        KV_BinaryStreamParser parser(source);
        char header[25];
        parser.Get(header, Lumara_GetBinaryPlotFileMarker().GetLength() + 1);
        char c;
        do
            parser.Get(&c, 1);
        while (IsVersionCharacter(c));
        char word[BinaryWordLength];
        parser.Get(word, BinaryWordLength);
        KV_LoadRegistryFolderFromBinaryStream(parser, folder);
    } catch (const KV_Exception &e) {
        throw KV_Exception(e.GetName(),
                           KV_Format("{$1}\nThe plot file \"{$2}\" is damaged near byte {$3}.",
                                     e.GetDescription(), fileName.GetPathName(), source.GetPosition()));
    }
}

// The item under the key without marking it as asked for: the walks below come after the options
// were read, and must not make an unread part look read.
const KV_RegistryItem *PeekItem(const KV_RegistryFolder &folder, const KV_String &key) {
    const KV_RegistryFolder::KeyItemPair *pair =
        folder.FindKeyItemPairWhere([&key](const KV_RegistryFolder::KeyItemPair &p) { return p.Key == key; });
    return pair ? pair->Value.Get() : nullptr;
}

KV_String PlacePhrase(const KV_String &path) {
    return path.IsEmpty() ? KV_String("the plot's options") : "\"" + path + "\"";
}

KV_String Below(const KV_String &path, const KV_String &step) {
    return path.IsEmpty() ? step : path + "/" + step;
}

// A top-level key that an older file lacks where it holds the older key read in its place.
bool OlderFileLacksIt(const KV_RegistryFolder &stored, const KV_String &key) {
    for (const LumaraPlotOptionsSet::KeyOlderFilesLack &older : LumaraPlotOptionsSet::GetKeysOlderFilesLack())
        if (key == older.Key && PeekItem(stored, older.OlderKey))
            return true;
    return false;
}

// The word for what a list holds, from the last word of its key: "ContourStyles" holds styles,
// "NumRules" counts rules. Empty when the key ends in no word.
KV_String ItemsWord(const KV_String &key) {
    int32_t start = key.GetLength();
    while (start > 0 && key[start - 1] >= 'a' && key[start - 1] <= 'z')
        --start;
    if (start == 0 || start == key.GetLength() || !(key[start - 1] >= 'A' && key[start - 1] <= 'Z'))
        return KV_String();
    return KV_ToLower(key.Right(key.GetLength() - start + 1));
}

// "no levels", "1 level", "3 levels".
KV_String CountText(int64_t count, const KV_String &pluralWord) {
    if (count == 0)
        return "no " + pluralWord;
    if (count == 1 && pluralWord.GetLength() > 1 && pluralWord.Right(1) == "s")
        return "1 " + pluralWord.Left(pluralWord.GetLength() - 1);
    return KV_Format("{$1} {$2}", count, pluralWord);
}

// A value or a folder as a notice shows the default it was read as, by what it holds: a value
// exact; a list, or a folder that counts its items ("NumRules"), by its count; a folder of values
// by all of them in key order; any other folder by how many settings it holds.
KV_String DefaultText(const KV_String &key, const KV_RegistryItem &item) {
    if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const KV_String word = ItemsWord(key);
        return CountText(static_cast<const KV_RegistryItemSequence &>(item).GetNumItems(),
                         word.IsEmpty() ? KV_String("items") : word);
    }
    if (item.GetKind() != KV_RegistryItemKind::Folder)
        return KV_RegistryValueText(item);
    const auto &folder = static_cast<const KV_RegistryFolder &>(item);
    std::vector<std::pair<KV_String, const KV_RegistryItem *>> held;
    for (auto it = folder.GetKeyItemPairs(); it.IsValid(); it.Increment())
        if (const KV_RegistryItem *value = it.Value().Value.Get())
            held.emplace_back(it.Value().Key, value);
    // A folder that only wraps another or a list (a form's root, a map's layers) holds what that holds.
    if (held.size() == 1 && (held[0].second->GetKind() == KV_RegistryItemKind::Folder ||
                             held[0].second->GetKind() == KV_RegistryItemKind::Sequence))
        return DefaultText(held[0].first, *held[0].second);
    for (const auto &[heldKey, value] : held)
        if (heldKey.GetLength() > 3 && heldKey.Left(3) == "Num" &&
            value->GetKind() == KV_RegistryItemKind::OtherValue) {
            const KV_String word = ItemsWord(heldKey);
            const int32_t count = KV_GetInt32(&folder, heldKey, -1);
            if (!word.IsEmpty() && count >= 0)
                return CountText(count, word);
        }
    if (std::any_of(held.begin(), held.end(), [](const auto &h) {
            return h.second->GetKind() == KV_RegistryItemKind::Folder ||
                   h.second->GetKind() == KV_RegistryItemKind::Sequence;
        }))
        return CountText(static_cast<int64_t>(held.size()), "settings");
    std::sort(held.begin(), held.end(),
              [](const auto &a, const auto &b) { return a.first.CompareTo(b.first) < 0; });
    KV_String text;
    for (const auto &[heldKey, value] : held)
        text += (text.IsEmpty() ? "" : ", ") + heldKey + " " + KV_RegistryValueText(*value);
    return "{" + text + "}";
}

KV_String ListText(const std::vector<KV_String> &items, const char *separator) {
    KV_String text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : separator) + items[i];
    return text;
}

KV_String LastStep(const KV_String &path) {
    const int32_t slash = path.FindIndexOfLastOccurrence('/');
    return slash < 0 ? path : path.Right(path.GetLength() - slash - 1);
}

KV_String FirstStep(const KV_String &path) {
    const int32_t slash = path.FindIndexOfFirstOccurrence('/');
    return slash < 0 ? path : path.Left(slash);
}

// A key the file lacks, read as its default: the option it belongs to, by its place in the
// options' declaration, and whether that option shapes what is drawn and exported from the grid.
struct DefaultedKey {
    int32_t FieldPlace = 0;
    bool ChangesResults = true;
    KV_String Path;
    KV_String Text;
};

// The option a top-level key is stored by (its own key or one it also stores); a key no option
// declares goes last and is taken to change the results.
DefaultedKey DefaultedKeyOfOption(const KV_String &topKey) {
    const KV_FieldList<LumaraPlotOptionsSet> &list = LumaraPlotOptionsSet::GetFieldList();
    for (int32_t i = 0; i < list.GetNumFields(); ++i) {
        const KV_FieldInfo &info = list.GetField(i).GetInfo();
        if (info.Key == topKey ||
            std::find(info.ExtraKeys.begin(), info.ExtraKeys.end(), topKey) != info.ExtraKeys.end())
            return {i, info.ChangesResults, {}, {}};
    }
    return {list.GetNumFields(), true, {}, {}};
}

// The defaulted keys as the notice tells them (KV_DefaultedKeysNotice): those that change what is
// drawn or exported first, then those that change only how it looks, each in the order the options
// are declared, so that one file always reads the same.
std::vector<KV_String> DefaultedKeysToTell(std::vector<DefaultedKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const DefaultedKey &a, const DefaultedKey &b) {
        if (a.ChangesResults != b.ChangesResults)
            return a.ChangesResults;
        if (a.FieldPlace != b.FieldPlace)
            return a.FieldPlace < b.FieldPlace;
        return a.Path.CompareTo(b.Path) < 0;
    });
    KV_DefaultedKeysNotice notice;
    const KV_String place("keys of the plot's options");
    for (const DefaultedKey &key : keys)
        notice.Offer(key.ChangesResults, place, [&key] { return key.Text; });
    return notice.GetItems();
}

// The file as read beside what the writer writes for the options read from it, walked together.
// A key written that the file lacks was read as its default, which is noted to be said. A value
// written otherwise than stored was read as something the file does not say: the file is damaged.
// What the file holds beyond what is written, and no reader asked for, is a part this version does
// not know: it is named and kept with its place. Elements of sequences are read in place, but
// inside them whatever is not written is unknown. A list stored in an older form (a numbered
// folder where a sequence is written) is that form's reader's to check.
struct FilePartsWalk {
    std::vector<LumaraPlotKeptFilePart> &Kept;
    std::vector<KV_String> &Named;
    std::vector<DefaultedKey> &Defaulted;
    // The values read at their defaults because they could not be read as stored: named apart.
    const std::vector<KV_String> &ReadAtDefaults;
    std::vector<LumaraPlotKeptFilePart::Step> Steps;

    void Folders(const KV_RegistryFolder &stored, const KV_RegistryFolder &written, const KV_String &path,
                 bool insideElement) {
        // A choice the file lacks, read as its default, may make the folder's other values read
        // as something else: the refusal of such a value names the keys the folder lacks too.
        KV_String misread, misreadKey;
        std::vector<KV_String> missing;
        for (auto it = written.GetKeyItemPairs(); it.IsValid(); it.Increment()) {
            const KV_String &key = it.Value().Key;
            const KV_RegistryItem *w = it.Value().Value.Get();
            if (!w)
                continue;
            if (const KV_RegistryItem *s = PeekItem(stored, key)) {
                if (misread.IsEmpty()) {
                    misread = Misread(*s, *w, Below(path, key));
                    misreadKey = key;
                }
            } else if (!(path.IsEmpty() && OlderFileLacksIt(stored, key)) &&
                       std::find(ReadAtDefaults.begin(), ReadAtDefaults.end(), Below(path, key)) ==
                           ReadAtDefaults.end()) {
                missing.push_back("\"" + key + "\"");
                DefaultedKey defaulted = DefaultedKeyOfOption(path.IsEmpty() ? key : FirstStep(path));
                defaulted.Path = Below(path, key);
                defaulted.Text =
                    KV_Format("\"{$1}\" of {$2}, default {$3}", key, PlacePhrase(path), DefaultText(key, *w));
                Defaulted.push_back(std::move(defaulted));
            }
        }
        if (!misread.IsEmpty()) {
            KV_NoteUnreadableRegistryValue(&stored, misreadKey);
            if (!missing.empty())
                misread += KV_Format("  {$1} lacks {$2}, read as its default.", PlacePhrase(path),
                                     ListText(missing, ", "));
            throw KV_Exception("Damaged plot", misread);
        }
        for (auto it = stored.GetKeyItemPairs(); it.IsValid(); it.Increment()) {
            const KV_String &key = it.Value().Key;
            const KV_RegistryItem *s = it.Value().Value.Get();
            if (!s)
                continue;
            Steps.push_back({key, 0});
            const KV_RegistryItem *w = PeekItem(written, key);
            if (!w) {
                if (insideElement || !s->WasConsulted())
                    Unknown(*s, Below(path, key));
            } else {
                Items(*s, *w, Below(path, key), insideElement);
            }
            Steps.pop_back();
        }
    }

    void Items(const KV_RegistryItem &s, const KV_RegistryItem &w, const KV_String &path,
               bool insideElement) {
        if (s.GetKind() != w.GetKind())
            return;
        if (s.GetKind() == KV_RegistryItemKind::Folder) {
            Folders(static_cast<const KV_RegistryFolder &>(s), static_cast<const KV_RegistryFolder &>(w),
                    path, insideElement);
        } else if (s.GetKind() == KV_RegistryItemKind::Sequence) {
            const auto &ss = static_cast<const KV_RegistryItemSequence &>(s);
            const auto &ws = static_cast<const KV_RegistryItemSequence &>(w);
            // An element dropped, or made where the file holds none (an empty dash pattern read as
            // the solid line), is a list the file does not hold.
            if (ss.GetNumItems() != ws.GetNumItems())
                throw KV_Exception("Damaged plot",
                                   KV_Format("The sequence \"{$1}\" holds {$2} items, which the plot cannot "
                                             "take: it would be read as {$3}.",
                                             path, ss.GetNumItems(), ws.GetNumItems()));
            for (int32_t i = 0; i < ss.GetNumItems(); ++i) {
                const KV_RegistryItem *se = ss.PeekItem(i), *we = ws.PeekItem(i);
                if (!se || !we)
                    continue;
                const KV_String place = Below(path, KV_Format("{$1}", i + 1));
                const KV_String misread = Misread(*se, *we, place);
                if (!misread.IsEmpty())
                    throw KV_Exception("Damaged plot", misread);
                Steps.back().Place = i + 1;
                Items(*se, *we, place, true);
                Steps.back().Place = 0;
            }
        }
    }

    // A value is written back as it was read (KV_FindMisreadRegistryValue), but for the texts that
    // reading tidies. Empty when it was read as it stands.
    static KV_String Misread(const KV_RegistryItem &s, const KV_RegistryItem &w, const KV_String &path) {
        // A value where the plot holds a folder or a list, or the reverse, is not read at all.
        if (KV_IsStoredOfAnotherKind(s, w))
            return KV_Format("The key \"{$1}\" holds a value of another kind than a plot holds there.", path);
        const std::optional<KV_MisreadRegistryValue> misread = KV_FindMisreadRegistryValue(s, w);
        if (!misread)
            return KV_String();
        if (IsTidiedOnReading(path))
            return KV_String();
        return KV_Format(
            "The key \"{$1}\" holds the value {$2}, which the plot cannot take: it would be read "
            "as {$3}.",
            path, misread->Stored, misread->ReadAs);
    }

    // The texts that reading tidies: a contour style's layer names lose the level symbol, which
    // the exports append themselves.
    static bool IsTidiedOnReading(const KV_String &path) {
        for (const char *key : {"/ContourLineLayerName", "/ContourLabelsLayerName"}) {
            const int32_t length = static_cast<int32_t>(std::strlen(key));
            if (path.GetLength() >= length && path.Right(length) == key)
                return true;
        }
        return false;
    }

    void Unknown(const KV_RegistryItem &item, const KV_String &path) {
        Named.push_back(KV_Format("the {$1} \"{$2}\"", KV_RegistryItemKindWord(item.GetKind()), path));
        Kept.push_back({Steps, std::shared_ptr<const KV_RegistryItem>(item.Clone())});
    }
};

// Puts a kept part back at its place in the folder the options were written to; a part whose
// place is no longer there (an element removed from its list) has nothing left to belong to.
void PutBack(KV_RegistryFolder &folder, const LumaraPlotKeptFilePart &part) {
    KV_RegistryFolder *at = &folder;
    for (size_t i = 0; i + 1 < part.Steps.size(); ++i) {
        const LumaraPlotKeptFilePart::Step &step = part.Steps[i];
        KV_RegistryItem *item = at->FindItem(step.Key);
        if (!item)
            item = at->AddFolder(step.Key);
        if (step.Place > 0) {
            if (item->GetKind() != KV_RegistryItemKind::Sequence)
                return;
            item = static_cast<KV_RegistryItemSequence *>(item)->GetItem(step.Place - 1);
        }
        if (!item || item->GetKind() != KV_RegistryItemKind::Folder)
            return;
        at = static_cast<KV_RegistryFolder *>(item);
    }
    if (part.Steps.empty() || at->DoesExist(part.Steps.back().Key))
        return;
    at->AddNewItem(part.Steps.back().Key, part.Item->Clone());
}

class LumaraPlotDataTypeClass : public KVEX_DataType<LumaraPlot, LumaraPlotFormatInfoType> {
public:
    LumaraPlotDataTypeClass() : KVEX_DataType(13) {}

    bool FileContainsDataOfThisType(const KV_FileName &fileName) const override {
        return LumaraPlot::IsFileInLumara4PlotFormat(fileName);
    }
    // Reads into a fresh plot, so that a failed read leaves the target as it was.
    void ReadDataFromFile(const KV_FileName &fileName, LumaraPlot &plot,
                          LumaraPlotFormatInfoType &) override {
        LumaraPlot read;
        read.ReadFromLumara4PlotFormatFile(fileName, Values, Grid);
        plot = read;
    }
    // How the handle being made reads its file, and the grid it is drawn on when not its own.
    LumaraPlot::FileValues Values = LumaraPlot::FileValues::AsStored;
    KV_FileName Grid;
    void WriteDataToFile(const KV_FileName &fileName, const LumaraPlot &plot,
                         const LumaraPlotFormatInfoType &) override {
        plot.WriteToLumara4PlotFormatFile(fileName);
    }
};

LumaraPlotDataTypeClass &PlotDataType() {
    static LumaraPlotDataTypeClass type;
    return type;
}

} // namespace

const KV_String &Lumara_GetBinaryPlotFileMarker() {
    static const KV_String marker("Lumara Plot File Version");
    return marker;
}

namespace {

// The item at the path below the folder, null when there is none.
const KV_RegistryItem *ItemAtPath(const KV_RegistryFolder &root, const KV_String &path) {
    const KV_RegistryItem *item = &root;
    for (int32_t start = 0; item && start <= path.GetLength();) {
        int32_t end = path.Index("/", start);
        if (end < 0)
            end = path.GetLength();
        const KV_String step(path.GetCharPtr() + start, end - start);
        if (item->GetKind() == KV_RegistryItemKind::Folder) {
            item = PeekItem(static_cast<const KV_RegistryFolder &>(*item), step);
        } else if (item->GetKind() == KV_RegistryItemKind::Sequence) {
            bool error = false;
            const int32_t place = KV_StringSubs::StringToInt32(step, error);
            const auto &sequence = static_cast<const KV_RegistryItemSequence &>(*item);
            item = !error && place >= 1 && place <= sequence.GetNumItems() ? sequence.PeekItem(place - 1)
                                                                           : nullptr;
        } else {
            item = nullptr;
        }
        start = end + 1;
    }
    return item;
}

} // namespace

// The options read from the folder, and the walk of the file beside what they write. A value the
// plot cannot take throws, noted where it stands (KV_NoteUnreadableRegistryValue).
void LumaraPlot::ReadOptionsFromFolder(const KV_RegistryFolder &folder, bool mayHoldNonFiniteNumbers,
                                       const std::vector<KV_String> &readAtDefaults) {
    // Every number of the plot (the options, the legend's cells, the map layers) is stored as a
    // double item: an infinity or a NaN is refused before any option reads it. The tree is walked
    // only where its reader met one.
    if (const std::optional<KV_NonFiniteRegistryNumber> found =
            mayHoldNonFiniteNumbers ? KV_FindNonFiniteNumber(folder) : std::nullopt) {
        KV_NoteUnreadableRegistryValue(found->Folder, found->Key);
        throw KV_Exception("Damaged plot",
                           KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: the "
                                     "value must be a finite number.",
                                     found->Path, KV_ToString(found->Value, KV_String())));
    }
    PlotOptionsSet.LoadFrom(&folder);
    KeptFileParts.clear();
    UnknownFilePartDescriptions.clear();
    DefaultedKeyDescriptions.clear();
    KV_RegistryFolder written;
    PlotOptionsSet.SaveTo(&written);
    std::vector<DefaultedKey> defaulted;
    FilePartsWalk{KeptFileParts, UnknownFilePartDescriptions, defaulted, readAtDefaults, {}}.Folders(
        folder, written, KV_String(), false);
    DefaultedKeyDescriptions = DefaultedKeysToTell(std::move(defaulted));
    ValuesReadAtDefaultsDescriptions.clear();
    for (const KV_String &path : readAtDefaults) {
        const KV_RegistryItem *value = ItemAtPath(written, path);
        ValuesReadAtDefaultsDescriptions.push_back(
            value ? KV_Format("\"{$1}\", default {$2}", path, DefaultText(LastStep(path), *value))
                  : "\"" + path + "\"");
    }
}

namespace {

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// Whether the key names a file the plot reads: its grid ("PrimaryGridFilename"), a map layer's data
// ("ShapefileFilename", "TableOfContentsFile"), a symbol's or pattern's picture.
bool IsFileNameKey(const KV_String &key) {
    const KV_String lower = KV_ToLower(key);
    const auto endsWith = [&](const char *end) {
        const int32_t n = static_cast<int32_t>(std::strlen(end));
        return lower.GetLength() >= n && lower.Right(n) == end;
    };
    return endsWith("filename") || endsWith("file");
}

// The whole name of a name relative to the plot's folder.
KV_String PlotRelativeName(const KV_String &relative, const KV_String &plotFolder) {
    return KV_FileName(plotFolder + relative).GetAbsolutePathName();
}

// A file a plot file names that was opened where another file of the same name lies (the whole
// path stored, or the file beside the plot), and the notice that names both.
struct LumaraPlotFileNotice {
    KV_String Stored;
    KV_String Opened;
    KV_String Text;
};

// A file found beside the plot for a stored name, and how many of the last parts (folders and file
// name) of its whole path are the stored name's: 1 for the bare file name, 2 where its folder's
// name matches too; a name stored relative to the plot's folder counts all its parts.
struct BesideThePlot {
    KV_FileName File;
    size_t MatchedParts = 0;
};

std::vector<KV_String> PathParts(const KV_String &path) {
    std::vector<KV_String> parts;
    KV_String part;
    for (int32_t i = 0; i < path.GetLength(); ++i) {
        if (IsPathSeparator(path[i])) {
            if (!part.IsEmpty())
                parts.push_back(part);
            part = KV_String();
        } else {
            part += KV_String(path[i]);
        }
    }
    if (!part.IsEmpty())
        parts.push_back(part);
    return parts;
}

// The number of last parts two paths share.
size_t SharedLastParts(const std::vector<KV_String> &a, const std::vector<KV_String> &b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

// The file a stored name stands for in the plot's own folder or below it, so that a folder copied
// or moved with its plot opens its own files rather than the original's: a relative name from the
// plot's folder; then the longest tail of the name's folders found there (".../work/grids/g.grd"
// as "grids/g.grd" before "g.grd"). An empty file when none lies there.
BesideThePlot FindBesideThePlot(const KV_String &stored, const KV_String &plotFolder) {
    const std::vector<KV_String> parts = PathParts(stored);
    const KV_FileName asStored(stored);
    if (!asStored.IsPathAbsolute()) {
        const KV_FileName relative(PlotRelativeName(stored, plotFolder));
        if (KV_FileUtils::FileExists(relative))
            return {relative, parts.size()};
    }
    for (size_t first = 0; first < parts.size(); ++first) {
        KV_String tail;
        bool climbs = false;
        for (size_t i = first; i < parts.size(); ++i) {
            climbs |=
                parts[i] == ".." || parts[i] == "." || parts[i].FindIndexOfFirstOccurrence(':') != KV_NoMatch;
            tail += (i == first ? "" : "/") + parts[i];
        }
        if (climbs)
            continue;
        const KV_FileName candidate(plotFolder + tail);
        if (KV_FileUtils::FileExists(candidate))
            return {candidate, SharedLastParts(parts, PathParts(candidate.GetAbsolutePathName()))};
    }
    return {};
}

// Whether the stored whole path lies where the file beside the plot lies below a folder that holds
// a plot file of this plot's name: the plot was copied from that folder with its files (an older
// plot names even the files beside it by their whole paths), and opens its own copies.
bool CopiedWithThePlot(const KV_String &storedPath, const KV_String &besidePath, const KV_String &plotFolder,
                       const KV_FileName &plotFile) {
    if (besidePath.GetLength() <= plotFolder.GetLength() ||
        besidePath.Left(plotFolder.GetLength()) != plotFolder)
        return false;
    const KV_String below = besidePath.Right(besidePath.GetLength() - plotFolder.GetLength());
    if (storedPath.GetLength() <= below.GetLength() || storedPath.Right(below.GetLength()) != below)
        return false;
    const KV_String from = storedPath.Left(storedPath.GetLength() - below.GetLength());
    return from != plotFolder && KV_FileUtils::FileExists(KV_FileName(from + plotFile.GetFileName()));
}

// The file a stored name opens. A relative name, or a whole path that no longer exists, opens the
// file found beside the plot. A whole path that exists opens its own file, unless the file beside
// the plot matches more than its bare name (its folder too, as in a copied work folder); either
// way the file of the same name that is not opened is said, since a study folder may hold an older
// file of the name. Empty when the name stays as stored.
KV_String ChooseFileForStoredName(const KV_String &stored, const KV_String &plotFolder,
                                  const KV_FileName &plotFile, std::vector<LumaraPlotFileNotice> &notices) {
    const BesideThePlot beside = FindBesideThePlot(stored, plotFolder);
    if (beside.File.GetPathName().IsEmpty())
        return KV_String();
    const KV_FileName asStored(stored);
    if (!asStored.IsPathAbsolute() || !KV_FileUtils::FileExists(asStored))
        return beside.File.GetPathName();
    const KV_String storedPath = asStored.GetAbsolutePathName();
    const KV_String besidePath = beside.File.GetAbsolutePathName();
    if (storedPath == besidePath)
        return beside.File.GetPathName();
    if (beside.MatchedParts < 2 && !CopiedWithThePlot(storedPath, besidePath, plotFolder, plotFile)) {
        notices.push_back({stored, storedPath,
                           KV_Format("The plot file \"{$1}\" opens the file \"{$2}\" that it names; "
                                     "the file \"{$3}\" beside the plot has the same name and is "
                                     "not used.",
                                     plotFile.GetPathName(), storedPath, besidePath)});
        return KV_String();
    }
    const bool copied = beside.MatchedParts < 2;
    notices.push_back(
        {stored, besidePath,
         copied
             ? KV_Format(
                   "The plot file \"{$1}\" names the file \"{$2}\" in the folder it was copied from; it "
                   "opens the file \"{$3}\" beside the plot, at the same place in the plot's folder.",
                   plotFile.GetPathName(), storedPath, besidePath)
             : KV_Format("The plot file \"{$1}\" names the file \"{$2}\"; it opens the file \"{$3}\" beside "
                         "the plot, which has the same folder and name.",
                         plotFile.GetPathName(), storedPath, besidePath)});
    return beside.File.GetPathName();
}

// Every file name of the folder and the folders and sequences below it, replaced by what the
// function gives for it (the name itself to keep it).
using FileNameRewrite = std::function<KV_String(const KV_String &)>;

void RewriteFileNames(KV_RegistryFolder &folder, const FileNameRewrite &rewrite);

void RewriteFileNames(KV_RegistryItem &item, const FileNameRewrite &rewrite) {
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        RewriteFileNames(static_cast<KV_RegistryFolder &>(item), rewrite);
    } else if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence.PeekItem(i))
                RewriteFileNames(const_cast<KV_RegistryItem &>(*element), rewrite);
    }
}

void RewriteFileNames(KV_RegistryFolder &folder, const FileNameRewrite &rewrite) {
    std::vector<KV_String> names;
    for (auto it = folder.GetKeyItemPairs(); it.IsValid(); it.Increment()) {
        KV_RegistryItem *item = it.Value().Value.Get();
        if (!item)
            continue;
        if (item->GetKind() == KV_RegistryItemKind::Folder ||
            item->GetKind() == KV_RegistryItemKind::Sequence)
            RewriteFileNames(*item, rewrite);
        else if (IsFileNameKey(it.Value().Key))
            names.push_back(it.Value().Key);
    }
    for (const KV_String &key : names) {
        const KV_String stored = KV_GetString(&folder, key, KV_String());
        if (stored.IsEmpty())
            continue;
        const KV_String rewritten = rewrite(stored);
        if (rewritten != stored)
            KV_SetString(&folder, key, rewritten);
    }
}

// Every file name of the folder read from the plot file, taken as the file it opens (see
// ChooseFileForStoredName); the names stored relative and found so are noted, and the files of the
// same name that are not opened. The file itself is not changed.
// A grid given in place of the plot's own is the one the plot opens: what was said of the stored
// grid is not said, and a stored grid of the same name is named beside it, each by its whole path.
void TakeFilesBesideThePlot(KV_RegistryFolder &folder, const KV_FileName &plotFile, const KV_FileName &grid,
                            std::vector<LumaraPlotRelativeFileName> &relative,
                            std::vector<LumaraPlotFileNotice> &notices, KV_FileName &namedGrid) {
    const KV_String plotFolder = plotFile.GetAbsolutePath();
    const char *const gridKey = LumaraPlotOptionsSet::PrimaryGridFilenameKey;
    const KV_String storedGrid = KV_GetString(&folder, gridKey, KV_String());
    RewriteFileNames(folder, [&](const KV_String &stored) {
        KV_String taken = ChooseFileForStoredName(stored, plotFolder, plotFile, notices);
        // Any other file named relative to the plot that is not beside it is looked for there alone,
        // so that what is missing is named where the plot puts it, never taken from the current or
        // the program's folder without a word. The grid keeps its search, which is told.
        if (taken.IsEmpty() && stored != storedGrid && !KV_FileName(stored).IsPathAbsolute())
            taken = PlotRelativeName(stored, plotFolder);
        if (taken.IsEmpty())
            return stored;
        if (!KV_FileName(stored).IsPathAbsolute() && taken == PlotRelativeName(stored, plotFolder))
            relative.push_back({stored, taken});
        return taken;
    });
    namedGrid = KV_FileName(KV_GetString(&folder, gridKey, KV_String()));
    if (grid.GetPathName().IsEmpty())
        return;
    std::erase_if(notices, [&](const LumaraPlotFileNotice &n) { return n.Stored == storedGrid; });
    KV_SetString(&folder, gridKey, grid.GetPathName());
    const KV_String named = namedGrid.GetAbsolutePathName(), drawn = grid.GetAbsolutePathName();
    if (!storedGrid.IsEmpty() && named != drawn &&
        KV_ToLower(namedGrid.GetFileName()) == KV_ToLower(grid.GetFileName()))
        notices.push_back({storedGrid, drawn,
                           KV_Format("The plot file \"{$1}\" names the grid \"{$2}\"; it draws the grid "
                                     "\"{$3}\" of the same name in its place, as the command asked.",
                                     plotFile.GetPathName(), named, drawn)});
}

// Every file name that lies in the plot's folder or below it is written relative to that folder,
// however it was chosen, so that a work folder copied or moved after the save opens its own files
// without a search. The names the file held relative (climbing out with ".." too) are written back
// as they were stored where the plot is saved into the folder they were found from. A file outside
// the folder, and any name in a save into another folder, is written by its whole path.
void WriteFileNamesRelative(KV_RegistryFolder &folder, const KV_String &plotFolder,
                            const std::vector<LumaraPlotRelativeFileName> &relative) {
    RewriteFileNames(folder, [&](const KV_String &name) {
        for (const LumaraPlotRelativeFileName &r : relative)
            if (r.Found == name && PlotRelativeName(r.Stored, plotFolder) == name)
                return r.Stored;
        const KV_FileName file(name);
        if (!file.IsPathAbsolute())
            return name;
        const KV_String path = file.GetAbsolutePathName();
        if (path.GetLength() <= plotFolder.GetLength() || path.Left(plotFolder.GetLength()) != plotFolder)
            return name;
        KV_String below = path.Right(path.GetLength() - plotFolder.GetLength());
        for (int32_t i = 0; i < below.GetLength(); ++i)
            if (below[i] == '\\')
                below[i] = '/';
        return below;
    });
}

// A plot's grid found outside the plot's folder is named, so that a copy of a work folder does not
// show another folder's grid without a word: one stored by its whole path, and one stored relative
// that does not lie beside the plot and is found as it always was, in the current folder, the home
// folder or the search folders.
void TellOfGridOutsideThePlotsFolder(const KV_FileName &plotFile, const KV_FileName &grid) {
    const KV_FileName found = KV_FileUtils::StandardSearchForAbsolutePath(grid, "", "", ';');
    if (KV_AreInBatchErrorMode() || !KV_FileUtils::FileExists(found))
        return;
    const KV_String folder = plotFile.GetAbsolutePath();
    const KV_String path = found.GetAbsolutePathName();
    if (path.GetLength() > folder.GetLength() && path.Left(folder.GetLength()) == folder)
        return;
    Lumara_TellNotice("Grid from Another Folder",
                      KV_Format("The plot file \"{$1}\" shows the grid \"{$2}\", which lies outside the "
                                "plot's folder.",
                                plotFile.GetPathName(), path));
}

} // namespace

void LumaraPlot::WriteToLumara4PlotFormatFile(const KV_FileName &fileName) const {
    KV_RegistryFolder folder;
    PlotOptionsSet.SaveTo(&folder);
    for (const LumaraPlotKeptFilePart &part : KeptFileParts)
        PutBack(folder, part);
    WriteFileNamesRelative(folder, fileName.GetAbsolutePath(), RelativeFileNames);
    // Written under a temporary name and renamed over the file only when complete.
    KVXREG_SaveFolderToFileInXMLFormat(fileName, folder, TESSAM_PlotDocumentTypeName,
                                       TESSAM_GetPlotDocumentTypeUID());
}

void LumaraPlot::ReadFromLumara4PlotFormatFile(const KV_FileName &fileName, FileValues values,
                                               const KV_FileName &onGrid) {
    InvalidateCaches();
    KV_StackTrace_Scope trace;
    KV_RegistryFolder folder;
    const KV_NonFiniteNumberWatch numbers;
    const bool atDefaults = values == FileValues::UnreadableAtDefaults;
    if (KVXREG_FileContainsRegistryDocument(fileName, TESSAM_GetPlotDocumentTypeUID())) {
        trace.Note("ReadFromLumara4PlotFormatFile", "XML");
        KVXREG_LoadFolderFromFileInXMLFormat(
            fileName, folder, TESSAM_PlotDocumentTypeName, TESSAM_GetPlotDocumentTypeUID(),
            atDefaults ? KVXREG_UnreadableValues::KeepAsText : KVXREG_UnreadableValues::Refuse);
    } else {
        trace.Note("ReadFromLumara4PlotFormatFile", "binary");
        ReadBinaryPlotFile(fileName, folder);
    }
    RelativeFileNames.clear();
    std::vector<LumaraPlotFileNotice> sameNames;
    TakeFilesBesideThePlot(folder, fileName, onGrid, RelativeFileNames, sameNames, GridNamedByFile);
    try {
        // Read at their defaults, the values that cannot be read as stored are taken out of the
        // folder read, one at a time as the reading meets them, so that each reads as absent.
        std::vector<KV_String> readAtDefaults;
        for (;;) {
            const KV_UnreadableRegistryValueWatch unreadable;
            try {
                ReadOptionsFromFolder(folder, numbers.AnyRead(), readAtDefaults);
                break;
            } catch (const KV_Exception &) {
                const std::optional<KV_UnreadableRegistryValue> &noted = unreadable.GetLastNoted();
                const std::optional<KV_String> place =
                    noted ? KV_FindRegistryFolderPath(folder, noted->Folder) : std::nullopt;
                if (!atDefaults || !place || !PeekItem(*noted->Folder, noted->Key))
                    throw;
                readAtDefaults.push_back(Below(*place, noted->Key));
                const_cast<KV_RegistryFolder *>(noted->Folder)->Delete(noted->Key);
            }
        }
    } catch (KV_Exception &e) {
        KeptFileParts.clear();
        RelativeFileNames.clear();
        UnknownFilePartDescriptions.clear();
        DefaultedKeyDescriptions.clear();
        ValuesReadAtDefaultsDescriptions.clear();
        e.AppendToDescription(
            KV_Format("This error occurred while reading the plot file \"{$1}\".", fileName.GetPathName()));
        throw;
    }
    if (!TellsOfFileReading)
        return;
    for (const LumaraPlotFileNotice &notice : sameNames)
        Lumara_TellNotice("File of the Same Name", notice.Text);
    // A grid named with the file of its name that it is not is not named again.
    const KV_String grid = PlotOptionsSet.GetPrimaryGridFilename().GetAbsolutePathName();
    if (std::none_of(sameNames.begin(), sameNames.end(),
                     [&](const LumaraPlotFileNotice &n) { return n.Opened == grid; }))
        TellOfGridOutsideThePlotsFolder(fileName, PlotOptionsSet.GetPrimaryGridFilename());
    const std::vector<KV_String> beyond = PlotOptionsSet.FindValuesBeyondTheirLimits();
    if (!beyond.empty())
        Lumara_TellNotice("Values Beyond Their Limits",
                          KV_Format("The plot file \"{$1}\" holds values beyond the limits its options pages "
                                    "take, kept as stored: {$2}.  Correct them in the plot's options.",
                                    fileName.GetPathName(), ListText(beyond, "; ")));
    if (!DefaultedKeyDescriptions.empty())
        Lumara_TellNotice("Defaults in Plot",
                          KV_Format("The plot file \"{$1}\" lacks keys, which were read with their defaults: "
                                    "{$2}.",
                                    fileName.GetPathName(), ListText(DefaultedKeyDescriptions, "; ")));
    if (!UnknownFilePartDescriptions.empty()) {
        KV_String parts;
        for (size_t i = 0; i < UnknownFilePartDescriptions.size(); ++i)
            parts += (i == 0                                        ? ""
                      : i + 1 == UnknownFilePartDescriptions.size() ? " and "
                                                                    : ", ") +
                     UnknownFilePartDescriptions[i];
        KV_ReportError("Unknown Parts in Plot",
                       KV_Format("The plot file \"{$1}\" holds parts that this version of Lumara does not "
                                 "know: {$2}.  They are kept as they are and written back when the plot is "
                                 "saved.",
                                 fileName.GetPathName(), parts),
                       KV_ReportErrorLevel_Warning);
    }
}

std::vector<KV_String> LumaraPlot::FindValuesUnreadableAsStored(const KV_FileName &fileName) {
    LumaraPlot plot;
    plot.TellsOfFileReading = false;
    plot.ReadFromLumara4PlotFormatFile(fileName, FileValues::UnreadableAtDefaults);
    return plot.ValuesReadAtDefaultsDescriptions;
}

bool LumaraPlot::IsFileInLumara4PlotFormat(const KV_FileName &fileName) {
    // Opening a missing file is a fatal error of the file source, not an exception.
    if (!KV_FileUtils::FileExists(fileName))
        return false;
    try {
        if (KVXREG_FileContainsRegistryDocument(fileName, TESSAM_GetPlotDocumentTypeUID()))
            return true;
        const KV_String &marker = Lumara_GetBinaryPlotFileMarker();
        KV_BinaryStreamParser parser(KV_CreateFileStreamSource(fileName, 0));
        char header[24];
        parser.Get(header, marker.GetLength());
        return KV_String(header, marker.GetLength()) == marker;
    } catch (...) {
        return false;
    }
}

LumaraPlotHandle Lumara_GetPlotHandle(const KV_FileName &fileName, uint32_t loadOptions) {
    return Lumara_GetPlotHandleOnGrid(fileName, KV_FileName(), loadOptions);
}

LumaraPlotHandle Lumara_GetPlotHandleOnGrid(const KV_FileName &fileName, const KV_FileName &grid,
                                            uint32_t loadOptions) {
    LumaraPlotDataTypeClass &type = PlotDataType();
    struct ValuesScope {
        LumaraPlotDataTypeClass &Type;
        ~ValuesScope() {
            Type.Values = LumaraPlot::FileValues::AsStored;
            Type.Grid = KV_FileName();
        }
    } scope{type};
    type.Values = (loadOptions & Lumara_PlotLoadOption_UnreadableValuesAtDefaults)
                      ? LumaraPlot::FileValues::UnreadableAtDefaults
                      : LumaraPlot::FileValues::AsStored;
    type.Grid = grid;
    LumaraPlotHandle handle =
        type.GetDataView(fileName, loadOptions & ~uint32_t(Lumara_PlotLoadOption_UnreadableValuesAtDefaults));
    // A plot already loaded is pointed at the grid as it is.
    if (!grid.GetPathName().IsEmpty() &&
        handle.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetPathName() !=
            grid.GetPathName()) {
        handle.AccessData_ReadWrite_Begin().AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        handle.Imp_AccessData_ReadWrite_End();
    }
    return handle;
}

bool Lumara_ContainsPlot(const KV_FileName &fileName) {
    return PlotDataType().ContainsThisTypeOfData(fileName);
}
