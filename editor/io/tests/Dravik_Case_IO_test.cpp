// The case file: both forms round-trip a case holding every registered chunk type with every
// stored value changed, byte for byte; the binary form is the header and one zlib stream that an
// outside zlib inflates; the XML form validates against the registry DTD; files are recognised by
// content; old and damaged files are read or refused as they should be; and a save that fails
// leaves the old file alone.

#include "../../../lib/tests/OrdinaryUserFileChecks.h"
#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_EarlierFileKeys.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_KeptFileParts.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "FlightProfileTestSupport.h"

#include "KVLOW_WIN_Core.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KVZIP_ZLib.h"
#include "KV_Array.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistrySequence.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include "SondrelProgramText.h"
#include "SondrelRegistryTextDamage.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
KV_UID Id(uint32_t n) {
    return KV_UID(0xca5e0000 + n, 0x1f, 0x2e, 0x3d);
}

// A folder of its own for each test, removed afterwards.
class CaseIO : public ::testing::Test {
protected:
    fs::path Folder;
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A test of a table of shards is named "Test/N": one folder all the same.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        Folder = fs::temp_directory_path() / ("dravik_case_io_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // As in the window programs, a failed system call is thrown to its caller.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
    void TearDown() override {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
        fs::permissions(Folder, fs::perms::owner_all);
        fs::remove_all(Folder);
    }
    std::string Path(const std::string &name) const { return (Folder / name).string(); }
    // The case of every module as the editor saves it and opens it again, into saved.
    void SaveAndOpenEveryModuleCase(Dravik_Case &saved) const;
};

// A file of the test's folder (a path of the system) as the programs name it.
KV_FileName Name(const std::string &path) {
    return KV_FileName(sondrel_test::ProgramText(path).c_str());
}

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::set<std::string> FilesIn(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Changes every stored value of a chunk's folder away from what it was: numbers move, flags flip,
// texts grow, and the same happens inside nested folders and sequences. Small codes change by
// their lowest bit, so that most enumerations keep a value they know.
void ChangeEveryValue(KV_RegistryItem *item, int depth) {
    if (auto *folder = dynamic_cast<KV_RegistryFolder *>(item)) {
        for (auto it = folder->GetKeyItemPairs(); it.IsValid(); it.Increment())
            ChangeEveryValue(it.Value().Value.Get(), depth + 1);
    } else if (auto *sequence = dynamic_cast<KV_RegistryItemSequence *>(item)) {
        for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
            ChangeEveryValue(sequence->GetItem(i), depth + 1);
    } else if (auto *i32 = dynamic_cast<KV_RegInt32 *>(item)) {
        i32->Value ^= 1;
    } else if (auto *u32 = dynamic_cast<KV_RegUInt32 *>(item)) {
        u32->Value ^= 1;
    } else if (auto *i64 = dynamic_cast<KV_RegInt64 *>(item)) {
        i64->Value ^= 1;
    } else if (auto *u64 = dynamic_cast<KV_RegUInt64 *>(item)) {
        u64->Value ^= 1;
    } else if (auto *b = dynamic_cast<KV_RegBool *>(item)) {
        b->Value = !b->Value;
    } else if (auto *d = dynamic_cast<KV_RegDouble *>(item)) {
        d->Value = d->Value * 1.25 + 0.375 + depth;
    } else if (auto *s = dynamic_cast<KV_RegString *>(item)) {
        // A UID stays a UID, so that its reader takes the changed one.
        const KV_UID none;
        const KV_UID uid = KV_UID::ParseTextRepresentation(s->Value, &none);
        if (uid.IsNull())
            s->Value += " changed";
        else
            s->Value = (uid ^ KV_UID(0, 0, 0, 0x10001)).GetTextRepresentation();
    }
}

// Two chunks of every multiple-instance type (named so that their order by name is not the
// order of adding them), and every chunk, single-instance ones included, loaded back from its
// own stored folder with every value changed. Whatever a type's reader makes of the changed
// values is the fixture: the round trip must keep it exactly. With a seed case, a chunk of a type
// the seed holds starts from the folder of one of the seed's chunks of that type instead (the
// first chunk of a type from the seed's first, the second from its last), so that its lists
// hold elements.
void MakeEveryTypeCase(Dravik_Case &aCase, Dravik_Case *seed = nullptr) {
    uint32_t n = 100;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        if (!type->IsMultipleInstance())
            continue;
        for (const char *suffix : {" 10", " 9"}) {
            Dravik_Chunk *chunk = aCase.AddChunk(type->GetId(), Id(++n));
            chunk->SetInstanceName(KV_String(type->GetName()) + suffix);
        }
    }
    std::vector<Dravik_Chunk *> chunks;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
        for (auto c = aCase.GetChunksByTypeId(it.Value()->GetId()); c.IsValid(); c.Increment())
            chunks.push_back(c.Value().Chunk);
    std::map<KV_UID, int32_t> seeded;
    for (Dravik_Chunk *chunk : chunks) {
        chunk->SetLongName(KV_String("Long name of ") + chunk->GetInstanceName());
        chunk->SetNotes("first line\nsecond & <third>");
        KV_RegistryFolder folder;
        chunk->SaveToFolder(&folder);
        std::vector<const Dravik_Chunk *> like;
        if (seed)
            for (auto c = seed->GetChunksByTypeId(chunk->GetChunkType()->GetId()); c.IsValid(); c.Increment())
                like.push_back(c.Value().Chunk);
        if (!like.empty()) {
            const int32_t k = seeded[chunk->GetChunkType()->GetId()]++;
            folder = KV_RegistryFolder();
            (k == 0 ? like.front() : like.back())->SaveToFolder(&folder);
        }
        const KV_RegistryFolder unchanged = folder;
        ChangeEveryValue(&folder, 0);
        try {
            chunk->LoadFromFolder(&folder);
        } catch (const KV_Exception &) {
            // A reader that refuses a changed value keeps what it had read up to there; a chunk
            // seeded from the seed case keeps the seed's values instead.
            if (!like.empty())
                chunk->LoadFromFolder(&unchanged);
        }
    }
    // Every link field points at a chunk of its type.
    for (Dravik_Chunk *chunk : chunks)
        for (auto f = chunk->GetChunkType()->GetChunkLinkFields(); f.IsValid(); f.Increment())
            if (const Dravik_Chunk *target = aCase.GetAnyChunkOfType(f.Value().TargetType))
                chunk->SetLinkedFieldChunkId(f.Value(), target->GetInstanceId());
    // What a chunk holds beside what it stores (the options of a projection not chosen) is not
    // kept by any file; the fixture is what the chunks store.
    for (Dravik_Chunk *chunk : chunks) {
        KV_RegistryFolder stored;
        chunk->SaveToFolder(&stored);
        chunk->LoadFromFolder(&stored);
    }
    Dravik_InsureRequiredChunksPresent(aCase);
}

struct ChunkIdentity {
    std::string Name;
    KV_UID Id;
    bool operator==(const ChunkIdentity &) const = default;
};

std::vector<ChunkIdentity> Identities(Dravik_Case &aCase, const KV_UID &typeId) {
    std::vector<ChunkIdentity> result;
    for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
        result.push_back(
            {it.Value().Chunk->GetInstanceName().GetCharPtr(), it.Value().Chunk->GetInstanceId()});
    return result;
}

void ExpectSameCase(Dravik_Case &expected, Dravik_Case &actual) {
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
        EXPECT_EQ(Identities(actual, it.Value()->GetId()), Identities(expected, it.Value()->GetId()))
            << it.Value()->GetName().GetCharPtr();
    EXPECT_EQ(actual.GetListChecksum(), expected.GetListChecksum());
    EXPECT_EQ(actual.GetUndoChecksum(), expected.GetUndoChecksum());
    EXPECT_EQ(actual.GetFullChecksum(), expected.GetFullChecksum());
}

// The case folder of an XML case file, to edit for a test and write back.
KV_RegistryFolder ReadXmlFolder(const std::string &path) {
    KV_RegistryFolder folder;
    KVXREG_LoadFolderFromFileInXMLFormat(Name(path), folder, Dravik_CaseDocumentTypeName,
                                         Dravik_CaseDocumentTypeUID);
    return folder;
}

void WriteXmlFolder(const std::string &path, const KV_RegistryFolder &folder) {
    KVXREG_SaveFolderToFileInXMLFormat(Name(path), folder, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
}

const std::string Header = "Dravik Case File - Binary Format Version 1.0 -\n";

std::string AbsoluteParagraph(const std::string &path) {
    return "This error occurred while reading the Dravik case \"" +
           sondrel_test::SystemText(Name(path).GetAbsolutePathName().GetCharPtr()) + "\".";
}

struct Failure {
    std::string Title;
    std::string Description;
};

// Loads the file into a case of its own, which must come out of a failure as it went in.
Failure LoadFailure(const std::string &path) {
    Dravik_Case aCase;
    const KV_UID before = aCase.GetFullChecksum();
    try {
        Dravik_LoadCase(Name(path), aCase);
    } catch (const KV_Exception &e) {
        EXPECT_EQ(aCase.GetFullChecksum(), before) << path;
        return {sondrel_test::SystemText(e.GetName().GetCharPtr()),
                sondrel_test::SystemText(e.GetDescription().GetCharPtr())};
    }
    ADD_FAILURE() << "loaded " << path;
    return {};
}

// The phrases of a read's report, one to a line.
std::string PhrasesText(const std::vector<KV_String> &phrases) {
    std::string text;
    for (const KV_String &phrase : phrases)
        text += std::string(phrase.GetCharPtr()) + "\n";
    return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

TEST_F(CaseIO, TheHeaderAndTheDocumentTypeAreFixed) {
    EXPECT_EQ(std::string(Dravik_GetBinaryFileFormatHeaderText().GetCharPtr()), Header);
    EXPECT_STREQ(Dravik_CaseDocumentTypeUID.GetTextRepresentation().GetCharPtr(),
                 "0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969");
    EXPECT_STREQ(Dravik_CaseDocumentTypeName.GetCharPtr(), "Dravik Case");
}

TEST_F(CaseIO, EveryTypeRoundTripsInBothFormsAndASecondSaveGivesTheSameBytes) {
    Dravik_Case original;
    MakeEveryTypeCase(original);
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        SCOPED_TRACE(format);
        const std::string first = Path("first.dravik"), second = Path("second.dravik");
        Dravik_SaveCase(Name(first), original, format);
        Dravik_Case loaded;
        EXPECT_EQ(Dravik_LoadCase(Name(first), loaded), format);
        ExpectSameCase(original, loaded);
        Dravik_SaveCase(Name(second), loaded, format);
        EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
    }
}

TEST_F(CaseIO, TheFixtureChangesEveryTypeAwayFromItsDefaults) {
    Dravik_Case changed, plain;
    MakeEveryTypeCase(changed);
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        const Dravik_Chunk *chunk = changed.GetAnyChunkOfType(type->GetId());
        const Dravik_Chunk *fresh = type->IsMultipleInstance() ? plain.AddChunk(type->GetId(), KV_UID())
                                                               : plain.GetChunkByInstanceId(type->GetId());
        ASSERT_TRUE(chunk && fresh) << type->GetName().GetCharPtr();
        KV_RegistryFolder a, b;
        chunk->SaveToFolder(&a);
        fresh->SaveToFolder(&b);
        EXPECT_NE(a.GetChecksum(), b.GetChecksum()) << type->GetName().GetCharPtr();
    }
}

TEST_F(CaseIO, TheCaseFolderHoldsOneItemPerRegisteredTypeUnderItsFilteredName) {
    Dravik_Case aCase;
    Dravik_AddRunway(aCase)->SetInstanceName("RW09");
    const std::string path = Path("keys.xml");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder folder = ReadXmlFolder(path);
    int32_t types = 0;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment(), ++types) {
        const Dravik_ChunkType *type = it.Value();
        const KV_String name = type->IsMultipleInstance() ? type->GetPluralName() : type->GetName();
        KV_String key;
        for (int32_t i = 0; i < name.GetLength(); ++i)
            if (std::isalnum(static_cast<unsigned char>(name[i])) || name[i] == '_')
                key += name[i];
        EXPECT_EQ(type->IsMultipleInstance() ? folder.GetSequenceIfExists(key) != nullptr
                                             : folder.GetFolderIfExists(key) != nullptr,
                  true)
            << key.GetCharPtr();
    }
    EXPECT_EQ(folder.GetNumItems(), types);
    // The names the file has always used.
    for (const char *key : {"PointsofInterest", "VTOLPads", "AirspaceProfiles", "MilitaryOperationsAreas",
                            "FlightTracks", "HistoryEvents", "Case", "Weather", "Grid", "Messages"})
        EXPECT_TRUE(folder.DoesExist(key)) << key;
    for (const char *legacy : {"TrainingProfiles", "MilitaryOperatingAreas"})
        EXPECT_FALSE(folder.DoesExist(legacy)) << legacy;
    // A chunk's folder: its name and UID beside what it writes itself; a type without chunks
    // has an empty sequence.
    const KV_RegistryItemSequence *runways = folder.GetSequenceIfExists("Runways");
    ASSERT_TRUE(runways && runways->GetNumItems() == 1);
    const auto *runway = dynamic_cast<const KV_RegistryFolder *>(runways->GetItem(0));
    ASSERT_NE(runway, nullptr);
    EXPECT_STREQ(KV_GetString(runway, "Name", "").GetCharPtr(), "RW09");
    EXPECT_EQ(KV_GetUID(runway, "Id", KV_UID()), Dravik_GetRunways(aCase).Value()->GetInstanceId());
    EXPECT_EQ(folder.GetSequenceIfExists("Targets")->GetNumItems(), 0);
}

TEST_F(CaseIO, TheBinaryFormIsTheHeaderAndOneZlibStreamOfTheRegistryStream) {
    if (RunProgram("/usr/bin/python3", {"-c", "import zlib"}).ExitCode != 0)
        GTEST_SKIP() << "python3 with zlib is not installed";
    Dravik_Case aCase;
    MakeEveryTypeCase(aCase);
    const std::string binary = Path("case.dravik"), xml = Path("case.xml");
    Dravik_SaveCase(Name(binary), aCase, Dravik_CaseFileFormat_Binary);
    Dravik_SaveCase(Name(xml), aCase, Dravik_CaseFileFormat_XML);
    const std::string bytes = ReadBytes(binary);
    ASSERT_EQ(bytes.substr(0, Header.size()), Header);
    // Level 6 with the default window: the stream header is 78 9c.
    EXPECT_EQ(bytes.substr(Header.size(), 2), "\x78\x9c");
    // A decompressobj finds the end of the stream: nothing may follow it.
    const ProgramResult inflated =
        RunProgram("/usr/bin/python3", {"-c",
                                        "import sys, zlib\n"
                                        "data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]\n"
                                        "d = zlib.decompressobj()\n"
                                        "out = d.decompress(data)\n"
                                        "assert d.eof and not d.unused_data\n"
                                        "sys.stdout.buffer.write(out)\n",
                                        binary, std::to_string(Header.size())});
    ASSERT_EQ(inflated.ExitCode, 0);
    // The inflated bytes are a registry stream as the framework writes it, of the case folder
    // that the XML form holds: the folder read from them writes as many bytes again (a folder
    // lists its items in the order they came), and its XML document, whose items stand sorted
    // by key, is the XML case file.
    const KV_String inflatedText(inflated.Output.data(), int32_t(inflated.Output.size()));
    KV_RegistryFolder folder;
    KV_BinaryStreamParser parser(KV_CreateStringStreamSource(inflatedText));
    KV_LoadRegistryFolderFromBinaryStream(parser, folder);
    KV_String stream;
    {
        KV_BinaryStreamFormatter formatter(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(formatter, folder);
    }
    EXPECT_EQ(stream.GetLength(), inflatedText.GetLength());
    KV_String document;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder,
                                         Dravik_CaseDocumentTypeName, Dravik_CaseDocumentTypeUID);
    EXPECT_TRUE(std::string(document.GetCharPtr(), size_t(document.GetLength())) == ReadBytes(xml));
}

TEST_F(CaseIO, TheXmlFormValidatesAndCarriesTheDocumentTypeOnItsRoot) {
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    Dravik_Case aCase;
    MakeEveryTypeCase(aCase);
    const std::string xml = Path("case.dravik"), dtd = Path("registry.dtd");
    Dravik_SaveCase(Name(xml), aCase, Dravik_CaseFileFormat_XML);
    const KV_String dtdText = KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String());
    WriteBytes(dtd, std::string(dtdText.GetCharPtr(), size_t(dtdText.GetLength())));
    EXPECT_EQ(sondrel_test::XmllintStatus(xml, dtd), 0);
    const sondrel_test::ProgramResult root =
        sondrel_test::RunProgram({"xmllint", "--xpath", "concat(/registry/@type, '|', /registry/@type_id)",
                                  sondrel_test::FileUri(xml)},
                                 sondrel_test::Stream::Capture);
    EXPECT_EQ(root.Output.substr(0, root.Output.find_last_not_of('\n') + 1),
              "Dravik Case|0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969");
}

TEST_F(CaseIO, EachFormIsRecognisedByItsContentUnderAnyExtension) {
    Dravik_Case aCase;
    Dravik_AddRunway(aCase)->SetInstanceName("RW27");
    Dravik_InsureRequiredChunksPresent(aCase);
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        for (const char *name : {"case.dravik", "case.ops", "case.xml", "case"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(format));
            const std::string path = Path(name);
            Dravik_SaveCase(Name(path), aCase, format);
            EXPECT_TRUE(Dravik_ContainsCase(Name(path)));
            Dravik_Case loaded;
            EXPECT_EQ(Dravik_LoadCase(Name(path), loaded), format);
            EXPECT_EQ(loaded.GetFullChecksum(), aCase.GetFullChecksum());
            fs::remove(path);
        }
    }
}

TEST_F(CaseIO, VersionsUpToOnePointZeroReadAndDamagedHeadersFailNamingTheFile) {
    Dravik_Case aCase;
    MakeEveryTypeCase(aCase);
    const std::string good = Path("good.dravik");
    Dravik_SaveCase(Name(good), aCase, Dravik_CaseFileFormat_Binary);
    const std::string bytes = ReadBytes(good);
    const size_t versionAt = Header.size() - 6;
    struct Case {
        const char *Version; // the three characters after the marker
        const char *Title;   // empty: the file loads
    } const cases[] = {
        {"1.0", ""},
        {"0.9", ""},
        {"0.0", ""},
        {"1.1", "Unreadable file"},
        {"2.0", "Unreadable file"},
        {"9.9", "Unreadable file"},
        {"a.0", "Cannot recognize number"},
        {"1.x", "Cannot recognize number"},
        {" .0", "Cannot recognize number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Version);
        std::string edited = bytes;
        edited.replace(versionAt, 3, c.Version);
        const std::string path = Path("version.dravik");
        WriteBytes(path, edited);
        if (!*c.Title) {
            Dravik_Case loaded;
            EXPECT_EQ(Dravik_LoadCase(Name(path), loaded), Dravik_CaseFileFormat_Binary);
            EXPECT_EQ(loaded.GetFullChecksum(), aCase.GetFullChecksum());
            continue;
        }
        const Failure f = LoadFailure(path);
        EXPECT_EQ(f.Title, c.Title);
        EXPECT_TRUE(EndsWith(f.Description, "\n\n" + AbsoluteParagraph(path))) << f.Description;
    }
    const std::string newer = Path("newer.dravik");
    std::string edited = bytes;
    edited.replace(versionAt, 3, "1.1");
    WriteBytes(newer, edited);
    EXPECT_EQ(LoadFailure(newer).Description,
              "The file \"" + newer +
                  "\" was created by a newer version of Dravik.  The version of Dravik you have cannot read "
                  "this file.  Please obtain the latest version of Dravik.\n\n" +
                  AbsoluteParagraph(newer));
}

// What a case file whose compressed data is damaged says: the file, how the data is damaged and
// the byte of the file where that was found.
std::string DamagedDataText(const std::string &path, const std::string &how) {
    return "The case file \"" + sondrel_test::SystemText(Name(path).GetAbsolutePathName().GetCharPtr()) +
           "\" is damaged: its compressed data " + how +
           ".  Dravik cannot read it; open an earlier copy of the case if you have one.";
}

TEST_F(CaseIO, DamagedCompressedDataFailsCleanly) {
    Dravik_Case aCase;
    MakeEveryTypeCase(aCase);
    const std::string good = Path("good.dravik");
    Dravik_SaveCase(Name(good), aCase, Dravik_CaseFileFormat_Binary);
    const std::string bytes = ReadBytes(good);
    const std::string path = Path("damaged.dravik");
    struct Damage {
        const char *What;
        std::string Bytes;
        // The whole description; empty where only its start, Begins, is certain.
        std::string Description;
        std::string Begins;
    };
    std::string crlf = bytes;
    crlf.insert(Header.size() - 1, "\r");
    std::string altered = bytes;
    altered[bytes.size() / 2] = char(altered[bytes.size() / 2] ^ 0x5a);
    std::string checkValue = bytes;
    checkValue.back() = char(checkValue.back() ^ 1);
    // A zlib stream of something that is not a registry folder.
    const KV_String notAFolder = ZLib_Deflate(KV_String("not a registry folder"), ZLib_DeflateOptions());
    const std::string corrupt = DamagedDataText(path, "is corrupt at byte ");
    const Damage damages[] = {
        // The line feed stands where the compressed data's two-byte header begins.
        {"CR LF header", crlf,
         DamagedDataText(path, "is corrupt at byte " + std::to_string(Header.size() + 2)), ""},
        {"altered byte", altered, "", corrupt.substr(0, corrupt.find(" at byte "))},
        // The check value is the stream's last four bytes: found wrong once they are all read.
        {"altered check value", checkValue,
         DamagedDataText(path, "is corrupt at byte " + std::to_string(bytes.size())), ""},
        {"cut in half", bytes.substr(0, bytes.size() / 2),
         DamagedDataText(path, "ends early at byte " + std::to_string(bytes.size() / 2)), ""},
        {"header alone", Header, DamagedDataText(path, "ends early at byte " + std::to_string(Header.size())),
         ""},
        // Inflated whole, but no folder of a case: the reader's error, with the file named after it.
        {"not a folder", Header + std::string(notAFolder.GetCharPtr(), size_t(notAFolder.GetLength())), "",
         ""},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.What);
        WriteBytes(path, d.Bytes);
        EXPECT_TRUE(Dravik_ContainsCase(Name(path)));
        const Failure f = LoadFailure(path);
        if (!d.Description.empty() || !d.Begins.empty()) {
            EXPECT_EQ(f.Title, "Damaged Case File");
            if (d.Description.empty())
                EXPECT_EQ(f.Description.rfind(d.Begins, 0), 0u) << f.Description;
            else
                EXPECT_EQ(f.Description, d.Description);
        } else {
            EXPECT_FALSE(f.Title.empty());
            EXPECT_TRUE(EndsWith(f.Description, AbsoluteParagraph(path))) << f.Description;
        }
    }
}

// Cut inside the marker the file is of no known type; inside the version digits a damaged case;
// anywhere in the compressed data a case whose data ends early at the cut.
TEST_F(CaseIO, EveryTruncationOfASmallBinaryCaseFailsNamingTheFile) {
    Dravik_Case aCase;
    const std::string good = Path("small.dravik");
    Dravik_SaveCase(Name(good), aCase, Dravik_CaseFileFormat_Binary);
    const std::string bytes = ReadBytes(good);
    const std::string path = Path("cut.dravik");
    const size_t markerLength = Header.size() - 6;
    for (size_t length = 0; length < bytes.size(); ++length) {
        WriteBytes(path, bytes.substr(0, length));
        const Failure f = LoadFailure(path);
        if (length < markerLength) {
            ASSERT_EQ(f.Title, "Wrong file type") << length;
            ASSERT_FALSE(Dravik_ContainsCase(Name(path))) << length;
        } else if (length < Header.size()) {
            ASSERT_TRUE(EndsWith(f.Description, AbsoluteParagraph(path))) << length << ": " << f.Description;
        } else {
            ASSERT_EQ(f.Description, DamagedDataText(path, "ends early at byte " + std::to_string(length)))
                << length;
        }
    }
}

TEST_F(CaseIO, AFileWithoutTheTypeInItsFirst4096BytesIsOfTheWrongType) {
    const std::string uid = "0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969";
    Dravik_Case aCase;
    const std::string xml = Path("case.xml");
    Dravik_SaveCase(Name(xml), aCase, Dravik_CaseFileFormat_XML);
    std::string late = ReadBytes(xml);
    // A comment after the declaration pushes the root element's UID past the first 4096 bytes.
    late.insert(late.find("?>") + 2, "\n<!--" + std::string(4100, '-').replace(0, 1, " ") + " -->");
    struct Case {
        const char *Name;
        std::string Bytes;
    } const cases[] = {
        {"empty", ""},
        {"text", "SETUP PARAMETERS\nnothing of a case\n"},
        {"late uid", std::string(4096 - uid.size() + 1, ' ') + uid},
        {"late root", late},
        {"marker in lower case", "dravik case file - binary format version 1.0 -\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Path("other.txt");
        WriteBytes(path, c.Bytes);
        EXPECT_FALSE(Dravik_ContainsCase(Name(path)));
        const Failure f = LoadFailure(path);
        EXPECT_EQ(f.Title, "Wrong file type");
        EXPECT_EQ(f.Description, "The file \"" + path + "\" does not appear to be a Dravik Case file.");
    }
    // The UID just inside the first 4096 bytes makes any text an XML case, which its reader refuses.
    const std::string inside = Path("inside.txt");
    WriteBytes(inside, std::string(4096 - uid.size(), ' ') + uid);
    EXPECT_TRUE(Dravik_ContainsCase(Name(inside)));
    EXPECT_NE(LoadFailure(inside).Title, "Wrong file type");

    EXPECT_FALSE(Dravik_ContainsCase(Name(Path("missing.dravik"))));
    EXPECT_FALSE(Dravik_ContainsCase(Name(Folder.string())));
}

TEST_F(CaseIO, AFileThatCannotBeReadIsNoCaseAndFailsToLoad) {
    Dravik_Case aCase;
    const std::string path = Path("private.dravik");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_Binary);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    OrdinaryUserFileChecks ordinary;
    EXPECT_FALSE(Dravik_ContainsCase(Name(path)));
    EXPECT_THROW(Dravik_LoadCase(Name(path), aCase), KV_Exception);
}

TEST_F(CaseIO, LegacyKeysLoadOnlyWhereTheCurrentKeyIsMissing) {
    Dravik_Case aCase;
    Dravik_Chunk *profile = aCase.AddChunk(Dravik_GetTrainingProfileChunkTypeId(), Id(1));
    profile->SetInstanceName("Low level");
    Dravik_Chunk *area = aCase.AddChunk(Dravik_GetMilitaryOperatingAreaChunkTypeId(), Id(2));
    area->SetInstanceName("Range 4");
    Dravik_InsureRequiredChunksPresent(aCase);
    const std::string path = Path("legacy.xml");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder current = ReadXmlFolder(path);

    struct Legacy {
        const char *Current, *Old;
        KV_UID TypeId;
        const char *Name;
    } const legacies[] = {
        {"AirspaceProfiles", "TrainingProfiles", Dravik_GetTrainingProfileChunkTypeId(), "Low level"},
        {"MilitaryOperationsAreas", "MilitaryOperatingAreas", Dravik_GetMilitaryOperatingAreaChunkTypeId(),
         "Range 4"},
    };
    for (const Legacy &l : legacies) {
        SCOPED_TRACE(l.Old);
        // Only the old key: its chunks load as chunks of the current type.
        KV_RegistryFolder old = current;
        KV_RegistryItem *sequence = old.ReleaseOwnership(l.Current);
        ASSERT_NE(sequence, nullptr);
        old.AddNewItem(l.Old, sequence);
        WriteXmlFolder(path, old);
        Dravik_Case loaded;
        Dravik_LoadCase(Name(path), loaded);
        EXPECT_EQ(Identities(loaded, l.TypeId), Identities(aCase, l.TypeId));
        EXPECT_EQ(loaded.GetFullChecksum(), aCase.GetFullChecksum());

        // Both keys: the old one is not looked at.
        KV_RegistryFolder both = current;
        auto *stale = new KV_RegistryFolder;
        KV_SetString(stale, "Name", "Stale");
        both.AddSequence(l.Old)->AddItem(stale);
        WriteXmlFolder(path, both);
        Dravik_Case fromBoth;
        Dravik_LoadCase(Name(path), fromBoth);
        EXPECT_EQ(ChunkNames(fromBoth, l.TypeId), std::vector<std::string>{l.Name});
    }
}

