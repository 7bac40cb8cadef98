// Writes the seed corpora of the fuzz targets: for each target a folder of small valid inputs,
// made with the framework's own writers (so the fuzzer starts from the forms the readers expect)
// or copied from the committed fixtures and examples. Usage: fuzz_make_seeds SOURCE_DIR OUT_DIR.

#include "../lib/KVSAF/tests/KVSAFTestEncoder.h"
#include "DAFIFDatasetGenerator.h"
#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_RequiredChunks.h"
#include "FuzzCaseInputs.h"
#include "FuzzSeedTypes.h"
#include "FuzzSupport.h"
#include "InmStudyGenerator.h"
#include "KVFORM_Form.h"
#include "KVFORM_FormFile.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KVZIP_ZLib.h"
#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_Exception.h"
#include "KV_Point.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "Lumara_PlotHandle.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "imgkit.h"
#include "w32_kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the starting inputs of the fuzz targets as a folder per target below this root, which
// main sets from its second argument before any seed is written. Content is put together in memory
// or read from the source tree and stored through Seed, while ready files are copied through
// SeedFile. Writers that can only write to a file use a scratch file directly below the root and
// remove it after copying. Some steps read what earlier ones left under the root, so the order of
// calls in main matters. Where a target takes several files or a choice of reader, its seed holds
// the joined parts or a leading choice byte.
fs::path out;

// Creates the target's folder on first use. A second seed of the same name replaces the first,
// because opening the stream truncates the file.
void Seed(const std::string &target, const std::string &name, const std::string &bytes) {
    fs::create_directories(out / target);
    std::ofstream(out / target / name, std::ios::binary) << bytes;
}

// Keeps the source's file name, so two sources of one name in the same target leave only the later
// copy. A missing source throws from copy_file.
void SeedFile(const std::string &target, const fs::path &file) {
    fs::create_directories(out / target);
    fs::copy_file(file, out / target / file.filename(), fs::copy_options::overwrite_existing);
}

// Takes the length from the string rather than from a terminator, so the zero bytes in binary
// registry streams, grids and deflated data survive the conversion.
std::string Bytes(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

// Most significant byte first, whatever the machine's own order: 9994 is 0x270A and becomes 00 00
// 27 0A.
void PutBE32(std::string &s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((v >> shift) & 0xFF);
}
// Least significant byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
void PutLE32(std::string &s, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        s += char((v >> shift) & 0xFF);
}
// Copies the bit pattern with memcpy, since reading a double through an integer pointer is
// undefined, then writes it low byte first: 1.5 is 0x3FF8000000000000 and ends in the bytes F8 3F.
void PutLE64(std::string &s, double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int shift = 0; shift < 64; shift += 8)
        s += char((v >> shift) & 0xFF);
}

// A shapefile main file of a point and a square with a hole, in the layout the reader expects.
// A small screen video: two PNG key frames, differences and an empty difference.
std::string VideoSeed() {
    // The first argument of each frame rises from 0 to 400 in the order of the calls, and the last
    // two frames leave the trailing arguments to their defaults. Encode comes last because it
    // needs every frame.
    kvsaftest::Video v;
    v.AddKeyFrame(0, v.Filled(10), 1, 2);
    v.AddDifference(100, {kvsaftest::PixelRun(0, 0, {1, 1})}, 2, 2);
    v.AddEmptyDifference(200, 3, 3);
    v.AddKeyFrame(300, v.Filled(40));
    v.AddDifference(400, {kvsaftest::PixelRun(5, 6, {3, 4}), kvsaftest::PixelRun(2, 0, {9})});
    return v.Encode();
}

// Builds the records first, since the file header needs their total size. Record headers and the
// file length are big-endian and counted in 16-bit words, while shape contents are little-endian.
// The point takes 20 bytes and the polygon 212; with two 8-byte record headers the body is 248
// bytes, so the whole file is 348 bytes and its header says 174.
std::string ShapefileSeed() {
    std::vector<std::string> records;
    std::string point;
    PutLE32(point, 1);
    PutLE64(point, 1.5);
    PutLE64(point, 2.5);
    records.push_back(point);
    // Each ring repeats its first point to close itself. The outer square runs clockwise and the
    // inner one counterclockwise, which is how the shapefile format tells a hole from an outer
    // ring.
    const double rings[2][5][2] = {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}},
                                   {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}};
    std::string polygon;
    PutLE32(polygon, 5);
    // The bounding box of the outer ring as minimum x, minimum y, maximum x and maximum y; it must
    // follow the ring coordinates if they change.
    for (double v : {0.0, 0.0, 4.0, 4.0})
        PutLE64(polygon, v);
    PutLE32(polygon, 2);  // parts
    PutLE32(polygon, 10); // points
    // Index of each ring's first point in the shared point list: the outer ring starts at 0 and,
    // having five points, puts the hole at 5.
    PutLE32(polygon, 0);
    PutLE32(polygon, 5);
    for (const auto &ring : rings)
        for (const auto &xy : ring) {
            PutLE64(polygon, xy[0]);
            PutLE64(polygon, xy[1]);
        }
    records.push_back(polygon);
    std::string body;
    for (size_t i = 0; i < records.size(); ++i) {
        // Record numbers start at 1, and the length that follows leaves out this 8-byte header, so
        // the 20-byte point is recorded as 10 words.
        PutBE32(body, uint32_t(i + 1));
        PutBE32(body, uint32_t(records[i].size() / 2));
        body += records[i];
    }
    std::string file;
    PutBE32(file, 9994);
    // Five unused 32-bit fields. With them the fixed header comes to 4 + 20 + 4 + 4 + 4 + 64 = 100
    // bytes, the figure used in the length below.
    file += std::string(20, '\0');
    PutBE32(file, uint32_t((100 + body.size()) / 2));
    PutLE32(file, 1000);
    PutLE32(file, 5);
    for (double v : {0.0, 0.0, 4.0, 4.0, 0.0, 0.0, 0.0, 0.0})
        PutLE64(file, v);
    return file + body;
}

