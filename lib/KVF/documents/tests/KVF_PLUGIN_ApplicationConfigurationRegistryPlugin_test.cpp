// The configuration store of a whole program: the framework test host, in a folder of its own,
// writes "Framework Test Host.cfg" in the desktop's configuration folder as an XML registry
// document that counts its runs, takes over the file an earlier version kept beside the program,
// reads the older binary form and rewrites it as XML, keeps a file that does not load aside
// under a name of its own and starts empty, and logs a save that fails.

#include "KVFHostTestSupport.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_ResourceStreamSource.h"
#include "KV_StringStream.h"
#include "KV_UID.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include "tests/KVTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// CutShortXml below spells out this name and UID in its bytes, so that it fails for its missing
// end and not for its type. Change the two places together.
const char *const TypeName = "ApplicationConfigurationRegistry";
const char *const TypeUID = "0012-fcc8-0000-cd5f-04d1-c90f-f796-1034";

// Reads the file in the test's own process, after the host has ended, so the checks see what
// reached the disk and not what the host reports. The type name and UID are passed along because a
// registry document of another type has to be refused, as XmlOfAnotherRegistryType shows.
KV_RegistryFolder LoadXml(const fs::path &file) {
    KV_RegistryFolder folder;
    KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(sondrel_test::ProgramPath(file).c_str()), folder,
                                         TypeName, KV_UID(TypeUID));
    return folder;
}

// The default of -1 keeps a missing count apart from the values the tests expect, which start at
// 1.
int32_t ExecutionCount(const KV_RegistryFolder &folder) {
    return KV_GetInt32(folder.GetFolderIfExists("LastRunStatistics"), "ExecutionCount", -1);
}

// Tests the presence of the entry and not its value. The folder is checked for null first, since a
// file without statistics has not recorded an end either.
bool HasEnded(const KV_RegistryFolder &folder) {
    const KV_RegistryFolder *statistics = folder.GetFolderIfExists("LastRunStatistics");
    return statistics && statistics->DoesExist("ExecutionEnded");
}

TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin,
     FirstRunWritesValidXmlCountingOneAndTheSecondCountsTwo) {
    // Both runs share this one folder: the first finds no configuration and counts 1, the second
    // reads what the first wrote and counts 2.
    HostFolder host;
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"1"});
    ASSERT_TRUE(fs::exists(host.Configuration()));
    // rfind with position 0 compares at the start alone, so the result is 0 for a match and npos
    // otherwise. Text before the XML declaration would fail here.
    EXPECT_EQ(host.Text(HostFolder::ConfigurationName).rfind("<?xml", 0), 0u);
    EXPECT_EQ(ExecutionCount(LoadXml(host.Configuration())), 1);
    EXPECT_TRUE(HasEnded(LoadXml(host.Configuration())));
    // A first run has no file to set aside.
    EXPECT_FALSE(fs::exists(host.File(std::string(HostFolder::ConfigurationName) + ".damaged")));

    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"2"});
    EXPECT_EQ(ExecutionCount(LoadXml(host.Configuration())), 2);

    // The skip leaves the test at once, so it stands after both runs have been checked; a machine
    // without xmllint still covers everything but the DTD.
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    // The DTD comes from the program's resources and is written into the host's folder, because
    // xmllint needs it as a file.
    host.Write("registry.dtd", Str(KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String())));
    EXPECT_EQ(sondrel_test::XmllintStatus(host.Configuration(), host.File("registry.dtd")), 0)
        << host.Configuration().string();
}

TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin, TheOlderBinaryFormIsReadAndRewrittenAsXml) {
    HostFolder host;
    KV_RegistryFolder stored;
    // 41 is stored so that the run must report 42. A host that ignored the binary file would
    // report 1.
    KV_SetInt32(stored.GetFolder("LastRunStatistics"), "ExecutionCount", 41);
    KV_SetString(stored.GetFolder("NamedTopics")->GetFolder("Mine"), "Colour", "teal");
    KV_String bytes;
    {
        // The inner scope destroys the formatter before bytes is read; output it still held back
        // would otherwise be missing from the file.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        KV_SaveRegistryFolderToBinaryStream(f, stored);
    }
    // The length is passed explicitly because binary data can hold zero bytes, at which a string
    // built from the pointer alone would stop.
    host.Write(HostFolder::ConfigurationName, std::string(bytes.GetCharPtr(), size_t(bytes.GetLength())));
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"42"});
    const KV_RegistryFolder after = LoadXml(host.Configuration());
    EXPECT_EQ(ExecutionCount(after), 42);
    // The topic lies two folders deep and apart from the statistics, so it shows that the whole
    // tree came over and not just the counter.
    EXPECT_EQ(
        Str(KV_GetString(after.GetFolderIfExists("NamedTopics")->GetFolderIfExists("Mine"), "Colour", "")),
        "teal");
}

// The settings an earlier version kept beside the program carry over: the file is moved into
// the configuration folder and read from there, once; the next run counts on from it.
TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin, AFileBesideTheProgramIsMovedInOnce) {
    HostFolder host;
    const std::string beside = "Framework Test Host.cfg";
    KV_RegistryFolder stored;
    KV_SetInt32(stored.GetFolder("LastRunStatistics"), "ExecutionCount", 6);
    KV_SetString(stored.GetFolder("NamedTopics")->GetFolder("Mine"), "Colour", "teal");
    // Creates the configuration folder but no file in it: the folder's mere presence must not keep
    // the file beside the program from being taken over.
    fs::create_directories(host.Configuration().parent_path());
    KVXREG_SaveFolderToFileInXMLFormat(KV_FileName(sondrel_test::ProgramPath(host.File(beside)).c_str()),
                                       stored, TypeName, KV_UID(TypeUID));
    ASSERT_EQ(host.Run({"report"}), 0);
    // The 6 stored beside the program becomes 7, so the moved file was read in this same run.
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"7"});
    EXPECT_FALSE(fs::exists(host.File(beside)));
    const KV_RegistryFolder after = LoadXml(host.Configuration());
    EXPECT_EQ(ExecutionCount(after), 7);
    EXPECT_EQ(
        Str(KV_GetString(after.GetFolderIfExists("NamedTopics")->GetFolderIfExists("Mine"), "Colour", "")),
        "teal");
    // The text is matched from the middle of the message up to the new path; where the file came
    // from is not compared.
    EXPECT_NE(host.DebugLog().find("of an earlier version was moved to \"" + host.Configuration().string()),
              std::string::npos)
        << host.DebugLog();
    // A file beside the program once the configuration folder has one is left alone.
    host.Write(beside, "left alone");
    // The count goes from 7 to 8, which comes from the configuration folder. The bytes beside the
    // program are no registry, and finding them unchanged shows they were neither moved nor
    // overwritten.
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"8"});
    EXPECT_EQ(host.Text(beside), "left alone");
}

TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin, AnEarlySaveLacksTheEndWhichTheFinalSaveAdds) {
    HostFolder host;
    // snapshot.cfg holds the configuration as it stood during the run, while the configuration
    // file itself is read after the host has ended. Comparing the two shows what the final save
    // adds: the count is there early, the end is not.
    ASSERT_EQ(host.Run({"early-save", "snapshot"}), 0);
    const KV_RegistryFolder early = LoadXml(host.File("snapshot.cfg"));
    EXPECT_EQ(ExecutionCount(early), 1);
    EXPECT_FALSE(HasEnded(early));
    EXPECT_TRUE(HasEnded(LoadXml(host.Configuration())));
}

TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin,
     ADialogsFolderIsOneFolderWhoseContentsSurviveARestart) {
    HostFolder host;
    // Two runs are needed: the first finds no mark and reports none, and the second reports the
    // mark that the first left in the stored folder.
    ASSERT_EQ(host.Run({"dialog-folder"}), 0);
    EXPECT_EQ(host.Reported("same-folder"), std::vector<std::string>{"1"});
    EXPECT_EQ(host.Reported("dialog-mark"), std::vector<std::string>{"none"});
    ASSERT_EQ(host.Run({"dialog-folder"}), 0);
    EXPECT_EQ(host.Reported("dialog-mark"), std::vector<std::string>{"left"});
    // Searches the raw text, so this check also depends on the writer's single quotes around
    // attribute values.
    EXPECT_NE(host.Text(HostFolder::ConfigurationName).find("<folder name='DialogBoxConfiguration'>"),
              std::string::npos);
}