TEST_F(CaseIO, ALoadReplacesTheCaseAndLeavesTheRequiredChunks) {
    // The file: no scenario, no groups, a runway, and an empty folder for the site (a file without
    // the site's folder at all is damaged).
    Dravik_Case source;
    Dravik_InsureRequiredChunksPresent(source);
    Dravik_Chunk_Runway *stored = Dravik_AddRunway(source);
    stored->SetInstanceName("FromFile");
    stored->SetNotes("from the file");
    const KV_UID id = stored->GetInstanceId();
    const std::string path = Path("bare.xml");
    Dravik_SaveCase(Name(path), source, Dravik_CaseFileFormat_XML);
    KV_RegistryFolder folder = ReadXmlFolder(path);
    folder.GetSequence("Scenarios")->Clear();
    folder.GetSequence("Groups")->Clear();
    folder.GetFolder("Case")->DeleteAll();
    WriteXmlFolder(path, folder);

    // The case read into holds chunks of its own and a changed site: all of it goes.
    Dravik_Case aCase;
    Dravik_AddRunway(aCase)->SetInstanceName("Old");
    Dravik_GetSite(aCase)->SetSiteName("Old site");
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_LoadCase(Name(path), aCase);

    EXPECT_EQ(ChunkNames(aCase, Dravik_GetRunwayChunkTypeId()), std::vector<std::string>{"FromFile"});
    const Dravik_Chunk *loaded = aCase.GetAnyChunkOfType(Dravik_GetRunwayChunkTypeId());
    EXPECT_STREQ(loaded->GetNotes().GetCharPtr(), "from the file");
    EXPECT_TRUE(loaded->GetInstanceId() == id);
    Dravik_Case fresh;
    EXPECT_TRUE(Dravik_GetSite(aCase)->GetSiteName() == Dravik_GetSite(fresh)->GetSiteName());
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetScenarioChunkTypeId()).size(), 1u);
    EXPECT_NE(Dravik_GetGroup(Dravik_GetGroupId_AircraftCategory(), aCase), nullptr);
    EXPECT_NE(Dravik_GetGroup(Dravik_GetGroupId_NavAidType(), aCase), nullptr);
}

TEST_F(CaseIO, AnIdUsedTwiceIsRefusedNamingTheFileTheTypeAndTheUid) {
    Dravik_Case aCase;
    Dravik_Chunk *runway = aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(1));
    runway->SetInstanceName("RW09");
    aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(2))->SetInstanceName("RW27");
    aCase.AddChunk(Dravik_GetFlightTrackChunkTypeId(), Id(3))->SetInstanceName("DEP09");
    const std::string path = Path("ids.xml");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder stored = ReadXmlFolder(path);

    auto chunkFolder = [](KV_RegistryFolder &folder, const char *key, int32_t index) {
        return dynamic_cast<KV_RegistryFolder *>(folder.GetSequence(key)->GetItem(index));
    };
    struct Case {
        const char *What;
        const char *Key; // the sequence of the chunk whose "Id" is changed
        int32_t Index;   // its place there
        KV_UID NewId;
        const char *Type; // the type and name the message names
        const char *Name;
    } const cases[] = {
        {"twice in one sequence", "Runways", 1, Id(1), "runway", "RW27"},
        {"in two sequences", "FlightTracks", 0, Id(1), "flight track", "DEP09"},
        {"a settings chunk's", "Runways", 0, Dravik_GetSiteChunkTypeId(), "runway", "RW09"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder edited = stored;
        KV_SetUID(chunkFolder(edited, c.Key, c.Index), "Id", c.NewId);
        WriteXmlFolder(path, edited);
        const Failure f = LoadFailure(path);
        EXPECT_EQ(f.Title, "Error reading Dravik case");
        EXPECT_EQ(f.Description, "The file \"" + path + "\" cannot be loaded: its " + c.Type + " \"" +
                                     c.Name + "\" has the identifier " +
                                     c.NewId.GetTextRepresentation().GetCharPtr() +
                                     ", which another object of the case has already.");
    }
}

// Loading over a case that holds a chunk of a type read after the file's chunk of the same UID: the
// held chunk is still there when the file's is read, so the file is refused and the case kept.
TEST_F(CaseIO, AnIdHeldByAChunkOfATypeReadLaterIsRefusedAndTheCaseKept) {
    Dravik_Case file;
    file.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(9))->SetInstanceName("RW09");
    Dravik_InsureRequiredChunksPresent(file);
    const std::string path = Path("held.xml");
    Dravik_SaveCase(Name(path), file, Dravik_CaseFileFormat_XML);

    Dravik_Case held;
    held.AddChunk(Dravik_GetFlightTrackChunkTypeId(), Id(9))->SetInstanceName("DEP09");
    Dravik_InsureRequiredChunksPresent(held);
    const KV_UID before = held.GetFullChecksum();
    try {
        Dravik_LoadCase(Name(path), held);
        ADD_FAILURE() << "loaded " << path;
    } catch (const KV_Exception &e) {
        EXPECT_EQ(sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
                  "The file \"" + path + "\" cannot be loaded: its runway \"RW09\" has the identifier " +
                      Id(9).GetTextRepresentation().GetCharPtr() +
                      ", which another object of the case has already.");
    }
    EXPECT_EQ(held.GetFullChecksum(), before);
    EXPECT_EQ(ChunkNames(held, Dravik_GetFlightTrackChunkTypeId()), std::vector<std::string>{"DEP09"});
}

// A value a chunk's field cannot take is refused with the field, the value, the object and the file,
// and the case loaded into comes out as it went in, whichever object the value belongs to.
TEST_F(CaseIO, AValueAFieldCannotTakeIsRefusedNamingTheFileTheObjectAndTheValue) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    const std::string path = Path("damaged.xml");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder stored = ReadXmlFolder(path);
    const struct {
        const char *Key;
        int32_t Value;
        std::string Field;
    } cases[] = {
        {"PointOfInterest_Ranking", 2, "\"PointOfInterest_Ranking\" holds the value 2"},
        {"ErrorResponse", 7, "\"ErrorResponse\" holds the value 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        KV_RegistryFolder edited = stored;
        KV_SetInt32(edited.GetFolder(KV_String("Run")), c.Key, c.Value);
        WriteXmlFolder(path, edited);
        const Failure f = LoadFailure(path);
        EXPECT_EQ(f.Title, "Damaged Dravik case");
        EXPECT_NE(f.Description.find(c.Field), std::string::npos) << f.Description;
        EXPECT_NE(f.Description.find("This error occurred while reading the run of the Dravik case file \"" +
                                     path + "\"."),
                  std::string::npos)
            << f.Description;
    }
}

namespace {
// A binary case file of the folder as the case writer lays it out.
void WriteBinaryFolder(const std::string &path, const KV_RegistryFolder &folder) {
    KV_String stream;
    {
        KV_BinaryStreamFormatter formatter(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(formatter, folder);
    }
    const KV_String file =
        Dravik_GetBinaryFileFormatHeaderText() + ZLib_Deflate(stream, ZLib_DeflateOptions());
    WriteBytes(path, std::string(file.GetCharPtr(), size_t(file.GetLength())));
}

// The folder of the object of the type key named so, in a case folder.
KV_RegistryFolder *ObjectFolder(KV_RegistryFolder &caseFolder, const char *typeKey, const char *name) {
    KV_RegistryItemSequence *sequence = caseFolder.GetSequence(KV_String(typeKey));
    for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
        if (auto *folder = dynamic_cast<KV_RegistryFolder *>(sequence->GetItem(i)))
            if (KV_GetString(folder, "Name", KV_String()) == name)
                return folder;
    return nullptr;
}
} // namespace

// A coordinate or a length that is not finite went on into the coordinate transformations and the
// track geometry, where asserts and undefined arithmetic met it.
TEST_F(CaseIO, ANumberThatIsNotFiniteIsRefusedNamingTheFileTheObjectAndTheField) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetInstanceName("RW09");
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetInstanceName("Departure 09");
    Dravik_Path path;
    path.SetNumSegments(2);
    path.SetSegment(0, Dravik_PathSegment(1000, 0));
    path.SetSegment(1, Dravik_PathSegment(2000, 90));
    track->SetPath(path);
    const std::string xml = Path("finite.xml"), binary = Path("finite.dravik");
    Dravik_SaveCase(Name(xml), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder stored = ReadXmlFolder(xml);
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char *TypeKey;
        const char *Object; // null for a single-instance type
        std::vector<const char *> Keys;
        double Value;
        std::string Field;
        std::string Where;
    } cases[] = {
        {"Runways",
         "RW09",
         {"Location_End1", "X"},
         -infinity,
         "\"Location_End1/X\" holds the value -INF",
         "the runway \"RW09\""},
        {"Runways", "RW09", {"Width"}, std::nan(""), "\"Width\" holds the value NAN", "the runway \"RW09\""},
        {"FlightTracks",
         "Departure 09",
         {"Segments", "2", "Distance"},
         infinity,
         "\"Segments/2/Distance\" holds the value +INF",
         "the flight track \"Departure 09\""},
        {"Grid", nullptr, {"Spacing", "Y"}, infinity, "\"Spacing/Y\" holds the value +INF", "the grid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field);
        KV_RegistryFolder edited = stored;
        KV_RegistryFolder *folder =
            c.Object ? ObjectFolder(edited, c.TypeKey, c.Object) : edited.GetFolder(KV_String(c.TypeKey));
        ASSERT_NE(folder, nullptr);
        for (size_t i = 0; i + 1 < c.Keys.size(); ++i) {
            if (KV_RegistryItemSequence *sequence = folder->GetSequence(KV_String(c.Keys[i]))) {
                if (sequence->GetNumItems() > 0) {
                    folder = dynamic_cast<KV_RegistryFolder *>(sequence->GetItem(std::atoi(c.Keys[++i]) - 1));
                    ASSERT_NE(folder, nullptr);
                    continue;
                }
            }
            folder = folder->GetFolder(KV_String(c.Keys[i]));
        }
        KV_SetDouble(folder, c.Keys.back(), c.Value);
        WriteBinaryFolder(binary, edited);
        const Failure f = LoadFailure(binary);
        EXPECT_EQ(f.Title, "Damaged Dravik case");
        EXPECT_NE(f.Description.find(c.Field + ", which it cannot take: the value must be a finite number."),
                  std::string::npos)
            << f.Description;
        EXPECT_NE(f.Description.find("This error occurred while reading " + c.Where +
                                     " of the Dravik case file \"" + binary + "\"."),
                  std::string::npos)
            << f.Description;
    }
}

// A link whose UID names no chunk is found by its stored name. Where several chunks bear that name,
// the lookup gives the first of them once a later chunk of the type has taken a name of its own,
// however the bearers got their name: none stored, or the name a new chunk has stored.
TEST_F(CaseIO, ALinkByANameSeveralChunksBearFindsTheFirstOfThem) {
    Dravik_Case aCase;
    aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(1))->SetInstanceName("A");
    aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(2))->SetInstanceName("B");
    aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), Id(3))->SetInstanceName("X");
    auto *track =
        static_cast<Dravik_Chunk_FlightTrack *>(aCase.AddChunk(Dravik_GetFlightTrackChunkTypeId(), Id(4)));
    track->SetInstanceName("DEP");
    track->SetRunwayOrPad(Id(3));
    const std::string path = Path("names.xml");
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    const KV_RegistryFolder stored = ReadXmlFolder(path);

    {
        KV_RegistryFolder edited = stored;
        for (const char *name : {"A", "B"}) {
            KV_RegistryFolder *runway = ObjectFolder(edited, "Runways", name);
            ASSERT_NE(runway, nullptr);
            KV_SetString(runway, "Name", "unnamed");
        }
        KV_RegistryFolder *trackFolder = ObjectFolder(edited, "FlightTracks", "DEP");
        ASSERT_NE(trackFolder, nullptr);
        KV_SetUID(trackFolder, "RunwayOrPad", Id(99));
        KV_SetString(trackFolder, "RunwayOrPadName", "unnamed");
        WriteXmlFolder(path, edited);

        Dravik_Case loaded;
        Dravik_LoadCase(Name(path), loaded);
        const Dravik_Chunk_FlightTrack *read = Dravik_GetFlightTrack(Id(4), loaded);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetRunwayOrPad(), Id(1));
        EXPECT_EQ(ChunkNames(loaded, Dravik_GetRunwayChunkTypeId()),
                  (std::vector<std::string>{"unnamed", "unnamed", "X"}));
    }
}

namespace {
// Limits the size of files this process writes, as a full disk would, for the scope's life.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Previous);
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousHandler);
    }

private:
    rlimit Previous{};
    void (*PreviousHandler)(int) = nullptr;
};
} // namespace

TEST_F(CaseIO, ASaveThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
    Dravik_Case oldCase, newCase;
    MakeEveryTypeCase(newCase);
    const std::string path = Path("case.dravik");
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        Dravik_SaveCase(Name(path), oldCase, Dravik_CaseFileFormat_Binary);
        const std::string old = ReadBytes(path);
        // The disk fills up before anything, after a few bytes, inside the header and far into
        // the data.
        for (rlim_t limit :
             {rlim_t(0), rlim_t(1), rlim_t(20), rlim_t(Header.size() + 100), rlim_t(old.size())}) {
            SCOPED_TRACE(std::to_string(format) + " " + std::to_string(limit));
            bool failed = false;
            try {
                FileSizeLimit full(limit);
                Dravik_SaveCase(Name(path), newCase, format);
            } catch (const KV_Exception &e) {
                failed = true;
                EXPECT_NE(sondrel_test::SystemText(e.GetDescription().GetCharPtr()).find(path),
                          std::string::npos);
            }
            EXPECT_TRUE(failed);
            EXPECT_TRUE(ReadBytes(path) == old);
            EXPECT_EQ(FilesIn(Folder), std::set<std::string>{"case.dravik"});
        }
    }
    // A name taken by a folder cannot be replaced: nothing is left beside it.
    const std::string taken = Path("taken.dravik");
    fs::create_directory(taken);
    EXPECT_THROW(Dravik_SaveCase(Name(taken), newCase, Dravik_CaseFileFormat_Binary), KV_Exception);
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(FilesIn(Folder), (std::set<std::string>{"case.dravik", "taken.dravik"}));
}

TEST_F(CaseIO, ASaveIntoAReadOnlyFolderLeavesTheOldFile) {
    Dravik_Case oldCase, newCase;
    MakeEveryTypeCase(newCase);
    const std::string path = Path("case.dravik");
    Dravik_SaveCase(Name(path), oldCase, Dravik_CaseFileFormat_Binary);
    const std::string old = ReadBytes(path);
    fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        OrdinaryUserFileChecks ordinary;
        EXPECT_THROW(Dravik_SaveCase(Name(path), newCase, format), KV_Exception);
    }
    fs::permissions(Folder, fs::perms::owner_all);
    EXPECT_TRUE(ReadBytes(path) == old);
    EXPECT_EQ(FilesIn(Folder), std::set<std::string>{"case.dravik"});
}

// A report section of a kind this version does not know is kept as stored, in the order its keys
// were read. Loading moves the read chunks into the case instead of copying them: the file written
// from it must be the one a copy of the case writes.
TEST_F(CaseIO, ASectionKeptAsStoredIsWrittenBackInItsOrderAfterALoad) {
    Dravik_Case original;
    Dravik_InsureRequiredChunksPresent(original);
    KV_RegistryFolder reportFolder;
    KV_Array<int32_t> kinds(2);
    kinds[0] = 1;
    kinds[1] = 77;
    auto setter = [](KV_RegistryFolder *item, const KV_String &key, const int32_t &kind) {
        KV_RegistryFolder *section = item->GetFolder(key);
        KV_SetInt32(section, "TypeId", kind);
        if (kind != 77)
            return;
        KV_SetDouble(section, "Scale", 25000.0);
        KV_SetString(section->GetFolder(KV_String("Options")), "Title", "Runway maps");
        KV_SetInt32(section, "Zoom", 3);
    };
    KV_SetSequence<int32_t>(reportFolder.GetFolder(KV_String("ReportGenerator")), "Sections", setter,
                            kinds.GetIterator());
    Dravik_AddReport(original)->LoadFromFolder(&reportFolder);
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        SCOPED_TRACE(format == Dravik_CaseFileFormat_Binary ? "binary" : "XML");
        Dravik_SaveCase(Name(Path("first")), original, format);
        Dravik_Case loaded;
        Dravik_LoadCase(Name(Path("first")), loaded);
        Dravik_SaveCase(Name(Path("loaded")), loaded, format);
        Dravik_Case copied;
        copied.Copy(loaded);
        Dravik_SaveCase(Name(Path("copied")), copied, format);
        EXPECT_EQ(ReadBytes(Path("loaded")), ReadBytes(Path("copied")));
    }
}

namespace {
// The example case shipped with the suite, as a folder to change one key at a time.
KV_RegistryFolder ExampleCaseFolder() {
    return ReadXmlFolder((fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string());
}

// The folder reached from the object by the steps: a key, or the 1-based place in the sequence
// the step before named.
KV_RegistryFolder *Below(KV_RegistryFolder *folder, const std::vector<std::string> &steps) {
    for (size_t i = 0; folder && i < steps.size(); ++i) {
        KV_RegistryItem *item = folder->FindItem(KV_String(steps[i].c_str()));
        if (auto *sequence = dynamic_cast<KV_RegistryItemSequence *>(item)) {
            ++i;
            item = i < steps.size() ? sequence->GetItem(std::atoi(steps[i].c_str()) - 1) : nullptr;
        }
        folder = dynamic_cast<KV_RegistryFolder *>(item);
    }
    return folder;
}

void Rename(KV_RegistryFolder &folder, const char *from, const char *to) {
    folder.AssumeOwnership(KV_String(to), folder.ReleaseOwnership(KV_String(from)));
}

std::vector<std::string> Descriptions(const Dravik_Case &aCase) {
    std::vector<std::string> result;
    if (const Dravik_KeptFileParts *parts = aCase.GetKeptFileParts().get())
        for (const KV_String &d : parts->Descriptions)
            result.emplace_back(d.GetCharPtr());
    return result;
}

// A case saved in either form and read back names no key it does not know.
void ExpectReadBackNamesNothing(Dravik_Case &original, const std::string &path) {
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        Dravik_SaveCase(Name(path), original, format);
        Dravik_Case loaded;
        Dravik_LoadCase(Name(path), loaded);
        EXPECT_EQ(Descriptions(loaded), std::vector<std::string>()) << format;
    }
}

KV_UID ItemHash(const KV_RegistryItem *item) {
    KV_Hasher h;
    if (item)
        item->Hash(h);
    return h.GetHash();
}
} // namespace

// Every key the writer puts into a file is one its reader asks for: nothing of a case this version
// wrote, nor of the shipped example, is taken for an unknown part.
TEST_F(CaseIO, NothingThisVersionWritesIsTakenForAnUnknownPart) {
    Dravik_Case original;
    MakeEveryTypeCase(original);
    ExpectReadBackNamesNothing(original, Path("every.dravik"));
    Dravik_Case example;
    Dravik_LoadCase(Name((fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string()),
                    example);
    EXPECT_EQ(Descriptions(example), std::vector<std::string>());
}

// The lists of sections and of scenario actions are read in place, so every key that a kind of
// section or action writes must be one it reads: a section or an action of each kind, saved in
// either form and read back, names nothing.
TEST_F(CaseIO, NoKindOfReportSectionOrScenarioActionWritesAKeyItsReaderTakesForUnknown) {
    Dravik_Case original;
    Dravik_InsureRequiredChunksPresent(original);
    KV_Array<Dravik_ReportGeneratorSection> sections(
        Dravik_ReportGeneratorSection::TypeId_FlightOperationsSummary + 1);
    for (int32_t kind = 0; kind < sections.GetLength(); ++kind)
        sections[kind] = Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeIdType(kind));
    Dravik_AddReport(original)->SetSections(sections);
    KV_Array<Dravik_CaseModifierAction> actions(Dravik_CaseModifierAction::TypeId_UseElevationAndImpedance +
                                                1);
    for (int32_t kind = 0; kind < actions.GetLength(); ++kind)
        actions[kind] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeIdType(kind));
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    Dravik_AddScenario(original)->SetCaseModifier(modifier);
    ExpectReadBackNamesNothing(original, Path("kinds.dravik"));
}

// A misspelt sequence took the two airspace profiles out of the case and the next save out of the
// file; an unknown key of an object went the same way. Each is named and written back as it was,
// in both forms, however often the case is saved and read again.
TEST_F(CaseIO, UnknownPartsAreNamedAndWrittenBackUnchanged) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    const KV_UID profiles = ItemHash(edited.FindItem(KV_String("AirspaceProfiles")));
    Rename(edited, "AirspaceProfiles", "AiRspaceProfiles");
    KV_RegistryFolder *farm = ObjectFolder(edited, "PointsofInterest", "FARM");
    ASSERT_NE(farm, nullptr);
    KV_SetDouble(farm, "Futuristic", 7.5);
    KV_SetString(farm->GetFolder(KV_String("Location")), "Datum", "NAD27");
    KV_SetInt32(edited.GetFolder(KV_String("Grid")), "Oversampling", 3);
    const std::vector<std::string> named{
        "the key \"Oversampling\" of the grid",
        "the key \"Futuristic\" of the point of interest \"FARM\"",
        "the key \"Location/Datum\" of the point of interest \"FARM\"",
        "the sequence \"AiRspaceProfiles\" of the case",
    };
    const std::string xml = Path("unknown.xml");
    WriteXmlFolder(xml, edited);
    Dravik_Case loaded;
    Dravik_LoadCase(Name(xml), loaded);
    std::vector<std::string> found = Descriptions(loaded);
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = named;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    ASSERT_TRUE(loaded.GetKeptFileParts());
    EXPECT_TRUE(loaded.GetKeptFileParts()->AllKept);
    EXPECT_FALSE(loaded.GetChunksByTypeId(Dravik_GetTrainingProfileChunkTypeId()).IsValid());
    const std::string text = sondrel_test::SystemText(
        Dravik_DescribeUnknownFileParts(*loaded.GetKeptFileParts(), Name(xml)).GetCharPtr());
    EXPECT_NE(text.find("The case file \"" + xml + "\" holds parts"), std::string::npos) << text;
    EXPECT_NE(text.find("written back unchanged when the case is saved"), std::string::npos) << text;

    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        SCOPED_TRACE(format == Dravik_CaseFileFormat_Binary ? "binary" : "XML");
        const std::string first = Path("first"), second = Path("second");
        Dravik_SaveCase(Name(first), loaded, format);
        Dravik_Case again;
        Dravik_LoadCase(Name(first), again);
        found = Descriptions(again);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        Dravik_SaveCase(Name(second), again, format);
        // The kept parts go back in one order whatever order the file read listed them in, so the
        // bytes repeat in either form.
        EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
        if (format != Dravik_CaseFileFormat_XML)
            continue;
        KV_RegistryFolder written = ReadXmlFolder(first);
        EXPECT_EQ(ItemHash(written.FindItem(KV_String("AiRspaceProfiles"))), profiles);
        KV_RegistryFolder *writtenFarm = ObjectFolder(written, "PointsofInterest", "FARM");
        ASSERT_NE(writtenFarm, nullptr);
        EXPECT_EQ(KV_GetDouble(writtenFarm, "Futuristic", 0.0), 7.5);
        EXPECT_EQ(KV_GetString(writtenFarm->GetFolder(KV_String("Location")), "Datum", KV_String()), "NAD27");
        EXPECT_EQ(KV_GetDouble(writtenFarm->GetFolder(KV_String("Location")), "X", 0.0), -86.45);
        EXPECT_EQ(KV_GetInt32(written.GetFolder(KV_String("Grid")), "Oversampling", 0), 3);
    }
}

// A key inside an element of a list, of a list read in place (a profile's points) or through
// copies (an area's points, a profile's bands, an object's group settings, the map annotations,
// a scenario's actions): named, kept, and written back into the same element, from either form
// into either form.
TEST_F(CaseIO, AnUnknownKeyInsideAnElementOfAListIsNamedAndWrittenBackIntoItsElement) {
    const struct {
        const char *TypeKey;
        const char *Object; // null for the one object of its type
        std::vector<std::string> Element;
        const char *Key;
        std::string Named;
        // Adds the element to a list the example holds empty.
        std::function<void(KV_RegistryFolder &object)> AddElement = nullptr;
    } cases[] = {
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "2"},
         "Flaps",
         "the key \"Segments/2/Flaps\" of the flight profile \"FX16DEP\""},
        {"MilitaryOperationsAreas",
         "EAST MOA",
         {"Points", "3"},
         "Z",
         "the key \"Points/3/Z\" of the military operations area \"EAST MOA\""},
        {"AirspaceProfiles",
         "MOA FX16",
         {"AltitudeBands", "1"},
         "Shape",
         "the key \"AltitudeBands/1/Shape\" of the airspace profile \"MOA FX16\""},
        {"MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "3", "Location"},
         "Datum",
         "the key \"Segments/3/Location/Datum\" of the military training route \"SOUTH MTR\""},
        {"FlightProfiles",
         "FX16DEP",
         {"GroupSettings", "1"},
         "Weight",
         "the key \"GroupSettings/1/Weight\" of the flight profile \"FX16DEP\""},
        {"PlotOptions",
         nullptr,
         {"MapAnnotations", "1"},
         "Opacity",
         "the key \"MapAnnotations/1/Opacity\" of the plot options"},
        {"PlotOptions",
         nullptr,
         {"MapAnnotations", "1", "Filter"},
         "Depth",
         "the key \"MapAnnotations/1/Filter/Depth\" of the plot options"},
        {"PlotOptions",
         nullptr,
         {"Impedance_Contours", "2"},
         "LineOpacity",
         "the key \"Impedance_Contours/2/LineOpacity\" of the plot options"},
        {"Groups",
         "A/C Category",
         {"Items", "2"},
         "Rank",
         "the key \"Items/2/Rank\" of the group \"A/C Category\""},
        {"GroundImpedance",
         nullptr,
         {"GroundCoverLibrary", "3"},
         "Porosity",
         "the key \"GroundCoverLibrary/3/Porosity\" of the ground impedance"},
        {"Scenarios",
         "Night",
         {"CaseModifier", "Actions", "2"},
         "ScalingFactor_Weekend",
         "the key \"CaseModifier/Actions/2/ScalingFactor_Weekend\" of the scenario \"Night\""},
        {"Scenarios",
         "Baseline",
         {"CaseModifier", "Actions", "1", "FilteringOptions"},
         "Depth",
         "the key \"CaseModifier/Actions/1/FilteringOptions/Depth\" of the scenario \"Baseline\""},
        {"ViewState",
         nullptr,
         {"SortingAndFilteringOptions", "FilteringOptions", "2"},
         "Depth",
         "the key \"SortingAndFilteringOptions/FilteringOptions/2/Depth\" of the view state"},
        {"ViewState",
         nullptr,
         {"SortingAndFilteringOptions", "SortingOptions", "3"},
         "Descending",
         "the key \"SortingAndFilteringOptions/SortingOptions/3/Descending\" of the view state"},
        {"Messages",
         nullptr,
         {"MessageSet", "Messages", "1"},
         "Severity",
         "the key \"MessageSet/Messages/1/Severity\" of the messages",
         [](KV_RegistryFolder &messages) {
             auto *message = new KV_RegistryFolder;
             KV_SetInt32(message, "Category", 1);
             KV_SetString(message, "Description", "Runway RW09 has no width");
             KV_SetBool(message, "Formatted", false);
             message->AddSequence("ChunkIds");
             messages.GetFolder(KV_String("MessageSet"))
                 ->GetSequence(KV_String("Messages"))
                 ->AddItem(message);
         }},
        {"PlotOptions",
         nullptr,
         {"MapAnnotations", "1", "Filter", "KeyTestPairs", "1"},
         "CaseSensitive",
         "the key \"MapAnnotations/1/Filter/KeyTestPairs/1/CaseSensitive\" of the plot options",
         [](KV_RegistryFolder &plotOptions) {
             auto *pair = new KV_RegistryFolder;
             KV_SetUID(pair, "FilteringKey", KV_UID());
             KV_SetString(pair, "FilteringKeyName", "Name");
             KV_SetString(pair, "TestRegularExpression", "F*");
             Below(&plotOptions, {"MapAnnotations", "1", "Filter"})
                 ->GetSequence(KV_String("KeyTestPairs"))
                 ->AddItem(pair);
         }},
        {"Grid",
         nullptr,
         {"Subgrids", "1"},
         "Rotation",
         "the key \"Subgrids/1/Rotation\" of the grid",
         [](KV_RegistryFolder &grid) {
             KV_RegistryFolder scratch;
             Dravik_Subgrid subgrid;
             subgrid.SetNestLevel(2);
             Dravik_SetSubgrid(&scratch, KV_SequenceItemKey, subgrid);
             KV_MoveSequenceItem(scratch, grid.GetSequence(KV_String("Subgrids")));
         }},
    };
    const auto objectFolder = [](KV_RegistryFolder &caseFolder, const char *typeKey, const char *name) {
        return name ? ObjectFolder(caseFolder, typeKey, name)
                    : caseFolder.GetFolderIfExists(KV_String(typeKey));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Named);
        KV_RegistryFolder edited = ExampleCaseFolder();
        if (c.AddElement)
            c.AddElement(*objectFolder(edited, c.TypeKey, c.Object));
        KV_RegistryFolder *element = Below(objectFolder(edited, c.TypeKey, c.Object), c.Element);
        ASSERT_NE(element, nullptr);
        KV_SetDouble(element, c.Key, 20.0);
        const std::string xml = Path("inlist.xml"), binary = Path("inlist.dravik");
        WriteXmlFolder(xml, edited);
        WriteBinaryFolder(binary, edited);
        for (const std::string &source : {xml, binary}) {
            Dravik_Case loaded;
            Dravik_LoadCase(Name(source), loaded);
            EXPECT_EQ(Descriptions(loaded), std::vector<std::string>{c.Named}) << source;
            if (!loaded.GetKeptFileParts()) {
                ADD_FAILURE() << "nothing kept of " << source;
                continue;
            }
            EXPECT_TRUE(loaded.GetKeptFileParts()->AllKept);
            for (Dravik_CaseFileFormatType format :
                 {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
                const std::string saved = Path("saved"), again = Path("again.xml");
                Dravik_SaveCase(Name(saved), loaded, format);
                Dravik_Case reread;
                Dravik_LoadCase(Name(saved), reread);
                EXPECT_EQ(Descriptions(reread), std::vector<std::string>{c.Named});
                Dravik_SaveCase(Name(again), reread, Dravik_CaseFileFormat_XML);
                KV_RegistryFolder written = ReadXmlFolder(again);
                KV_RegistryFolder *writtenElement =
                    Below(objectFolder(written, c.TypeKey, c.Object), c.Element);
                if (!writtenElement) {
                    ADD_FAILURE() << "the element is gone from " << source << " saved as " << format;
                    continue;
                }
                EXPECT_EQ(KV_GetDouble(writtenElement, c.Key, 0.0), 20.0) << source << " saved as " << format;
            }
        }
    }
}