// Low byte first, like the other little-endian writers: 65 becomes 41 00.
void PutLE16(std::string &s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

// A dBase table of one 8-character text field with a row for each shape of ShapefileSeed.
std::string DbaseSeed() {
    // Two rows, because a shapefile's attributes are matched to its shapes by position and
    // ShapefileSeed writes two records. Adding a shape there calls for another row here.
    const char *const rows[] = {"Well", "Lake"};
    constexpr uint16_t FieldLength = 8;
    std::string table;
    table += char(0x03);
    // The year is stored as an offset from 1900, so 0x7C, which is 124, gives 2024.
    table += std::string("\x7c\x01\x02", 3); // last update 2024-01-02
    PutLE32(table, uint32_t(std::size(rows)));
    // Header length: the 32-byte file header, one 32-byte field descriptor and the terminator
    // byte, 65 in all. Each further field would add 32.
    PutLE16(table, 32 + 32 + 1);
    // Record length is the deletion flag plus the field, 9 bytes here, so the two rows take 18
    // bytes after the header.
    PutLE16(table, 1 + FieldLength);
    table += std::string(20, '\0');
    // The descriptor adds up to 32 bytes: 11 for the zero-padded name, 1 for the type, 4 reserved,
    // 1 for the field length, 1 for the decimals and 14 reserved.
    std::string name = "NAME";
    name.resize(11, '\0');
    table += name + 'C' + std::string(4, '\0') + char(FieldLength) + '\0' + std::string(14, '\0');
    table += char(0x0d);
    for (const char *row : rows) {
        std::string value = row;
        // Text fields have a fixed width, so "Well" is padded with four spaces. The space put in
        // front of the value marks the row as not deleted.
        value.resize(FieldLength, ' ');
        table += ' ' + value;
    }
    table += char(0x1a);
    return table;
}

// A small form of a title over a row of two cells, written by the form writer.
void FormSeed() {
    // The tree is assembled from the top down, with each new element handed to its parent and none
    // deleted here. The cell text "< 65" carries a character that XML has to escape.
    auto *root = new KVFORM_FormElement;
    auto *title = new KVFORM_FormElement;
    title->ElementType = KVFORM_FormElement::ContentElement;
    title->Content = "Noise Contours";
    root->AddAsLastChild(title);
    auto *row = new KVFORM_FormElement;
    row->TileDirection = KVFORM_FormElement::TileHorizontally;
    root->AddAsLastChild(row);
    for (const char *text : {"65 dB and up", "< 65"}) {
        auto *cell = new KVFORM_FormElement;
        cell->ElementType = KVFORM_FormElement::ContentElement;
        cell->Content = text;
        row->AddAsLastChild(cell);
    }
    // The form is written to a file directly below the output root, copied into its target folder
    // and then removed, so that no stray file stays beside the target folders. The root is created
    // first because the writer may run before any seed has made it.
    const fs::path file = out / "legend.kvform";
    fs::create_directories(out);
    KVFORM_WriteForm(KV_FileName(FuzzProgramName(file).c_str()), KVFORM_Form(root));
    SeedFile("form_file", file);
    fs::remove(file);
}

// Every seed of one target is a seed of another too, under the first target's name and its own.
void SeedAlso(const std::string &target, const std::string &from) {
    // The source target must have its seeds already, since its folder is listed here. The prefix
    // keeps equal names apart: the image targets all use "8bit", which arrive as "image_bmp-8bit",
    // "image_png-8bit" and so on.
    fs::create_directories(out / target);
    for (const fs::directory_entry &entry : fs::directory_iterator(out / from))
        fs::copy_file(entry.path(), out / target / (from + "-" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
}

// Reads in binary mode so that line ends and zero bytes stay as they are. A file that cannot be
// opened gives an empty string, whereas SeedFile throws for a missing one.
std::string ReadBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The aircraft databases (flyover, then static and the code table) and the outside models' lists,
// each behind the byte that chooses its list.
void AircraftDataSeeds(const fs::path &source) {
    const fs::path data = source / "data/aircraft";
    // Three files become one input through nested joins: the flyover data first, then a second
    // part that is itself the join of the static data and the code table. The target has to split
    // in the same nesting.
    Seed("noisefile", "tessam",
         FuzzJoin(ReadBytes(data / "FLIGHT01.DAT"),
                  FuzzJoin(ReadBytes(data / "STATIC01.DAT"),
                           ReadBytes(data / "Old-to-New Aircraft Code Table.txt"))));
    Seed("noisefile", "rivvel", FuzzJoin(ReadBytes(data / "Flight02.dat"), std::string()));
    // The choice byte is a char added to a std::string, which prepends one byte even when it is
    // zero. The right-hand side must be a std::string, because adding a char to a plain literal
    // would only move a pointer.
    Seed("outside_aircraft", "orvat", '\0' + FuzzJoin(ReadBytes(data / "Example Orvat Aircraft.txt"), ""));
    Seed("outside_aircraft", "kaldo", '\1' + ReadBytes(data / "Kaldo Aircraft.txt"));
    Seed("outside_aircraft", "brisan", '\2' + ReadBytes(source / "data/gunnery/Aircraft.csv"));
}

// The shipped plots without their indentation (which makes them longer than the fuzzer's inputs),
// each also in the older binary form, and the shipped map display scheme.
void PlotSeeds(const fs::path &source) {
    const fs::path data = source / "data/plotter";
    for (const char *name : {"Sample Plot - Contours.lmr", "Sample Plot - Map Overlay.lmr"}) {
        std::ifstream in(data / name, std::ios::binary);
        std::string flat;
        // A line of blanks alone makes find_first_not_of return npos, and the min turns that into
        // the line's length, so substr yields an empty string instead of throwing. A line of two
        // tabs and "<a>" gives position 2 and keeps "<a>".
        for (std::string line; std::getline(in, line);)
            flat += line.substr(std::min(line.find_first_not_of(" \t"), line.size())) + "\n";
        Seed("plot_file", name, flat);
        // The binary form is derived from the flattened text: it is loaded into a registry folder,
        // and the folder's binary stream is put behind the plot file marker and version text. Both
        // seeds of a plot therefore hold the same document.
        KV_RegistryFolder folder;
        KVXREG_LoadFolderFromStringInXMLFormat(KV_String(flat.c_str()), folder, TESSAM_PlotDocumentTypeName,
                                               TESSAM_GetPlotDocumentTypeUID());
        Seed("plot_file", std::string("binary ") + name,
             Bytes(Lumara_GetBinaryPlotFileMarker()) + " 4.0 Binary" + Bytes(folder.WriteToString()));
    }
    SeedFile("map_display_scheme", data / "Default.MapFormattingScheme");
}

// Responses of the loopback server, behind the byte that chooses how the download is asked for.
void DownloadSeeds() {
    // The leading byte holds the request flags of the download target: 1 asks for a file, 2 for
    // raw mode and 4 for a conditional request. The responder sends everything after that byte
    // unchanged, so a stated Content-Length has to match the body, as 5 does for "hello".
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    Seed("download", "200-memory", '\0' + ok + "Content-Length: 5\r\n\r\nhello");
    Seed("download", "200-file", '\1' + ok + "Content-Length: 5\r\nETag: \"e\"\r\n\r\nhello");
    Seed("download", "chunked", '\0' + ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
    // With neither a length nor chunked coding, the body ends when the responder closes the
    // connection, which it does after each response.
    Seed("download", "until-close", '\1' + ok + "Last-Modified: Mon, 28 Dec 2026 10:00:00 GMT\r\n\r\nbody");
    // The byte is made as a string because what follows is a plain literal, and a char added to
    // that would be pointer arithmetic. The responder gives the same answer to each connection, so
    // following the redirection brings another redirection.
    Seed("download", "redirect",
         std::string(1, '\0') + "HTTP/1.1 302 Found\r\nLocation: http://other.invalid/next\r\n"
                                "Content-Length: 0\r\n\r\n");
    // 5 is 1 + 4, a conditional request into a file, so the 304 answers an If-None-Match header
    // that was really sent.
    Seed("download", "not-modified",
         std::string(1, '\5') + "HTTP/1.1 304 Not Modified\r\nETag: \"x\"\r\n\r\n");
    Seed("download", "missing",
         std::string(1, '\1') + "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!");
}

// The kept findings and hostile inputs of every target start its corpus too.
void RegressionSeeds(const fs::path &source) {
    // The name of each folder is taken as the target's name, and files lying beside the folders
    // are skipped. A regression file replaces a generated seed of the same name.
    for (const fs::directory_entry &target : fs::directory_iterator(source / "fuzz/regressions"))
        if (target.is_directory())
            for (const fs::directory_entry &entry : fs::directory_iterator(target.path()))
                SeedFile(target.path().filename().string(), entry.path());
}

// Holds values that strain the readers of both the binary and the XML form: a negative number, an
// unsigned one above the signed 32-bit range, one that needs 41 bits, and text with characters XML
// must escape. The fraction 0.125 is exact in binary. A subfolder and a sequence of mixed item
// types add nesting.
KV_RegistryFolder SampleFolder() {
    KV_RegistryFolder root;
    KV_SetInt32(&root, "count", -7);
    KV_SetUInt32(&root, "mask", 0xdeadbeef);
    KV_SetInt64(&root, "big", int64_t(1) << 40);
    KV_SetDouble(&root, "ratio", 0.125);
    KV_SetBool(&root, "on", true);
    KV_SetString(&root, "name", "A case & its <name>");
    KV_SetDate(&root, "day", KV_Date(2, 2, 2024));
    KV_SetTime(&root, "at", KV_Time(13, 45, 25, 45));
    KV_SetElapsedTime(&root, "took", KV_ElapsedTime(1, 5000));
    KV_SetPoint(&root, "where", KV_Point<double>(1.5, -2.5));
    KV_RegistryFolder *sub = root.AddFolder("sub");
    KV_SetString(sub, "inner", "text");
    auto *sequence = new KV_RegistryItemSequence;
    sequence->AddItem(new KV_RegInt32(1));
    sequence->AddItem(new KV_RegString("two"));
    root.AddNewItem("list", sequence);
    return root;
}

void ImageSeeds() {
    imgkit_initialize(nullptr);
    // A width of 17 makes rows that are not a multiple of four bytes, so the BMP rows need
    // padding: 17 bytes grow to 20 at 8 bits, and 51 grow to 52 at 24 bits.
    for (int bits : {8, 24}) {
        IMGKIT_IMAGE img{};
        if (imgkit_allocimage(&img, 17, 9, bits) != 0)
            continue;
        imgkit_setimage(&img, 0x40);
        const std::string tag = std::to_string(bits) + "bit";
        IMGKIT_BLOCK block{};
        // The save call is evaluated as an argument, so the block is already filled when this body
        // runs. The block is freed and cleared whether or not the save succeeded, which leaves it
        // ready for the next format; a failed save just leaves out that seed.
        auto keep = [&](const char *target, int st) {
            if (st == 0)
                Seed(target, tag, std::string(reinterpret_cast<char *>(block.data), block.size));
            imgkit_freeblock(&block);
            block = IMGKIT_BLOCK{};
        };
        keep("image_bmp", imgkit_savebmptobuffer(&img, 0, &block));
        // GIF stores palette indexes of at most 8 bits, so the 24-bit image is not offered to it.
        if (bits == 8)
            keep("image_gif", imgkit_savegiftobuffer(&img, &block));
        keep("image_jpeg", imgkit_savejpgtobuffer(&img, 75, &block));
        keep("image_png", imgkit_savepngtobuffer(&img, &block));
        keep("image_tiff", imgkit_savetiftobuffer(&img, &block));
        // TGA is saved to a file instead of a block, so it goes through a scratch file below the
        // output root. The bit depth in the name keeps the two seeds apart in the target folder.
        const fs::path tga = out / ("seed-" + tag + ".tga");
        fs::create_directories(out);
        if (imgkit_savetga(FuzzProgramName(tga).c_str(), &img, 0) == 0) {
            SeedFile("image_tga", tga);
            fs::remove(tga);
        }
        imgkit_freeimage(&img);
    }
}

// --- The case editor's readers ---

// The case editor's readers check aircraft against the model folders' data: the generator runs as
// a program of the built suite tree, its name moved there before any static object reads it.
struct BuiltSuiteTreeRoot {
    BuiltSuiteTreeRoot() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/fuzz_make_seeds").c_str());
    }
};
// Priorities up to 100 are reserved for the implementation, so 101 is the earliest a program may
// ask for. Objects without a priority, in this or another source file, are constructed after it.
__attribute__((init_priority(101))) BuiltSuiteTreeRoot Root;

// The folder of the case editor's test fixtures of the name, wherever below editor/ it lies.
fs::path EditorTestData(const fs::path &source, const std::string &name) {
    // Both the folder's name and its parent's name "data" must match, so a folder "runs" elsewhere
    // is passed over. The first match is returned and the walk has no fixed order, so a fixture
    // name should occur only once below editor/.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(source / "editor"))
        if (entry.is_directory() && entry.path().filename() == name &&
            entry.path().parent_path().filename() == "data")
            return entry.path();
    throw KV_Exception("No fixtures", "No folder data/" + KV_String(name.c_str()) + " below editor/.");
}

// The extension includes its dot and is compared with case, and subfolders are not entered. The
// prefix carries a target's choice byte and defaults to nothing.
void SeedEach(const std::string &target, const fs::path &folder, const std::string &extension,
              const std::string &prefix = std::string()) {
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            Seed(target, entry.path().filename().string(), prefix + ReadBytes(entry.path()));
}

// A case in both forms, written by the case file's own writer: the XML document, the binary file,
// and the registry stream the binary file holds deflated behind its header.
void CaseSeed(const std::string &name, Dravik_Case &aCase) {
    const fs::path xml = out / ("seed-" + name + ".xml"), binary = out / ("seed-" + name + ".case");
    fs::create_directories(out);
    Dravik_SaveCase(KV_FileName(FuzzProgramName(xml).c_str()), aCase, Dravik_CaseFileFormat_XML);
    Dravik_SaveCase(KV_FileName(FuzzProgramName(binary).c_str()), aCase, Dravik_CaseFileFormat_Binary);
    const std::string document = ReadBytes(xml), file = ReadBytes(binary);
    fs::remove(xml);
    fs::remove(binary);
    // The binary file is a plain header text followed by deflated data. Cutting off exactly the
    // header's length leaves what ZLib_Inflate needs, so this depends on the writer and
    // Dravik_GetBinaryFileFormatHeaderText agreeing.
    const size_t header = size_t(Dravik_GetBinaryFileFormatHeaderText().GetLength());
    const KV_String stream = ZLib_Inflate(KV_String(file.data() + header, int32_t(file.size() - header)));
    // The stream is seeded inflated, so that a changed byte reaches the registry reader instead of
    // breaking the compression. The import target gets the complete files, each behind its choice
    // byte.
    Seed("case_xml", name, document);
    Seed("case_binary", name, Bytes(stream));
    Seed("case_import", name + "-xml", '\3' + document);
    Seed("case_import", name + "-binary", '\1' + file);
}

void CaseSeeds(const fs::path &source) {
    Dravik_Case fresh;
    // A newly constructed case is given its required chunks before it is saved; the example below
    // comes from a file and is saved as loaded.
    Dravik_InsureRequiredChunksPresent(fresh);
    CaseSeed("new", fresh);
    Dravik_Case example;
    Dravik_LoadCase(KV_FileName(FuzzProgramName((source / "examples/case/Example Field.dravik")).c_str()),
                    example);
    CaseSeed("example", example);
}

// A deck line with texts placed at 1-based columns, numbers right-aligned in ten columns.
struct DeckLine {
    std::string Text;
    // Grows the line with spaces when the text would reach past its end, then overwrites in place,
    // so fields can be set in any order. Placing 16 characters at column 21 makes the line at
    // least 20 + 16 = 36 long. Returning the line itself lets calls be chained.
    DeckLine &At(size_t column, const std::string &text) {
        if (Text.size() < column - 1 + text.size())
            Text.resize(column - 1 + text.size(), ' ');
        Text.replace(column - 1, text.size(), text);
        return *this;
    }
    // Takes the field's last column, which must be at least 10. With last 30 and "1786000", three
    // spaces and the seven digits fill columns 21 to 30. A value may have at most ten characters,
    // because the unsigned subtraction would wrap for a longer one.
    DeckLine &Num(size_t last, const std::string &value) {
        return At(last - 9, std::string(10 - value.size(), ' ') + value);
    }
};

// A version-2 route deck of every section, around 35.25 N 116.5 W (UTM zone 11, in feet).
std::string Rivvel2Seed() {
    // The two pairs span a square of 20,000 feet that the sections share. In the deck, counts come
    // before their lists: the 4 under Alpha is followed by four corners, so a changed list needs
    // its count changed too. Alpha, IR-1 and LOW are defined before the operations sections refer
    // to them by name.
    const std::string e = "1786000", n = "12800000", e2 = "1806000", n2 = "12820000";
    const std::vector<std::string> lines = {
        "SETUP PARAMETERS",
        "",
        DeckLine().Num(10, "1000").Text,
        "",
        "",
        DeckLine().Num(10, "59").Num(20, "70").Num(30, "22").Text,
        DeckLine().Num(10, "65").Text,
        "LOCATION",
        DeckLine().At(1, " 35 00 00.0000 N").At(21, "117 00 00.0000 W").Text,
        DeckLine().At(1, " 35 30 00.0000 N").At(21, "116 00 00.0000 W").Text,
        DeckLine().Num(10, "2000").Text,
        "LDNMR",
        "AVOIDANCE",
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "School").Num(30, e).Num(40, n).Num(50, "3000").Num(60, "1500").Text,
        "SPECIFIC POINT",
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "Ranch").Num(30, e2).Num(40, n).Text,
        "MOA SPECIFICATION",
        "Alpha",
        DeckLine().Num(10, "4").Text,
        DeckLine().Num(10, e).Num(20, n).Text,
        DeckLine().Num(10, e2).Num(20, n).Text,
        DeckLine().Num(10, e2).Num(20, n2).Text,
        DeckLine().Num(10, e).Num(20, n).Text,
        DeckLine().Num(10, "500").Num(20, "18000").Text,
        "TRACK SPEC",
        "IR-1",
        DeckLine().Num(10, "2").Text,
        DeckLine().At(1, "LW").Num(20, e).Num(30, n).Num(40, "2000").Num(50, "3000").Num(60, "300").Text,
        DeckLine().At(1, "NS").Num(20, e2).Num(30, n2).Num(40, "4000").Num(60, "800").Text,
        "MISSION",
        "LOW",
        DeckLine().Num(10, "16").Num(20, "450").Num(30, "85").Text,
        DeckLine().Num(10, "1").Text,
        DeckLine().Num(10, "500").Num(20, "2000").Num(30, "60").Text,
        "MOA OPS",
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "Alpha").Num(40, "50").Text,
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "LOW").Num(20, "600").Num(30, "60").Num(40, "24").Num(50, "30").Text,
        "TRACK OPS",
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "IR-1").Num(40, "100").Text,
        DeckLine().Num(10, "1").Text,
        DeckLine().At(1, "LOW").Num(20, "240").Num(30, "24").Num(40, "12").Num(50, "99").Text,
        "END"};
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// One dataset of each DAFIF element near the targets' reference point, from the tests' generator.
void DAFIFSeeds() {
    namespace fx = dafif_fixture;
    // Rows of different tables belong together by identifier: KA01 ties the runway to its
    // airfield, H01 the pad to its heliport, M1 and M2 the segments to their areas, and IR001 the
    // points to their route. Changing one side alone would leave the other without its partner.
    const double lon = FuzzDAFIFLongitude, lat = FuzzDAFIFLatitude;
    fx::Table airfields = fx::AirfieldTable();
    airfields.Rows.push_back(fx::Airfield("KA01", "DOBBINS ARB", "MGE", "KMGE", "1068", "W005100", lon, lat));
    fx::Table runways = fx::RunwayTable();
    runways.Rows.push_back(fx::Runway("KA01", "29", "11", "150", lon - 0.01, lat, lon + 0.01, lat));
    fx::Table heliports = fx::HeliportTable();
    heliports.Rows.push_back(fx::Heliport("H01", "FIELD HELIPORT", "KH01", lon, lat));
    fx::Table pads = fx::PadTable();
    pads.Rows.push_back(fx::Pad("H01", "1", lon + 0.001, lat));
    fx::Table navaids = fx::NavAidTable();
    navaids.Rows.push_back(fx::NavAid("ABC", "4", "SOME TOWN", lon + 0.02, lat));
    fx::Table waypoints = fx::WaypointTable();
    waypoints.Rows.push_back(fx::Waypoint("WP1", "A WAYPOINT", "K7", "H", lon, lat + 0.02));
    fx::Table segments = fx::SegmentTable();
    // The square contributes several boundary rows under M1, while the circle below needs a single
    // row, so straight and curved borders are both present.
    for (const fx::Row &row : fx::Square("M1", "A", {lon - 0.05, lat - 0.05}, {lon + 0.05, lat + 0.05}))
        segments.Rows.push_back(row);
    segments.Rows.push_back(fx::Circle("M2", "A", 1, {lon, lat}, 5));
    fx::Table areas = fx::AirspaceTable();
    areas.Rows.push_back(
        fx::Airspace("M1", "A", "M", "ALPHA MOA", "K7", "ZTL", "ATLANTA", "FL180", "5000MSL"));
    areas.Rows.push_back(
        fx::Airspace("M2", "A", "M", "BRAVO MOA", "K7", "ZTL", "ATLANTA", "10000MSL", "SFC"));
    fx::Table routes = fx::RouteTable();
    routes.Rows.push_back({"IR001", "ACT", "UNIT", "0700-2200", "K7", "202401"});
    // The points form a chain through their second and third values: A leads to B, B to C, and C
    // has an empty successor that ends the route.
    fx::Table points = fx::RoutePointTable();
    points.Rows.push_back(
        fx::RoutePointRow({"IR001", "A", "B", "B", "500AGL", "4", "4", "H", {lon - 0.1, lat}, "", ""}));
    points.Rows.push_back(
        fx::RoutePointRow({"IR001", "B", "C", "B", "500AGL", "4", "4", "H", {lon, lat + 0.05}, "3", "R"}));
    points.Rows.push_back(
        fx::RoutePointRow({"IR001", "C", "", "B", "1000AGL", "4", "4", "H", {lon + 0.1, lat}, "", ""}));
    // The vectors hold pointers to the local tables above, which outlive them. The order within
    // each list is the order in which the texts are joined, so it has to match the order the
    // target splits them into.
    const std::pair<FuzzDAFIFElement, std::vector<const fx::Table *>> datasets[] = {
        {FuzzDAFIF_Airfield, {&airfields}},
        {FuzzDAFIF_Runways, {&airfields, &runways}},
        {FuzzDAFIF_VTOLPads, {&heliports, &pads}},
        {FuzzDAFIF_NavAids, {&navaids}},
        {FuzzDAFIF_Waypoints, {&waypoints}},
        {FuzzDAFIF_OperatingAreas, {&segments, &areas}},
        {FuzzDAFIF_TrainingRoutes, {&points, &routes}},
    };
    for (const auto &[element, tables] : datasets) {
        std::vector<std::string> texts;
        for (const fx::Table *table : tables)
            texts.push_back(fx::TableText(*table));
        // The element's number serves both as the seed's name and as the choice byte in front of
        // the joined tables.
        Seed("dafif", std::to_string(int(element)), char(element) + FuzzJoinAll(texts));
    }
}

