/*
 * Checks how path parameters from lesson commands are confined to the tutorial folder, and how
 * files there are removed and listed when links are among them. The fixture builds a real folder
 * tree with links that stay inside, lead outside or lead nowhere. Resolving gives either an
 * accepted full path or a reason for refusal. Removing and listing must treat a link as an entry
 * of its own, so the tests look both at the tree and at the outside folder the links point to.
 */
#include "KVTUTTestSupport.h"
#include "KVTUT_TutorialFolderPath.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A tutorial folder with a sub-folder, a file, and links: one to a folder inside, one to a folder
// outside (beside the tutorial folder), one to a file outside and one that leads nowhere.
class KVTUT_TutorialFolder : public ::testing::Test {
protected:
    // The folders come before the links placed in them, and the files outside exist before
    // anything leads to them. Only Dangling is given a target that is never created.
    void SetUp() override {
        Tutorial = fs::path(Temp.Path("Tutorial"));
        Outside = fs::path(Temp.Path("Outside"));
        fs::create_directories(Tutorial / "Work" / "Sub");
        fs::create_directories(Outside);
        std::ofstream(Tutorial / "Work" / "note.txt") << "inside";
        std::ofstream(Outside / "precious.txt") << "keep me";
        fs::create_directory_symlink(Tutorial / "Work", Tutorial / "InsideLink");
        fs::create_directory_symlink(Outside, Tutorial / "OutsideLink");
        fs::create_symlink(Outside / "precious.txt", Tutorial / "PreciousLink.txt");
        fs::create_symlink(Outside / "missing", Tutorial / "Dangling");
    }
    // A name below the tutorial folder as the programs take it.
    std::string InTutorial(const std::string &below) const {
        return sondrel_test::ProgramPath(Tutorial) + "/" + below;
    }
    // The tutorial folder is passed with a trailing slash, which InTutorial("") leaves at the end.
    KVTUT_TutorialFolderPath Resolve(const char *parameter) const {
        return KVTUT_ResolveTutorialFolderPath(InTutorial("").c_str(), parameter);
    }

    TemporaryFolder Temp;
    fs::path Tutorial;
    fs::path Outside;
};

} // namespace

TEST_F(KVTUT_TutorialFolder, RelativePathsBelowTheFolderAreAcceptedWithEitherSeparator) {
    // Accepted paths come back with forward slashes and without "." parts, so .\Work\.\Sub becomes
    // Work/Sub. The target need not exist, as Work/A/B shows. A link that stays inside keeps its
    // own name in the result, and ..hidden is an ordinary name although it begins with two dots.
    const struct {
        const char *Parameter;
        const char *Path; // below the tutorial folder
    } cases[] = {
        {"Work", "Work"},
        {"Work\\A\\B", "Work/A/B"},
        {"Work/Sub/new.txt", "Work/Sub/new.txt"},
        {".\\Work\\.\\Sub", "Work/Sub"},
        {"New Folder\\x", "New Folder/x"},
        {"InsideLink\\note.txt", "InsideLink/note.txt"},
        {"Work\\..hidden", "Work/..hidden"},
    };
    for (const auto &c : cases) {
        const KVTUT_TutorialFolderPath p = Resolve(c.Parameter);
        EXPECT_TRUE(p.Accepted) << c.Parameter << ": " << Str(p.Reason);
        EXPECT_EQ(Str(p.Path), InTutorial(c.Path)) << c.Parameter;
    }
}

TEST_F(KVTUT_TutorialFolder, PathsThatLeaveOrNameTheFolderAreRefused) {
    // A ".." part is refused even where the result would stay inside: Work\Sub\.. is just Work.
    // c:Work has no slash after the drive but still is not relative to the tutorial folder. For
    // OutsideLink\new\deeper the link decides, although nothing exists beyond it.
    const struct {
        const char *Parameter;
        const char *Reason;
    } cases[] = {
        {"", "names no path"},
        {".", "names the tutorial folder itself"},
        {".\\", "names the tutorial folder itself"},
        {"..", "climbs out"},
        {"..\\..\\etc", "climbs out"},
        {"Work/../../Outside", "climbs out"},
        {"Work\\Sub\\..", "climbs out"},
        {"/etc/passwd", "is not a relative path"},
        {"\\Windows", "is not a relative path"},
        {"C:\\Windows", "is not a relative path"},
        {"c:Work", "is not a relative path"},
        {"OutsideLink", "leads out of the tutorial folder"},
        {"OutsideLink\\precious.txt", "leads out of the tutorial folder"},
        {"OutsideLink\\new\\deeper", "leads out of the tutorial folder"},
        {"PreciousLink.txt", "leads out of the tutorial folder"},
        {"Dangling", "leads nowhere"},
        {"Dangling\\x", "leads nowhere"},
    };
    for (const auto &c : cases) {
        const KVTUT_TutorialFolderPath p = Resolve(c.Parameter);
        EXPECT_FALSE(p.Accepted) << c.Parameter;
        // Only a part of the reason is compared, so the message may say more around it.
        EXPECT_NE(Str(p.Reason).find(c.Reason), std::string::npos) << c.Parameter << ": " << Str(p.Reason);
    }
}

