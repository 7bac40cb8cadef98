// The plot file: written as an XML registry document of the options, read in that form or in the
// older binary form (a marker, a version run and a binary registry stream), recognised by its
// content; and the plot cache that shares one loaded plot between the handles of one file.
//
// A plot file is read as it stands or refused. Every key that today's writer writes for the options
// read is required: a missing one makes the file damaged, and the message names the file, the
// object and the key; the keys that files of earlier versions lack are listed, with what they are
// read as, beside the reader (LumaraPlotOptionsSet::GetKeysOlderFilesLack). A number, switch or
// text that would be written back otherwise than stored (a choice outside its list, a count beyond
// its items, a value clamped into its range) is damaged too. A part no reader knows is named to
// the user and written back unchanged, at its place, on every save.

#include "KVXREG_XMLRegistrySupport.h"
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
#include "KV_ToString.h"
#include "Lumara_PlotHandle.h"

#include <cstring>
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

// The file as read beside what the writer writes for the options read from it, walked together.
// Every key written must be in the file: one that is not was read as its default, and the plot
// would be drawn as the file does not say. What the file holds beyond what is written, and no
// reader asked for, is a part this version does not know: it is named and kept with its place.
// Elements of sequences are read through copies, which mark all they hold as asked for, so inside
// them whatever is not written is unknown. A list stored in an older form (a numbered folder where
// a sequence is written) is that form's reader's to check.
struct FilePartsWalk {
    std::vector<LumaraPlotKeptFilePart> &Kept;
    std::vector<KV_String> &Named;
    std::vector<LumaraPlotKeptFilePart::Step> Steps;

    void Folders(const KV_RegistryFolder &stored, const KV_RegistryFolder &written, const KV_String &path,
                 bool insideElement) {
        // What is wrong in one folder is said together: where a choice was read as another (or
        // deleted, and read as its default), that choice's own keys are missing too.
        KV_String misread;
        std::vector<KV_String> missing;
        for (auto it = written.GetKeyItemPairs(); it.IsValid(); it.Increment()) {
            const KV_String &key = it.Value().Key;
            const KV_RegistryItem *w = it.Value().Value.Get();
            if (!w)
                continue;
            if (const KV_RegistryItem *s = PeekItem(stored, key)) {
                if (misread.IsEmpty())
                    misread = Misread(*s, *w, Below(path, key));
            } else if (!(path.IsEmpty() && OlderFileLacksIt(stored, key))) {
                missing.push_back(key);
            }
        }
        if (!missing.empty() || !misread.IsEmpty()) {
            KV_String text;
            if (!missing.empty()) {
                KV_String keys;
                for (size_t i = 0; i < missing.size(); ++i)
                    keys += (i == 0                    ? "\""
                             : i + 1 == missing.size() ? " and \""
                                                       : ", \"") +
                            missing[i] + "\"";
                text =
                    KV_Format(missing.size() == 1
                                  ? "The key {$1} is missing from {$2}: every plot holds it, and without it "
                                    "the plot would be read as the file does not say."
                                  : "The keys {$1} are missing from {$2}: every plot holds them, and without "
                                    "them the plot would be read as the file does not say.",
                              keys, PlacePhrase(path));
            }
            if (!misread.IsEmpty())
                text += (text.IsEmpty() ? "" : "  ") + misread;
            throw KV_Exception("Damaged plot", text);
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
        const std::optional<KV_MisreadRegistryValue> misread = KV_FindMisreadRegistryValue(s, w);
        if (!misread)
            return KV_String();
        if (misread->OtherKind)
            return KV_Format("The key \"{$1}\" holds a value of another kind than a plot holds there.", path);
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
        read.ReadFromLumara4PlotFormatFile(fileName);
        plot = read;
    }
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

void LumaraPlot::WriteToLumara4PlotFormatFile(const KV_FileName &fileName) const {
    KV_RegistryFolder folder;
    PlotOptionsSet.SaveTo(&folder);
    for (const LumaraPlotKeptFilePart &part : KeptFileParts)
        PutBack(folder, part);
    // Written under a temporary name and renamed over the file only when complete.
    KVXREG_SaveFolderToFileInXMLFormat(fileName, folder, TESSAM_PlotDocumentTypeName,
                                       TESSAM_GetPlotDocumentTypeUID());
}

void LumaraPlot::ReadFromLumara4PlotFormatFile(const KV_FileName &fileName) {
    InvalidateCaches();
    KV_StackTrace_Scope trace;
    KV_RegistryFolder folder;
    const KV_NonFiniteNumberWatch numbers;
    if (KVXREG_FileContainsRegistryDocument(fileName, TESSAM_GetPlotDocumentTypeUID())) {
        trace.Note("ReadFromLumara4PlotFormatFile", "XML");
        KVXREG_LoadFolderFromFileInXMLFormat(fileName, folder, TESSAM_PlotDocumentTypeName,
                                             TESSAM_GetPlotDocumentTypeUID());
    } else {
        trace.Note("ReadFromLumara4PlotFormatFile", "binary");
        ReadBinaryPlotFile(fileName, folder);
    }
    try {
        // Every number of the plot (the options, the legend's cells, the map layers) is stored as a
        // double item: an infinity or a NaN is refused before any option reads it. The tree is
        // walked only where its reader met one.
        if (const std::optional<KV_NonFiniteRegistryNumber> found =
                numbers.AnyRead() ? KV_FindNonFiniteNumber(folder) : std::nullopt)
            throw KV_Exception("Damaged plot",
                               KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: the "
                                         "value must be a finite number.",
                                         found->Path, KV_ToString(found->Value, KV_String())));
        PlotOptionsSet.LoadFrom(&folder);
        KeptFileParts.clear();
        UnknownFilePartDescriptions.clear();
        KV_RegistryFolder written;
        PlotOptionsSet.SaveTo(&written);
        FilePartsWalk{KeptFileParts, UnknownFilePartDescriptions, {}}.Folders(folder, written, KV_String(),
                                                                              false);
    } catch (KV_Exception &e) {
        KeptFileParts.clear();
        UnknownFilePartDescriptions.clear();
        e.AppendToDescription(
            KV_Format("This error occurred while reading the plot file \"{$1}\".", fileName.GetPathName()));
        throw;
    }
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
    return PlotDataType().GetDataView(fileName, loadOptions);
}

bool Lumara_ContainsPlot(const KV_FileName &fileName) {
    return PlotDataType().ContainsThisTypeOfData(fileName);
}