// The tests' small INM study, each table in the target's order.
void INMSeeds() {
    // The study is written as real files below the output root, read back and removed, so its
    // folder does not remain among the target folders.
    const fs::path root = out / "inm-study";
    const inm_fixture::StudyPaths paths = inm_fixture::WriteStudy(root, inm_fixture::SmallStudy());
    // Tables are stored by their enum value, not by their order in the list below, because the INM
    // target picks its split parts with the same enum. One missing from the list would stay an
    // empty part.
    std::vector<std::string> tables(FuzzINM_NumTables);
    const std::pair<FuzzINMTable, fs::path> files[] = {
        {FuzzINM_LocPts, paths.StudyFolder / "loc_pts.dbf"},
        {FuzzINM_Runway, paths.StudyFolder / "runway.dbf"},
        {FuzzINM_RwyEnd, paths.StudyFolder / "rwy_end.dbf"},
        {FuzzINM_Track, paths.StudyFolder / "track.dbf"},
        {FuzzINM_TrkSegs, paths.StudyFolder / "trk_segs.dbf"},
        {FuzzINM_StudyProfPts, paths.StudyFolder / "prof_pts.dbf"},
        {FuzzINM_OpsCalc, paths.CaseOpsCalc},
        {FuzzINM_SystemProfPts, paths.SystemProfPts},
    };
    for (const auto &[table, file] : files)
        tables[table] = ReadBytes(file);
    fs::remove_all(root);
    Seed("inm", "small-study", FuzzJoinAll(tables));
}

