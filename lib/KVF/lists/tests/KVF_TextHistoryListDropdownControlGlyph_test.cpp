// The text history field: pasted lines joined into one, the history's order and length, typing
// that notifies once per change with the previous value still stored, opening on a text that is
// no entry, and two runs of a program that remember the history through the configuration store
// written as an XML registry document between them.

#include "KVF_TextHistoryListDropdownControlGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_List.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using H = KVF_TextHistoryListDropdownControlGlyph;

std::string History(H &h) {
    std::string out;
    for (KV_ReadOnlyIterator<KV_String> i = h.GetHistoryList(); i.IsValid(); i.Increment())
        out += (out.empty() ? "" : "|") + std::string(i.Value().GetCharPtr());
    return out;
}

KV_List<KV_String> Texts(std::initializer_list<std::string> texts) {
    KV_List<KV_String> out;
    for (const std::string &t : texts)
        out.AddToTail(t.c_str());
    return out;
}

// The conditions of the assertions that f fails.
std::string FailedConditions(const std::function<void()> &f) {
    const std::string report = ReportedAssertions(f);
    std::string out;
    const std::string tag = "Condition : ";
    for (size_t at = report.find(tag); at != std::string::npos; at = report.find(tag, at + 1)) {
        const size_t start = at + tag.size();
        out += (out.empty() ? "" : " ") + report.substr(start, report.find('\n', start) - start);
    }
    return out;
}

} // namespace

TEST(KVF_TextHistory, PastedLinesBecomeOneLineOfCommaSeparatedItems) {
    EnsureFrameworkInitialized();
    Corvane_TextHistoryTextEditGlyph edit;
    const struct {
        const char *pasted, *expected;
    } cases[] = {
        {"alpha\nbeta\n", "alpha, beta"},
        {" , x , ", "x"},
        {"  one\r\n\ttwo  \r\n", "one, two"},
        {"single", "single"},
        {"\n\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(edit.Cust_PreprocessPastedText(c.pasted).GetCharPtr()), c.expected) << c.pasted;
}

TEST(KVF_TextHistory, CommittingKeepsTheMostRecentFirstWithoutRepeatsAndAtMostTheMaximum) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *h = new H(20);
    root.AddChild(h);
    KV_List<KV_String> stored;
    for (int i = 1; i <= 25; ++i)
        stored.AddToTail(("entry " + std::to_string(i)).c_str());
    h->SetHistoryList(stored.GetIterator());
    EXPECT_EQ(std::string(h->GetValue().GetCharPtr()), "entry 1");
    h->SetValue("fresh");
    const std::string history = History(*h);
    EXPECT_EQ(history.substr(0, history.find('|')), "fresh");
    EXPECT_EQ(std::count(history.begin(), history.end(), '|'), 24);
    EXPECT_EQ(history.find("entry 25"), std::string::npos);
    EXPECT_NE(history.find("entry 24"), std::string::npos);

    // A repeated text moves to the front once.
    h->SetValue("entry 7");
    const std::string moved = History(*h);
    EXPECT_EQ(moved.substr(0, moved.find('|')), "entry 7");
    EXPECT_EQ(moved.find("entry 7", 1), std::string::npos);

    KV_List<KV_String> late = Texts({"too late"});
    EXPECT_EQ(FailedConditions([&] { h->SetHistoryList(late.GetIterator()); }), "not ValueSet");
    EXPECT_EQ(FailedConditions([&] { h->SetMaxHistoryListLength(1); }), "aMaxHistoryListLength > 1");
    EXPECT_EQ(h->GetMaxHistoryListLength(), 1);
    root.DeleteChildren();

    auto *empty = new H(20);
    root.AddChild(empty);
    KV_List<KV_String> none;
    empty->SetHistoryList(none.GetIterator());
    EXPECT_EQ(History(*empty), "");
    EXPECT_EQ(empty->GetValueByIndex(), 0);
    root.DeleteChildren();
}

// ---- In a program ----

namespace {

// The history field with its open list in view.
class Field : public H {
public:
    using H::H;
    using KVF_ParameterizedStringListDropdownGlyph<KV_String>::GetOpenList;
};

struct HistoryProgram {
    PlacingRecorder *recorder = nullptr;
    Field *field = nullptr;
    std::vector<std::string> heard;

    KVF_Glyph *Make(std::initializer_list<std::string> history) {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        field = new Field(20);
        KV_List<KV_String> entries = Texts(history);
        field->SetHistoryList(entries.GetIterator());
        recorder->Add(field, KVF_Rectangle(20, 20, 200, 22));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (dynamic_cast<KVF_DropdownControlChangeNotificationMessage *>(&m))
                heard.push_back(std::string(field->GetValue().GetCharPtr()) + ">" +
                                field->GetTextEditGlyph()->GetText().GetCharPtr());
        };
        return recorder;
    }
    void ClickText() const {
        const POINT p = ClientToScreenPoint(60, 31);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }
};

} // namespace

TEST(KVF_TextHistory, TypingNotifiesOncePerChangeWhileTheOldValueIsStillStored) {
    RUN_IN_A_FRESH_PROCESS();
    HistoryProgram p;
    std::string after;
    RunProgramHere([&p] { return p.Make({"first"}); },
                   {[&] { p.ClickText(); }, [] { W32SI_TypeKey(VK_END); }, [] { W32SI_TypeText(" a"); },
                    [&] {
                        after = std::string(p.field->GetValue().GetCharPtr()) +
                                (p.field->DropdownActive() ? " open" : "");
                        KeepGoing();
                    }});
    EXPECT_EQ(Joined(p.heard), "first>first  first >first a");
    EXPECT_EQ(after, "first a");
}