// The kept key goes with its element, not its place, when the user adds a point before it; the
// element at its old place does not take it.
TEST_F(CaseIO, AKeptKeyOfAnElementFollowsTheElementThroughAnEditOfTheList) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_SetDouble(Below(ObjectFolder(edited, "FlightProfiles", "FX16DEP"), {"Segments", "2"}), "Flaps", 20.0);
    const std::string xml = Path("inlist.xml");
    WriteXmlFolder(xml, edited);
    Dravik_Case loaded;
    Dravik_LoadCase(Name(xml), loaded);
    Dravik_Chunk_FlightProfile *profile = nullptr;
    for (auto it = loaded.GetChunksByTypeId(Dravik_GetFlightProfileChunkTypeId()); it.IsValid();
         it.Increment())
        if (it.Value().Chunk->GetInstanceName() == "FX16DEP")
            profile = static_cast<Dravik_Chunk_FlightProfile *>(it.Value().Chunk);
    ASSERT_NE(profile, nullptr);
    Dravik_Chunk_FlightProfile::SegmentArray segments;
    segments.Append(profile->GetSegments()[0]);
    for (int32_t i = 0; i < profile->GetSegments().GetNumElements(); ++i)
        segments.Append(profile->GetSegments()[i]);
    profile->SetSegments(segments);
    const std::string saved = Path("saved.xml");
    Dravik_SaveCase(Name(saved), loaded, Dravik_CaseFileFormat_XML);
    KV_RegistryFolder written = ReadXmlFolder(saved);
    KV_RegistryFolder *writtenProfile = ObjectFolder(written, "FlightProfiles", "FX16DEP");
    EXPECT_FALSE(Below(writtenProfile, {"Segments", "2"})->DoesExist(KV_String("Flaps")));
    EXPECT_EQ(KV_GetDouble(Below(writtenProfile, {"Segments", "3"}), "Flaps", 0.0), 20.0);
}

// Each damaged key or value of the example case, in either form: the load is refused naming the
// file, the object, the field and the value (or that the key is missing), and the case it was
// read into is left as it was.
namespace {
// One damage done to the example case: the object (by its type key and name), the folder below it,
// the change, and what the refusal must say of the field and of where it lies.
struct ExampleDamage {
    const char *Name;
    const char *TypeKey;
    const char *Object; // null for a single-instance type
    std::vector<std::string> Steps;
    std::function<void(KV_RegistryFolder *)> Damage;
    std::string Field;
    std::string Where;
};

// The damaged example case, written in both forms under the scratch folder; answers the two paths.
std::vector<std::string> WriteDamaged(const KV_RegistryFolder &example, const ExampleDamage &c,
                                      const fs::path &scratch) {
    KV_RegistryFolder edited = example;
    KV_RegistryFolder *object =
        c.Object ? ObjectFolder(edited, c.TypeKey, c.Object) : edited.GetFolder(KV_String(c.TypeKey));
    KV_RegistryFolder *folder = Below(object, c.Steps);
    if (!folder) {
        ADD_FAILURE() << "no folder to damage";
        return {};
    }
    c.Damage(folder);
    const std::string xml = (scratch / "damaged.xml").string();
    const std::string binary = (scratch / "damaged.dravik").string();
    WriteXmlFolder(xml, edited);
    WriteBinaryFolder(binary, edited);
    return {xml, binary};
}

// The field a refusal names ("The field \"Segments/2/Distance\" holds ..."), or the empty text.
std::string RefusedField(const std::string &refusal) {
    const std::string head = "The field \"";
    const size_t at = refusal.find(head);
    if (at == std::string::npos)
        return std::string();
    const size_t end = refusal.find('"', at + head.size());
    return refusal.substr(at + head.size(), end - at - head.size());
}

// Each damage of the case folder, written in both forms, is refused with the message, and the file
// is left as it was. A damaged field is a value that cannot be read as stored: the read that takes
// defaults for such values opens the file, naming the field with its default, and leaves the file
// as it was too.
void ExpectEachDamageRefusedIn(const KV_RegistryFolder &example, const std::vector<ExampleDamage> &cases,
                               const fs::path &scratch, const std::string &title = "Damaged Dravik case") {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string &path : WriteDamaged(example, c, scratch)) {
            const std::string before = ReadBytes(path);
            const Failure f = LoadFailure(path);
            EXPECT_EQ(f.Title, title);
            EXPECT_NE(f.Description.find(c.Field), std::string::npos) << f.Description;
            EXPECT_NE(f.Description.find("This error occurred while reading " + c.Where +
                                         " of the Dravik case file \"" + path + "\"."),
                      std::string::npos)
                << f.Description;
            EXPECT_EQ(ReadBytes(path), before);
            const std::string field = RefusedField(c.Field);
            if (title != "Damaged Dravik case" || field.empty())
                continue;
            Dravik_Case repaired;
            Dravik_CaseFileReadReport report;
            try {
                Dravik_LoadCase(Name(path), repaired, &report, Dravik_UnreadableValues::TakeDefaults);
            } catch (const KV_Exception &e) {
                ADD_FAILURE() << "not opened with its default: " << e.GetDescription().GetCharPtr();
                continue;
            }
            const std::string said = PhrasesText(report.RepairedValues);
            EXPECT_NE(said.find("the field \"" + field + "\" of " + c.Where + ", which holds the value "),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("default"), std::string::npos) << said;
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

// Each key deleted from the case folder, written in both forms, is read with the default of its
// table: the case opens, the key is named with its object and its default, the written case holds
// the key again, and the file is left as it was. c.Field is the key's path below the object.
void ExpectEachKeyTakesItsDefault(const KV_RegistryFolder &example, const std::vector<ExampleDamage> &cases,
                                  const fs::path &scratch) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string &path : WriteDamaged(example, c, scratch)) {
            const std::string before = ReadBytes(path);
            Dravik_Case loaded;
            Dravik_CaseFileReadReport report;
            try {
                Dravik_LoadCase(Name(path), loaded, &report);
            } catch (const KV_Exception &e) {
                ADD_FAILURE() << e.GetDescription().GetCharPtr();
                continue;
            }
            const std::string said = PhrasesText(report.DefaultedKeys.GetNamed());
            EXPECT_NE(said.find("the key \"" + c.Field + "\" of " + c.Where + ", which takes the default "),
                      std::string::npos)
                << said;
            EXPECT_TRUE(report.RepairedValues.empty());
            const std::string notice = Dravik_DescribeDefaultedKeys(report, Name(path)).GetCharPtr();
            EXPECT_NE(notice.find(c.Field), std::string::npos) << notice;
            KV_RegistryFolder back;
            Dravik_WriteCaseFolder(loaded, back);
            KV_RegistryFolder *object =
                c.Object ? ObjectFolder(back, c.TypeKey, c.Object) : back.GetFolder(KV_String(c.TypeKey));
            ASSERT_NE(object, nullptr);
            EXPECT_NE(Below(object, c.Steps), nullptr);
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

// The messages the case check gives the case.
std::string CheckText(Dravik_Case &aCase) {
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    std::string texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts += std::string(it.Value().Description.GetCharPtr()) + "\n";
    return texts;
}

// Each damage opens with its value as stored, written back as it was, and the case check says
// c.Field of it.
void ExpectEachValueNamedByTheCheck(const KV_RegistryFolder &example, const std::vector<ExampleDamage> &cases,
                                    const fs::path &scratch) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string &path : WriteDamaged(example, c, scratch)) {
            const std::string before = ReadBytes(path);
            Dravik_Case loaded;
            try {
                Dravik_LoadCase(Name(path), loaded);
            } catch (const KV_Exception &e) {
                ADD_FAILURE() << e.GetDescription().GetCharPtr();
                continue;
            }
            const std::string check = CheckText(loaded);
            EXPECT_NE(check.find(c.Field), std::string::npos) << c.Field << "\n" << check;
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

// The texts of the case check's messages about the field under the key (their go-to link's field).
std::vector<std::string> CheckTextsAbout(Dravik_Case &aCase, const std::string &key) {
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        if (key == it.Value().FieldKey.GetCharPtr())
            texts.push_back(it.Value().Description.GetCharPtr());
    return texts;
}

// Each number beyond its page's limits, written in both forms, is read as stored: the case opens,
// the value is written back as it was, and the case check names it as an error with the object
// and the limits. c.Field is what a refusal said ("The field \"X\" holds the value 5, which it
// cannot take: the value must be ..."), whose key the check's message about the same field leads
// to; the check shows the value and the limits in the units the page shows (FieldLimitUnits pins
// them) and names the field by its page's labels, on the object's page, never by a key path.
void ExpectEachValueKeptAndNamedByTheCheck(const KV_RegistryFolder &example,
                                           const std::vector<ExampleDamage> &cases, const fs::path &scratch) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string field = RefusedField(c.Field);
        ASSERT_FALSE(field.empty());
        for (const std::string &path : WriteDamaged(example, c, scratch)) {
            const std::string before = ReadBytes(path);
            Dravik_Case loaded;
            try {
                Dravik_LoadCase(Name(path), loaded);
            } catch (const KV_Exception &e) {
                ADD_FAILURE() << e.GetDescription().GetCharPtr();
                continue;
            }
            const std::vector<std::string> texts = CheckTextsAbout(loaded, field);
            EXPECT_FALSE(texts.empty()) << field << "\n" << CheckText(loaded);
            for (const std::string &text : texts) {
                EXPECT_EQ(text.rfind("The field \"", 0), 0u) << text;
                EXPECT_NE(text.find(" holds the value "), std::string::npos) << text;
                if (c.Object) {
                    EXPECT_NE(text.find(" on the page of " + c.Where + " holds "), std::string::npos) << text;
                }
                if (field.find('/') != std::string::npos) {
                    EXPECT_EQ(text.find(field), std::string::npos) << text;
                }
            }
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

// Each damage of a table that holds values of both kinds: a value that cannot be read as stored is
// refused (and offered with its default) as ExpectEachDamageRefusedIn says; a number of an object's
// field beyond its page is read as stored and named by the case check; a key deleted takes its
// default and is named (c.Field then says "The field \"<path>\" is missing").
void ExpectEachDamageRefusedOrSaid(const KV_RegistryFolder &example, const std::vector<ExampleDamage> &cases,
                                   const fs::path &scratch) {
    for (const auto &c : cases) {
        const std::vector<std::string> paths = WriteDamaged(example, c, scratch);
        if (paths.empty())
            continue;
        bool loads = true;
        try {
            Dravik_Case loaded;
            Dravik_LoadCase(Name(paths.front()), loaded);
        } catch (const KV_Exception &) {
            loads = false;
        }
        if (!loads)
            ExpectEachDamageRefusedIn(example, {c}, scratch);
        else if (c.Field.find("\" is missing") != std::string::npos) {
            ExampleDamage deleted = c;
            deleted.Field = RefusedField(c.Field);
            ExpectEachKeyTakesItsDefault(example, {deleted}, scratch);
        } else
            ExpectEachValueKeptAndNamedByTheCheck(example, {c}, scratch);
    }
}

// The same with damages of the example case.
void ExpectEachDamageRefused(const std::vector<ExampleDamage> &cases, const fs::path &scratch,
                             const std::string &title = "Damaged Dravik case") {
    ExpectEachDamageRefusedIn(ExampleCaseFolder(), cases, scratch, title);
}
} // namespace

// Each damage of the example case, with what becomes of it today: a place beyond the globe is
// refused, naming the file, the object, the field and the value, and is offered with its default; a
// number of an object's own field beyond its page is read as stored and named by the case check; a
// key deleted is read with its default and named.
TEST_F(CaseIO, ADamagedPlaceIsRefusedANumberBeyondItsPageKeptForTheCheckAndADeletedKeyDefaulted) {
    // c.Field: what the refusal says, in UTF-8 as the system shows it (the degree sign is two bytes).
    const std::vector<ExampleDamage> refused = {
        {"a run-up pad at longitude 400",
         "StaticPads",
         "PAD1",
         {"Location"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "X", 400); },
         "The field \"Location/X\" holds the value 400, which it cannot take: a longitude must be between "
         "-180 and 180\xC2\xB0.",
         "the static pad \"PAD1\""},
        {"an operating-area point at X = -1e300",
         "MilitaryOperationsAreas",
         "EAST MOA",
         {"Points", "3"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "X", -1e300); },
         "The field \"Points/3/X\" holds the value -1e+300",
         "the military operations area \"EAST MOA\""},
        {"a training-route point at Y = 1e308",
         "MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "2", "Location"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Y", 1e308); },
         "The field \"Segments/2/Location/Y\" holds the value 1e+308, which it cannot take: a latitude must "
         "be between -90 and 90\xC2\xB0.",
         "the military training route \"SOUTH MTR\""},
    };
    ExpectEachDamageRefusedIn(ExampleCaseFolder(), refused, Folder);
    // c.Field: what the case check says of the object.
    const std::vector<ExampleDamage> kept = {
        {"day operations of -2",
         "FlightProfiles",
         "FX16DEP",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "NumOperations_Day", -2); },
         "The field \"Day\" on the page of the flight profile \"FX16DEP\" holds the value -2, outside the "
         "limits of its page: the value must be between 0 and 9999999.",
         "the flight profile \"FX16DEP\""},
        {"night operations of an airspace profile",
         "AirspaceProfiles",
         "MOA FX16",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "NumOperations_Night", -2); },
         "The field \"Night\" on the page of the airspace profile \"MOA FX16\" holds the value -2",
         "the airspace profile \"MOA FX16\""},
        {"a negative run-up duration",
         "FlightProfiles",
         "FX16DEP",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "RunupDuration", -30); },
         "The field \"Runup\" on the page of the flight profile \"FX16DEP\" holds the value -30",
         "the flight profile \"FX16DEP\""},
        {"no engines on a static segment",
         "StaticProfiles",
         "RUNUP1",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { KV_SetInt32(f, "NumEngines", 0); },
         "The field \"Num Engines\" of row 2 of \"Segments\" on the page of the static profile \"RUNUP1\" "
         "holds the value 0, outside "
         "the limits of its page: the value must be between 1 and 99.",
         "the static profile \"RUNUP1\""},
        {"static operations of -2",
         "StaticProfiles",
         "RUNUP1",
         {"Segments", "1"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "NumOperations_Evening", -2); },
         "The field \"Evening Ops\" of row 1 of \"Segments\" on the page of the static profile \"RUNUP1\" "
         "holds the value -2",
         "the static profile \"RUNUP1\""},
        {"a runway 1000 m wide",
         "Runways",
         "RW09",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Width", 1000); },
         "The field \"Width\" on the page of the runway \"RW09\" holds the value 3280.84 ft, outside the "
         "limits "
         "of its page: the value must be between 1 and 999 ft.",
         "the runway \"RW09\""},
        // The shared field list printed this one in the short number form, "1E8"; the page writes it
        // without an exponent.
        {"a runway 100000 km wide",
         "Runways",
         "RW09",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Width", 1e8); },
         "The field \"Width\" on the page of the runway \"RW09\" holds the value 328084000 ft, outside the "
         "limits "
         "of its page",
         "the runway \"RW09\""},
        {"a track turn of 5000 degrees",
         "FlightTracks",
         "DEP09",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Angle", 5000); },
         "The field \"Angle\" of row 2 of \"Segments\" on the page of the flight track \"DEP09\" holds the "
         "value 5000\xB0, outside the "
         "limits of its page: the value must be between -3600 and 3600\xB0.",
         "the flight track \"DEP09\""},
        {"a track turn of radius 0",
         "FlightTracks",
         "DEP09",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Distance", 0); },
         "The field \"Distance\" of row 2 of \"Segments\" on the page of the flight track \"DEP09\" holds "
         "the value 0 NM, outside "
         "the limits of its page: the value must be between 0.000164578834 and 1645.788 NM.",
         "the flight track \"DEP09\""},
        {"a straight track segment of -10 m",
         "FlightTracks",
         "ARR09",
         {"Segments", "1"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Distance", -10); },
         "The field \"Distance\" of row 1 of \"Segments\" on the page of the flight track \"ARR09\" holds "
         "the value "
         "-0.005399568 NM,",
         "the flight track \"ARR09\""},
        {"a pad heading of 400 degrees",
         "FlightTracks",
         "ARR09",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "InitialPadHeading", 400); },
         "The field \"Initial Heading\" on the page of the flight track \"ARR09\" holds the value 400\xB0 "
         "east of "
         "magnetic north, outside the limits of its page: the value must be between -360 and 360\xB0 east "
         "of magnetic north.",
         "the flight track \"ARR09\""},
        {"a profile point at 5000 knots",
         "FlightProfiles",
         "FX16DEP",
         {"Segments", "3"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Airspeed", 5000); },
         "The field \"Airspeed\" of row 3 of \"Profile Points\" on the page of the flight profile "
         "\"FX16DEP\" holds the value 5000 kts, "
         "outside the limits of its page: the value must be between 0 and 999 kts.",
         "the flight profile \"FX16DEP\""},
        {"a profile point at a distance of -5 m",
         "FlightProfiles",
         "TX38ARR",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Distance", -5); },
         "The field \"Distance\" of row 2 of \"Profile Points\" on the page of the flight profile "
         "\"TX38ARR\" holds the value "
         "-0.002699784 NM,",
         "the flight profile \"TX38ARR\""},
        {"a profile point rolled 200 degrees",
         "FlightProfiles",
         "TX38ARR",
         {"Segments", "1"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "RollAngle", 200); },
         "The field \"Roll Angle\" of row 1 of \"Profile Points\" on the page of the flight profile "
         "\"TX38ARR\" holds the value 200\xB0, "
         "outside the limits of its page: the value must be between -180 and 180\xB0.",
         "the flight profile \"TX38ARR\""},
        {"an airspace profile at 0 knots",
         "AirspaceProfiles",
         "MOA FX16",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "Airspeed", 0); },
         "The field \"Airspeed\" on the page of the airspace profile \"MOA FX16\" holds the value 0 kts, "
         "outside the "
         "limits of its page: the value must be between 1 and 9999999 kts.",
         "the airspace profile \"MOA FX16\""},
        {"an airspace profile flown for -90 s",
         "AirspaceProfiles",
         "MTR CX130",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "AirTime", -90); },
         "The field \"Air Time\" on the page of the airspace profile \"MTR CX130\" holds the value -90",
         "the airspace profile \"MTR CX130\""},
        {"an airspace profile's negative standoff",
         "AirspaceProfiles",
         "MTR CX130",
         {},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "StandoffDistance", -1); },
         "The field \"Standoff\" on the page of the airspace profile \"MTR CX130\" holds the value "
         "-0.0005399568 NM,",
         "the airspace profile \"MTR CX130\""},
        {"a training-route turn of radius 1e6 m",
         "MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "TurnRadius", 1e6); },
         "The field \"Turn Radius\" of row 2 of \"Segment Points\" on the page of the military training "
         "route \"SOUTH MTR\" holds the value "
         "539.9568 NM, outside the limits of its page: the value must be between 0 and 16.45788 NM.",
         "the military training route \"SOUTH MTR\""},
        {"a training route of negative width",
         "MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "3"},
         [](KV_RegistryFolder *f) { KV_SetDouble(f, "LeftWidth", -914.4); },
         "The field \"Left Width\" of row 3 of \"Segment Points\" on the page of the military training route "
         "\"SOUTH MTR\" holds the value "
         "-0.4937365 NM,",
         "the military training route \"SOUTH MTR\""},
    };
    ExpectEachValueNamedByTheCheck(ExampleCaseFolder(), kept, Folder);
    // c.Field: the key deleted, which the notice names.
    const std::vector<ExampleDamage> defaulted = {
        {"a point of interest without its location",
         "PointsofInterest",
         "FARM",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("Location")); },
         "Location",
         "the point of interest \"FARM\""},
        {"a run-up pad without its location",
         "StaticPads",
         "PAD1",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("Location")); },
         "Location",
         "the static pad \"PAD1\""},
        {"a runway without its end",
         "Runways",
         "RW09",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("Location_End2")); },
         "Location_End2",
         "the runway \"RW09\""},
        {"a training-route point without its location",
         "MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "2"},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("Location")); },
         "Segments/2/Location",
         "the military training route \"SOUTH MTR\""},
        {"a flight track without its identifier",
         "FlightTracks",
         "DEP09",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("Id")); },
         "Id",
         "the flight track \"DEP09\""},
        {"a flight profile without its night operations",
         "FlightProfiles",
         "TX38ARR",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("NumOperations_Night")); },
         "NumOperations_Night",
         "the flight profile \"TX38ARR\""},
        {"an airspace profile without its day operations",
         "AirspaceProfiles",
         "MTR CX130",
         {},
         [](KV_RegistryFolder *f) { f->Delete(KV_String("NumOperations_Day")); },
         "NumOperations_Day",
         "the airspace profile \"MTR CX130\""},
    };
    ExpectEachKeyTakesItsDefault(ExampleCaseFolder(), defaulted, Folder);
}

namespace {
ExampleDamage Deleted(const char *typeKey, const char *object, std::vector<std::string> steps,
                      const char *key, const std::string &where) {
    std::string path;
    for (const std::string &step : steps)
        path += step + "/";
    return {key,
            typeKey,
            object,
            std::move(steps),
            [key](KV_RegistryFolder *f) { f->Delete(KV_String(key)); },
            path + key,
            where};
}

ExampleDamage Stored(const char *name, const char *typeKey, const char *object,
                     std::vector<std::string> steps, std::function<void(KV_RegistryFolder *)> damage,
                     const std::string &field, const std::string &where) {
    return {name, typeKey, object, std::move(steps), std::move(damage), field, where};
}
} // namespace

// A key the file lacks takes the default of its table, as a case written by a script or a converter
// with only the keys it needs is read; it is not silent: each is named with its object and the
// default it took. Last round each was refused as damaged.
TEST_F(CaseIO, AKeyTheFileLacksTakesTheDefaultOfItsTableAndIsNamed) {
    const std::string baseline = "the scenario \"Baseline\"", site = "the case",
                      departure = "the flight profile \"FX16DEP\"";
    ExpectEachKeyTakesItsDefault(
        ExampleCaseFolder(),
        {
            Deleted("Scenarios", "Baseline", {"CaseModifier", "Actions", "1"}, "ScalingFactor_Night",
                    baseline),
            Deleted("Scenarios", "Baseline", {"CaseModifier", "Actions", "1"}, "ScalingFactor_Evening",
                    baseline),
            Deleted("Case", nullptr, {}, "NoiseModels", site),
            Deleted("Case", nullptr, {}, "MagneticDeclination", site),
            Deleted("Case", nullptr, {}, "ReferencePointElevation", site),
            Deleted("AirspaceProfiles", "MOA FX16", {}, "AirTime", "the airspace profile \"MOA FX16\""),
            Deleted("StaticProfiles", "RUNUP1", {}, "Heading", "the static profile \"RUNUP1\""),
            Deleted("FlightProfiles", "FX16DEP", {"Segments", "3"}, "Airspeed", departure),
            Deleted("FlightProfiles", "FX16DEP", {"Segments", "3"}, "Altitude", departure),
            Deleted("FlightProfiles", "FX16DEP", {"Segments", "3"}, "Power", departure),
            Deleted("FlightProfiles", "FX16DEP", {}, "RunupDuration", departure),
            Deleted("FlightTracks", "DEP09", {}, "FlightTrackType", "the flight track \"DEP09\""),
            Deleted("FlightTracks", "DEP09", {"Segments", "2"}, "Angle", "the flight track \"DEP09\""),
            Deleted("MilitaryOperationsAreas", "EAST MOA", {}, "Floor",
                    "the military operations area \"EAST MOA\""),
            Deleted("StaticProfiles", "RUNUP1", {"Segments", "1"}, "NumOperations_Day",
                    "the static profile \"RUNUP1\""),
            Deleted("Weather", nullptr, {}, "WeatherConditionsMethod", "the weather"),
            Deleted("PointsofInterest", "FARM", {"Location"}, "X", "the point of interest \"FARM\""),
            Deleted("PointsofInterest", "FARM", {}, "Location", "the point of interest \"FARM\""),
            Deleted("Case", nullptr, {}, "Contact_Fax", site),
            // Read as the default symbol, whose keys the folder lacks: each is named.
            Deleted("PlotOptions", nullptr, {"NavAids_Symbol"}, "Category", "the plot options"),
        },
        Folder);
}