// The terrain sources' files behind the byte of their kind; the GridFloat and NLCD sets as the
// terrain tests' generator writes them, the grids (in both file generations) and the DLG file from
// the examples.
void TerrainSeeds(const fs::path &source) {
    // Puts the kind's byte in front of the joined files. The order of the files given is part of
    // the format, since the joined parts carry no names here.
    const auto seed = [](FuzzTerrainKind kind, const std::string &name,
                         const std::vector<std::string> &files) {
        Seed("terrain_source", name, char(kind) + FuzzJoinAll(files));
    };
    seed(FuzzTerrain_ELV, "range.elv", {ReadBytes(source / "examples/gunnery/range.elv")});
    // Reads the seeds of another target from the output folder, so main must have written the
    // version 2 grids before it reaches this step.
    for (const fs::directory_entry &grid : fs::directory_iterator(out / "grid_srgf"))
        seed(FuzzTerrain_ELV, "srgf-" + grid.path().filename().string(), {ReadBytes(grid.path())});
    seed(FuzzTerrain_IMP, "demo.imp", {ReadBytes(source / "models/airfield/tests/data/demo.imp")});
    seed(FuzzTerrain_DLG, "hilhp01.dlg", {ReadBytes(source / "examples/terrain/hilhp01.dlg")});
    // Four 16-bit heights, enough for a grid of 2 by 2. HGT files are big-endian, so each pair of
    // bytes reads as 0x0102, or 258.
    std::string hgt;
    for (int i = 0; i < 4; ++i)
        hgt += std::string("\x01\x02", 2);
    seed(FuzzTerrain_SRTM, "tiny.hgt", {hgt});
    std::string flt;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // One cell in the middle row holds the header's NODATA value, and the others rise from
            // 50 at the first cell to 50 + 1.5 + 0.5 = 52 at the last. The floats are copied in
            // the machine's byte order, which has to be little-endian to agree with LSBFIRST in
            // the header.
            const float v = r == 1 && c == 1 ? -9999.0f : 50 + 0.5f * c + 0.25f * r;
            flt.append(reinterpret_cast<const char *>(&v), sizeof v);
        }
    // The counts must match the loops above: 4 columns by 3 rows of 4-byte floats make 48 bytes.
    const std::string hdr =
        "ncols         4\r\nnrows         3\r\nxllcorner     -84.3\r\nyllcorner     33.4\r\n"
        "cellsize      0.01\r\nNODATA_value  -9999\r\nbyteorder     LSBFIRST\r\n";
    seed(FuzzTerrain_NED, "gridfloat", {flt, hdr});
    std::string bil;
    const uint8_t classes[] = {11, 41, 21, 0, 127, 90};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            bil += char(classes[(r + c) % 6]);
    const std::string prj =
        "Projection    ALBERS\r\nDatum         NAD83\r\nSpheroid      GRS80\r\nUnits         "
        "METERS\r\nZunits        NO\r\nXshift        0.0\r\nYshift        0.0\r\nParameters\r\n"
        "  29 30  0.0 /* 1st standard parallel\r\n  45 30  0.0 /* 2nd standard parallel\r\n"
        " -96  0  0.0 /* central meridian\r\n  23  0  0.0 /* latitude of projection's origin\r\n"
        "0.0 /* false easting (meters)\r\n0.0 /* false northing (meters)\r\n";
    // Describes the bytes built above: one band of 8 bits and 4 columns gives 4 bytes to a row,
    // and 3 rows give 12 bytes. A different grid size needs the row byte counts changed as well.
    const std::string bilHdr =
        "BYTEORDER      M\r\nLAYOUT         BIL\r\nNROWS          3\r\nNCOLS          4\r\n"
        "NBANDS         1\r\nNBITS          8\r\nBANDROWBYTES   4\r\nTOTALROWBYTES  4\r\n"
        "BANDGAPBYTES   0\r\nNODATA         0\r\nULXMAP         1000000\r\n"
        "ULYMAP         1200000\r\nXDIM           30\r\nYDIM           30\r\n";
    seed(FuzzTerrain_NLCD, "nlcd", {bil, prj, bilHdr});
}