TEST(KVF_TextHistory, ATextThatIsNoEntryOpensTheListWithNothingChosenAndEnterKeepsIt) {
    RUN_IN_A_FRESH_PROCESS();
    HistoryProgram p;
    std::string seen;
    const std::string asserts = FailedConditions([&] {
        RunProgramHere(
            [&p] {
                return p.Make({"north", "south"});
            },
            {[&] { p.ClickText(); }, [] { W32SI_TypeKey(VK_END); }, [] { W32SI_TypeText("x"); },
             [&] {
                 p.heard.clear();
                 W32SI_PressKey(VK_MENU, TRUE);
                 W32SI_TypeKey(VK_DOWN);
                 W32SI_PressKey(VK_MENU, FALSE);
             },
             [&] {
                 KVF_ListGlyph *list = p.field->GetOpenList();
                 int selected = 0;
                 for (KVF_ListGlyphElement *e = list->GetFirst(); e;
                      e = list->GetNext(e, KVF_ListGlyph::Subset_All))
                     selected += e->IsSelected();
                 seen =
                     std::string(p.field->DropdownActive() ? "open " : "closed ") + std::to_string(selected);
                 W32SI_TypeKey(VK_RETURN);
             },
             [&] {
                 seen += std::string(p.field->DropdownActive() ? " open " : " closed ") +
                         p.field->GetValue().GetCharPtr() + " [" + Joined(p.heard) + "]";
                 KeepGoing();
             }});
    });
    EXPECT_EQ(asserts, "");
    EXPECT_EQ(seen, "open 0 closed northx []");
}

// ---- Two runs ----

namespace {

const KV_UID StoreUID(0x5d1e7a01, 0x3c2b4f10, 0x8e9d0c1b, 0x2a3f4e5d);
const char *const StoreType = "TestConfiguration";

// The store's file as the system names it, loaded into the configuration store when the program
// starts and written from it when the program ends.
std::string &StoreFile() {
    static std::string file;
    return file;
}

void LoadOrSaveStore(int32_t stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit &&
        access(StoreFile().c_str(), R_OK) == 0)
        KVXREG_LoadFolderFromFileInXMLFormat(sondrel_test::ProgramText(StoreFile()).c_str(),
                                             *KV_AccessApplicationConfigurationRegistryForIO(false),
                                             StoreType, StoreUID);
    if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        KVXREG_SaveFolderToFileInXMLFormat(sondrel_test::ProgramText(StoreFile()).c_str(),
                                           *KV_AccessApplicationConfigurationRegistryForIO(false), StoreType,
                                           StoreUID);
}

// One run: the field takes its history from the store, the steps type into it, and the trace
// tells the history it started with.
[[noreturn]] void RunHistoryProgram(const char *typed) {
    static ProgramScript script;
    static H *field = nullptr;
    script.AtStage = &LoadOrSaveStore;
    script.AtStage4 = [](KVF_Application &app) {
        field = new H(20);
        field->SetPersistenceId("SearchField");
        std::string start;
        for (KV_ReadOnlyIterator<KV_String> i = field->GetElementIterator(); i.IsValid(); i.Increment())
            start += (start.empty() ? "" : "|") + std::string(i.Value().GetCharPtr());
        Note("start=" + start);
        auto *recorder = new PlacingRecorder;
        recorder->Add(field, KVF_Rectangle(20, 20, 200, 22));
        app.SetClient(recorder);
    };
    static std::string text;
    text = typed;
    script.Steps = {[] {
                        const POINT p = ClientToScreenPoint(60, 31);
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                    },
                    [] { W32SI_TypeKey(VK_END); },
                    [] {
                        for (int i = 0; i < 20; ++i)
                            W32SI_TypeKey(VK_BACK);
                    },
                    [] { W32SI_TypeText(text.c_str()); }, CloseMainWindowFromTheCloseBox};
    RunProgram(script);
}

std::string StoredHistory() {
    KV_RegistryFolder folder;
    KVXREG_LoadFolderFromFileInXMLFormat(sondrel_test::ProgramText(StoreFile()).c_str(), folder, StoreType,
                                         StoreUID);
    const KV_RegistryFolder *topics = folder.GetFolderIfExists("NamedTopics");
    const KV_RegistryFolder *histories = topics ? topics->GetFolderIfExists(H::ConfigurationTopic) : nullptr;
    return histories ? KV_GetString(histories, "SearchField", "").GetCharPtr() : "(none)";
}

} // namespace

TEST(KVF_TextHistoryProgram, TwoRunsRememberTheCommittedTextsThroughAValidStore) {
    RUN_IN_A_FRESH_PROCESS();
    std::string folder = sondrel_test::TempPattern("sondrel-history-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    StoreFile() = std::string(folder) + "/configuration.xml";

    EXPECT_EXIT(RunHistoryProgram("dover"), ::testing::ExitedWithCode(0), "TRACE:.*start=;");
    EXPECT_EXIT(RunHistoryProgram("calais"), ::testing::ExitedWithCode(0), "start=dover;");
    EXPECT_EXIT(RunHistoryProgram("dover"), ::testing::ExitedWithCode(0), "start=calais\\|dover;");
    // The repeated text moved to the front.
    EnsureFrameworkInitialized();
    EXPECT_EQ(StoredHistory(), "dover\ncalais");

    if (!sondrel_test::HaveProgram("xmllint")) {
        std::printf("xmllint (libxml2-utils) is not installed: the store was not validated\n");
    } else {
        const std::string dtd = std::string(SONDREL_SOURCE_DIR) + "/lib/KVXREG/KVXREG_RegistryDTD.dtd";
        EXPECT_EQ(sondrel_test::XmllintStatus(StoreFile(), dtd), 0);
    }
    std::remove(StoreFile().c_str());
    rmdir(folder.c_str());
}