struct DamageCase {
    const char *Name;
    std::string Bytes;
};

// GoogleTest prints the parameter of a failing case through this operator. Without it the message
// would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const DamageCase &c) {
    return os << c.Name;
}

// Garbage gives its length because it is no plain text: 2 bytes, 16 characters with their blanks,
// and 2 more bytes make 20, without the terminator. XmlOfAnotherRegistryType is well-formed and
// differs in type and UID, while CutShortXml has the right ones and lacks its closing tags.
const DamageCase DamageCases[] = {
    {"Garbage", std::string("\x01\x02 not a registry \xff\xfe", 20)},
    {"XmlOfAnotherRegistryType", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry type='Other' "
                                 "type_id='0001-0002-0003-0004-0005-0006-0007-0008'>\n    <int "
                                 "name='ExecutionCount' value='7'/>\n</registry>\n"},
    {"CutShortXml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry type='ApplicationConfigurationRegistry' "
     "type_id='0012-fcc8-0000-cd5f-04d1-c90f-f796-1034'>\n    <folder name='LastRunStatistics'>\n"},
    {"Empty", ""},
};

class KVF_PLUGIN_ApplicationConfigurationRegistryPluginDamage : public ::testing::TestWithParam<DamageCase> {
};

TEST_P(KVF_PLUGIN_ApplicationConfigurationRegistryPluginDamage,
       TheFileIsKeptAsideLoggedAndTheRunStartsEmpty) {
    HostFolder host;
    const std::string cfg = HostFolder::ConfigurationName;
    // The bytes are placed before the host starts, so its load at startup meets them.
    host.Write(cfg, GetParam().Bytes);
    // An earlier damaged file is never replaced: this one takes the next number.
    host.Write(cfg + ".damaged", "earlier");
    ASSERT_EQ(host.Run({"report"}), 0);
    // A count of 1 means that nothing of the damaged file was used.
    EXPECT_EQ(host.Reported("count"), std::vector<std::string>{"1"});
    EXPECT_EQ(host.Text(cfg + ".damaged"), "earlier");
    // With .damaged taken, the new file goes to .damaged2, byte for byte as it was found. The
    // earlier one keeps its own text.
    EXPECT_EQ(host.Text(cfg + ".damaged2"), GetParam().Bytes);
    EXPECT_EQ(ExecutionCount(LoadXml(host.Configuration())), 1);
    const std::string log = host.DebugLog();
    EXPECT_NE(log.find(host.Configuration().string() + "\" could not be loaded"), std::string::npos) << log;
    // The message must name the file that was really used, with its number, so that the settings
    // can be found again.
    EXPECT_NE(log.find("renamed to \"" + host.Configuration().string() + ".damaged2\""), std::string::npos)
        << log;
}

// The last argument turns the case's Name into the test's name, which is why the names are unique
// and hold letters only.
INSTANTIATE_TEST_SUITE_P(Cases, KVF_PLUGIN_ApplicationConfigurationRegistryPluginDamage,
                         ::testing::ValuesIn(DamageCases),
                         [](const auto &param) { return std::string(param.param.Name); });

TEST(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin, AFailedSaveIsLoggedAndTheProgramEndsNormally) {
    HostFolder host;
    // A folder where the file would go: the new file cannot replace it.
    fs::create_directories(host.Configuration());
    // The file inside also makes the folder non-empty, and reading it back later shows that the
    // failed save did not clear the folder to make room.
    host.Write(std::string(HostFolder::ConfigurationName) + "/keep", "kept");
    // The exit code stays 0 although nothing was saved: the failure shows in the debug log and not
    // in the program's result.
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Text(std::string(HostFolder::ConfigurationName) + "/keep"), "kept");
    const std::string log = host.DebugLog();
    EXPECT_NE(log.find("The configuration could not be saved to \"" + host.Configuration().string() + "\""),
              std::string::npos)
        << log;
    // Nothing half-written is left beside it.
    for (const auto &entry : fs::directory_iterator(host.Configuration().parent_path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace
