// The help dialog over a small guide: the gathered topics offered best first and the best shown,
// topics the guide lacks dropped, the first chapter when none is left, a guide that does not parse
// shown as its error, a second display replacing the first, Escape closing it; the topics of the
// focus path; and the "help" option of a program with and without a help file.

#include "KVF_HelpDialogBox.h"

#include "KVFControlTestSupport.h"
#include "KVFO_ExportDocumentToText.h"
#include "KVFOxKVF_DocumentBrowserGlyph.h"
#include "KVFTestSupport.h"
#include "KVF_HelpFormattingDoc.h"
#include "KVF_ListGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVXML_Tree.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const GuideText = "<?xml version='1.0' encoding='UTF-8'?>\n"
                              "<section id='guide'><title>Guide</title>\n"
                              "<section id='setup'><title>Setting Up</title><para>Set up.</para></section>\n"
                              "<section id='results'><title>Results</title><para>Results.</para></section>\n"
                              "<section id='keys'><title>Keys</title><para>Keys.</para></section>\n"
                              "</section>\n";

void WriteText(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    const fs::path temporary = p.string() + ".tmp" + std::to_string(getpid());
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, p); // tests running side by side never see half a file
}

// A file of the system as the framework names it.
KV_FileName ProgramFile(const fs::path &p) {
    return KV_FileName(sondrel_test::ProgramPath(p).c_str());
}

std::string ReadText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The guide lives in a folder of this process's own, removed when the process ends (with what
// the browser wrote beside it), so repeated runs leave nothing in the temporary folder.
fs::path GuideFolder() {
    return fs::temp_directory_path() / ("kvf-help-" + std::to_string(getpid()));
}

fs::path GuideFile() {
    static const fs::path file = [] {
        const fs::path f = GuideFolder() / "Guide.rxl";
        WriteText(f, GuideText);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(GuideFolder(), ec);
        });
        return f;
    }();
    return file;
}

KVFOxKVF_DocumentBrowserGlyph *CurrentBrowser() {
    KVF_HelpDialogBox *dialog = KVF_HelpDialogBox::GetCurrent();
    auto *manager = dialog ? dynamic_cast<KVF_HelpDialogBoxManager *>(dialog->GetClientGlyph()) : nullptr;
    return manager ? dynamic_cast<KVFOxKVF_DocumentBrowserGlyph *>(manager->GetBrowser()) : nullptr;
}

// The id of the section shown, and the relevant topics in their order.
std::string DescribeHelp() {
    KVFOxKVF_DocumentBrowserGlyph *browser = CurrentBrowser();
    if (!browser)
        return "no help";
    const KVXML_Node *shown = browser->GetLastSectionNodeDisplayed();
    std::string text = "shows " + (shown ? Str(shown->GetAttributeValue("id", "?")) : std::string("all"));
    if (KVF_ListGlyph *topics = browser->GetTopicsList())
        text += "; " + std::to_string(topics->GetNumVisibleElements()) + " topics";
    return text;
}

KV_ReadOnlyIterator<KVF_Help_TopicType> Topics(std::vector<KVF_Help_TopicType> &topics) {
    return KV_ReadOnlyIterator<KVF_Help_TopicType>(
        new KV_ArrayIteratorReference<KVF_Help_TopicType>(topics.data(), int32_t(topics.size())));
}

TEST(KVF_HelpDialogBox, OffersTheGatheredTopicsBestFirstDropsWhatTheGuideLacksAndIsReplacedAndClosed) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> seen;
    const int32_t code =
        RunProgramHere([] { return new KVF_NullDrawableGlyph; },
                       {[&] {
                            // Made in this order: the second 5 is the best.
                            std::vector<KVF_Help_TopicType> topics{
                                {"setup", 0}, {"results", 5}, {"keys", 5}, {"missing", 9}};
                            KVF_HelpDialogBox_DisplayTopics(ProgramFile(GuideFile()), Topics(topics));
                            KeepGoing();
                        },
                        [&] {
                            seen.push_back(DescribeHelp());
                            seen.push_back(Str(KVF_HelpDialogBox::GetCurrent()->GetTitle()));
                            std::vector<KVF_Help_TopicType> unknown{{"missing", 3}};
                            KVF_HelpDialogBox_DisplayTopics(ProgramFile(GuideFile()), Topics(unknown));
                            KeepGoing();
                        },
                        [&] {
                            seen.push_back(DescribeHelp());
                            KVF_HelpDialogBox_DisplayTopic(ProgramFile(GuideFile()), "results");
                            KeepGoing();
                        },
                        [&] {
                            seen.push_back(DescribeHelp());
                            KVF_HelpDialogBox::GetCurrent()->SetFocus();
                            W32SI_PressKey(VK_ESCAPE, TRUE);
                            W32SI_PressKey(VK_ESCAPE, FALSE);
                        },
                        [&] {
                            seen.push_back(DescribeHelp());
                            KeepGoing();
                        }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"shows keys; 3 topics", "Generic Application User's Guide",
                                              "shows setup", "shows results", "no help"}));
}