// The folder written as a binary case file at path and opened into loaded: the keys the opening
// names with their defaults.
std::string OpenedDefaultedKeys(const std::string &path, const KV_RegistryFolder &folder,
                                Dravik_Case &loaded) {
    WriteBinaryFolder(path, folder);
    Dravik_CaseFileReadReport report;
    Dravik_LoadCase(Name(path), loaded, &report);
    return PhrasesText(report.DefaultedKeys.GetNamed());
}

// A value stored as another kind than its field's (an int where a number with decimals belongs, a
// number where a text does) was refused quoting the default its reader took in its place: a power
// stored as the int 95 "holds the value -1", an altitude stored as a number "holds the value """.
// The refusal quotes what the file holds, in either form of the file.
TEST_F(CaseIO, AValueOfAnotherKindIsRefusedQuotingWhatTheFileHolds) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    const struct {
        const char *TypeKey;
        const char *Object; // null for a single-instance type
        std::vector<std::string> Steps;
        const char *Key;
        std::function<KV_RegistryItem *()> Stored;
        std::string Field;
        std::string Where;
    } cases[] = {
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "1", "Power"},
         "Power",
         [] { return new KV_RegInt32(95); },
         "\"Segments/1/Power/Power\" holds the value 95",
         "the static profile \"RUNUP1\""},
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "3", "Power"},
         "Power",
         [] { return new KV_RegString(KV_String("90")); },
         "\"Segments/3/Power/Power\" holds the value \"90\"",
         "the flight profile \"FX16DEP\""},
        {"AirspaceProfiles",
         "MOA FX16",
         {"Power"},
         "Power",
         [] { return new KV_RegBool(true); },
         "\"Power/Power\" holds the value true",
         "the airspace profile \"MOA FX16\""},
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "2"},
         "Altitude",
         [] { return new KV_RegDouble(12.5); },
         "\"Segments/2/Altitude\" holds the value 12.5",
         "the flight profile \"FX16DEP\""},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "2"},
         "NumOperations_Night",
         [] { return new KV_RegInt32(2); },
         "\"Segments/2/NumOperations_Night\" holds the value 2",
         "the static profile \"RUNUP1\""},
        {"Weather",
         nullptr,
         {},
         "ManualHumidity",
         [] { return new KV_RegString(KV_String("70")); },
         "\"ManualHumidity\" holds the value \"70\"",
         "the weather"},
    };
    for (const bool xml : {false, true}) {
        const std::string path = Path(xml ? "another kind.xml" : "another kind.dravik");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Field + (xml ? " in XML" : " in binary"));
            KV_RegistryFolder edited = example;
            KV_RegistryFolder *object =
                c.Object ? ObjectFolder(edited, c.TypeKey, c.Object) : edited.GetFolder(KV_String(c.TypeKey));
            KV_RegistryFolder *folder = Below(object, c.Steps);
            ASSERT_NE(folder, nullptr);
            ASSERT_TRUE(folder->DoesExist(c.Key));
            folder->Delete(c.Key);
            folder->AssumeOwnership(c.Key, c.Stored());
            if (xml)
                WriteXmlFolder(path, edited);
            else
                WriteBinaryFolder(path, edited);
            const Failure f = LoadFailure(path);
            EXPECT_EQ(f.Title, "Damaged Dravik case");
            EXPECT_NE(f.Description.find(c.Field +
                                         ", which it cannot take: the field holds a value of another kind."),
                      std::string::npos)
                << f.Description;
            EXPECT_NE(f.Description.find("This error occurred while reading " + c.Where), std::string::npos)
                << f.Description;
        }
    }
}

// A power, a count or a weather value missing from the file runs at the default the notice names,
// in either form of the file: the notice's value is the one the run takes (a power with the power
// the run uses), never another.
TEST_F(CaseIO, AMissingPowerCountOrWeatherValueIsNamedWithTheValueTheRunTakes) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    const struct {
        const char *TypeKey;
        const char *Object; // null for a single-instance type
        std::vector<std::string> Steps;
        const char *Key;
        std::string Said;
    } cases[] = {
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "3", "Power"},
         "Power",
         "the key \"Segments/3/Power/Power\" of the flight profile \"FX16DEP\", which takes the default 80 "
         "%NC, "
         "the power the run uses"},
        {"AirspaceProfiles",
         "MOA FX16",
         {"Power"},
         "Power",
         "the key \"Power/Power\" of the airspace profile \"MOA FX16\", which takes the default 80 %NC, the "
         "power the run uses"},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "2"},
         "NumOperations_Night",
         "the key \"Segments/2/NumOperations_Night\" of the static profile \"RUNUP1\", which takes the "
         "default "
         "0"},
        {"Weather",
         nullptr,
         {},
         "ManualHumidity",
         "the key \"ManualHumidity\" of the weather, which takes the default 70 %"},
    };
    for (const bool xml : {false, true}) {
        const std::string path = Path(xml ? "missing.xml" : "missing.dravik");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Said + (xml ? " in XML" : " in binary"));
            KV_RegistryFolder edited = example;
            KV_RegistryFolder *object =
                c.Object ? ObjectFolder(edited, c.TypeKey, c.Object) : edited.GetFolder(KV_String(c.TypeKey));
            KV_RegistryFolder *folder = Below(object, c.Steps);
            ASSERT_NE(folder, nullptr);
            ASSERT_TRUE(folder->DoesExist(c.Key));
            folder->Delete(c.Key);
            if (xml)
                WriteXmlFolder(path, edited);
            else
                WriteBinaryFolder(path, edited);
            Dravik_Case loaded;
            Dravik_CaseFileReadReport report;
            Dravik_LoadCase(Name(path), loaded, &report);
            const std::string named = PhrasesText(report.DefaultedKeys.GetNamed());
            EXPECT_NE(named.find(c.Said + "\n"), std::string::npos) << named;
        }
    }
}

// A number its page shows as a quantity is named with its default in the case's units, as the page
// shows it: a runway without its width takes 60.96 m, named as 200 ft where its page shows feet,
// and as 60.96 m, not "61 m", where the page shows metres.
TEST_F(CaseIO, AMissingNumberIsNamedWithItsDefaultInTheUnitsItsPageShows) {
    const struct {
        const char *ShortDistance;
        const char *Said;
    } cases[] = {{"ft", "which takes the default 200 ft"}, {"m", "which takes the default 60.96 m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ShortDistance);
        KV_RegistryFolder edited = ExampleCaseFolder();
        KV_RegistryFolder *runway = ObjectFolder(edited, "Runways", "RW09");
        ASSERT_NE(runway, nullptr);
        runway->Delete("Width");
        KV_SetString(edited.GetFolder(KV_String("Metrics")), "Units_ShortDistance", c.ShortDistance);
        Dravik_Case loaded;
        const std::string said = OpenedDefaultedKeys(Path("without width.dravik"), edited, loaded);
        EXPECT_NE(said.find(std::string("the key \"Width\" of the runway \"RW09\", ") + c.Said),
                  std::string::npos)
            << said;
    }
}

namespace {
// A hash of the folder that does not depend on the order its keys are listed in.
KV_UID CanonicalHash(const KV_RegistryItem &item) {
    KV_Hasher h;
    if (const auto *folder = dynamic_cast<const KV_RegistryFolder *>(&item)) {
        std::vector<std::pair<std::string, KV_UID>> entries;
        for (auto it = folder->GetKeyItemPairs(); it.IsValid(); it.Increment())
            entries.emplace_back(it.Value().Key.GetCharPtr(), CanonicalHash(*it.Value().Value.Get()));
        std::sort(entries.begin(), entries.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        h << int32_t(1);
        for (const auto &entry : entries)
            h << KV_String(entry.first.c_str()) << entry.second;
    } else if (const auto *sequence = dynamic_cast<const KV_RegistryItemSequence *>(&item)) {
        h << int32_t(2);
        for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
            h << CanonicalHash(*sequence->PeekItem(i));
    } else
        item.Hash(h);
    return h.GetHash();
}
} // namespace

// A power folder without one of its values runs at another power than the file's: a
// flight segment's level, a profile point's whole folder, a static segment's interpolation or
// level, an airspace profile's level or folder. Each is named with the power the run then flies,
// never with the folder's stored form ("(Interpolation 0)"), and an interpolation with the
// interpolation the run takes, not as a power ("95 %NC"); the case opened is saved as the file
// held it, so it runs as before. A segment without its level whose folder holds its interpolation
// (a variable flight segment, a static segment at a fixed setting) is in its writer's own form for
// the noise data's own power, and is not named.
TEST_F(CaseIO, APowerValueTheFileLacksIsNamedWithThePowerTheRunUses) {
    const std::string departure = "the flight profile \"FX16DEP\"",
                      arrival = "the flight profile \"TX38ARR\"", runup = "the static profile \"RUNUP1\"",
                      moa = "the airspace profile \"MOA FX16\"";
    const struct {
        const char *What;
        const char *TypeKey;
        const char *Object;
        std::vector<std::string> Steps;
        const char *Key;
        std::string Said;
    } cases[] = {
        {"a flight segment without its level",
         "FlightProfiles",
         "FX16DEP",
         {"Segments", "3", "Power"},
         "Power",
         "Segments/3/Power/Power\" of " + departure + ", which takes the default 80 %NC"},
        {"a profile point without its power",
         "FlightProfiles",
         "TX38ARR",
         {"Segments", "2"},
         "Power",
         "Segments/2/Power\" of " + arrival + ", which takes the default 75 %RPM"},
        {"a static segment without its interpolation",
         "StaticProfiles",
         "RUNUP1",
         {"Segments", "1", "Power"},
         "Interpolation",
         "Segments/1/Power/Interpolation\" of " + runup +
             ", which takes the default Variable, the interpolation the run uses"},
        // The run-up's steps are interpolated: without its level the step is the untouched power.
        {"a variable static segment without its level",
         "StaticProfiles",
         "RUNUP1",
         {"Segments", "2", "Power"},
         "Power",
         ""},
        {"a static segment without its power",
         "StaticProfiles",
         "RUNUP1",
         {"Segments", "2"},
         "Power",
         "Segments/2/Power\" of " + runup + ", which takes the default 70 %NC"},
        {"an airspace profile without its level",
         "AirspaceProfiles",
         "MOA FX16",
         {"Power"},
         "Power",
         "Power/Power\" of " + moa + ", which takes the default 80 %NC"},
        {"an airspace profile without its power",
         "AirspaceProfiles",
         "MOA FX16",
         {},
         "Power",
         "Power\" of " + moa + ", which takes the default 80 %NC"},
        {"a variable flight segment without its level",
         "FlightProfiles",
         "TX38ARR",
         {"Segments", "1", "Power"},
         "Power",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder edited = ExampleCaseFolder();
        KV_RegistryFolder *folder = Below(ObjectFolder(edited, c.TypeKey, c.Object), c.Steps);
        ASSERT_NE(folder, nullptr);
        const KV_RegistryItem *deleted = folder->FindItem(KV_String(c.Key));
        ASSERT_NE(deleted, nullptr);
        const bool wholeFolder = deleted->GetKind() == KV_RegistryItemKind::Folder;
        folder->Delete(KV_String(c.Key));
        Dravik_Case loaded;
        const std::string said = OpenedDefaultedKeys(Path("without power.dravik"), edited, loaded);
        // An interpolation is told as the one the run uses, never as a power.
        const bool told = c.Said.find("the run uses") != std::string::npos;
        EXPECT_EQ(said, c.Said.empty()
                            ? ""
                            : "the key \"" + c.Said + (told ? "" : ", the power the run uses") + "\n");
        if (wholeFolder)
            continue;
        KV_RegistryFolder back;
        Dravik_WriteCaseFolder(loaded, back);
        const KV_RegistryFolder *written = Below(ObjectFolder(back, c.TypeKey, c.Object), c.Steps);
        ASSERT_NE(written, nullptr);
        // A static segment's interpolation is always written: the one its folder lacked is written
        // back as unspecified, which lets the records decide as the run did.
        if (std::string(c.TypeKey) == "StaticProfiles" && std::string(c.Key) == "Interpolation")
            KV_SetInt32(folder, "Interpolation",
                        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
        EXPECT_EQ(CanonicalHash(*written), CanonicalHash(*folder));
    }
}

// The notice of keys that took their defaults names first those that change the results, each
// with the value the run takes: a case without its grid's spacing and centre, its metric and a
// segment's power named its empty contact fields and display switches first and only counted those.
// What it counts then is only what changes none.
TEST_F(CaseIO, TheKeysThatChangeTheResultsAreNamedFirstWithTheirValues) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_RegistryFolder *grid = edited.GetFolderIfExists(KV_String("Grid"));
    KV_RegistryFolder *run = edited.GetFolderIfExists(KV_String("Run"));
    KV_RegistryFolder *site = edited.GetFolderIfExists(KV_String("Case"));
    KV_RegistryFolder *power =
        Below(ObjectFolder(edited, "FlightProfiles", "FX16DEP"), {"Segments", "3", "Power"});
    ASSERT_TRUE(grid && run && site && power);
    // Each key deleted is one the file held.
    const auto remove = [](KV_RegistryFolder &folder, const char *key) {
        const bool held = folder.DoesExist(KV_String(key));
        folder.Delete(KV_String(key));
        return held;
    };
    for (const char *key : {"Spacing", "CenterLocation"})
        ASSERT_TRUE(remove(*grid, key)) << key;
    ASSERT_TRUE(remove(*run, "NoiseMetric"));
    ASSERT_TRUE(remove(*power, "Power"));
    // Eighteen keys of the site that no run reads, read before any of the others.
    int32_t shownOnly = 0;
    for (const char *key :
         {"CaseNotes", "SiteNotes", "ShowOrvatNonHelicopterAttackAndYawAngles",
          "ShowField_FlightTrack_Heading", "ShowField_FlightProfile_ClimbAngle",
          "ShowField_FlightProfile_ClimbRate", "ShowField_FlightProfile_SegmentDuration", "Contact_Name",
          "Contact_Position", "Contact_Organization", "Contact_Address", "Contact_City", "Contact_State",
          "Contact_PostalCode", "Contact_Country", "Contact_Telephone", "Contact_Fax", "Contact_Email"})
        shownOnly += remove(*site, key) ? 1 : 0;
    ASSERT_EQ(shownOnly, 18);
    KV_RegistryFolder *plot = edited.GetFolderIfExists(KV_String("PlotOptions"));
    ASSERT_NE(plot, nullptr);
    std::vector<KV_String> plotKeys;
    for (auto it = plot->GetKeyItemPairs(); it.IsValid() && plotKeys.size() < 5; it.Increment())
        plotKeys.push_back(it.Value().Key);
    for (const KV_String &key : plotKeys)
        plot->Delete(key);

    const std::string path = Path("without grid.dravik");
    WriteBinaryFolder(path, edited);
    Dravik_Case loaded;
    Dravik_CaseFileReadReport report;
    Dravik_LoadCase(Name(path), loaded, &report);
    ASSERT_EQ(report.DefaultedKeys.GetNamed().size(), size_t(Dravik_MostNamedInANotice));
    const std::string first =
        PhrasesText({report.DefaultedKeys.GetNamed().begin(), report.DefaultedKeys.GetNamed().begin() + 4});
    for (const char *said :
         {"the key \"Spacing\" of the grid, which takes the default (X 1000 ft, Y 1000 ft)",
          "the key \"CenterLocation\" of the grid, which takes the default (X 0 NM, Y 0 NM)",
          "the key \"NoiseMetric\" of the run, which takes the default DNL",
          "the key \"Segments/3/Power/Power\" of the flight profile \"FX16DEP\", which takes the "
          "default 80 %NC, the power the run uses"})
        EXPECT_NE(first.find(said), std::string::npos) << said << "\n" << first;
    const std::string notice = Dravik_DescribeDefaultedKeys(report, Name(path)).GetCharPtr();
    EXPECT_EQ(notice.find("which change the results"), std::string::npos) << notice;
    EXPECT_NE(notice.find("; and 7 more keys of the case, which change no results."), std::string::npos)
        << notice;
}

// A case file whose run lacks every key, and whose grid lacks its spacing and centre: more keys that
// change the results than a screen holds. The notice named the run's window state, its priority and
// the names stored beside its links and skipped scenarios as keys that change the results, and
// counted the rest of those that do. Now only keys that change the results are named, the metric
// with the value taken, and the others are counted apart.
TEST_F(CaseIO, ACaseWithoutItsRunsKeysNamesOnlyKeysThatChangeTheResults) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_RegistryFolder *grid = edited.GetFolderIfExists(KV_String("Grid"));
    KV_RegistryFolder *run = edited.GetFolderIfExists(KV_String("Run"));
    KV_RegistryFolder *contours = edited.GetFolderIfExists(KV_String("Contours"));
    ASSERT_TRUE(grid && run && contours);
    for (const char *key : {"Spacing", "CenterLocation"})
        grid->Delete(KV_String(key));
    contours->Delete(KV_String("ContourMetadataSet"));
    run->DeleteAll();
    const std::string path = Path("without run.dravik");
    WriteBinaryFolder(path, edited);
    Dravik_Case loaded;
    Dravik_CaseFileReadReport report;
    Dravik_LoadCase(Name(path), loaded, &report);
    const std::string named = PhrasesText(report.DefaultedKeys.GetNamed());
    const std::string notice = Dravik_DescribeDefaultedKeys(report, Name(path)).GetCharPtr();
    EXPECT_NE(named.find("the key \"NoiseMetric\" of the run, which takes the default DNL\n"),
              std::string::npos)
        << named;
    EXPECT_NE(named.find("the key \"Spacing\" of the grid, which takes the default (X 1000 ft, Y 1000 ft)"),
              std::string::npos)
        << named;
    for (const char *shownOnly : {"ProcessInitialWindowState", "ProcessInitialPriority",
                                  "ManualScenariosToSkipNames", "ParameterName\"", "ContourMetadataSet"})
        EXPECT_EQ(named.find(shownOnly), std::string::npos) << shownOnly << "\n" << named;
    EXPECT_EQ(report.DefaultedKeys.GetNumNamedChangingResults(), report.DefaultedKeys.GetNamed().size())
        << named;
    // More keys that change the results than a screen holds are all named, none only counted.
    EXPECT_GT(report.DefaultedKeys.GetNumNamedChangingResults(), size_t(Dravik_MostNamedInANotice)) << named;
    EXPECT_EQ(notice.find("which change the results"), std::string::npos) << notice;
    EXPECT_NE(notice.find(", which change no results."), std::string::npos) << notice;
}

// A static segment whose power leaves the interpolation to the records, as one made outside its
// page holds it, is saved with its interpolation, so that the case opens again without a notice
// (batch runs on the headless display ended waiting for one).
TEST_F(CaseIO, AStaticSegmentOfUnspecifiedInterpolationSavedOpensWithoutANotice) {
    Dravik_Case made;
    ASSERT_EQ(OpenedDefaultedKeys(Path("example.dravik"), ExampleCaseFolder(), made), "");
    Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfile(KV_String("RUNUP1"), made);
    ASSERT_NE(runup, nullptr);
    KV_Array<Dravik_StaticProfileSegment> segments = runup->GetSegments();
    ASSERT_GT(segments.GetLength(), 0);
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        segments[i].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            80, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    runup->SetSegments(segments);
    KV_RegistryFolder saved;
    Dravik_WriteCaseFolder(made, saved);
    Dravik_Case reopened;
    EXPECT_EQ(OpenedDefaultedKeys(Path("saved.dravik"), saved, reopened), "");
}

// A power folder of its interpolation alone is the writer's own form for the noise data's own
// power: a point flown at the fixed setting the data holds, with no level of its own, was saved so
// and named on opening as a level that took its default. A folder the writer never writes, one
// with neither a level nor an interpolation, is still named.
TEST_F(CaseIO, APowerFolderOfItsInterpolationAloneReadsWithoutANotice) {
    using Token = Dravik_NoisefilePowerSettingToken;
    for (const Token::InterpolationCodeType code :
         {Token::InterpolationCode_Variable, Token::InterpolationCode_Parallel,
          Token::InterpolationCode_Fixed}) {
        SCOPED_TRACE(int32_t(code));
        const Token noLevel(Token::PowerLevel_None, Token::OperationPowerCode_Unknown, code);
        Dravik_Case made;
        ASSERT_EQ(OpenedDefaultedKeys(Path("example.dravik"), ExampleCaseFolder(), made), "");
        Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile(KV_String("FX16DEP"), made);
        Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfile(KV_String("RUNUP1"), made);
        Dravik_Chunk_TrainingProfile *moa = Dravik_GetTrainingProfile(KV_String("MOA FX16"), made);
        ASSERT_TRUE(departure && runup && moa);
        Dravik_Chunk_FlightProfile::SegmentArray points = departure->GetSegments();
        for (int32_t i = 0; i < points.GetNumElements(); ++i)
            points[i].SetNoisefilePowerSetting(noLevel);
        departure->SetSegments(points);
        KV_Array<Dravik_StaticProfileSegment> steps = runup->GetSegments();
        for (int32_t i = 0; i < steps.GetLength(); ++i)
            steps[i].SetNoisefilePowerSetting(noLevel);
        runup->SetSegments(steps);
        moa->SetNoisefilePowerSetting(noLevel);
        KV_RegistryFolder saved;
        Dravik_WriteCaseFolder(made, saved);
        Dravik_Case reopened;
        EXPECT_EQ(OpenedDefaultedKeys(Path("saved.dravik"), saved, reopened), "");
    }
    const struct {
        const char *TypeKey;
        const char *Object;
        std::vector<std::string> Steps;
        std::string Named;
    } emptied[] = {
        {"FlightProfiles", "FX16DEP", {"Segments", "3", "Power"}, "Segments/3/Power/"},
        {"StaticProfiles", "RUNUP1", {"Segments", "2", "Power"}, "Segments/2/Power/"},
        {"AirspaceProfiles", "MOA FX16", {"Power"}, "Power/"},
    };
    for (const auto &c : emptied) {
        SCOPED_TRACE(c.Object);
        KV_RegistryFolder edited = ExampleCaseFolder();
        KV_RegistryFolder *power = Below(ObjectFolder(edited, c.TypeKey, c.Object), c.Steps);
        ASSERT_NE(power, nullptr);
        for (const char *key : {"Power", "OPC", "Interpolation"})
            if (power->DoesExist(KV_String(key)))
                power->Delete(KV_String(key));
        ASSERT_EQ(power->GetNumItems(), 0);
        Dravik_Case loaded;
        const std::string said = OpenedDefaultedKeys(Path("emptied power.dravik"), edited, loaded);
        EXPECT_NE(said.find("the key \"" + c.Named), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("\"") + c.Object + "\""), std::string::npos) << said;
    }
}

// An object of a list without its name keeps the name the case gives a new object, one without
// its identifier takes a new identifier; either is named with the keys that took their defaults.
TEST_F(CaseIO, AnObjectWithoutItsNameOrIdentifierTakesTheCasesAndIsNamed) {
    for (const char *key : {"Name", "Id"}) {
        SCOPED_TRACE(key);
        KV_RegistryFolder edited = ExampleCaseFolder();
        KV_RegistryFolder *ranch = ObjectFolder(edited, "PointsofInterest", "RANCH");
        ASSERT_NE(ranch, nullptr);
        const std::string id = KV_GetString(ranch, "Id", KV_String()).GetCharPtr();
        ranch->Delete(key);
        Dravik_Case loaded;
        const std::string said = OpenedDefaultedKeys(Path("unnamed.dravik"), edited, loaded);
        int32_t points = 0;
        std::string names;
        for (auto it = loaded.GetChunksByTypeId(Dravik_GetPointOfInterestChunkTypeId()); it.IsValid();
             it.Increment()) {
            ++points;
            names += std::string(it.Value().Chunk->GetInstanceName().GetCharPtr()) + " ";
        }
        EXPECT_EQ(points, 3) << names;
        if (std::string(key) == "Name") {
            EXPECT_NE(said.find("the key \"Name\" of the point of interest \""), std::string::npos) << said;
            EXPECT_EQ(names.find("RANCH"), std::string::npos) << names;
        } else {
            EXPECT_NE(
                said.find("the key \"Id\" of the point of interest \"RANCH\", which takes the default "),
                std::string::npos)
                << said;
            EXPECT_EQ(said.find(id), std::string::npos) << said;
        }
    }
}

// An object whose file lacks its location takes a place by the site of the case in that file, not by
// the site of the case open before it: the file is read into a case apart from the current one. Each
// absent key is still named with the default it took.
TEST_F(CaseIO, AnObjectWithoutItsLocationTakesThePlaceByTheSiteOfItsOwnFile) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Case kept;
    kept.Copy(current);
    Dravik_GetSite(current)->SetReferencePointLocation(KV_Point<double>(10.0, 50.0));

    Dravik_Case file;
    const KV_Point<double> site(-120.0, -35.0);
    Dravik_GetSite(file)->SetReferencePointLocation(site);
    Dravik_AddRunway(file)->SetInstanceName("RW18");
    Dravik_AddPointOfInterest(file)->SetInstanceName("FARM");
    Dravik_AddAvoidanceArea(file)->SetInstanceName("TOWN");
    Dravik_AddStaticPad(file)->SetInstanceName("PAD1");
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(file);
    route->SetInstanceName("LOW");
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(2);
    segments[0].SetLocation(site);
    route->SetSegments(segments);
    KV_RegistryFolder folder;
    Dravik_WriteCaseFolder(file, folder);
    const struct {
        const char *TypeKey, *Object, *Key, *Where;
    } absent[] = {{"Runways", "RW18", "Location_End1", "the runway \"RW18\""},
                  {"Runways", "RW18", "Location_End2", "the runway \"RW18\""},
                  {"PointsofInterest", "FARM", "Location", "the point of interest \"FARM\""},
                  {"AvoidanceAreas", "TOWN", "Location", "the avoidance area \"TOWN\""},
                  {"StaticPads", "PAD1", "Location", "the static pad \"PAD1\""}};
    for (const auto &a : absent) {
        KV_RegistryFolder *object = ObjectFolder(folder, a.TypeKey, a.Object);
        ASSERT_NE(object, nullptr) << a.Object;
        object->Delete(KV_String(a.Key));
    }
    KV_RegistryFolder *second =
        Below(ObjectFolder(folder, "MilitaryTrainingRoutes", "LOW"), {"Segments", "2"});
    ASSERT_NE(second, nullptr);
    second->Delete("Location");
    const std::string said = OpenedDefaultedKeys(Path("far site.dravik"), folder, current);
    EXPECT_NE(said.find("Location\" of the military training route \"LOW\", which takes the default "),
              std::string::npos)
        << said;
    for (const auto &a : absent)
        EXPECT_NE(
            said.find(std::string("the key \"") + a.Key + "\" of " + a.Where + ", which takes the default "),
            std::string::npos)
            << said;

    EXPECT_EQ(Dravik_GetSite(current)->GetReferencePointLocation(), site);
    const KV_Point<double> near = Dravik_GetDefaultLocation(current);
    EXPECT_EQ(near, KV_Point<double>(site.x + 0.0125, site.y - 0.0075));
    const auto *runway = dynamic_cast<const Dravik_Chunk_Runway *>(
        current.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "RW18"));
    ASSERT_NE(runway, nullptr);
    EXPECT_EQ(runway->GetLocation_End1(), site);
    EXPECT_EQ(runway->GetLocation_End2(), KV_Point<double>(site.x, site.y + 0.01));
    const auto *point = dynamic_cast<const Dravik_Chunk_PointOfInterest *>(
        current.GetChunkByInstanceName(Dravik_GetPointOfInterestChunkTypeId(), "FARM"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetLocation(), near);
    const auto *area = dynamic_cast<const Dravik_Chunk_AvoidanceArea *>(
        current.GetChunkByInstanceName(Dravik_GetAvoidanceAreaChunkTypeId(), "TOWN"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetLocation(), near);
    const auto *pad = dynamic_cast<const Dravik_Chunk_StaticPad *>(
        current.GetChunkByInstanceName(Dravik_GetStaticPadChunkTypeId(), "PAD1"));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetLocation(), near);
    const auto *loaded = dynamic_cast<const Dravik_Chunk_MilitaryTrainingRoute *>(
        current.GetChunkByInstanceName(Dravik_GetMilitaryTrainingRouteChunkTypeId(), "LOW"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetSegments().GetLength(), 2);
    EXPECT_EQ(loaded->GetSegments()[0].GetLocation(), site);
    EXPECT_EQ(loaded->GetSegments()[1].GetLocation(), near);
    current.Copy(kept);
}

// A choice outside its list, a number-with-unit text that does not read whole and a value the page
// would refuse: none is taken, skipped or clamped without a word.
TEST_F(CaseIO, AChoiceOutsideItsListAnUnreadableAltitudeOrAValueBeyondThePageIsRefused) {
    const std::string baseline = "the scenario \"Baseline\"", band = "the airspace profile \"MOA FX16\"";
    std::vector<ExampleDamage> cases;
    for (const int32_t kind : {99, 2147483647})
        cases.push_back(Stored(
            "an action of an unknown kind", "Scenarios", "Baseline", {"CaseModifier", "Actions", "1"},
            [kind](KV_RegistryFolder *f) { KV_SetInt32(f, "TypeId", kind); },
            "The field \"CaseModifier/Actions/1/TypeId\" holds the value " + std::to_string(kind) +
                ", which it cannot take: its choices are 0 to 22.",
            baseline));
    cases.push_back(Stored(
        "a static interpolation code out of the list", "StaticProfiles", "RUNUP1", {"Segments", "1", "Power"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "Interpolation", 2147483647); },
        "The field \"Segments/1/Power/Interpolation\" holds the value 2147483647",
        "the static profile \"RUNUP1\""));
    cases.push_back(Stored(
        "a weather method out of the list", "Weather", nullptr, {},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "WeatherConditionsMethod", 2147483647); },
        "The field \"WeatherConditionsMethod\" holds the value 2147483647, which it cannot "
        "take: its choices are 0 to 1.",
        "the weather"));
    for (const char *text :
         {"152.40000000000001 AGLxyz", "xyz", "152.40000000000001", "152.40000000000001 FOO", ""})
        cases.push_back(Stored(
            "a band floor that does not read", "AirspaceProfiles", "MOA FX16", {"AltitudeBands", "1"},
            [text](KV_RegistryFolder *f) { KV_SetString(f, "Floor", text); },
            "The field \"AltitudeBands/1/Floor\" holds the value \"" + std::string(text) + "\"", band));
    cases.push_back(Stored(
        "an operating area's floor that does not read", "MilitaryOperationsAreas", "EAST MOA", {},
        [](KV_RegistryFolder *f) { KV_SetString(f, "Floor", "152.4 FOO"); },
        "The field \"Floor\" holds the value \"152.4 FOO\"", "the military operations area \"EAST MOA\""));
    cases.push_back(Stored(
        "a profile point's altitude that does not read", "FlightProfiles", "FX16DEP", {"Segments", "3"},
        [](KV_RegistryFolder *f) { KV_SetString(f, "Altitude", "457 AGLxyz"); },
        "The field \"Segments/3/Altitude\" holds the value \"457 AGLxyz\"",
        "the flight profile \"FX16DEP\""));
    cases.push_back(Stored(
        "a power of 1e308", "FlightProfiles", "FX16DEP", {"Segments", "3", "Power"},
        [](KV_RegistryFolder *f) { KV_SetDouble(f, "Power", 1e308); },
        "The field \"Segments/3/Power/Power\" holds the value 1e+308, which it cannot take: "
        "the value must be between 1e-05 and 999999.",
        "the flight profile \"FX16DEP\""));
    cases.push_back(Stored(
        "a segment table at no location", "PlotOptions", nullptr, {"TableOptions_TrackSegments"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "Location", 2147483647); },
        "The field \"TableOptions_TrackSegments/Location\" holds the value 2147483647, which it cannot "
        "take: its choices are 0 to 5.",
        "the plot options"));
    cases.push_back(Stored(
        "a symbol the symbol table lacks", "PlotOptions", nullptr, {"Elevation_Points_Symbol"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "GeometricId", 99); },
        "The field \"Elevation_Points_Symbol/GeometricId\" holds the value 99, which it cannot take: "
        "the geometric symbols' ids are 0 to 26.",
        "the plot options"));
    // A point's label at no place or of no text, on a profile and on a training route.
    cases.push_back(Stored(
        "a profile point's label at no place", "FlightProfiles", "FX16DEP", {"Segments", "2"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "LabelLocation", 2); },
        "The field \"Segments/2/LabelLocation\" holds the value 2, which it cannot take: its choices are 0 "
        "to 1.",
        "the flight profile \"FX16DEP\""));
    cases.push_back(Stored(
        "a profile point's label of no text", "FlightProfiles", "FX16DEP", {"Segments", "3"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "LabelTextMethod", 2147483647); },
        "The field \"Segments/3/LabelTextMethod\" holds the value 2147483647, which it cannot take: its "
        "choices are 0 to 3.",
        "the flight profile \"FX16DEP\""));
    cases.push_back(Stored(
        "a route point's label of no text", "MilitaryTrainingRoutes", "SOUTH MTR", {"Segments", "1"},
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "LabelTextMethod", 3); },
        "The field \"Segments/1/LabelTextMethod\" holds the value 3, which it cannot take: its choices "
        "are 0 to 2.",
        "the military training route \"SOUTH MTR\""));
    cases.push_back(Stored(
        "a million flying days a month", "Case", nullptr, {},
        [](KV_RegistryFolder *f) { KV_SetDouble(f, "AverageFlyingDaysPerMonth", 1e6); },
        "The field \"AverageFlyingDaysPerMonth\" holds the value 1000000, which it cannot "
        "take: the value must be between 1e-06 and 31.",
        "the case"));
    ExpectEachDamageRefusedOrSaid(ExampleCaseFolder(), cases, Folder);
}

