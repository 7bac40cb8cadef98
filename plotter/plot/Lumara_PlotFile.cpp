// The plot file: written as an XML registry document of the options, read in that form or in the
// older binary form (a marker, a version run and a binary registry stream), recognised by its
// content; and the plot cache that shares one loaded plot between the handles of one file.

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistryNumbers.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"
#include "Lumara_PlotHandle.h"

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
    // Written under a temporary name and renamed over the file only when complete.
    KVXREG_SaveFolderToFileInXMLFormat(fileName, folder, TESSAM_PlotDocumentTypeName,
                                       TESSAM_GetPlotDocumentTypeUID());
}

void LumaraPlot::ReadFromLumara4PlotFormatFile(const KV_FileName &fileName) {
    InvalidateCaches();
    KV_StackTrace_Scope trace;
    KV_RegistryFolder folder;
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
        // double item: an infinity or a NaN is refused before any option reads it.
        if (const std::optional<KV_NonFiniteRegistryNumber> found = KV_FindNonFiniteNumber(folder))
            throw KV_Exception("Damaged plot",
                               KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: the "
                                         "value must be a finite number.",
                                         found->Path, KV_ToString(found->Value, KV_String())));
        PlotOptionsSet.LoadFrom(&folder);
    } catch (KV_Exception &e) {
        e.AppendToDescription(
            KV_Format("This error occurred while reading the plot file \"{$1}\".", fileName.GetPathName()));
        throw;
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