TEST_F(KVTUT_TutorialFolder, NothingIsAcceptedWhenTheTutorialFolderIsMissing) {
    // "Work" is accepted when the fixture's folder is used, so here the missing folder alone
    // accounts for the refusal.
    const KVTUT_TutorialFolderPath p = KVTUT_ResolveTutorialFolderPath(
        sondrel_test::ProgramText(Temp.Path("NoTutorial") + "/").c_str(), "Work");
    EXPECT_FALSE(p.Accepted);
}

TEST_F(KVTUT_TutorialFolder, RemovingATreeRemovesTheLinksInsideButNotWhatTheyLeadTo) {
    // One link leads to a folder and one to a file, at different depths. The hidden file matters
    // because a folder that still holds anything cannot be removed, so skipping dot names would
    // leave Work behind.
    fs::create_directory_symlink(Outside, Tutorial / "Work" / "Sub" / "OutsideLink");
    fs::create_symlink(Outside / "precious.txt", Tutorial / "Work" / "precious-link.txt");
    std::ofstream(Tutorial / "Work" / "Sub" / ".hidden") << "hidden";
    KVTUT_RemoveTreeWithoutFollowingLinks(InTutorial("Work").c_str());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Tutorial / "Work")));
    EXPECT_TRUE(fs::exists(Outside / "precious.txt"));
    // The link to the removed folder now leads nowhere, and is left alone.
    EXPECT_TRUE(fs::is_symlink(Tutorial / "InsideLink"));
}

TEST_F(KVTUT_TutorialFolder, RemovingALinkRemovesTheLinkItself) {
    KVTUT_RemoveTreeWithoutFollowingLinks(InTutorial("OutsideLink").c_str());
    // fs::exists on the path alone follows a link and would also report false for a link left
    // behind with its target gone. symlink_status looks at the entry itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Tutorial / "OutsideLink")));
    EXPECT_TRUE(fs::exists(Outside / "precious.txt"));
    KVTUT_RemoveTreeWithoutFollowingLinks(InTutorial("InsideLink").c_str());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Tutorial / "InsideLink")));
    EXPECT_TRUE(fs::exists(Tutorial / "Work" / "note.txt"));
    // Nothing there: nothing happens.
    KVTUT_RemoveTreeWithoutFollowingLinks(InTutorial("Missing").c_str());
}

// Each link is listed as itself, once, and never entered: the file outside and the inside folder
// seen again through its link stay out of the listing. The pattern ignores case.
TEST_F(KVTUT_TutorialFolder, ListingFilesListsLinksThemselvesAndNeverEntersThem) {
    std::ofstream(Tutorial / "Work" / "Sub" / "deep.TXT") << "deep";
    // Turns the listed files back into names below the tutorial folder. lexically_relative works
    // on the text of the paths alone; resolving them would replace links by their targets and hide
    // what was listed.
    const auto listed = [this](const char *pattern) {
        std::vector<std::string> names;
        const KV_Vector<KV_FileName> files =
            KVTUT_ListFilesWithoutFollowingLinks(sondrel_test::ProgramPath(Tutorial).c_str(), pattern);
        for (int32_t i = 0; i < files.GetNumElements(); ++i)
            names.push_back(
                sondrel_test::SystemPath(Str(files[i].GetPathName())).lexically_relative(Tutorial).string());
        return names;
    };
    // Real folders are searched but not listed themselves, while links to folders appear as
    // entries. The order is part of the check, as whole vectors are compared.
    EXPECT_EQ(listed("*"),
              (std::vector<std::string>{"Dangling", "InsideLink", "OutsideLink", "PreciousLink.txt",
                                        "Work/note.txt", "Work/Sub/deep.TXT"}));
    EXPECT_EQ(listed("*.txt"),
              (std::vector<std::string>{"PreciousLink.txt", "Work/note.txt", "Work/Sub/deep.TXT"}));
    // precious.txt in the outside folder would match as well if OutsideLink were entered.
    EXPECT_EQ(listed("precious*"), (std::vector<std::string>{"PreciousLink.txt"}));
    // A folder that does not exist lists nothing.
    EXPECT_EQ(KVTUT_ListFilesWithoutFollowingLinks(InTutorial("Missing").c_str(), "*").GetNumElements(), 0);
}