// A stored value of another kind than its field's (a text or a whole number where a real number
// belongs, a text where a list belongs) cannot be read by the field's reader, which took its
// default without a word: a declination of "abc" ran as 0. Each is refused as a damaged field, or
// taken at its default and named when the user asks for that.
TEST_F(CaseIO, AValueOfAnotherKindThanItsFieldsIsRefusedAndOfferedWithItsDefault) {
    const std::string departure = "the flight profile \"FX16DEP\"";
    const std::string otherKind = ", which it cannot take: the field holds a value of another kind.";
    std::vector<ExampleDamage> cases = {
        Stored(
            "a declination in words", "Case", nullptr, {},
            [](KV_RegistryFolder *f) { KV_SetString(f, "MagneticDeclination", "abc"); },
            "The field \"MagneticDeclination\" holds the value \"abc\"" + otherKind, "the case"),
        Stored(
            "a declination as a whole number", "Case", nullptr, {},
            [](KV_RegistryFolder *f) { KV_SetInt32(f, "MagneticDeclination", 2); },
            "The field \"MagneticDeclination\" holds the value 2" + otherKind, "the case"),
        Stored(
            "a run-up heading as a text", "StaticProfiles", "RUNUP1", {},
            [](KV_RegistryFolder *f) { KV_SetString(f, "Heading", "90"); },
            "The field \"Heading\" holds the value \"90\"" + otherKind, "the static profile \"RUNUP1\""),
        Stored(
            "a profile point's airspeed as a text", "FlightProfiles", "FX16DEP", {"Segments", "3"},
            [](KV_RegistryFolder *f) { KV_SetString(f, "Airspeed", "300"); },
            "The field \"Segments/3/Airspeed\" holds the value \"300\"" + otherKind, departure),
        Stored(
            "a profile's points as a text", "FlightProfiles", "FX16DEP", {},
            [](KV_RegistryFolder *f) { KV_SetString(f, "Segments", "none"); },
            "The field \"Segments\" holds the value a key, which it cannot take: Dravik reads a sequence "
            "there.",
            departure),
    };
    ExpectEachDamageRefusedOrSaid(ExampleCaseFolder(), cases, Folder);
}

// A number or an altitude of a list's element (a track's or a profile's segment, a route's point,
// an airspace profile's band, a month of the weather) beyond its page was refused on load, so the
// case could not be opened to correct it. Each is read as stored, written back as it was, and the
// case check names it with its object, its place in the list and the page's limits.
TEST_F(CaseIO, AListValueBeyondItsPageOpensAsStoredAndTheCheckNamesIt) {
    const std::string band = "the airspace profile \"MOA FX16\"",
                      route = "the military training route \"SOUTH MTR\"",
                      departure = "the flight profile \"FX16DEP\"";
    const auto limits = [](double lowest, double highest) {
        return ", which it cannot take: " + std::string(Dravik_LimitsText(lowest, highest).GetCharPtr()) +
               ".";
    };
    const std::string heights = limits(Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude());
    ExpectEachValueKeptAndNamedByTheCheck(
        ExampleCaseFolder(),
        {
            Stored(
                "a track turn of 5000 degrees", "FlightTracks", "DEP09", {"Segments", "2"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "Angle", 5000); },
                "The field \"Segments/2/Angle\" holds the value 5000" +
                    limits(Dravik_GetMinTrackSegmentAngle(), Dravik_GetMaxTrackSegmentAngle()),
                "the flight track \"DEP09\""),
            Stored(
                "a profile point at 5000 knots", "FlightProfiles", "FX16DEP", {"Segments", "3"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "Airspeed", 5000); },
                "The field \"Segments/3/Airspeed\" holds the value 5000" +
                    limits(Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()),
                departure),
            Stored(
                "a profile point at 40000 m", "FlightProfiles", "FX16DEP", {"Segments", "3"},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Altitude", "40000 AGL"); },
                "The field \"Segments/3/Altitude\" holds the value 40000" + heights, departure),
            Stored(
                "no engines on a static segment", "StaticProfiles", "RUNUP1", {"Segments", "2"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "NumEngines", 0); },
                "The field \"Segments/2/NumEngines\" holds the value 0" +
                    limits(Dravik_GetMinNumEngines(), Dravik_GetMaxNumEngines()),
                "the static profile \"RUNUP1\""),
            Stored(
                "a training-route turn of radius 1e6 m", "MilitaryTrainingRoutes", "SOUTH MTR",
                {"Segments", "2"}, [](KV_RegistryFolder *f) { KV_SetDouble(f, "TurnRadius", 1e6); },
                "The field \"Segments/2/TurnRadius\" holds the value 1000000" +
                    limits(Dravik_GetMinRivvelMilitaryTrainingRouteTurnRadius(),
                           Dravik_GetMaxRivvelMilitaryTrainingRouteTurnRadius()),
                route),
            Stored(
                "a training-route floor at -40000 m", "MilitaryTrainingRoutes", "SOUTH MTR",
                {"Segments", "1"}, [](KV_RegistryFolder *f) { KV_SetString(f, "Floor", "-40000 MSL"); },
                "The field \"Segments/1/Floor\" holds the value -40000" + heights, route),
            Stored(
                "a band floor at 99999 m", "AirspaceProfiles", "MOA FX16", {"AltitudeBands", "1"},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Floor", "99999 AGL"); },
                "The field \"AltitudeBands/1/Floor\" holds the value 99999" + heights, band),
            Stored(
                "a band used -5 times", "AirspaceProfiles", "MOA FX16", {"AltitudeBands", "1"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "RelativeUtilization", -5); },
                "The field \"AltitudeBands/1/RelativeUtilization\" holds the value -5" +
                    limits(Dravik_GetMinRelativeUtilization(), Dravik_GetMaxRelativeUtilization()),
                band),
            Stored(
                "an impedance contour level of 1e9", "PlotOptions", nullptr, {"Impedance_Contours", "3"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "Impedance", 1e9); },
                "The field \"Impedance_Contours/3/Impedance\" holds the value 1000000000" +
                    limits(Dravik_GetMinImpedance(), Dravik_GetMaxImpedance()),
                "the plot options"),
            Stored(
                "an impedance contour filled 150 % opaque", "PlotOptions", nullptr,
                {"Impedance_Contours", "9"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "FillOpacity", 150); },
                "The field \"Impedance_Contours/9/FillOpacity\" holds the value 150" + limits(0, 100),
                "the plot options"),
            Stored(
                "a profile point's label 10 m from it", "FlightProfiles", "FX16DEP", {"Segments", "2"},
                [](KV_RegistryFolder *f) {
                    KV_SetInt32(f, "LabelLocation", 1);
                    KV_SetDouble(f, "ManualLabelLocation_Distance", 10000.5);
                    KV_SetDouble(f, "ManualLabelLocation_Direction", 90);
                },
                "The field \"Segments/2/ManualLabelLocation_Distance\" holds the value 10000.5" +
                    limits(Dravik_GetMinManualLabelDistance(), Dravik_GetMaxManualLabelDistance()),
                departure),
            Stored(
                "a route point's label at -361 degrees", "MilitaryTrainingRoutes", "SOUTH MTR",
                {"Segments", "2"},
                [](KV_RegistryFolder *f) {
                    KV_SetInt32(f, "LabelLocation", 1);
                    KV_SetDouble(f, "ManualLabelLocation_Distance", 5);
                    KV_SetDouble(f, "ManualLabelLocation_Direction", -361);
                },
                "The field \"Segments/2/ManualLabelLocation_Direction\" holds the value -361" +
                    limits(Dravik_GetMinManualLabelDirection(), Dravik_GetMaxManualLabelDirection()),
                route),
            Stored(
                "an operating area's ceiling at 50000 m", "MilitaryOperationsAreas", "EAST MOA", {},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Ceiling", "50000 MSL"); },
                "The field \"Ceiling\" holds the value 50000" + heights,
                "the military operations area \"EAST MOA\""),
        },
        Folder);
}

// A font of the case holding a number beyond what a font takes (a family, an italic or an underline
// style out of its list) was refused as a "Damaged font" naming the key inside the font alone, and
// the read that takes defaults for unreadable values opened nothing, the font's reader being the
// framework's. It is refused in batch as every damaged field is, by its path in the object, the file
// keeping its bytes; the read at defaults opens the case with that key at its default, naming it.
TEST_F(CaseIO, AFontOutOfItsRangeIsRefusedInBatchAndOfferedWithItsDefault) {
    const struct {
        const char *Key;
        int32_t Value;
    } cases[] = {{"FontFamily", 9}, {"ItalicStyle", 2}, {"UnderlineStyle", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        const ExampleDamage damage{c.Key,
                                   "PlotOptions",
                                   nullptr,
                                   {"NavAids_LabelFont"},
                                   [&c](KV_RegistryFolder *f) { KV_SetInt32(f, c.Key, c.Value); },
                                   "",
                                   "the plot options"};
        const std::string key = "NavAids_LabelFont/" + std::string(c.Key);
        for (const std::string &path : WriteDamaged(ExampleCaseFolder(), damage, Folder)) {
            const std::string before = ReadBytes(path);
            const Failure f = LoadFailure(path);
            EXPECT_EQ(f.Title, "Damaged Dravik case");
            EXPECT_NE(f.Description.find("The field \"" + key + "\" holds the value " +
                                         std::to_string(c.Value) +
                                         ", which it cannot take: the value must be a whole number from "),
                      std::string::npos)
                << f.Description;
            EXPECT_NE(f.Description.find("This error occurred while reading the plot options of the Dravik "
                                         "case file \"" +
                                         path + "\"."),
                      std::string::npos)
                << f.Description;
            Dravik_Case repaired;
            Dravik_CaseFileReadReport report;
            try {
                Dravik_LoadCase(Name(path), repaired, &report, Dravik_UnreadableValues::TakeDefaults);
            } catch (const KV_Exception &e) {
                ADD_FAILURE() << "not opened with its default: " << e.GetDescription().GetCharPtr();
                continue;
            }
            const std::string said = PhrasesText(report.RepairedValues);
            EXPECT_NE(said.find("the field \"" + key + "\" of the plot options, which holds the value " +
                                std::to_string(c.Value) + " ("),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("takes the default"), std::string::npos) << said;
            Dravik_Case fresh;
            EXPECT_TRUE(Dravik_GetPlotOptions(repaired)->GetNavAids_LabelFont() ==
                        Dravik_GetPlotOptions(fresh)->GetNavAids_LabelFont());
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

namespace {
// The objects the example case lacks, one of each: an aid with a radial and an arc, a target with
// an attack run, an avoidance area, and a set of manual elevation points and one of manual ground
// impedance points about the reference point.
void AddTheFiguresTheExampleLacks(Dravik_Case &aCase) {
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    aid->SetInstanceName("VOR");
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetInstanceName("R045");
    radial->SetNavAid(aid->GetInstanceId());
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    arc->SetInstanceName("ARC3");
    arc->SetNavAid(aid->GetInstanceId());
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetInstanceName("BULLSEYE");
    Dravik_Chunk_AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetInstanceName("STRAFE");
    run->SetTarget(target->GetInstanceId());
    Dravik_AddAvoidanceArea(aCase)->SetInstanceName("TOWN");
    const KV_Point<double> here = Dravik_GetSite(aCase)->GetReferencePointLocation();
    const std::vector<KV_Point<double>> ring{here, here + KV_Point<double>(0.01, 0.0),
                                             here + KV_Point<double>(0.0, 0.01)};
    auto *elevations = new Dravik_ElevationDataSourceImp_Manual;
    elevations->SetPointTable({{ring[0], 150.0f}, {ring[1], 160.0f}, {ring[2], 170.0f}});
    Dravik_ElevationDataSourceList elevationSources;
    elevationSources.AddSource(Dravik_ElevationDataSource(elevations));
    Dravik_GetElevation(aCase)->SetElevationDataSourceList(elevationSources);
    auto *impedances = new Dravik_ImpedanceDataSourceImp_Manual;
    impedances->SetPointTable({{ring[0], true}, {ring[1], false}, {ring[2], false}});
    impedances->SetImpedance(Dravik_ImpedanceValue(1000000.0, "Water"));
    Dravik_ImpedanceDataSourceList impedanceSources;
    impedanceSources.AddSource(Dravik_ImpedanceDataSource(impedances));
    Dravik_GetImpedance(aCase)->SetImpedanceDataSourceList(impedanceSources);
}

// The example case with the objects it lacks, as the case writer writes them.
KV_RegistryFolder ExampleCaseWithFiguresFolder(const fs::path &scratch) {
    Dravik_Case aCase;
    Dravik_LoadCase(Name((fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string()),
                    aCase);
    AddTheFiguresTheExampleLacks(aCase);
    const std::string path = (scratch / "figures.xml").string();
    Dravik_SaveCase(Name(path), aCase, Dravik_CaseFileFormat_XML);
    return ReadXmlFolder(path);
}

// A damage that stores the number under the key, or replaces the first month of a monthly table.
std::function<void(KV_RegistryFolder *)> StoredNumber(const char *key, double value) {
    return [key, value](KV_RegistryFolder *f) { KV_SetDouble(f, key, value); };
}
std::function<void(KV_RegistryFolder *)> StoredInteger(const char *key, int32_t value) {
    return [key, value](KV_RegistryFolder *f) { KV_SetInt32(f, key, value); };
}
std::function<void(KV_RegistryFolder *)> StoredText(const char *key, const char *value) {
    return [key, value](KV_RegistryFolder *f) { KV_SetString(f, key, value); };
}
// A damage that gives the second of the manual elevation points of the source's folder the
// elevation, the table written back by the source itself.
std::function<void(KV_RegistryFolder *)> StoredSecondManualElevation(float elevation) {
    return [elevation](KV_RegistryFolder *f) {
        Dravik_ElevationDataSourceImp_Manual source;
        source.LoadState(f, nullptr);
        std::vector<Dravik_Elevation_ManualPoint> points = source.GetPointTable();
        ASSERT_EQ(points.size(), 3u);
        points[1].Elevation = elevation;
        source.SetPointTable(points);
        source.SaveState(f, nullptr);
    };
}
std::function<void(KV_RegistryFolder *)> StoredJanuary(const char *key, double value) {
    return [key, value](KV_RegistryFolder *f) {
        KV_Vector<double> months;
        KV_GetSequence<double>(f, key, KV_GetDouble, 0.0, months);
        ASSERT_EQ(months.GetNumElements(), 12);
        months[0] = value;
        KV_SetSequence<double>(f, key, KV_SetDouble, months.GetIterator());
    };
}
} // namespace

// A stored number with a physical meaning beyond the limits its page's input enforces: each opened,
// computed with the value as stored and was refused only on its page (400 operating days a year, a
// point 40,000 m up, a January of 150 C, a noise reduction of 120 dB, a band's negative share of
// the flights, ground 40,000 m up, an impedance below any ground's).
// The values that lists of objects hold are refused as before (and offered with their defaults in
// the window); an object's own field is read as stored and named by the case check, so no run
// starts until it is corrected on its page.
TEST_F(CaseIO, ANumberBeyondTheLimitsOfItsPageIsRefusedOrNamedByTheCheck) {
    const struct {
        const char *TypeKey;
        const char *Object;
        std::vector<std::string> Steps;
        const char *Key;
        std::function<void(KV_RegistryFolder *)> Damage;
        std::string Said;
        std::string Where;
    } rows[] = {
        {"Case",
         nullptr,
         {},
         "AnnualOperatingDays",
         StoredInteger("AnnualOperatingDays", 400),
         "holds the value 400, which it cannot take: the value must be between 1 and 366.",
         "the case"},
        {"Case",
         nullptr,
         {},
         "MagneticDeclination",
         StoredNumber("MagneticDeclination", 200),
         "holds the value 200, which it cannot take: the value must be between -180 and 180.",
         "the case"},
        {"Case",
         nullptr,
         {},
         "ReferencePointElevation",
         StoredNumber("ReferencePointElevation", 40000),
         "holds the value 40000, which it cannot take: the value must be between -30480 and 30480.",
         "the case"},
        {"Weather",
         nullptr,
         {},
         "ManualTemperature",
         StoredNumber("ManualTemperature", 150),
         "holds the value 150, which it cannot take: the value must be between -72 and 100.",
         "the weather"},
        {"Weather",
         nullptr,
         {},
         "ManualHumidity",
         StoredNumber("ManualHumidity", 101),
         "holds the value 101, which it cannot take: the value must be between 0 and 100.",
         "the weather"},
        {"Weather",
         nullptr,
         {},
         "ManualPressure",
         StoredNumber("ManualPressure", 50),
         "holds the value 50, which it cannot take: the value must be between 100 and 1500.",
         "the weather"},
        {"Weather",
         nullptr,
         {},
         "MonthlyTemperatures/1",
         StoredJanuary("MonthlyTemperatures", 150),
         "holds the value 150, which it cannot take: the value must be between -72 and 100.",
         "the weather"},
        {"Weather",
         nullptr,
         {},
         "MonthlyHumidities/1",
         StoredJanuary("MonthlyHumidities", -1),
         "holds the value -1, which it cannot take: the value must be between 0 and 100.",
         "the weather"},
        {"Weather",
         nullptr,
         {},
         "MonthlyPressures/1",
         StoredJanuary("MonthlyPressures", 1e6),
         "holds the value 1000000, which it cannot take: the value must be between 100 and 1500.",
         "the weather"},
        {"PointsofInterest",
         "FARM",
         {},
         "Height",
         StoredNumber("Height", 40000),
         "holds the value 40000, which it cannot take: the value must be between -30480 and 30480.",
         "the point of interest \"FARM\""},
        {"PointsofInterest",
         "FARM",
         {},
         "NoiseReduction_WindowsOpen",
         StoredInteger("NoiseReduction_WindowsOpen", 120),
         "holds the value 120, which it cannot take: the value must be between 0 and 99.",
         "the point of interest \"FARM\""},
        {"PointsofInterest",
         "FARM",
         {},
         "NoiseReduction_WindowsClosed",
         StoredInteger("NoiseReduction_WindowsClosed", -1),
         "holds the value -1, which it cannot take: the value must be between 0 and 99.",
         "the point of interest \"FARM\""},
        {"StaticPads",
         "PAD1",
         {},
         "Elevation_Manual",
         StoredNumber("Elevation_Manual", 40000),
         "holds the value 40000",
         "the static pad \"PAD1\""},
        {"Runways",
         "RW09",
         {},
         "Elevation_Manual_End2",
         StoredNumber("Elevation_Manual_End2", -40000),
         "holds the value -40000",
         "the runway \"RW09\""},
        {"MilitaryOperationsAreas",
         "EAST MOA",
         {},
         "Floor",
         StoredText("Floor", "40000 AGL"),
         "holds the value 40000, which it cannot take: the value must be between -30480 and 30480.",
         "the military operations area \"EAST MOA\""},
        {"AirspaceProfiles",
         "MOA FX16",
         {"AltitudeBands", "1"},
         "AltitudeBands/1/Floor",
         StoredText("Floor", "35000 AGL"),
         "holds the value 35000",
         "the airspace profile \"MOA FX16\""},
        {"MilitaryTrainingRoutes",
         "SOUTH MTR",
         {"Segments", "1"},
         "Segments/1/Floor",
         StoredText("Floor", "-31000 MSL"),
         "holds the value -31000",
         "the military training route \"SOUTH MTR\""},
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "3"},
         "Segments/3/Altitude",
         StoredText("Altitude", "99999 AGL"),
         "holds the value 99999, which it cannot take: the value must be between -30480 and 30480.",
         "the flight profile \"FX16DEP\""},
        {"Run",
         nullptr,
         {},
         "NoiseMetric_AdditionalIntegerParameter",
         StoredInteger("NoiseMetric_AdditionalIntegerParameter", 1000),
         "holds the value 1000, which it cannot take: the value must be between 0 and 999.",
         "the run"},
        {"Run",
         nullptr,
         {},
         "NoiseMetric_AdditionalHourParameter",
         StoredInteger("NoiseMetric_AdditionalHourParameter", 25),
         "holds the value 25, which it cannot take: the value must be between 1 and 24.",
         "the run"},
        {"AirspaceProfiles",
         "MOA FX16",
         {"AltitudeBands", "1"},
         "AltitudeBands/1/RelativeUtilization",
         StoredNumber("RelativeUtilization", -1),
         "holds the value -1, which it cannot take: the value must be between 0 and ",
         "the airspace profile \"MOA FX16\""},
        {"Elevation",
         nullptr,
         {"ElevationDataSourceList", "ElevationDataSources", "1"},
         "ElevationDataSourceList/ElevationDataSources/1/PointTable/2/Elevation",
         StoredSecondManualElevation(40000),
         "holds the value 40000, which it cannot take: the value must be between -30480 and 30480.",
         "the elevation"},
        {"GroundImpedance",
         nullptr,
         {"ImpedanceDataSourceList", "ImpedanceDataSources", "1", "Impedance"},
         "ImpedanceDataSourceList/ImpedanceDataSources/1/Impedance/Magnitude",
         StoredNumber("Magnitude", 0.5),
         "holds the value 0.5, which it cannot take: the value must be between 1 and 10000000.",
         "the ground impedance"},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "1"},
         "Segments/1/Speed",
         StoredNumber("Speed", 5000),
         "holds the value 5000, which it cannot take: the value must be between 0 and 999.",
         "the static profile \"RUNUP1\""},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "1"},
         "Segments/1/NacelleAngle",
         StoredNumber("NacelleAngle", 96),
         "holds the value 96, which it cannot take: the value must be between 0 and 95.",
         "the static profile \"RUNUP1\""},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "1"},
         "Segments/1/ThrustVectorAngle",
         StoredNumber("ThrustVectorAngle", 181),
         "holds the value 181",
         "the static profile \"RUNUP1\""},
        {"StaticProfiles",
         "RUNUP1",
         {"Segments", "1"},
         "Segments/1/OrvatPowerSetting",
         StoredNumber("OrvatPowerSetting", 0),
         "holds the value 0, which it cannot take: the value must be between "
         "1e-05 and 9999999.",
         "the static profile \"RUNUP1\""},
        {"FlightProfiles",
         "FX16DEP",
         {"Segments", "3"},
         "Segments/3/RightDispersionWidth",
         StoredNumber("RightDispersionWidth", 4e6),
         "holds the value 4000000, which it cannot take: the value must "
         "be between 0 and 3048000.",
         "the flight profile \"FX16DEP\""},
        {"Radials",
         "R045",
         {},
         "Heading",
         StoredNumber("Heading", 400),
         "holds the value 400, which it cannot take: the value must be between -360 and 360.",
         "the radial \"R045\""},
        {"Arcs",
         "ARC3",
         {},
         "Angle",
         StoredNumber("Angle", 400),
         "holds the value 400, which it cannot take: the value must be between 1 and 360.",
         "the arc \"ARC3\""},
        {"Arcs",
         "ARC3",
         {},
         "Radius",
         StoredNumber("Radius", 200000),
         "holds the value 200000, which it cannot take: the value must be between 30.48 and 152400.",
         "the arc \"ARC3\""},
        {"Targets",
         "BULLSEYE",
         {},
         "Height",
         StoredNumber("Height", 40000),
         "holds the value 40000",
         "the target \"BULLSEYE\""},
        {"AvoidanceAreas",
         "TOWN",
         {},
         "Radius",
         StoredNumber("Radius", 1e8),
         "holds the value 100000000, which it cannot take: the value must be between 0.3048 and 3048000.",
         "the avoidance area \"TOWN\""},
        {"AvoidanceAreas",
         "TOWN",
         {},
         "Ceiling",
         StoredText("Ceiling", "40000 MSL"),
         "holds the value 40000",
         "the avoidance area \"TOWN\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "PercentOfOperations_Night",
         StoredNumber("PercentOfOperations_Night", 150),
         "holds the value 150, which it cannot take: the value must be between 0 and 100.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "NumberOfRoundsFiredPerYear",
         StoredInteger("NumberOfRoundsFiredPerYear", 0),
         "holds the value 0, which it cannot take: the value must be between 1 and 1000000.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "NominalHeading",
         StoredNumber("NominalHeading", 400),
         "holds the value 400, which it cannot take: the value must be between -360 and 360.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "LeftOffset",
         StoredNumber("LeftOffset", 91),
         "holds the value 91, which it cannot take: the value must be between 0 and 90.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "CeaseFireRange",
         StoredNumber("CeaseFireRange", 40000),
         "holds the value 40000, which it cannot take: the value must be between 0 and 30480.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "MaxFiringHeight",
         StoredNumber("MaxFiringHeight", -1),
         "holds the value -1",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "MinFiringAngle",
         StoredNumber("MinFiringAngle", -181),
         "holds the value -181, which it cannot take: the value must be between -180 and 180.",
         "the attack run \"STRAFE\""},
        {"AttackRuns",
         "STRAFE",
         {},
         "Sigma",
         StoredNumber("Sigma", 20),
         "holds the value 20, which it cannot take: the value must be between 0.01 and 10.",
         "the attack run \"STRAFE\""},
    };
    std::vector<ExampleDamage> cases;
    for (const auto &row : rows)
        cases.push_back({row.Key, row.TypeKey, row.Object, row.Steps, row.Damage,
                         "The field \"" + std::string(row.Key) + "\" " + row.Said, row.Where});
    ExpectEachDamageRefusedOrSaid(ExampleCaseWithFiguresFolder(Folder), cases, Folder);
}