// The operations, flight-noise and static-noise decks the OPX file joins, and the route model's
// input with its noise deck; the long noise decks keep their first lines and their end.
void ModelInputPartSeeds(const fs::path &source) {
    const fs::path decks = source / "examples/preprocessors";
    // Cuts by characters, so the last line may be incomplete; a shorter file is kept whole.
    const std::string flight = ReadBytes(decks / "flight.o10").substr(0, 3000);
    // The cut can fall in the middle of a line and loses the deck's end, so a line break comes
    // first and the end marker is put back on a line of its own.
    const std::string statics = ReadBytes(decks / "static.o11").substr(0, 3000) + "\nENDNOISE\n";
    Seed("model_input_parts", "airfield",
         FuzzJoinAll({ReadBytes(source / "examples/airfield/demo.ops"), flight, statics}));
    // The route model has only two files, so an empty third part keeps the same number of parts as
    // the airfield seed.
    Seed("model_input_parts", "route",
         FuzzJoinAll({ReadBytes(EditorTestData(source, "runs") / "airspace.ins"),
                      ReadBytes(decks / "route.o10").substr(0, 3000), std::string()}));
}

void EditorReaderSeeds(const fs::path &source) {
    CaseSeeds(source);
    // The prefix is built by count because a string made from a literal "\0" would be empty. Byte
    // 0 goes in front of .ops files and byte 1 in front of .opx files.
    SeedEach("ops", EditorTestData(source, "ops"), ".ops", std::string(1, '\0'));
    SeedEach("ops", EditorTestData(source, "ops"), ".opx", std::string(1, '\1'));
    Seed("ops", "demo.ops", '\0' + ReadBytes(source / "examples/airfield/demo.ops"));
    SeedEach("dvk", EditorTestData(source, "dvk"), ".dvk");
    Seed("rivvel2", "every-section", Rivvel2Seed());
    SeedFile("rivvel3", source / "examples/route/example.inx");
    SeedFile("rivvel3", EditorTestData(source, "runs") / "airspace.ins");
    SeedFile("rivvel_code_table", source / "data/aircraft/Rivvel Old-to-New Aircraft Code Table.txt");
    DAFIFSeeds();
    INMSeeds();
    // The layout bytes: the profile name in column 1, the counts in 2, 3 and 4, the linked name in 5,
    // names of up to 16 characters, three daily periods.
    SeedEach("spreadsheet", EditorTestData(source, "spreadsheets"), ".xml",
             std::string("\x10\x32\xf4\xf1", 4));
    // Depends on the version 2 grid seeds, which main writes before it calls this function.
    TerrainSeeds(source);
    ModelInputPartSeeds(source);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path source = argv[1];
    out = argv[2];
    // As a program does first thing: the writers' temporary files need the program's instance.
    KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
    // A KV_Exception from any step ends the run with exit code 1, and the seeds written up to then
    // stay in place.
    try {
        const KV_RegistryFolder folder = SampleFolder();
        Seed("registry_binary", "sample", Bytes(folder.WriteToString()));
        KV_String xml;
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(xml), folder, FuzzRegistryType,
                                             FuzzRegistryUID());
        // One document serves three targets, since it is a registry, a well-formed document and a
        // candidate for validation at once.
        for (const char *target : {"registry_xml", "xml_document", "xml_validated"})
            Seed(target, "registry", Bytes(xml));
        // Packs many XML constructs into a few lines: a document type with an internal entity,
        // both quote styles, a comment, a processing instruction, a CDATA section, and the
        // character reference &#65;, which stands for "A".
        Seed("xml_document", "features",
             "<?xml version='1.0'?>\n<!DOCTYPE a [<!ENTITY e 'entity text'>]>\n"
             "<a x='1' y=\"&amp;\"><!-- note --><?pi data?><b>&e;&#65;</b><![CDATA[<raw>]]></a>\n");
        SeedFile("xml_dtd", source / "lib/KVXREG/KVXREG_RegistryDTD.dtd");
        Seed("inflate", "registry", Bytes(ZLib_Deflate(xml, ZLib_DeflateOptions())));
        SeedFile("dbase", source / "lib/KVDBF/tests/data/outside.dbf");
        SeedFile("dlg", source / "lib/KVGIS/tests/data/lakes_lf.dlg");
        SeedFile("dlg", source / "lib/KVGIS/tests/data/lakes_80.dlg");
        SeedFile("dxf", source / "lib/KVGIS/tests/data/sections.dxf");
        SeedFile("worldfile", source / "lib/KVGIS/tests/data/quadrants.pgw");
        SeedFile("worldfile", source / "lib/KVGIS/tests/data/strip.tfw");
        SeedFile("cadrg_toc", source / "lib/KVGIS/tests/data/cadrg/A.TOC");
        SeedFile("cadrg_toc", source / "lib/KVGIS/tests/data/cadrg/A_NITF.TOC");
        SeedFile("cadrg_frame", source / "lib/KVGIS/tests/data/cadrg/FRAMES/C0R0PLLE.TL1");
        ImageSeeds();
        SeedFile("image_bmp", source / "platform/resources/tests/data/tiny.bmp");
        for (const char *grid : {"examples/gunnery/range.elv", "models/airfield/tests/data/demo.elv",
                                 "models/airfield/tests/data/demo.imp"})
            SeedFile("grid_srbgf1p1", source / grid);
        // The grid is read once, and the same tree is then written in both version 2 forms, so the
        // two seeds differ only in their encoding.
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(KV_FileName(FuzzProgramName((source / "examples/gunnery/range.elv")).c_str()),
                               tree);
        for (auto [form, name] :
             {std::pair{SRGF_StreamWriter_Binary, "binary"}, std::pair{SRGF_StreamWriter_ASCII, "ascii"}}) {
            KV_String grid;
            KV_SeekableStreamSink sink = KV_CreateStringStreamSink(grid);
            SRGF_WriteToSRGFFormatStream(sink, tree, form);
            Seed("grid_srgf", name, Bytes(grid));
        }
        // The first line is the mark that names this format. After it come 100 values, ten to a
        // line, that climb from 40 to 52 and start over: k = 12 gives 52 and k = 13 gives 40
        // again.
        std::string text = "/* GRID VALUES\n";
        for (int k = 0; k < 100; ++k)
            text += std::to_string(40 + k % 13) + (k % 10 == 9 ? "\n" : " ");
        Seed("grid_legacy_text", "values", text);
        // The table's two rows pair up with the two shapes, and the main file comes first in the
        // join.
        Seed("shapefile", "point-and-holed-square", FuzzJoin(ShapefileSeed(), DbaseSeed()));
        FormSeed();
        for (const char *world : {"quadrants.pgw", "strip.tfw"})
            SeedFile("georaster", source / "lib/KVGIS/tests/data" / world);
        SeedFile("markup", source / "lib/KVFO/tests/data/RunwayReport.xml");
        for (const fs::directory_entry &entry : fs::directory_iterator(source / "lib/noisedata/tests/data"))
            if (entry.path().extension() == ".poi")
                SeedFile("poi", entry.path());
        SeedFile("rivvel_log", source / "lib/noisedata/tests/data/rivvel_small.txt");
        for (const char *run :
             {"lib/noisedata/tests/data/good.run", "lib/noisedata/tests/data/editor_long_names.run",
              "examples/airfield/demo.run"})
            SeedFile("run_file", source / run);
        Seed("configuration_file", "binary", Bytes(folder.WriteToString()));
        Seed("configuration_file", "registry", Bytes(xml));
        // Runs after ImageSeeds and the tiny bitmap, because it copies what those folders hold at
        // this point. Regression files are added later and so are not carried over.
        for (const char *image : {"image_bmp", "image_gif", "image_jpeg", "image_png", "image_tiff"})
            SeedAlso("image_loader", image);
        // The seed's name drops a leading "#", while its content keeps it, so "#abc" is stored in
        // a file called "abc".
        for (const char *colour : {"red", "LightGray", "12,34,56", "#abc", "#a0B1c2", " 255 , 0 , 128 "})
            Seed("color_description", colour[0] == '#' ? colour + 1 : colour, colour);
        Seed("video", "keys-and-differences", VideoSeed());
        AircraftDataSeeds(source);
        PlotSeeds(source);
        EditorReaderSeeds(source);
        DownloadSeeds();
        // Comes last, so a kept regression file takes the place of a generated seed that has the
        // same name.
        RegressionSeeds(source);
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", e.GetNameAndDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
