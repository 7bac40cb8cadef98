/*
 * Turns what operation chunks produce into plain strings that tests can compare, and checks that a
 * case survives storing and loading. Message helpers run the chunks' own checks into a generator
 * and flatten its set to text; symbol helpers let the chunk replace a symbol in place. The round
 * trip stores and loads the case along an XML leg and a binary leg, both starting from one stored
 * folder. Separate helpers draw lines into an image and switch a case's distances to metres.
 */
#include "OperationsTestSupport.h"

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Message.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Registry.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"

#include "SondrelTestProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace OperationsTest {
namespace {
// The document against the registry's DTD, when xmllint is there to check it.
void ExpectValidDocument(const KV_String &xml) {
    // Without the program the check is skipped silently, so the test can still pass.
    if (!sondrel_test::HaveProgram("xmllint"))
        return;
    // The process id keeps test processes running at the same time from overwriting or removing
    // each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravik_operations_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const KV_String dtd = KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String());
    std::ofstream(folder / "registry.dtd", std::ios::binary).write(dtd.GetCharPtr(), dtd.GetLength());
    std::ofstream(folder / "case.dravik", std::ios::binary).write(xml.GetCharPtr(), xml.GetLength());
    const int status = sondrel_test::XmllintStatus(folder / "case.dravik", folder / "registry.dtd");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0);
}

std::vector<std::string> Described(const Dravik_MessageSetGenerator &generator, bool counts) {
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        // Every category other than error is shown as a warning.
        std::string text = (it.Value().Category == Dravik_MessageCategory_Error ? "E: " : "W: ") +
                           Text(it.Value().Description);
        if (counts) {
            int n = 0;
            for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
                ++n;
            text += " x" + std::to_string(n);
        }
        texts.push_back(text);
    }
    return texts;
}
} // namespace

std::string Text(const KV_String &s) {
    // The length is passed explicitly, so a zero byte inside the text does not cut it short.
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

std::vector<std::string> Messages(const Dravik_Chunk &chunk) {
    Dravik_MessageSetGenerator generator;
    chunk.CheckCase(generator);
    return Described(generator, false);
}

std::vector<std::string> MergedMessages(std::initializer_list<const Dravik_Chunk *> chunks) {
    // One generator takes all the chunks before its set is read; a generator for each chunk would
    // leave nothing to merge.
    Dravik_MessageSetGenerator generator;
    for (const Dravik_Chunk *chunk : chunks)
        chunk->CheckCase(generator);
    return Described(generator, true);
}

std::string Symbol(const Dravik_Chunk &chunk, const char *symbol, bool units) {
    KV_String text(symbol);
    // The call replaces the symbol in the text with its value. A refusal fails the test but does
    // not stop it, so whatever the text then holds is still returned.
    EXPECT_TRUE(chunk.ProcessPlainTextSymbol(text, KV_String(), units)) << symbol;
    return Text(text);
}

std::string Record(const Dravik_SymbolInfo &symbol) {
    return Text(symbol.Symbol) + "|" + Text(symbol.Description) + "|" + Text(symbol.ColumnHeading) + "|" +
           Text(symbol.Units) + "|" + std::to_string(symbol.Flags);
}

bool Answers(const Dravik_Chunk &chunk, const char *symbol) {
    // A throwaway copy, because the call may rewrite it; only the returned flag counts here.
    KV_String text(symbol);
    return chunk.ProcessPlainTextSymbol(text, KV_String(), false);
}

void ExpectRoundTripByteForByte(Dravik_Case &built, Dravik_Case &loaded) {
    // What the program writes is the case as loaded from what it wrote before.
    KV_RegistryFolder written;
    StoreCase(built, written);
    Dravik_Case original;
    LoadCase(written, original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);

    // This text is the reference for the XML leg: it is parsed, loaded into the caller's case,
    // stored again and compared.
    const KV_String xml = CaseFileXmlText(stored);
    ExpectValidDocument(xml);
    KV_RegistryFolder fromXml;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, fromXml, "Dravik Case", TestCaseFileType);
    LoadCase(fromXml, loaded);
    KV_RegistryFolder againXml;
    StoreCase(loaded, againXml);
    EXPECT_TRUE(CaseFileXmlText(againXml) == xml);
    // Compared with the case that has already been through one store and load, not with the one
    // the test built.
    ExpectSameChecksums(original, loaded);

    const KV_String bytes = CaseFileBinaryBytes(stored);
    KV_RegistryFolder fromBinary;
    // The binary leg starts again from the stored folder, not from the XML result, so a loss in
    // the XML leg does not carry over into it.
    fromBinary.ReadFromString(stored.WriteToString());
    Dravik_Case loadedBinary;
    LoadCase(fromBinary, loadedBinary);
    KV_RegistryFolder againBinary;
    StoreCase(loadedBinary, againBinary);
    EXPECT_TRUE(CaseFileBinaryBytes(againBinary) == bytes);
    ExpectSameChecksums(original, loadedBinary);
}