// The site's declination of 200 degrees and a year of 400 operating days: the case opens with the
// values as stored (each shown on the site's page), and the case check names each, so no run starts.
TEST_F(CaseIO, TheSitesNumbersBeyondTheirPageOpenAsStoredAndAreNamedByTheCheck) {
    ExpectEachValueKeptAndNamedByTheCheck(
        ExampleCaseFolder(),
        {
            Stored(
                "a declination of 200 degrees", "Case", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "MagneticDeclination", 200); },
                "The field \"MagneticDeclination\" holds the value 200, which it cannot take: the value must "
                "be between -180 and 180.",
                "the case"),
            Stored(
                "400 operating days", "Case", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "AnnualOperatingDays", 400); },
                "The field \"AnnualOperatingDays\" holds the value 400, which it cannot take: the value "
                "must be between 1 and 366.",
                "the case"),
            Stored(
                "day operations of -2", "FlightProfiles", "FX16DEP", {},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "NumOperations_Day", -2); },
                "The field \"NumOperations_Day\" holds the value -2, which it cannot take: the value must be "
                "between 0 and 9999999.",
                "the flight profile \"FX16DEP\""),
        },
        Folder);
    Dravik_Case loaded;
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_SetDouble(edited.GetFolder("Case"), "MagneticDeclination", 200);
    WriteBinaryFolder(Path("declination.dravik"), edited);
    Dravik_LoadCase(Name(Path("declination.dravik")), loaded);
    EXPECT_EQ(Dravik_GetSite(loaded)->GetMagneticDeclination(), 200.0);
}

// A file name is read as written: a quote, which no file name holds, was dropped on reading, and a
// case naming its terrain file Kes"trel.elv ran on Kestrel.elv (another terrain at that name), in
// the XML form too. Each is refused naming the name stored and the one it would be read as, as the
// plot file refuses the same value.
TEST_F(CaseIO, AFileNameReadingWouldChangeIsRefusedNamingIt) {
    ExpectEachDamageRefused(
        {
            Stored(
                "a terrain file with a quote", "Run", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Topography_File", "Kes\"trel.elv"); },
                "The field \"Topography_File\" holds the value \"Kes\"trel.elv\", which it cannot take: it "
                "would be read as \"Kestrel.elv\".",
                "the run"),
        },
        Folder);
}

// A coordinate system's code or display choice out of range reached an assert, for the contours'
// system only after the first scenario's models had run. Each is a damaged field named by its path
// in the object, and offered with its default.
TEST_F(CaseIO, ACoordinateSystemChoiceOutOfRangeIsRefusedOnLoad) {
    ExpectEachDamageRefused(
        {
            Stored(
                "the contours' system", "Contours", nullptr, {"ContourCoordinateSystem"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "CoordinateSystemCode", 2147483647); },
                "The field \"ContourCoordinateSystem/CoordinateSystemCode\" holds the value 2147483647, "
                "which it cannot take: its choices are 0 to 10.",
                "the contours"),
            Stored(
                "the metrics' system", "Metrics", nullptr, {"CoordinateSystem_Manual_InputToken"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "CoordinateSystemCode", 2147483647); },
                "The field \"CoordinateSystem_Manual_InputToken/CoordinateSystemCode\" holds the value "
                "2147483647",
                "the metrics"),
            Stored(
                "the degrees' presentation", "Contours", nullptr,
                {"ContourCoordinateSystem", "Options_LongLat"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "DegreesPresentation", 9); },
                "The field \"ContourCoordinateSystem/Options_LongLat/DegreesPresentation\" holds the value "
                "9, "
                "which it cannot take: its choices are 0 to 2.",
                "the contours"),
            Stored(
                "the order of longitude and latitude", "Contours", nullptr,
                {"ContourCoordinateSystem", "Options_LongLat"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "Order", 2); },
                "The field \"ContourCoordinateSystem/Options_LongLat/Order\" holds the value 2, which it "
                "cannot take: its choices are 0 to 1.",
                "the contours"),
            Stored(
                "a UTM zone beyond the sixty", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken", "Options_UTM"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "Zone", 61); },
                "The field \"CoordinateSystem_Manual_InputToken/Options_UTM/Zone\" holds the value 61, which "
                "it cannot take: its choices are 1 to 60.",
                "the metrics"),
            Stored(
                "a UTM false northing method beyond its three", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken", "Options_UTM"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "FalseNorthingMethod", 3); },
                "The field \"CoordinateSystem_Manual_InputToken/Options_UTM/FalseNorthingMethod\" holds the "
                "value 3, which it cannot take: its choices are 0 to 2.",
                "the metrics"),
            Stored(
                "a datum beyond the table", "Contours", nullptr,
                {"ContourCoordinateSystem", "Options_Global", "Datum"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "Datum_Standard", 2147483647); },
                "The field \"ContourCoordinateSystem/Options_Global/Datum/Datum_Standard\" holds the value "
                "2147483647, which it cannot take: its choices are 0 to 222.",
                "the contours"),
        },
        Folder);
}

// A number of a coordinate system's options beyond what its input takes (a false easting of 30,000
// km, a standard parallel beyond the pole, a unit no distance unit is, a local system turned beyond a
// whole turn) or a spreadsheet import's column before the first, none read and used without a word.
// Each opens as stored and is named by the case check, in the metrics' system, which stores every
// system's options, and in the contours', which stores its own system's only.
TEST_F(CaseIO, AnOptionsNumberBeyondItsInputOpensAsStoredAndIsNamedByTheCheck) {
    ExpectEachValueKeptAndNamedByTheCheck(
        ExampleCaseFolder(),
        {
            Stored(
                "a conic's parallel beyond the pole", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken", "Options_LambertConformalConic"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "SecondStandardParallel", 91); },
                "The field \"CoordinateSystem_Manual_InputToken/Options_LambertConformalConic/"
                "SecondStandardParallel\" holds the value 91, which it cannot take: the value must be "
                "between "
                "-90 and 90.",
                "the metrics"),
            Stored(
                "a projection's false northing", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken", "Options_Stereographic", "FalseEastingAndNorthing"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "Y", -3e7); },
                "The field "
                "\"CoordinateSystem_Manual_InputToken/Options_Stereographic/FalseEastingAndNorthing/"
                "Y\" holds the value -30000000, which it cannot take: the value must be between -20000000 "
                "and "
                "20000000.",
                "the metrics"),
            Stored(
                "a unit of 1E308 metres", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken", "Options_WebMercator", "Units"},
                [](KV_RegistryFolder *f) { KV_SetDouble(f, "C1", 1e308); },
                "The field \"CoordinateSystem_Manual_InputToken/Options_WebMercator/Units/C1\" holds the "
                "value "
                "1e+308, which it cannot take: the value must be between ",
                "the metrics"),
            Stored(
                "the contours' UTM false easting", "Contours", nullptr, {"ContourCoordinateSystem"},
                [](KV_RegistryFolder *f) {
                    KV_SetInt32(f, "CoordinateSystemCode", 2); // UTM
                    KV_RegistryFolder *utm = f->GetFolder("Options_UTM");
                    KV_SetInt32(utm, "FalseEastingMethod", 1);
                    KV_SetDouble(utm, "UserSpecifiedFalseEasting", 3e7);
                },
                "The field \"ContourCoordinateSystem/Options_UTM/UserSpecifiedFalseEasting\" holds the value "
                "30000000, which it cannot take: the value must be between -20000000 and 20000000.",
                "the contours"),
            Stored(
                "a local system's rotation beyond a whole turn", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken"},
                [](KV_RegistryFolder *f) {
                    // The X-Y options and the copy of them written for older versions.
                    for (const char *options : {"Options_XY", "Options_Orthographic"})
                        KV_SetDouble(f->GetFolder(options), "RotationInDegrees", 1e308);
                },
                "The field \"CoordinateSystem_Manual_InputToken/Options_XY/RotationInDegrees\" holds the "
                "value 1e+308, which it cannot take: the value must be between -360 and 360.",
                "the metrics"),
            Stored(
                "a local system's reference point far off", "Metrics", nullptr,
                {"CoordinateSystem_Manual_InputToken"},
                [](KV_RegistryFolder *f) {
                    for (const char *options : {"Options_XY", "Options_Orthographic"})
                        KV_SetDouble(f->GetFolder(options)->GetFolder("UserReferencePoint"), "X", -2.5e7);
                },
                "The field \"CoordinateSystem_Manual_InputToken/Options_XY/UserReferencePoint/X\" holds the "
                "value -25000000, which it cannot take: the value must be between -20000000 and 20000000.",
                "the metrics"),
            Stored(
                "a column before the first", "SpreadsheetImportOptions", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "ColumnNumber_NumDayOps", -2147483647); },
                "The field \"ColumnNumber_NumDayOps\" holds the value -2147483647, which it cannot take: the "
                "value must be between -1 and 702.",
                "the spreadsheet import options"),
        },
        Folder);
}

// An option of a spreadsheet command beyond the answers its dialog offers was read and used as
// another answer. Each is a damaged field, refused naming it and offered with its default.
TEST_F(CaseIO, ASpreadsheetOptionBeyondItsAnswersIsRefusedAndOfferedWithItsDefault) {
    ExpectEachDamageRefused(
        {
            Stored(
                "a flight import's track action", "SpreadsheetImportOptions", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "TrackMissingFromCaseAction", 3); },
                "The field \"TrackMissingFromCaseAction\" holds the value 3, which it cannot take: its "
                "choices "
                "are 0 to 2.",
                "the spreadsheet import options"),
            Stored(
                "an airspace import's area action", "SpreadsheetAirspaceOpImportOptions", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "AreaOrRouteMissingFromCaseAction", 2); },
                "The field \"AreaOrRouteMissingFromCaseAction\" holds the value 2, which it cannot take: its "
                "choices are 0 to 1.",
                "the spreadsheet airspace op import options"),
            Stored(
                "a static export's file method", "SpreadsheetStaticOpExportOptions", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "ExportFilenameMethod", -1); },
                "The field \"ExportFilenameMethod\" holds the value -1, which it cannot take: its choices "
                "are 0 "
                "to 1.",
                "the spreadsheet static op export options"),
        },
        Folder);
}

// The map's options, the spreadsheet commands' options, the units and the groups are read as they
// stand: a colour part its reader wraps into a byte, a column number it clamps, a unit or a group
// item's identifier that does not read and falls to its default, each opened with the value
// changed and nothing said. Each is refused naming the field, with the value stored and the one it
// would be read as.
TEST_F(CaseIO, AnOptionOrSettingItsReaderWouldChangeIsRefusedWithTheValueStoredAndRead) {
    const std::string plot = "the plot options";
    ExpectEachDamageRefused(
        {
            Stored(
                "a colour part beyond a byte", "PlotOptions", nullptr, {"Arcs_Color_Background"},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "Blue", 2147483647); },
                "The field \"Arcs_Color_Background/Blue\" holds the value 2147483647, which it cannot "
                "take: it would be read as 255.",
                plot),
            Stored(
                "a column number beyond the sheet", "SpreadsheetImportOptions", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetInt32(f, "ColumnNumber_NumDayOps", 2147483647); },
                "The field \"ColumnNumber_NumDayOps\" holds the value 2147483647, which it cannot take: it "
                "would be read as ",
                "the spreadsheet import options"),
            Stored(
                "a unit that does not read", "Metrics", nullptr, {},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Units_LongDistance", "NMxyz"); },
                "The field \"Units_LongDistance\" holds the value \"NMxyz\", which it cannot take: it would "
                "be read as \"",
                "the metrics"),
            Stored(
                "a group item's identifier that does not read", "Groups", "A/C Category", {"Items", "2"},
                [](KV_RegistryFolder *f) { KV_SetString(f, "Id", "xyz"); },
                "The field \"Items/2/Id\" holds the value \"xyz\", which it cannot take: it would be read "
                "as \"0000-0000-0000-0000-0000-0000-0000-0000\".",
                "the group \"A/C Category\""),
        },
        Folder);
}

namespace {
// A step from an object's folder down to one of its items: a key, or a place in a list (Key empty).
struct SweepStep {
    std::string Key;
    int32_t Place = 0;
};

// One item of the example case as the case writer writes it: the object's item in the case folder
// (its type key, and its place for an object of a list) and the steps below it.
struct SweptItem {
    std::string TypeKey;
    int32_t ObjectPlace = 0; // 0 for a single-instance type
    std::vector<SweepStep> Steps;
};

void CollectItems(const KV_RegistryItem &item, SweptItem &at, std::vector<SweptItem> &items) {
    if (const auto *folder = dynamic_cast<const KV_RegistryFolder *>(&item)) {
        for (auto it = folder->GetKeyItemPairs(); it.IsValid(); it.Increment()) {
            at.Steps.push_back({it.Value().Key.GetCharPtr(), 0});
            items.push_back(at);
            CollectItems(*it.Value().Value.Get(), at, items);
            at.Steps.pop_back();
        }
    } else if (const auto *sequence = dynamic_cast<const KV_RegistryItemSequence *>(&item)) {
        for (int32_t i = 0; i < sequence->GetNumItems(); ++i) {
            at.Steps.push_back({std::string(), i + 1});
            items.push_back(at);
            CollectItems(*sequence->PeekItem(i), at, items);
            at.Steps.pop_back();
        }
    }
}

// Every item below every object of the written case folder: the writer's own keys.
std::vector<SweptItem> WrittenItems(const KV_RegistryFolder &caseFolder) {
    std::vector<SweptItem> items;
    for (auto it = caseFolder.GetKeyItemPairs(); it.IsValid(); it.Increment()) {
        const KV_RegistryItem &item = *it.Value().Value.Get();
        SweptItem at{it.Value().Key.GetCharPtr(), 0, {}};
        if (const auto *objects = dynamic_cast<const KV_RegistryItemSequence *>(&item)) {
            for (int32_t i = 0; i < objects->GetNumItems(); ++i) {
                at.ObjectPlace = i + 1;
                CollectItems(*objects->PeekItem(i), at, items);
            }
        } else
            CollectItems(item, at, items);
    }
    return items;
}

// The item's parent and the item in a copy of the case folder.
std::pair<KV_RegistryItem *, KV_RegistryItem *> Find(KV_RegistryFolder &caseFolder, const SweptItem &swept) {
    const auto step = [](KV_RegistryItem *from, const std::string &key, int32_t place) -> KV_RegistryItem * {
        if (!key.empty()) {
            auto *folder = dynamic_cast<KV_RegistryFolder *>(from);
            return folder ? folder->FindItem(KV_String(key.c_str())) : nullptr;
        }
        auto *sequence = dynamic_cast<KV_RegistryItemSequence *>(from);
        return sequence && place <= sequence->GetNumItems() ? sequence->GetItem(place - 1) : nullptr;
    };
    KV_RegistryItem *parent = caseFolder.FindItem(KV_String(swept.TypeKey.c_str()));
    if (swept.ObjectPlace > 0)
        parent = step(parent, std::string(), swept.ObjectPlace);
    KV_RegistryItem *item = parent;
    for (const SweepStep &s : swept.Steps) {
        parent = item;
        item = parent ? step(parent, s.Key, s.Place) : nullptr;
    }
    return {parent, item};
}

// The swept item of an object of a list as it stands in another folder of the case, the object
// found by its identifier: a changed value may move its object to another place in the list.
SweptItem SameObjectIn(const KV_RegistryFolder &other, const KV_RegistryFolder &from,
                       const SweptItem &swept) {
    SweptItem same = swept;
    const auto *objects =
        dynamic_cast<const KV_RegistryItemSequence *>(from.FindItem(KV_String(swept.TypeKey.c_str())));
    const auto *others =
        dynamic_cast<const KV_RegistryItemSequence *>(other.FindItem(KV_String(swept.TypeKey.c_str())));
    if (swept.ObjectPlace == 0 || !objects || !others || swept.ObjectPlace > objects->GetNumItems())
        return same;
    const auto *object = dynamic_cast<const KV_RegistryFolder *>(objects->PeekItem(swept.ObjectPlace - 1));
    for (int32_t i = 0; object && i < others->GetNumItems(); ++i)
        if (const auto *candidate = dynamic_cast<const KV_RegistryFolder *>(others->PeekItem(i)))
            if (KV_GetString(candidate, "Id", KV_String()) == KV_GetString(object, "Id", KV_String()))
                same.ObjectPlace = i + 1;
    return same;
}

// The key a refusal must name: the item's own, or the list's that holds it.
std::string NamedKey(const SweptItem &swept) {
    for (auto step = swept.Steps.rbegin(); step != swept.Steps.rend(); ++step)
        if (!step->Key.empty())
            return step->Key;
    return swept.TypeKey;
}

// The check's messages, each followed by the key of the field its go-to link leads to, where it
// has one: a message names the field by its page's label, the sweep finds it by the key.
std::set<std::string> CheckMessages(Dravik_Case &aCase) {
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::set<std::string> texts;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        const Dravik_Message &message = it.Value();
        texts.insert(std::string(message.Description.GetCharPtr()) +
                     (message.FieldKey.IsEmpty()
                          ? ""
                          : "\nfield \"" + std::string(message.FieldKey.GetCharPtr()) + "\""));
    }
    return texts;
}

// How the damage was made: a deleted key, a spoilt text or a huge number.
enum class Damage { Delete, Spoil, Huge, Unreadable };

// The number an unreadable number is first set to, then found by in the XML form's text and replaced
// there by a text that is no number ("wide"), as a hand edit leaves it; exact in either kind.
constexpr double UnreadableMark = 987654.3125;
constexpr int32_t UnreadableIntegerMark = 987654321;

// The damage done to a copy of the item, or false when the damage does not apply to its kind.
bool DamageItem(KV_RegistryItem *parent, KV_RegistryItem *item, const SweepStep &step, Damage damage) {
    switch (damage) {
    case Damage::Delete:
        if (step.Key.empty())
            return false;
        static_cast<KV_RegistryFolder *>(parent)->Delete(KV_String(step.Key.c_str()));
        return true;
    case Damage::Spoil:
        if (auto *text = dynamic_cast<KV_RegString *>(item)) {
            text->Value += "xyz";
            return true;
        }
        return false;
    case Damage::Unreadable:
        if (auto *d = dynamic_cast<KV_RegDouble *>(item))
            d->Value = UnreadableMark;
        else if (auto *i32 = dynamic_cast<KV_RegInt32 *>(item))
            i32->Value = UnreadableIntegerMark;
        else if (auto *u32 = dynamic_cast<KV_RegUInt32 *>(item))
            u32->Value = uint32_t(UnreadableIntegerMark);
        else
            return false;
        return true;
    case Damage::Huge:
        if (auto *d = dynamic_cast<KV_RegDouble *>(item))
            d->Value = 1e308;
        else if (auto *i32 = dynamic_cast<KV_RegInt32 *>(item))
            i32->Value = 2147483647;
        else if (auto *u32 = dynamic_cast<KV_RegUInt32 *>(item))
            u32->Value = 4294967295u;
        else
            return false;
        return true;
    }
    return false;
}

// Whether the message names the key as a field: the whole key, or a step of the path it gives
// ("Points/3/X" names "Points" and "X").
bool NamesKey(const std::string &message, const std::string &key) {
    for (size_t at = message.find(key); at != std::string::npos; at = message.find(key, at + 1)) {
        const char before = at > 0 ? message[at - 1] : ' ';
        const char after = at + key.size() < message.size() ? message[at + key.size()] : ' ';
        if ((before == '"' || before == '/') && (after == '"' || after == '/'))
            return true;
    }
    return false;
}

// The place of the item in the case folder, each place in a list as "*" ("Grid/Subgrids/*/NestLevel").
std::string PatternOf(const SweptItem &swept) {
    std::string pattern = swept.TypeKey;
    for (const SweepStep &step : swept.Steps)
        pattern += "/" + (step.Key.empty() ? std::string("*") : step.Key);
    return pattern;
}

// The values a huge number of which is read as stored without a word because nothing of this
// version reads them to draw, place or run anything: the copies written only for earlier versions
// (a scenario action's scaling percentages, the contours' orthographic options; this version reads
// their own keys), the lengths of a railroad pattern (drawn, compared and hashed without them) and
// a history event's type (kept and written back as stored). Every other value is held to limits.
bool IsReadByNothingOfThisVersion(const SweptItem &swept) {
    static const std::vector<std::string> values = {
        "Contours/ContourCoordinateSystem/Options_Orthographic/",
        "HistoryEvents/EventType",
        "PlotOptions/MilitaryTrainingRoutes_EdgeLinePattern/SegmentLengths/*",
        "PlotOptions/NoiseSignificanceBoundary_LinePattern/SegmentLengths/*",
        "Scenarios/CaseModifier/Actions/*/ScalingPercent_Day",
        "Scenarios/CaseModifier/Actions/*/ScalingPercent_Evening",
        "Scenarios/CaseModifier/Actions/*/ScalingPercent_Night",
    };
    const std::string pattern = PatternOf(swept);
    return std::any_of(values.begin(), values.end(), [&pattern](const std::string &value) {
        return value.back() == '/' ? pattern.rfind(value, 0) == 0 : pattern == value;
    });
}

// A number the check shows in the unit named after it, in the stored unit: the unit is found among
// the program's categories (a name two categories share, "ft", converts alike in both); a number
// without a unit, or in a fixed unit, is shown as stored.
double AsStored(double shown, const std::string &unit) {
#define DRAVIK_QUANTITY_NAME(field) #field,
    static const char *const quantities[] = {DRAVIK_METRICS_UNITS(DRAVIK_QUANTITY_NAME)};
#undef DRAVIK_QUANTITY_NAME
    for (const char *quantity : quantities)
        if (const KVPU_PhysicalUnitsCategory *category = Dravik_FindDefaultUnits(quantity))
            for (auto it = category->GetStandardUnitsList(); it.IsValid(); it.Increment())
                if (std::string(it.Value().GetName().GetCharPtr()) == unit) {
                    // The digits shown come back within a hair of the number they name; 12 digits
                    // recover it without the conversion's last bits.
                    std::ostringstream rounded;
                    rounded.precision(12);
                    rounded << it.Value().ToBase(shown);
                    return std::stod(rounded.str());
                }
    return shown;
}

// The limits a check message gives a field beyond its page, as stored, read from "... the value must
// be between <lowest> and <highest> <unit>."; nothing where the message is of another kind or names
// another field.
std::optional<std::pair<double, double>> LimitsNamed(const std::string &message, const std::string &key) {
    const std::string between = ", outside the limits of its page: the value must be between ";
    const size_t at = message.find(between);
    if (at == std::string::npos || message.find(key + "\"") == std::string::npos)
        return std::nullopt;
    const std::string rest = message.substr(at + between.size());
    const size_t andAt = rest.find(" and ");
    if (andAt == std::string::npos)
        return std::nullopt;
    size_t read = 0;
    const double highest = std::stod(rest.substr(andAt + 5), &read);
    std::string unit = rest.substr(andAt + 5 + read);
    unit = unit.substr(0, unit.find(".  "));
    if (!unit.empty() && unit.back() == '.')
        unit.pop_back();
    if (!unit.empty() && unit[0] == ' ')
        unit.erase(0, 1);
    return std::pair{AsStored(std::stod(rest.substr(0, andAt)), unit), AsStored(highest, unit)};
}

// The value a huge number showed to be held to limits, set just beyond the highest, to the highest
// and just below the lowest: beyond, the check names it with the same limits; at the limit, not at
// all. A limit is named to its input's digits, within one of their last of the limit itself (inside
// it), so just beyond is beyond by more than that. Answers whether the item was swept so.
int SweepJustBeyondTheLimits(const KV_RegistryFolder &written, const SweptItem &swept,
                             const std::set<std::string> &messages, const std::set<std::string> &undamaged,
                             const std::string &path) {
    const std::string key = NamedKey(swept);
    std::optional<std::pair<double, double>> limits;
    for (const std::string &message : messages)
        if (!undamaged.count(message) && (limits = LimitsNamed(message, key)))
            break;
    if (!limits || limits->second >= 1e300)
        return 0;
    const struct {
        const char *What;
        double Limit;
        int32_t Side; // +1 beyond the highest, -1 below the lowest, 0 at the highest
    } settings[] = {
        {"just beyond its highest", limits->second, 1},
        {"at its highest", limits->second, 0},
        {"just below its lowest", limits->first, -1},
    };
    for (const auto &setting : settings) {
        SCOPED_TRACE(setting.What);
        const bool justBeyond = setting.Side != 0;
        KV_RegistryFolder damaged = written;
        KV_RegistryItem *item = Find(damaged, swept).second;
        if (auto *d = dynamic_cast<KV_RegDouble *>(item))
            d->Value = setting.Limit + setting.Side * std::max(std::fabs(setting.Limit) * 1e-4, 1e-9);
        else if (auto *i32 = dynamic_cast<KV_RegInt32 *>(item))
            i32->Value = static_cast<int32_t>(setting.Limit) + setting.Side;
        else
            return 0;
        WriteXmlFolder(path, damaged);
        Dravik_Case loaded;
        Dravik_LoadCase(Name(path), loaded);
        bool named = false;
        for (const std::string &message : CheckMessages(loaded))
            if (const std::optional<std::pair<double, double>> again =
                    undamaged.count(message) ? std::nullopt : LimitsNamed(message, key))
                named = named || *again == *limits;
        EXPECT_EQ(named, justBeyond);
    }
    return 1;
}
} // namespace