TEST(KVF_HelpDialogBox, AGuideThatDoesNotParseShowsTheErrorWithTheSourceAroundIt) {
    const fs::path bad = GuideFile().parent_path() / "Broken.rxl";
    WriteText(bad, "<?xml version='1.0' encoding='UTF-8'?>\n<section><title>T</title>\n<para>unclosed "
                   "paragraph\n</section>\n");
    const std::string text =
        Str(KV_ConvertDocumentToText(KVF_HelpDialogBox_GetHelpFormattingDoc(ProgramFile(bad))));
    EXPECT_NE(text.find("unclosed paragraph"), std::string::npos) << text;
    EXPECT_NE(text.find("para"), std::string::npos) << text;
    // A good guide formats with its chapters numbered.
    const std::string good =
        Str(KV_ConvertDocumentToText(KVF_HelpDialogBox_GetHelpFormattingDoc(ProgramFile(GuideFile()))));
    EXPECT_NE(good.find("Results"), std::string::npos) << good;
}

// A control whose help topics are "results,5;keys".
class HelpfulGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleHelp(KVF_HelpMessage &message, bool secondTry) override {
        KVF_Help_HandleHelpMessage("results,5;keys", message, secondTry);
    }
};

TEST(KVF_HelpDialogBox, TheTopicsGatheredAlongTheFocusPathOpenTheGuideAtTheBestOfThem) {
    RUN_IN_A_FRESH_PROCESS();
    // What F1 does once help is available: the key help message travels the focus path and
    // gathers the topics, which the dialog shows (the program's own help file is not used here,
    // so that tests running side by side see no help file appear).
    static HelpfulGlyph *helpful = nullptr;
    std::string seen;
    const int32_t code = RunProgramHere(
        [] {
            auto *root = new PlacingRecorder;
            helpful = new HelpfulGlyph;
            root->Add(helpful, KVF_Rectangle(10, 10, 100, 40));
            return root;
        },
        {[] {
             helpful->PutOnFocusPath();
             KVF_KeyHelpMessage help;
             KVF_ApplicationInstance->GetMainWindow()->GetTopLevelGlyph()->Dispatch(help);
             KVF_HelpDialogBox_DisplayTopics(ProgramFile(GuideFile()), help.GetTopics());
             KeepGoing();
         },
         [&] {
             seen = DescribeHelp();
             KeepGoing();
         }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, "shows results; 2 topics");
}

// The "help" option in a program of its own, with and without a help file.
int RunHostWithHelpOption(const fs::path &folder) {
    fs::create_directories(folder);
    std::error_code ec;
    fs::create_hard_link(DEVELOPMENT_SUPPORT_HOST, folder / "Fakeapp", ec);
    if (ec)
        fs::copy_file(DEVELOPMENT_SUPPORT_HOST, folder / "Fakeapp");
    WriteText(folder / "DevelopmentSupportHost.txt", "quit\n");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        execl((folder / "Fakeapp").c_str(), "Fakeapp", "-help", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KVF_HelpDialogBox, TheHelpOptionOpensTheContentsOrEndsStartUpWithoutAHelpFile) {
    const fs::path root = GuideFile().parent_path();
    const fs::path without = root / "without";
    EXPECT_NE(RunHostWithHelpOption(without), 0);
    const std::string report = ReadText(without / "state/sondrel/Fakeapp Fatal Error Report.txt");
    EXPECT_NE(report.find("Sorry, but no help is available for this application."), std::string::npos)
        << report;

    const fs::path with = root / "with";
    WriteText(with / "Documentation/Fakeapp Users Guide.rxl", GuideText);
    EXPECT_EQ(RunHostWithHelpOption(with), 0);
    EXPECT_EQ(ReadText(with / "HostReport.txt"), "help open Fakeapp User's Guide\n");
}

} // namespace