void WriteLinesPNG(const std::string &name, const std::vector<std::vector<KV_Point<double>>> &lines) {
    constexpr int32_t Size = 600, Margin = 20;
    // Inverted limits, so that the first point sets all four.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto &line : lines)
        for (const KV_Point<double> &p : line) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    // One scale serves both axes, which keeps the proportions. For lines spanning 100 by 50 it is
    // 560 / 100 = 5.6. The 1e-9 avoids a division by zero when all points coincide; with no points
    // at all nothing is plotted and the image stays white.
    const double scale = (Size - 2 * Margin) / std::max({x1 - x0, y1 - y0, 1e-9});
    KVIMG_Image image(KVIMG_Size(Size, Size), 24);
    for (int32_t y = 0; y < Size; ++y)
        std::fill_n(image.Get24BPPScanLine_ReadWrite(y), 3 * Size, uint8_t(255));
    const auto plot = [&](double x, double y) {
        // With that scale of 5.6, the point 100, 50 from the lower left corner lands on column 20
        // + 560 = 580 and row 20 + 280 = 300.
        const int32_t px = int32_t(std::lround(Margin + (x - x0) * scale));
        // Scan lines run from the bottom of the image up.
        const int32_t py = int32_t(std::lround(Margin + (y - y0) * scale));
        if (px >= 0 && px < Size && py >= 0 && py < Size)
            std::fill_n(image.Get24BPPScanLine_ReadWrite(py) + 3 * px, 3, uint8_t(0));
    };
    for (const auto &line : lines) {
        // A line of one point has no segment for the loop below to draw, so it is plotted as a
        // dot.
        if (line.size() == 1)
            plot(line[0].x, line[0].y);
        for (size_t i = 1; i < line.size(); ++i) {
            const KV_Point<double> &a = line[i - 1], &b = line[i];
            // Dots are set about a pixel apart: a segment 10 units long at scale 5.6 takes 56
            // steps. The minimum of 1 keeps a segment of no length from dividing by zero.
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * scale));
            for (int k = 0; k <= steps; ++k)
                plot(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
        }
    }
    const std::filesystem::path file = std::filesystem::path(SONDREL_BINARY_DIR) / "demo" / (name + ".png");
    // Made from the file's parent, so a name that itself contains a folder works too. An existing
    // picture of the same name is overwritten.
    std::filesystem::create_directories(file.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(file, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
}

void UseMetres(Dravik_Case &aCase) {
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    // The default unit is changed on a local, unregistered category and takes effect through the
    // setter. Only the short and long distance categories are changed.
    KVPU_PhysicalUnitsCategory shortDistance(metrics->GetUnits_ShortDistance(),
                                             KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    shortDistance.SetDefaultUnits(KV_String("m"));
    metrics->SetUnits_ShortDistance(shortDistance);
    KVPU_PhysicalUnitsCategory longDistance(metrics->GetUnits_LongDistance(),
                                            KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    longDistance.SetDefaultUnits(KV_String("m"));
    metrics->SetUnits_LongDistance(longDistance);
}
} // namespace OperationsTest