namespace {
// The example case shipped with the suite.
void LoadExampleCase(Dravik_Case &aCase) {
    Dravik_LoadCase(Name((fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string()),
                    aCase);
}

// The values a point writes only when they are set, set: a route point's and a flight-profile
// point's notes and its label placed and written by hand, and a flight profile of each Orvat class (whose
// points alone write their attitude angles, dispersion widths and Orvat power) and static profiles of the
// Orvat classes, each number midway within its page's limits.
void SetTheValuesWrittenOnlyWhenSet(Dravik_Case &aCase) {
    auto mid = [](double lowest, double highest) { return (lowest + highest) / 2; };
    auto labelled = [](auto point, auto manualPlace, auto manualText) {
        point.SetLabelLocation(manualPlace);
        point.SetManualLabelLocation_Distance(2 * Dravik_GetDefaultManualLabelDistance());
        point.SetManualLabelLocation_Direction(45);
        point.SetLabelTextMethod(manualText);
        point.SetManualLabelText("Entry point");
        point.SetNotes("Low-level entry");
        return point;
    };
    if (auto *route = dynamic_cast<Dravik_Chunk_MilitaryTrainingRoute *>(
            aCase.GetAnyChunkOfType(Dravik_GetMilitaryTrainingRouteChunkTypeId()))) {
        KV_Array<Dravik_MilitaryTrainingRouteSegment> points = route->GetSegments();
        if (points.GetLength() > 0)
            points[0] = labelled(points[0], Dravik_MilitaryTrainingRouteSegment::LabelLocation_Manual,
                                 Dravik_MilitaryTrainingRouteSegment::LabelText_Manual);
        route->SetSegments(points);
    }
    using Point = Dravik_FlightProfileSegment;
    for (const char *aircraft : {example::OrvatHelicopter, example::OrvatTiltRotor, example::OrvatFixedWing,
                                 example::OrvatVectoredThrust}) {
        Point point =
            labelled(::Point({1000, 300, 150}), Point::LabelLocation_Manual, Point::LabelTextMethod_Manual);
        point.SetYawAngle(mid(Dravik_GetMinYawAngle(), Dravik_GetMaxYawAngle()));
        point.SetAngleOfAttack(mid(Dravik_GetMinAngleOfAttack(), Dravik_GetMaxAngleOfAttack()));
        point.SetRollAngle(mid(Dravik_GetMinRollAngle(), Dravik_GetMaxRollAngle()));
        point.SetNacelleAngle(mid(Dravik_GetMinNacelleAngle(), Dravik_GetMaxNacelleAngle()));
        point.SetThrustVectorAngle(mid(Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle()));
        point.SetLeftDispersionWidth(300);
        point.SetRightDispersionWidth(400);
        point.SetOrvatPowerSetting(mid(Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel()));
        AddProfile(aCase, aircraft, {::Point({0, 0, 140}), point})
            ->SetInstanceName(KV_String("Every field of ") + aircraft);
    }
    for (const char *aircraft : {example::OrvatTiltRotor, example::OrvatVectoredThrust}) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetInstanceName(KV_String("Every field of ") + aircraft);
        profile->SetAircraft(aircraft);
        Dravik_StaticProfileSegment segment;
        segment.SetSpeed(mid(Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()));
        segment.SetNacelleAngle(mid(Dravik_GetMinNacelleAngle(), Dravik_GetMaxNacelleAngle()));
        segment.SetThrustVectorAngle(mid(Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle()));
        segment.SetOrvatPowerSetting(mid(Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel()));
        KV_Array<Dravik_StaticProfileSegment> segments(1);
        segments[0] = segment;
        profile->SetSegments(segments);
    }
}

// A case of every chunk type computed by every noise model: the fixture of every type with its
// lists seeded from the example case and the objects it lacks, a report and a message, and every
// value a point writes only when set, set.
void MakeEveryModuleCase(Dravik_Case &aCase) {
    Dravik_Case example;
    LoadExampleCase(example);
    AddTheFiguresTheExampleLacks(example);
    Dravik_AddBaselineReport(example);
    {
        Dravik_Subgrid subgrid;
        subgrid.SetNestLevel(2);
        subgrid.SetOriginInParent(KV_Point<int32_t>(2, 3));
        subgrid.SetNumPoints(KV_Point<int32_t>(5, 7));
        KV_Array<Dravik_Subgrid> subgrids(1);
        subgrids[0] = subgrid;
        Dravik_GetGrid(example)->SetSubgrids(subgrids);
    }
    {
        Dravik_MessageSetGenerator generator;
        generator.AddError("Runway RW09 has no width");
        Dravik_GetMessages(example)->SetMessageSet(generator.GetMessageSet());
    }
    MakeEveryTypeCase(aCase, &example);
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
    SetTheValuesWrittenOnlyWhenSet(aCase);
}

// One shard of the sweep of one case: the case, the shard and the number of shards it is shared out over.
struct SweepShard {
    const char *Case;
    void (*Make)(Dravik_Case &);
    int32_t Shard;
    int32_t Shards;
};

void PrintTo(const SweepShard &shard, std::ostream *out) {
    *out << shard.Case << " " << shard.Shard << " of " << shard.Shards;
}

std::vector<SweepShard> SweepShards() {
    std::vector<SweepShard> shards;
    for (const SweepShard &c : {SweepShard{"TheExampleCase", LoadExampleCase, 0, 8},
                                SweepShard{"ACaseOfEveryModule", MakeEveryModuleCase, 0, 12}})
        for (int32_t shard = 0; shard < c.Shards; ++shard)
            shards.push_back({c.Case, c.Make, shard, c.Shards});
    return shards;
}
} // namespace

void CaseIO::SaveAndOpenEveryModuleCase(Dravik_Case &saved) const {
    Dravik_Case made;
    MakeEveryModuleCase(made);
    Dravik_SaveCase(Name(Path("saved.xml")), made, Dravik_CaseFileFormat_XML);
    Dravik_LoadCase(Name(Path("saved.xml")), saved);
}

// The one-line sweep of a case (the example case, and a case of every module), in both forms, over the keys
// its writer writes (so a key added to a writer later is swept without being listed here): each key deleted,
// each text spoilt, each number made huge. A key deleted opens with the default of its table, named with its
// object (or, a key that files of earlier versions lack, without a word); a choice deleted whose default
// cannot read the values stored beside it is refused, and opened in the window with those values at
// their defaults and the choice named. A value spoilt or made huge is
// refused naming the key, and the read that takes defaults for values that cannot be read opens it
// naming the key too; or it reads as it stands (the case written back is the damaged file, or the
// undamaged case), or it is said: a kept part named, or a message of the case check the undamaged
// case does not give (a value beyond its page). Never another case without a word. A value the
// check holds to limits is then set just beyond its highest, where the check names it with the
// same limits, and to its highest, where it does not.
// The sweep is shared out over shards, each taking every n-th item, so that its thousands of
// loads run side by side rather than in one long test.
class CaseIOSweep : public CaseIO, public ::testing::WithParamInterface<SweepShard> {};

TEST_P(CaseIOSweep, SweptKeyByKeyTakesDefaultsIsRefusedAndOfferedOrWarnedOf) {
    // The case as the editor saves it and opens it again.
    Dravik_Case saved;
    {
        Dravik_Case made;
        GetParam().Make(made);
        Dravik_SaveCase(Name(Path("saved.xml")), made, Dravik_CaseFileFormat_XML);
    }
    Dravik_LoadCase(Name(Path("saved.xml")), saved);
    // A profile's points write the fields that the current case's site shows (an Orvat aircraft's
    // attack and yaw angles): the case is written, and read back, with itself as the current case.
    Dravik_GetCurrentCase()->Copy(saved);
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(saved, written);
    const KV_UID undamaged = CanonicalHash(written);
    std::set<std::string> undamagedMessages;
    try {
        undamagedMessages = CheckMessages(saved);
    } catch (const KV_Exception &e) {
        FAIL() << e.GetDescription().GetCharPtr();
    }
    const std::vector<SweptItem> items = WrittenItems(written);
    ASSERT_GT(items.size(), 1000u);
    const std::string xml = Path("swept.xml"), binary = Path("swept.dravik");
    int runs = 0, refused = 0, defaulted = 0, beyond = 0;
    for (std::size_t at = std::size_t(GetParam().Shard); at < items.size();
         at += std::size_t(GetParam().Shards)) {
        const SweptItem &swept = items[at];
        for (const Damage damage : {Damage::Delete, Damage::Spoil, Damage::Huge, Damage::Unreadable}) {
            KV_RegistryFolder damaged = written;
            const auto [parent, item] = Find(damaged, swept);
            if (!item || !DamageItem(parent, item, swept.Steps.back(), damage))
                continue;
            WriteXmlFolder(xml, damaged);
            WriteBinaryFolder(binary, damaged);
            std::vector<std::string> paths = {xml, binary};
            if (damage == Damage::Unreadable) {
                // The XML form's text of the number is made no number; the binary form, which holds
                // numbers only, holds a number that is no number (NaN) where the kind allows one.
                std::string text = ReadBytes(xml);
                auto *number = dynamic_cast<KV_RegDouble *>(item);
                std::ostringstream shown;
                shown << std::setprecision(17);
                if (number)
                    shown << UnreadableMark;
                else
                    shown << UnreadableIntegerMark;
                const std::string mark = "value='" + shown.str() + "'";
                const size_t markAt = text.find(mark);
                if (markAt == std::string::npos || text.find(mark, markAt + 1) != std::string::npos)
                    continue;
                WriteBytes(xml, text.replace(markAt, mark.size(), "value='wide'"));
                paths = {xml};
                if (number) {
                    number->Value = std::numeric_limits<double>::quiet_NaN();
                    WriteBinaryFolder(binary, damaged);
                    paths.push_back(binary);
                }
            }
            for (const std::string &path : paths) {
                ++runs;
                std::string where = swept.TypeKey + "#" + std::to_string(swept.ObjectPlace);
                for (const SweepStep &step : swept.Steps)
                    where += "/" + (step.Key.empty() ? std::to_string(step.Place) : step.Key);
                SCOPED_TRACE(where +
                             (damage == Damage::Delete  ? " deleted"
                              : damage == Damage::Spoil ? " spoilt"
                              : damage == Damage::Huge  ? " huge"
                                                        : " unreadable") +
                             " in " + path);
                const std::string key = NamedKey(swept);
                Dravik_Case loaded;
                Dravik_CaseFileReadReport report;
                Dravik_GetCurrentCase()->Copy(saved);
                try {
                    Dravik_LoadCase(Name(path), loaded, &report);
                } catch (const KV_Exception &e) {
                    ++refused;
                    const std::string description = e.GetDescription().GetCharPtr();
                    // A choice deleted reads as its default, whose kind the values beside it are
                    // not: those are refused, and offered with their defaults beside the choice's.
                    if (damage != Damage::Delete) {
                        EXPECT_NE(description.find(key), std::string::npos) << description;
                    }
                    Dravik_Case repaired;
                    Dravik_CaseFileReadReport offered;
                    try {
                        Dravik_LoadCase(Name(path), repaired, &offered,
                                        Dravik_UnreadableValues::TakeDefaults);
                    } catch (const KV_Exception &again) {
                        // Only damage that no default stands for stays refused in the window.
                        EXPECT_EQ(dynamic_cast<const Dravik_DamagedFieldException *>(&again), nullptr)
                            << again.GetDescription().GetCharPtr();
                        continue;
                    }
                    // A choice deleted is named, or the parts of its folder that took their
                    // defaults with it are.
                    const std::string said =
                        PhrasesText(offered.DefaultedKeys.GetNamed()) + PhrasesText(offered.RepairedValues);
                    const std::string folder =
                        swept.Steps.size() > 1 ? swept.Steps[swept.Steps.size() - 2].Key : std::string();
                    EXPECT_TRUE(said.find(key) != std::string::npos ||
                                (damage == Damage::Delete && !folder.empty() &&
                                 said.find(folder + "/") != std::string::npos))
                        << said;
                    EXPECT_FALSE(offered.RepairedValues.empty());
                    continue;
                }
                if (damage == Damage::Delete && !report.DefaultedKeys.IsEmpty()) {
                    ++defaulted;
                    // The key, or (a choice whose default writes other keys, as a filter's type
                    // does) the keys of its folder that took their defaults with it.
                    const std::string said = PhrasesText(report.DefaultedKeys.GetNamed());
                    const std::string folder =
                        swept.Steps.size() > 1 ? swept.Steps[swept.Steps.size() - 2].Key : std::string();
                    EXPECT_TRUE(said.find(key) != std::string::npos ||
                                (!folder.empty() && said.find(folder + "/") != std::string::npos))
                        << said;
                    continue;
                }
                // A huge number read as stored is named by the case check, which no run passes;
                // one the check holds to limits is swept at them.
                if (damage == Damage::Huge) {
                    std::set<std::string> messages;
                    try {
                        messages = CheckMessages(loaded);
                    } catch (const KV_Exception &e) {
                        ADD_FAILURE() << "the check ends on " << e.GetDescription().GetCharPtr();
                        continue;
                    }
                    if (path == xml)
                        beyond += SweepJustBeyondTheLimits(written, swept, messages, undamagedMessages, xml);
                    EXPECT_TRUE(IsReadByNothingOfThisVersion(swept) ||
                                std::any_of(messages.begin(), messages.end(),
                                            [&](const std::string &m) {
                                                return !undamagedMessages.count(m) && NamesKey(m, key);
                                            }))
                        << PatternOf(swept) << ": neither refused nor named by the case check";
                    continue;
                }
                // A number whose text does not read is refused in batch and offered in the window,
                // never read as something else without a word.
                if (damage == Damage::Unreadable) {
                    ADD_FAILURE() << PatternOf(swept) << ": an unreadable number read without a word";
                    continue;
                }
                KV_RegistryFolder back;
                Dravik_WriteCaseFolder(loaded, back);
                // A key written only when set, deleted, reads as unset: the file as it stands.
                const KV_UID readBack = CanonicalHash(back);
                if (readBack == undamaged || readBack == CanonicalHash(damaged))
                    continue;
                // A changed text or number read as it stands is written back as it was stored
                // (what follows from it, a link's name, may change with it).
                if (damage != Damage::Delete) {
                    const KV_RegistryItem *itemBack = Find(back, SameObjectIn(back, damaged, swept)).second;
                    if (itemBack && CanonicalHash(*itemBack) == CanonicalHash(*item))
                        continue;
                }
                if (loaded.GetKeptFileParts() && !loaded.GetKeptFileParts()->IsEmpty())
                    continue;
                EXPECT_NE(CheckMessages(loaded), undamagedMessages) << "another case without a word";
            }
        }
    }
    // Each shard reaches its share of the values held to limits (the whole sweep over a hundred),
    // and meets refusals and defaults.
    EXPECT_GE(beyond * GetParam().Shards, 80);
    EXPECT_GT(refused, 0);
    EXPECT_GT(defaulted, 0);
    EXPECT_GT(runs, refused);
}

INSTANTIATE_TEST_SUITE_P(Shards, CaseIOSweep, ::testing::ValuesIn(SweepShards()),
                         [](const ::testing::TestParamInfo<SweepShard> &shard) {
                             return std::string(shard.param.Case) + "_" + std::to_string(shard.param.Shard);
                         });

namespace {
// The swept item of a value of the case file's text, by its path from the case folder down.
SweptItem ItemOfPath(const std::vector<sondrel_test::RegistryStep> &path) {
    SweptItem swept{path.empty() ? std::string() : path[0].Key, 0, {}};
    std::size_t from = 1;
    if (path.size() > 1 && path[1].Key.empty()) {
        swept.ObjectPlace = path[1].Place;
        from = 2;
    }
    for (std::size_t k = from; k < path.size(); ++k)
        swept.Steps.push_back({path[k].Key, path[k].Place});
    return swept;
}

// The nearest key above the item's own step: the folder, or the list, that holds the item's object.
std::string HolderKey(const SweptItem &swept) {
    for (std::size_t k = swept.Steps.size(); k-- > 1;)
        if (!swept.Steps[k - 1].Key.empty())
            return swept.Steps[k - 1].Key;
    return swept.Steps.empty() ? std::string() : swept.TypeKey;
}

// Whether two items hold one value: the same item, or texts whose leading numbers read alike and
// whose rests are the same ("152.40000000000001 AGL" is written back as "152.40000000000001 AGL" or
// as the nearest double's digits).
bool SameStoredValue(const KV_RegistryItem &a, const KV_RegistryItem &b) {
    if (CanonicalHash(a) == CanonicalHash(b))
        return true;
    const auto *ta = dynamic_cast<const KV_RegString *>(&a);
    const auto *tb = dynamic_cast<const KV_RegString *>(&b);
    if (!ta || !tb)
        return false;
    const auto split = [](const KV_String &text) {
        const std::string t = text.GetCharPtr();
        const std::size_t blank = t.find(' ');
        const std::string number = t.substr(0, blank);
        char *end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        const bool reads = !number.empty() && end == number.c_str() + number.size();
        return std::tuple(reads, v, blank == std::string::npos ? std::string() : t.substr(blank));
    };
    const auto [readsA, va, restA] = split(ta->Value);
    const auto [readsB, vb, restB] = split(tb->Value);
    return readsA && readsB && va == vb && restA == restB;
}

constexpr int32_t TextDamageShards = 12;

// A damaged case file in one of its forms, as written to disk.
struct DamagedForm {
    std::string Path, File, Bytes;
    const char *Form;
};
} // namespace

// The damage catalogue of a keyed file swept over the case file's XML text, as a hand edit leaves
// it: every element (value, folder, list) of the case of every module (the writer's own keys, every value
// written only when set among them, so a field added to a writer later is swept) meets every class of the
// catalogue (emptied, blanks holding a tab, a sign, a point or a digit added, left out, moved,
// doubled, of another kind). Each damaged file is refused naming the file and the key, with the
// file on disk as it was; or it opens with the key's default named, or the part it no longer
// knows named and kept; or it reads unchanged, or as the file holds it (a value it takes as
// written, a value beyond its page that the case check names). An object doubled is refused naming
// its identifier, an object left out names the links that named it, and a part that files of
// earlier versions lack reads as such a file. Never another case without a word.
// Where the damaged text still reads as a registry, the same damage is written in the binary form
// and held to the same rule. A seeded quarter runs in CI (SONDREL_DECK_SWEEP_SEED=all runs every
// file), shared out over shards.
class CaseIOTextDamage : public CaseIO, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CaseIOTextDamage, EachValueDamagedIsRefusedNamedDefaultedOrReadAsItStands) {
    Dravik_Case saved;
    {
        Dravik_Case made;
        MakeEveryModuleCase(made);
        Dravik_SaveCase(Name(Path("saved.xml")), made, Dravik_CaseFileFormat_XML);
    }
    Dravik_LoadCase(Name(Path("saved.xml")), saved);
    Dravik_GetCurrentCase()->Copy(saved);
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(saved, written);
    const KV_UID undamaged = CanonicalHash(written);
    const std::set<std::string> undamagedMessages = CheckMessages(saved);
    WriteXmlFolder(Path("good.xml"), written);
    const std::vector<std::string> lines = sondrel_test::LinesOf(ReadBytes(Path("good.xml")));
    const std::vector<sondrel_test::RegistryValueLine> values = sondrel_test::RegistryValueLines(lines);
    ASSERT_GT(values.size(), 1000u) << "the sweep lost its values";
    const std::vector<sondrel_test::RegistryValueDamage> &damages = sondrel_test::RegistryValueDamages();
    const std::string file = "damaged case's copy.xml", binaryFile = "damaged case's copy.dravik";
    const std::string path = Path(file), binaryPath = Path(binaryFile);
    int runs = 0, refused = 0, defaulted = 0, kept = 0, same = 0, asWritten = 0, checked = 0;
    std::vector<std::string> wrong;
    for (std::size_t at = std::size_t(GetParam()); at < values.size(); at += TextDamageShards) {
        const sondrel_test::RegistryValueLine &value = values[at];
        const SweptItem swept = ItemOfPath(value.Path);
        const std::string key = value.Name.empty() ? NamedKey(swept) : value.Name;
        for (std::size_t d = 0; d < damages.size(); ++d) {
            if (!sondrel_test::RegistrySweepRuns(at * damages.size() + d, 4))
                continue;
            const std::vector<std::string> changed = damages[d].Damage(lines, value);
            if (changed.empty())
                continue;
            const std::string text = sondrel_test::JoinedLines(changed);
            WriteBytes(path, text);
            const std::string whatText = "line " + std::to_string(value.Line + 1) + " " + PatternOf(swept) +
                                         damages[d].Name + ": " +
                                         changed[std::min(value.Line, changed.size() - 1)];
            // The damaged text as a registry, where it still reads as one (a value emptied, moved,
            // left out or of another kind): the same damage in the binary form, whose reader holds to
            // the same rule.
            KV_RegistryFolder damaged;
            std::vector<DamagedForm> forms = {{path, file, text, ""}};
            try {
                damaged = ReadXmlFolder(path);
                WriteBinaryFolder(binaryPath, damaged);
                forms.push_back({binaryPath, binaryFile, ReadBytes(binaryPath), " (binary form)"});
            } catch (const KV_Exception &) {
            }
            for (const DamagedForm &form : forms) {
                ++runs;
                const std::string what = whatText + form.Form;
                Dravik_Case loaded;
                Dravik_CaseFileReadReport report;
                Dravik_GetCurrentCase()->Copy(saved);
                try {
                    Dravik_LoadCase(Name(form.Path), loaded, &report);
                } catch (const KV_Exception &e) {
                    ++refused;
                    const std::string said = sondrel_test::SystemText(e.GetName().GetCharPtr()) + "\n" +
                                             sondrel_test::SystemText(e.GetDescription().GetCharPtr());
                    // The place: the key (or a step of the key path it gives), or the line where the
                    // damage stands, for an element that has no key of its own there.
                    bool namesLine = false;
                    for (std::size_t line = value.Line + 1;
                         line <= value.Close + 3 + (value.End - value.Line) && !namesLine; ++line)
                        namesLine = said.find("line " + std::to_string(line) + " ") != std::string::npos;
                    // A choice whose default cannot read the values beside it (a symbol's category), and a
                    // value that makes the object it belongs to another kind (a scenario action's type),
                    // are refused naming their object's other field: a key path through the folder or
                    // list element that holds the value.
                    const std::string holder = HolderKey(swept);
                    const bool namesHolder = !holder.empty() && said.find(holder + "/") != std::string::npos;
                    // An object doubled is refused naming the object and its identifier.
                    bool namesObject = false;
                    for (std::size_t line = value.Line; line <= value.End && !namesObject; ++line)
                        if (lines[line].find("name='Id' value='") != std::string::npos)
                            namesObject = said.find(lines[line].substr(lines[line].find("value='") + 7,
                                                                       39)) != std::string::npos;
                    if (!NamesKey(said, key) && !namesLine && !namesHolder && !namesObject)
                        wrong.push_back(what + "\n    refused without naming \"" + key + "\": " + said);
                    else if (said.find(form.File) == std::string::npos)
                        wrong.push_back(what + "\n    refused without naming the file: " + said);
                    if (ReadBytes(form.Path) != form.Bytes)
                        wrong.push_back(what + "\n    the file changed on disk by a refused open");
                    continue;
                }
                const std::string defaults = PhrasesText(report.DefaultedKeys.GetNamed());
                if (!report.DefaultedKeys.IsEmpty() && defaults.find(key) != std::string::npos) {
                    ++defaulted;
                    continue;
                }
                // A part of the case file that files of earlier versions lack, or that no run reads,
                // is read as such a file without a word.
                if (damages[d].Kind == sondrel_test::RegistryDamageKind::LeftOut && value.Path.size() == 1 &&
                    Dravik_GetAbsentFilePart(KV_String(key.c_str())) == Dravik_AbsentFilePart::Earlier) {
                    ++defaulted;
                    continue;
                }
                if (loaded.GetKeptFileParts() && !loaded.GetKeptFileParts()->IsEmpty()) {
                    // A part the object no longer knows (a value moved out of its folder) is named, or
                    // one of the object's keys it no longer uses (a label text without its method).
                    const std::string parts = PhrasesText(loaded.GetKeptFileParts()->Descriptions);
                    const std::string holder = HolderKey(swept);
                    // An object left out leaves the links that named it: the links' keys are named.
                    const bool objectLeftOut = damages[d].Kind == sondrel_test::RegistryDamageKind::LeftOut &&
                                               value.End > value.Line;
                    if (parts.find(key) == std::string::npos &&
                        (holder.empty() || parts.find(holder + "/") == std::string::npos) && !objectLeftOut &&
                        !loaded.GetKeptFileParts()->NamesNoMoreParts())
                        wrong.push_back(what + "\n    kept without naming \"" + key +
                                        "\": " + PhrasesText(loaded.GetKeptFileParts()->Descriptions));
                    ++kept;
                    continue;
                }
                KV_RegistryFolder back;
                Dravik_WriteCaseFolder(loaded, back);
                const KV_UID readBack = CanonicalHash(back);
                if (readBack == undamaged) {
                    ++same;
                    continue;
                }
                if (readBack == CanonicalHash(damaged)) {
                    ++asWritten;
                    continue;
                }
                // A value read as written is written back as the file holds it (what follows from it,
                // a link's name, may change with it).
                if (const KV_RegistryItem *item = Find(damaged, swept).second)
                    if (const KV_RegistryItem *itemBack =
                            Find(back, SameObjectIn(back, damaged, swept)).second)
                        if (SameStoredValue(*itemBack, *item)) {
                            ++asWritten;
                            continue;
                        }
                if (CheckMessages(loaded) != undamagedMessages) {
                    ++checked;
                    continue;
                }
                wrong.push_back(what + "\n    read as another case without a word");
            }
        }
    }
    EXPECT_TRUE(sondrel_test::NoRunWentWrong(wrong, static_cast<std::size_t>(runs)));
    // The shard meets every outcome a sound reader gives.
    EXPECT_GT(refused, 0);
    EXPECT_GT(defaulted, 0);
    EXPECT_GT(same + asWritten, 0);
    std::cout << "runs " << runs << ", refused " << refused << ", defaulted " << defaulted << ", kept "
              << kept << ", unchanged " << same << ", as written " << asWritten << ", named by the check "
              << checked << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, CaseIOTextDamage, ::testing::Range(0, TextDamageShards));

// A list of identifiers read into a set keeps another order than the file's: an element whose text
// does not read as an identifier is refused at its own place, quoting what the file holds, in every
// such list of the case of every module (the last element of each list of two or more spoilt), never
// at the place where the set's order puts another element.
TEST_F(CaseIO, AnIdentifierOfAListThatDoesNotReadIsRefusedAtItsOwnPlace) {
    Dravik_Case made;
    MakeEveryModuleCase(made);
    // Each group applies to a second type, so that its list of types holds two.
    for (auto it = made.GetChunksByTypeId(Dravik_GetGroupChunkTypeId()); it.IsValid(); it.Increment()) {
        auto *group = static_cast<Dravik_Chunk_Group *>(it.Value().Chunk);
        KV_Set<KV_UID> types = group->GetApplicableChunkTypes();
        types.Add(types.Contains(Dravik_GetRunwayChunkTypeId()) ? Dravik_GetGroupChunkTypeId()
                                                                : Dravik_GetRunwayChunkTypeId());
        group->SetApplicableChunkTypes(types);
    }
    Dravik_SaveCase(Name(Path("saved.xml")), made, Dravik_CaseFileFormat_XML);
    const std::vector<std::string> lines = sondrel_test::LinesOf(ReadBytes(Path("saved.xml")));
    const std::vector<sondrel_test::RegistryValueLine> values = sondrel_test::RegistryValueLines(lines);
    int lists = 0;
    for (std::size_t at = 0; at < values.size(); ++at) {
        const sondrel_test::RegistryValueLine &value = values[at];
        const KV_UID none;
        if (!value.InSequence || value.Kind != "text" || value.Line + 1 != value.Close ||
            value.Path.back().Place < 2 ||
            KV_UID::ParseTextRepresentation(KV_String(value.Value.c_str()), &none).IsNull())
            continue;
        const std::string list = NamedKey(ItemOfPath(value.Path));
        const std::string place = list + "/" + std::to_string(value.Path.back().Place);
        SCOPED_TRACE("line " + std::to_string(value.Line + 1) + " " + place);
        ++lists;
        std::vector<std::string> changed = lines;
        changed[value.Line].insert(changed[value.Line].rfind('\''), ".");
        WriteBytes(Path("damaged.xml"), sondrel_test::JoinedLines(changed));
        const Failure failure = LoadFailure(Path("damaged.xml"));
        EXPECT_NE(
            failure.Description.find("The field \"" + place + "\" holds the value \"" + value.Value + ".\""),
            std::string::npos)
            << failure.Description;
    }
    // The spreadsheet exports' extra columns and the groups' applicable types among them.
    EXPECT_GE(lists, 2);
}

namespace {
// The steps of a key below an object ("Segments/3/Distance").
std::vector<std::string> Steps(const std::string &key) {
    std::vector<std::string> steps;
    std::string step;
    for (const char c : key + "/") {
        if (c != '/') {
            step += c;
            continue;
        }
        steps.push_back(step);
        step.clear();
    }
    return steps;
}
} // namespace

// The sweep's reach follows the declarations, not what a fixture happens to write: every number the
// case check holds to its page's limits, as the walks of its type declare it, is an item of the
// case of every module as the editor writes it, so the sweep makes it huge and sets it at and just
// beyond its limits. A value written only when set (a point's label place, its label text) is set
// in that case; a number added to a walk later and left unset in the fixture fails here.
TEST_F(CaseIO, TheSweepReachesEveryValueTheCheckHoldsToPageLimits) {
    Dravik_Case saved;
    SaveAndOpenEveryModuleCase(saved);
    // By type: the patterns some object of the type writes, and those the walks hold to limits.
    std::map<std::string, std::set<std::string>> written, held;
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment())
        for (auto c = saved.GetChunksByTypeId(types.Value()->GetId()); c.IsValid(); c.Increment()) {
            const Dravik_Chunk &chunk = *c.Value().Chunk;
            const std::string type = types.Value()->GetName().GetCharPtr();
            KV_RegistryFolder folder;
            chunk.SaveToFolder(&folder);
            SweptItem at{std::string(), 0, {}};
            std::vector<SweptItem> items;
            CollectItems(folder, at, items);
            for (const SweptItem &item : items)
                written[type].insert(PatternOf(item).substr(1));
            for (const Dravik_FieldOutsideLimits &field : Dravik_FieldsHeldToPageLimits(chunk)) {
                // "Segments/3/Distance" as the pattern of every element's "Segments/*/Distance".
                std::string pattern;
                for (const std::string &step : Steps(field.Key.GetCharPtr()))
                    pattern += (pattern.empty() ? "" : "/") +
                               (step.find_first_not_of("0123456789") == std::string::npos ? "*" : step);
                held[type].insert(pattern);
            }
        }
    std::set<std::string> unswept;
    size_t count = 0;
    for (const auto &[type, patterns] : held)
        for (const std::string &pattern : patterns) {
            ++count;
            if (!written[type].count(pattern))
                unswept.insert(type + ": " + pattern);
        }
    EXPECT_GT(count, 100u);
    EXPECT_EQ(unswept, std::set<std::string>{});
}

namespace {
// A label as the user reads it on the page: the access key's mark dropped ("&&" is one ampersand),
// a heading's lines joined by blanks, without a closing colon.
std::string ShownLabel(const std::string &label) {
    std::string shown;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && ++i == label.size())
            break;
        shown += label[i] == '\n' ? ' ' : label[i];
    }
    while (!shown.empty() && (shown.back() == ':' || shown.back() == ' '))
        shown.pop_back();
    return shown;
}

// The object of the case that the swept item lies in: an object of a list by its identifier, a
// single-instance object by its type's key.
const Dravik_Chunk *ObjectOf(Dravik_Case &aCase, const KV_RegistryFolder &written, const SweptItem &swept) {
    if (swept.ObjectPlace > 0) {
        const auto *objects =
            dynamic_cast<const KV_RegistryItemSequence *>(written.FindItem(KV_String(swept.TypeKey.c_str())));
        const auto *object =
            objects ? dynamic_cast<const KV_RegistryFolder *>(objects->PeekItem(swept.ObjectPlace - 1))
                    : nullptr;
        const KV_UID none;
        const KV_UID uid =
            object ? KV_UID::ParseTextRepresentation(KV_GetString(object, "Id", KV_String()), &none) : none;
        return uid.IsNull() ? nullptr : aCase.GetChunkByInstanceId(uid);
    }
    for (auto type = Dravik_ChunkType::GetRegisteredTypes(); type.IsValid(); type.Increment()) {
        std::string key;
        for (const char c : std::string(type.Value()->GetName().GetCharPtr()))
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
                key += c;
        if (!type.Value()->IsMultipleInstance() && key == swept.TypeKey)
            return aCase.GetChunkByInstanceId(type.Value()->GetId());
    }
    return nullptr;
}
} // namespace

// Driven by the declarations: every number the case check holds to its page's limits, of every
// object of the case of every module, is stored just beyond its limits, and the check's message
// about it names the field by the label its page shows (the label its declaration carries: the
// field's own, or for a value of a list's element or inside a field's folder, the label of the
// field that holds it) and never by its key path ("Spacing/X", "MagneticDeclination").
TEST_F(CaseIO, TheCheckNamesEveryValueBeyondItsLimitsByItsPageLabel) {
    Dravik_Case saved;
    SaveAndOpenEveryModuleCase(saved);
    Dravik_GetCurrentCase()->Copy(saved);
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(saved, written);
    const std::string xml = Path("beyond.xml");
    std::set<std::string> tried;
    for (const SweptItem &swept : WrittenItems(written)) {
        const Dravik_Chunk *chunk = ObjectOf(saved, written, swept);
        if (!chunk)
            continue;
        std::string path;
        for (const SweepStep &step : swept.Steps)
            path += (path.empty() ? "" : "/") + (step.Key.empty() ? std::to_string(step.Place) : step.Key);
        std::optional<Dravik_FieldOutsideLimits> held;
        for (const Dravik_FieldOutsideLimits &field : Dravik_FieldsHeldToPageLimits(*chunk))
            if (path == field.Key.GetCharPtr())
                held = field;
        // One value of each field of each type: a list's elements share their labels.
        if (!held || !tried.insert(PatternOf(swept)).second)
            continue;
        const std::string top = path.substr(0, path.find('/'));
        const KV_FieldInfo *info = Dravik_FindFieldInfo(*chunk, KV_String(top.c_str()));
        const std::string label = ShownLabel(!held->Label.IsEmpty() ? held->Label.GetCharPtr()
                                             : info                 ? info->Label.GetCharPtr()
                                                                    : "");
        // A field declared without a label is named by its key.
        if (label.empty())
            continue;
        SCOPED_TRACE(PatternOf(swept));
        KV_RegistryFolder beyond = written;
        KV_RegistryItem *item = Find(beyond, swept).second;
        const bool above = held->Highest < 1e300;
        const double limit = above ? held->Highest : held->Lowest;
        const double step = std::max(std::fabs(limit) * 1e-3, 1.0) * (above ? 1 : -1);
        if (auto *d = dynamic_cast<KV_RegDouble *>(item))
            d->Value = limit + step;
        else if (auto *i32 = dynamic_cast<KV_RegInt32 *>(item))
            i32->Value = static_cast<int32_t>(std::clamp(limit + step, -2147483648.0, 2147483647.0));
        else if (auto *u32 = dynamic_cast<KV_RegUInt32 *>(item))
            u32->Value = static_cast<uint32_t>(std::clamp(limit + step, 0.0, 4294967295.0));
        else
            continue;
        WriteXmlFolder(xml, beyond);
        Dravik_Case loaded;
        try {
            Dravik_LoadCase(Name(xml), loaded);
        } catch (const KV_Exception &) {
            // A choice beyond its list is a damaged file, which names its key.
            continue;
        }
        // The limits check's message among those about the field (another rule may lead there too).
        std::vector<std::string> texts;
        for (const std::string &text : CheckTextsAbout(loaded, path))
            if (text.find(" outside the limits of its page: ") != std::string::npos ||
                text.find(" beyond the heights the models read: ") != std::string::npos)
                texts.push_back(text);
        ASSERT_FALSE(texts.empty()) << CheckText(loaded);
        for (const std::string &text : texts) {
            EXPECT_NE(text.find("\"" + label + "\""), std::string::npos) << text;
            if (path != label) {
                EXPECT_EQ(text.find("\"" + path + "\""), std::string::npos) << text;
            }
            if (path.find('/') != std::string::npos) {
                EXPECT_EQ(text.find(path), std::string::npos) << text;
            }
        }
    }
    EXPECT_FALSE(tried.empty());
}

// Every declared field of a route point and of a flight-profile point, those written only when set
// (the notes, the label's place and text) included, is an item of the case of every module as the
// sweep writes it, so that the sweep deletes, spoils and makes huge each one. A field added to a
// point's declarations and left unset in the fixture fails here.
TEST_F(CaseIO, TheSweepReachesEveryDeclaredFieldOfARouteAndOfAProfilePoint) {
    Dravik_Case saved;
    SaveAndOpenEveryModuleCase(saved);
    Dravik_GetCurrentCase()->Copy(saved);
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(saved, written);
    std::set<std::string> patterns;
    for (const SweptItem &item : WrittenItems(written))
        patterns.insert(PatternOf(item));
    std::set<std::string> declared, unswept;
    const auto fieldsOf = [&](const std::string &points, const auto &list) {
        for (int32_t i = 0; i < list.GetNumFields(); ++i) {
            const std::string pattern = points + "/" + list.GetField(i).GetKey().GetCharPtr();
            declared.insert(pattern);
            if (!patterns.count(pattern))
                unswept.insert(pattern);
        }
    };
    fieldsOf("MilitaryTrainingRoutes/Segments/*", Dravik_MilitaryTrainingRouteSegment::GetFieldList());
    fieldsOf("FlightProfiles/Segments/*", Dravik_FlightProfileSegment::GetFieldList());
    EXPECT_TRUE(declared.count("FlightProfiles/Segments/*/ManualLabelText"));
    EXPECT_EQ(unswept, std::set<std::string>{});
}

namespace {
// Each part of the folder of the example case, and of a case of every module, deleted, in both
// forms: a part that files of earlier versions lack, or that no run reads, opens without a word; any
// other is named in the notice of the keys that took their defaults, with what the case then holds;
// the case's own settings, which every file holds, make the file damaged, refused naming the part
// and offered with its defaults. Answers what each deletion said, by part.
std::map<std::string, std::string> SweepThePartsDeleted(void (*make)(Dravik_Case &), const std::string &xml,
                                                        const std::string &binary) {
    Dravik_Case aCase;
    make(aCase);
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(aCase, written);
    std::vector<std::string> parts;
    for (auto it = written.GetKeyItemPairs(); it.IsValid(); it.Increment())
        parts.push_back(it.Value().Key.GetCharPtr());
    EXPECT_GT(parts.size(), 30u);
    std::map<std::string, std::string> said;
    for (const std::string &part : parts) {
        KV_RegistryFolder damaged = written;
        damaged.Delete(KV_String(part.c_str()));
        WriteXmlFolder(xml, damaged);
        WriteBinaryFolder(binary, damaged);
        for (const std::string &path : {xml, binary}) {
            SCOPED_TRACE(part + " deleted in " + path);
            const std::string named = "the part \"" + part + "\" of the case file";
            Dravik_Case loaded;
            Dravik_CaseFileReadReport report;
            try {
                Dravik_LoadCase(Name(path), loaded, &report);
            } catch (const Dravik_DamagedFieldException &e) {
                EXPECT_EQ(e.Key, KV_String(part.c_str()));
                Dravik_Case repaired;
                Dravik_CaseFileReadReport offered;
                Dravik_LoadCase(Name(path), repaired, &offered, Dravik_UnreadableValues::TakeDefaults);
                said[part] = "refused; offered: " + PhrasesText(offered.RepairedValues);
                EXPECT_NE(said[part].find(named), std::string::npos) << said[part];
                continue;
            }
            said[part] = PhrasesText(report.DefaultedKeys.GetNamed());
            if (Dravik_GetAbsentFilePart(KV_String(part.c_str())) == Dravik_AbsentFilePart::Earlier)
                EXPECT_EQ(said[part], "");
            else
                EXPECT_NE(said[part].find(named), std::string::npos) << said[part];
        }
    }
    return said;
}
} // namespace

TEST_F(CaseIO, EachPartDeletedIsNamedOrRefusedAndOffered) {
    const std::string xml = Path("part.xml"), binary = Path("part.dravik");
    {
        SCOPED_TRACE("a case of every module");
        SweepThePartsDeleted(MakeEveryModuleCase, xml, binary);
    }
    SCOPED_TRACE("the example case");
    std::map<std::string, std::string> said = SweepThePartsDeleted(LoadExampleCase, xml, binary);
    EXPECT_EQ(said["Run"], "the part \"Run\" of the case file, so the run takes its defaults\n");
    EXPECT_EQ(said["FlightProfiles"],
              "the part \"FlightProfiles\" of the case file, so the case holds no flight profiles\n");
    EXPECT_EQ(said["ViewState"], "");
    EXPECT_EQ(said["Case"],
              "refused; offered: the part \"Case\" of the case file, which is missing: the case "
              "takes its defaults\n");
}

// A value of the XML form that does not read as its kind (a runway's width of "wide", empty or
// "12abc") refused the whole file as XML that cannot be parsed, in the window too. It is a damaged
// field like the binary form's: refused naming the object and the field, and offered with the
// field at its default.
TEST_F(CaseIO, AValueOfTheXMLFormThatDoesNotReadIsADamagedFieldOfferedWithItsDefault) {
    const std::string example =
        ReadBytes((fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string());
    const std::string width = "<float name='Width' value='";
    const size_t at = example.find(width);
    ASSERT_NE(at, std::string::npos);
    const size_t end = example.find('\'', at + width.size());
    for (const std::string value : {"wide", "", "12abc"}) {
        SCOPED_TRACE(value);
        const std::string path = Path("unreadable.dravik");
        WriteBytes(path, example.substr(0, at + width.size()) + value + example.substr(end));
        Dravik_Case loaded;
        try {
            Dravik_LoadCase(Name(path), loaded);
            ADD_FAILURE() << "read";
        } catch (const Dravik_DamagedFieldException &e) {
            EXPECT_EQ(e.Key, KV_String("Width"));
            EXPECT_EQ(e.Value, KV_String(("\"" + value + "\"").c_str()));
            const std::string description = e.GetDescription().GetCharPtr();
            EXPECT_NE(description.find("the value must be a number"), std::string::npos) << description;
            EXPECT_NE(description.find("reading the runway \"RW09\""), std::string::npos) << description;
        }
        Dravik_Case repaired;
        Dravik_CaseFileReadReport offered;
        Dravik_LoadCase(Name(path), repaired, &offered, Dravik_UnreadableValues::TakeDefaults);
        const std::string said = PhrasesText(offered.RepairedValues);
        EXPECT_NE(said.find("the field \"Width\" of the runway"), std::string::npos) << said;
        EXPECT_EQ(offered.RepairedValues.size(), 1u) << said;
    }
}

// A geometric symbol that also holds a library symbol's keys: its reader knows them, its writer
// does not write them for a geometric symbol. They are named as unused, not as unknown, and survive
// any number of saves byte for byte, in both forms.
TEST_F(CaseIO, KeysAnObjectDoesNotUseSurviveEverySaveAndAreNamedAsUnused) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_RegistryFolder *symbol =
        Below(edited.GetFolder(KV_String("PlotOptions")), {"AttackRuns_FiringVolumeCenterSymbol"});
    ASSERT_NE(symbol, nullptr);
    KV_SetString(symbol, "LibraryId", "Beacon");
    KV_SetInt32(symbol, "LibrarySize", 24);
    const std::vector<std::string> named{
        "the key \"AttackRuns_FiringVolumeCenterSymbol/LibraryId\" of the plot options, which it does not "
        "use",
        "the key \"AttackRuns_FiringVolumeCenterSymbol/LibrarySize\" of the plot options, which it does not "
        "use",
    };
    const std::string xml = Path("unused.xml"), binary = Path("unused.dravik");
    WriteXmlFolder(xml, edited);
    WriteBinaryFolder(binary, edited);
    for (const std::string &source : {xml, binary})
        for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
            SCOPED_TRACE(source +
                         (format == Dravik_CaseFileFormat_Binary ? " saved as binary" : " saved as XML"));
            std::string from = source, first;
            for (int save = 1; save <= 3; ++save) {
                Dravik_Case loaded;
                Dravik_LoadCase(Name(from), loaded);
                std::vector<std::string> found = Descriptions(loaded);
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found, named) << "read " << save;
                const std::string saved = Path("saved" + std::to_string(save));
                Dravik_SaveCase(Name(saved), loaded, format);
                if (save == 1)
                    first = ReadBytes(saved);
                else
                    EXPECT_TRUE(ReadBytes(saved) == first) << "save " << save;
                from = saved;
            }
            if (format != Dravik_CaseFileFormat_XML)
                continue;
            KV_RegistryFolder written = ReadXmlFolder(from);
            EXPECT_EQ(KV_GetString(Below(written.GetFolder(KV_String("PlotOptions")),
                                         {"AttackRuns_FiringVolumeCenterSymbol"}),
                                   "LibraryId", KV_String()),
                      "Beacon");
        }
    Dravik_Case loaded;
    Dravik_LoadCase(Name(xml), loaded);
    ASSERT_TRUE(loaded.GetKeptFileParts());
    const std::string text = sondrel_test::SystemText(
        Dravik_DescribeUnknownFileParts(*loaded.GetKeptFileParts(), Name(xml)).GetCharPtr());
    EXPECT_NE(text.find("parts that this version of Dravik does not read"), std::string::npos) << text;
    EXPECT_NE(text.find("LibraryId\" of the plot options, which it does not use"), std::string::npos) << text;
}

// A symbol of the older form (a type and a name, none of today's keys) was refused as lacking
// today's keys; kept beside them after a save, its keys were called unknown on the next read. It
// reads as the symbol of the name's table and is written in today's form; a name its type does
// not read, and a type beside today's keys, are kept and named as the parts they are.
TEST_F(CaseIO, ASymbolOfTheOlderFormReadsAndIsSavedInTodaysForm) {
    const struct {
        const char *What;
        std::function<void(KV_RegistryFolder *)> Edit;
        std::map<std::string, std::string> Written;
        std::vector<std::string> Named;
    } cases[] = {
        {"a named library symbol",
         [](KV_RegistryFolder *s) {
             s->DeleteAll();
             KV_SetInt32(s, "SymbolType", 0);
             KV_SetString(s, "Name", "Siren");
         },
         {{"Category", "1"}, {"LibraryId", "Siren or Alarm"}, {"LibrarySize", "24"}},
         {}},
        {"a type that reads no name",
         [](KV_RegistryFolder *s) {
             s->DeleteAll();
             KV_SetInt32(s, "SymbolType", 3);
             KV_SetString(s, "Name", "Siren");
         },
         {{"Category", "0"},
          {"GeometricId", "3"},
          {"HaloWidth", "1"},
          {"LineWidth", "1"},
          {"Name", "Siren"},
          {"Size", "6"}},
         {"the key \"AttackRuns_FiringVolumeCenterSymbol/Name\" of the plot options"}},
        {"an older type beside today's keys",
         [](KV_RegistryFolder *s) { KV_SetInt32(s, "SymbolType", 0); },
         {{"Category", "0"},
          {"GeometricId", "10"},
          {"HaloWidth", "0"},
          {"LineWidth", "1"},
          {"Size", "4"},
          {"SymbolType", "0"}},
         {"the key \"AttackRuns_FiringVolumeCenterSymbol/SymbolType\" of the plot options"}},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder edited = ExampleCaseFolder();
        c.Edit(Below(edited.GetFolder(KV_String("PlotOptions")), {"AttackRuns_FiringVolumeCenterSymbol"}));
        std::string from = Path("older.xml");
        WriteXmlFolder(from, edited);
        for (int save = 1; save <= 3; ++save) {
            SCOPED_TRACE(std::string(c.What) + ", read " + std::to_string(save));
            Dravik_Case loaded;
            Dravik_LoadCase(Name(from), loaded);
            EXPECT_EQ(Descriptions(loaded), c.Named);
            from = Path("saved" + std::to_string(save) + ".xml");
            Dravik_SaveCase(Name(from), loaded, Dravik_CaseFileFormat_XML);
            KV_RegistryFolder back = ReadXmlFolder(from);
            const KV_RegistryFolder *symbol =
                Below(back.GetFolder(KV_String("PlotOptions")), {"AttackRuns_FiringVolumeCenterSymbol"});
            ASSERT_NE(symbol, nullptr);
            std::map<std::string, std::string> written;
            for (auto keys = symbol->GetKeys(); keys.IsValid(); keys.Increment()) {
                const KV_String &key = keys.Value();
                written[key.GetCharPtr()] = dynamic_cast<const KV_RegString *>(symbol->FindItem(key))
                                                ? KV_GetString(symbol, key, KV_String()).GetCharPtr()
                                                : std::to_string(KV_GetInt32(symbol, key, -1));
            }
            EXPECT_EQ(written, c.Written);
        }
    }
}

// Older files hold a power setting's level and interpolation, and a static profile's counts of
// operations, under keys that today's keys replaced. Read, they were named as parts Dravik does not
// use and written back beside today's keys, where they outlived a later change: a power set to no
// interpolation read back as the older key's. They give today's keys and are written no more; nor
// is today's key named as a default (a level of 91.5 was said to be "the default 91.5 %NC").
TEST_F(CaseIO, KeysOfOlderFilesReadInPlaceOfTodaysAreSavedAsTodaysKeysOnly) {
    struct Value {
        std::vector<std::string> Steps; // from the case folder to the folder holding the key
        const char *Key;
        double Number; // read back from today's key, an integer key as its number
    };
    const struct {
        const char *What;
        std::function<void(KV_RegistryFolder &)> Edit;
        std::vector<Value> Today;
        std::vector<Value> Gone;
    } cases[] = {
        {"a power level",
         [](KV_RegistryFolder &c) {
             KV_RegistryFolder *power = Below(&c, {"FlightProfiles", "1", "Segments", "3", "Power"});
             power->DeleteAll();
             KV_SetDouble(power, "PowerLevel", 91.5);
         },
         {{{"FlightProfiles", "1", "Segments", "3", "Power"}, "Power", 91.5}},
         {{{"FlightProfiles", "1", "Segments", "3", "Power"}, "PowerLevel", 0}}},
        {"an interpolation named in any letter case, of an airspace profile",
         [](KV_RegistryFolder &c) {
             KV_RegistryFolder *power = Below(&c, {"AirspaceProfiles", "1", "Power"});
             KV_SetString(power, "InterpolationCode", "pArAlLeL");
         },
         {{{"AirspaceProfiles", "1", "Power"}, "Interpolation", 1}},
         {{{"AirspaceProfiles", "1", "Power"}, "InterpolationCode", 0}}},
        {"a static profile's counts for all its steps",
         [](KV_RegistryFolder &c) {
             KV_RegistryFolder *profile = Below(&c, {"StaticProfiles", "1"});
             for (const char *step : {"1", "2"}) {
                 KV_RegistryFolder *segment = Below(profile, {"Segments", step});
                 for (const char *key : {"NumOperations_Day", "NumOperations_Evening", "NumOperations_Night"})
                     segment->Delete(KV_String(key));
             }
             KV_SetDouble(profile, "NumOperations_Day", 3.0);
             KV_SetDouble(profile, "NumOperations_Evening", 0.5);
             KV_SetDouble(profile, "NumOperations_Night", 2.0);
         },
         {{{"StaticProfiles", "1", "Segments", "1"}, "NumOperations_Day", 3.0},
          {{"StaticProfiles", "1", "Segments", "2"}, "NumOperations_Evening", 0.5},
          {{"StaticProfiles", "1", "Segments", "2"}, "NumOperations_Night", 2.0}},
         {{{"StaticProfiles", "1"}, "NumOperations_Day", 0},
          {{"StaticProfiles", "1"}, "NumOperations_Evening", 0},
          {{"StaticProfiles", "1"}, "NumOperations_Night", 0}}},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder edited = ExampleCaseFolder();
        c.Edit(edited);
        const std::string xml = Path("older.xml"), binary = Path("older.dravik");
        WriteXmlFolder(xml, edited);
        WriteBinaryFolder(binary, edited);
        for (const std::string &source : {xml, binary}) {
            SCOPED_TRACE(std::string(c.What) + " in " + source);
            Dravik_Case loaded;
            Dravik_CaseFileReadReport report;
            Dravik_LoadCase(Name(source), loaded, &report);
            EXPECT_EQ(Descriptions(loaded), std::vector<std::string>());
            // What today's keys are read from is the file's own value, no default.
            EXPECT_EQ(PhrasesText(report.DefaultedKeys.GetNamed()), "");
            const std::string saved = Path("saved.xml");
            Dravik_SaveCase(Name(saved), loaded, Dravik_CaseFileFormat_XML);
            KV_RegistryFolder back = ReadXmlFolder(saved);
            for (const Value &v : c.Today) {
                const KV_RegistryFolder *folder = Below(&back, v.Steps);
                ASSERT_NE(folder, nullptr) << v.Key;
                const KV_RegistryItem *item = folder->FindItem(KV_String(v.Key));
                ASSERT_NE(item, nullptr) << v.Key;
                EXPECT_EQ(dynamic_cast<const KV_RegDouble *>(item) ? KV_GetDouble(folder, v.Key, -1.0)
                                                                   : double(KV_GetInt32(folder, v.Key, -1)),
                          v.Number)
                    << v.Key;
            }
            for (const Value &v : c.Gone)
                EXPECT_EQ(Below(&back, v.Steps)->FindItem(KV_String(v.Key)), nullptr) << v.Key;
            Dravik_Case again;
            Dravik_LoadCase(Name(saved), again);
            EXPECT_EQ(Descriptions(again), std::vector<std::string>());
        }
    }
}

// A power read from an older file's interpolation name and then set to no interpolation, which
// today's writer writes as no key, keeps that change through a save.
TEST_F(CaseIO, APowerOfAnOlderFileChangedToNoInterpolationStaysSo) {
    KV_RegistryFolder edited = ExampleCaseFolder();
    KV_RegistryFolder *power = Below(&edited, {"StaticProfiles", "1", "Segments", "1", "Power"});
    power->Delete(KV_String("Interpolation"));
    KV_SetString(power, "InterpolationCode", "Fixed");
    WriteXmlFolder(Path("older.xml"), edited);
    Dravik_Case loaded;
    Dravik_LoadCase(Name(Path("older.xml")), loaded);
    Dravik_Chunk_StaticProfile *profile = Dravik_GetStaticProfiles(loaded).Value();
    KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
    Dravik_NoisefilePowerSettingToken token = segments[0].GetNoisefilePowerSetting();
    ASSERT_EQ(token.GetInterpolationCode(), Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed);
    token.SetInterpolationCode(Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
    segments[0].SetNoisefilePowerSetting(token);
    profile->SetSegments(segments);
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML}) {
        SCOPED_TRACE(format == Dravik_CaseFileFormat_Binary ? "binary" : "XML");
        Dravik_SaveCase(Name(Path("changed")), loaded, format);
        Dravik_Case back;
        Dravik_LoadCase(Name(Path("changed")), back);
        EXPECT_EQ(Dravik_GetStaticProfiles(back)
                      .Value()
                      ->GetSegments()[0]
                      .GetNoisefilePowerSetting()
                      .GetInterpolationCode(),
                  Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
        EXPECT_EQ(Dravik_GetStaticProfiles(back)
                      .Value()
                      ->GetSegments()[0]
                      .GetNoisefilePowerSetting()
                      .GetPowerLevel(),
                  95.0);
    }
}
