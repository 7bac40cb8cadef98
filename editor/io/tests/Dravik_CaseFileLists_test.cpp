// The lists of a case file against their declared most: every list of the example case grown to
// many times its length, with empty elements and with copies of its own, is read in a child process
// under a memory limit. Each must be refused naming the list, kept as stored and said, or read in
// about the memory and time of the undamaged case, with a notice that names no more than a screenful.

#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_CaseFileLists.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_KeptFileParts.h"
#include "Dravik_Message.h"
#include "ExampleCaseFolder.h"

#include "KVLOW_WIN_Core.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KVZIP_ZLib.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringStream.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

KV_FileName Name(const std::string &path) {
    return KV_FileName(sondrel_test::ProgramText(path).c_str());
}

// The binary form of the folder, as the editor writes it.
void WriteBinaryCase(const std::string &path, const KV_RegistryFolder &folder) {
    KV_String stream;
    {
        KV_BinaryStreamFormatter formatter(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(formatter, folder);
    }
    ZLib_DeflateOptions options;
    options.CompressionLevel = 1;
    const KV_String bytes = Dravik_GetBinaryFileFormatHeaderText() + ZLib_Deflate(stream, options);
    std::ofstream(path, std::ios::binary).write(bytes.GetCharPtr(), bytes.GetLength());
}

// The folder written as the editor writes a case, in its XML or its binary form.
void WriteCase(const std::string &path, const KV_RegistryFolder &folder, bool xml) {
    if (xml)
        KVXREG_SaveFolderToFileInXMLFormat(Name(path), folder, Dravik_CaseDocumentTypeName,
                                           Dravik_CaseDocumentTypeUID);
    else
        WriteBinaryCase(path, folder);
}

// What refusing the damaged case file says; empty, with a failure, when it opens.
std::string DamagedFieldRefusal(const std::string &path) {
    try {
        Dravik_Case aCase;
        Dravik_LoadCase(Name(path), aCase);
        ADD_FAILURE() << "read";
    } catch (const Dravik_DamagedFieldException &e) {
        return e.GetDescription().GetCharPtr();
    }
    return std::string();
}

// The damaged case file opened with its unreadable values at their defaults, as the editor offers;
// answers what the offer names.
std::string OpenedWithDefaults(const std::string &path, Dravik_Case &aCase) {
    Dravik_CaseFileReadReport report;
    Dravik_LoadCase(Name(path), aCase, &report, Dravik_UnreadableValues::TakeDefaults);
    return Dravik_DescribeRepairedValues(report, Name(path)).GetCharPtr();
}

// A step from the case folder down to a list: a key of a folder, or a place (0-based) in a list.
struct Step {
    std::string Key;
    int32_t Place = -1;
};

// A list of the case file: where it lies, and its pattern ("FlightProfiles/*/Segments") by which
// lists of one declaration are told apart.
struct CaseList {
    std::vector<Step> Steps;
    std::string Pattern;
};

void FindLists(const KV_RegistryItem &item, std::vector<Step> &steps, const std::string &pattern,
               std::map<std::string, CaseList> &lists) {
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        for (auto it = static_cast<const KV_RegistryFolder &>(item).GetKeyItemPairs(); it.IsValid();
             it.Increment())
            if (const KV_RegistryItem *sub = it.Value().Value.Get()) {
                const std::string key = it.Value().Key.GetCharPtr();
                steps.push_back({key});
                FindLists(*sub, steps, pattern.empty() ? key : pattern + "/" + key, lists);
                steps.pop_back();
            }
        return;
    }
    if (item.GetKind() != KV_RegistryItemKind::Sequence)
        return;
    lists.emplace(pattern, CaseList{steps, pattern});
    const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
    for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
        if (const KV_RegistryItem *element = sequence.PeekItem(i)) {
            steps.push_back({std::string(), i});
            FindLists(*element, steps, pattern + "/*", lists);
            steps.pop_back();
        }
}

KV_RegistryItemSequence *ListAt(KV_RegistryFolder &caseFolder, const std::vector<Step> &steps) {
    KV_RegistryItem *item = &caseFolder;
    for (const Step &step : steps) {
        if (!item)
            return nullptr;
        if (step.Place >= 0)
            item = static_cast<KV_RegistryItemSequence *>(item)->GetItem(step.Place);
        else
            item = static_cast<KV_RegistryFolder *>(item)->FindItem(KV_String(step.Key.c_str()));
    }
    return item && item->GetKind() == KV_RegistryItemKind::Sequence
               ? static_cast<KV_RegistryItemSequence *>(item)
               : nullptr;
}

enum class Elements { Empty, Copies };

// Grows the list to factor times its length (at least one element), or to one past the most any
// list may hold, beyond which growing it further only makes the file larger: empty folders, or
// copies of its own elements, each object's copy without its identifier, so that the case gives it
// a new one.
bool Grow(KV_RegistryItemSequence &list, int64_t factor, Elements elements) {
    const int32_t length = list.GetNumItems();
    const int64_t target = std::min<int64_t>(std::max<int32_t>(length, 1) * factor,
                                             int64_t(Dravik_GetMostElementsOfList("", "")) + 1);
    if (elements == Elements::Copies && length == 0)
        return false;
    for (int64_t i = length; i < target; ++i) {
        if (elements == Elements::Empty) {
            list.AddItem(new KV_RegistryFolder);
            continue;
        }
        KV_RegistryItem *copy = list.PeekItem(int32_t(i % length))->Clone();
        if (auto *folder = dynamic_cast<KV_RegistryFolder *>(copy); folder && folder->DoesExist("Id"))
            folder->Delete("Id");
        list.AddItem(copy);
    }
    return true;
}

// How a child that read a case ended: its exit code (-1 when it was killed: past the time or the
// memory limit, or by a signal of its own), its wall time and its peak resident memory.
struct ChildRun {
    int ExitCode = -1;
    bool OverTheLimit = false;
    double Seconds = 0;
    long PeakKilobytes = 0;
};

long ResidentKilobytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the work in a child process, ended once it holds more than the memory limit or runs past the
// time limit; the child's answer is its exit code.
ChildRun RunInChild(const std::function<int()> &work, long memoryLimitKilobytes, int timeLimitSeconds) {
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 3;
        try {
            code = work();
        } catch (...) {
            code = 4;
        }
        _exit(code);
    }
    ChildRun run;
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        pollfd watched{pidFd, POLLIN, 0};
        if (poll(&watched, 1, 20) > 0)
            break;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ResidentKilobytes(pid) > memoryLimitKilobytes || seconds > timeLimitSeconds) {
            run.OverTheLimit = true;
            kill(pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(pidFd);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    return run;
}

// What the child tells the parent beside its exit code, through a file.
constexpr int Read = 0, Refused = 2;

class CaseFileLists : public ::testing::Test {
protected:
    fs::path Folder;
    void SetUp() override {
        Folder =
            fs::temp_directory_path() / ("dravik_case_lists_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
    void TearDown() override {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
        fs::remove_all(Folder);
    }
    std::string Path(const std::string &name) const { return (Folder / name).string(); }
};

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the case file and checks it, as runcase does; what was said goes to the file "said".
int LoadAndCheck(const std::string &path, const std::string &said) {
    Dravik_Case aCase;
    Dravik_CaseFileReadReport report;
    std::ofstream out(said, std::ios::binary);
    try {
        Dravik_LoadCase(Name(path), aCase, &report);
    } catch (const KV_Exception &e) {
        out << e.GetDescription().GetCharPtr();
        return Refused;
    }
    const KV_String notice = Dravik_DescribeDefaultedKeys(report, Name(path));
    out << "named " << report.DefaultedKeys.GetNamed().size() << "\n" << notice.GetCharPtr() << "\n";
    if (const Dravik_KeptFileParts *kept = aCase.GetKeptFileParts().get())
        out << Dravik_DescribeUnknownFileParts(*kept, Name(path)).GetCharPtr() << "\n";
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    return Read;
}

TEST_F(CaseFileLists, EveryListGrownIsRefusedKeptOrReadInAboutTheMemoryOfTheCase) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    std::map<std::string, CaseList> lists;
    std::vector<Step> steps;
    FindLists(example, steps, std::string(), lists);
    ASSERT_GT(lists.size(), 30u);

    const std::string plain = Path("plain.dravik");
    WriteBinaryCase(plain, example);
    const long unlimited = 64L << 20;
    const ChildRun undamaged = RunInChild([&] { return LoadAndCheck(plain, Path("said")); }, unlimited, 600);
    ASSERT_EQ(undamaged.ExitCode, Read) << ReadText(Path("said"));
    // The allowance of a grown case over the undamaged one: a small multiple of what the undamaged
    // read adds to this process, and of its time. A case that grows with what is absent takes
    // gigabytes at 100,000 elements.
    const long baseline = undamaged.PeakKilobytes;
    const long memoryLimit = baseline + 3 * baseline / 2 + (600L << 10);
    const int timeLimit = int(60 + 20 * undamaged.Seconds);

    struct Growth {
        int64_t Factor;
        Elements Kind;
    };
    const Growth growths[] = {{10, Elements::Empty},
                              {1000, Elements::Empty},
                              {100000, Elements::Empty},
                              {10, Elements::Copies},
                              {1000, Elements::Copies}};
    for (const auto &[pattern, list] : lists)
        for (const Growth &growth : growths) {
            const std::string label = pattern + " x" + std::to_string(growth.Factor) +
                                      (growth.Kind == Elements::Empty ? " empty" : " copies");
            SCOPED_TRACE(label);
            const std::string path = Path("grown.dravik"), said = Path("said");
            std::remove(said.c_str());
            // The file is made by a child of its own, so that the read's child starts from this
            // process as the undamaged read did.
            const ChildRun made = RunInChild(
                [&] {
                    KV_RegistryFolder damaged(example);
                    KV_RegistryItemSequence *sequence = ListAt(damaged, list.Steps);
                    if (!sequence || !Grow(*sequence, growth.Factor, growth.Kind))
                        return 5;
                    std::ofstream(Path("length")) << sequence->GetNumItems();
                    WriteBinaryCase(path, damaged);
                    return 0;
                },
                unlimited, 600);
            if (made.ExitCode == 5)
                continue;
            ASSERT_EQ(made.ExitCode, 0);
            const ChildRun run = RunInChild([&] { return LoadAndCheck(path, said); }, memoryLimit, timeLimit);
            ASSERT_FALSE(run.OverTheLimit) << run.Seconds << " s, over " << memoryLimit << " kB";
            ASSERT_TRUE(run.ExitCode == Read || run.ExitCode == Refused) << run.ExitCode;
            const std::string text = ReadText(said);
            if (run.ExitCode == Refused) {
                // The refusal names the list (or a field of its elements) by its key; past the most
                // any list may hold, it says the list's length.
                const std::string key = pattern.substr(pattern.find_last_of('/') + 1);
                EXPECT_NE(text.find(key), std::string::npos) << text;
                if (std::stol(ReadText(Path("length"))) > Dravik_GetMostElementsOfList("", "")) {
                    EXPECT_NE(text.find("holds the value a list of"), std::string::npos) << text;
                }
                continue;
            }
            // Read: the notice names a screenful at most, and says how many more there are.
            EXPECT_LT(text.size(), 20000u) << text.substr(0, 2000);
            EXPECT_LE(std::stoul(text.substr(6)), size_t(Dravik_MostNamedInANotice)) << text.substr(0, 200);
        }
}

// The notice of the keys that took their defaults names a screenful and counts the rest by the
// list they lie in; the history, which no run needs, is kept as stored beyond its most and written
// back with the events recorded since, before them.
TEST_F(CaseFileLists, ALongHistoryIsKeptAsStoredAndTheNoticeCountsWhatItDoesNotName) {
    KV_RegistryFolder folder = ExampleCaseFolder();
    KV_RegistryItemSequence *history = folder.GetSequence("HistoryEvents");
    ASSERT_NE(history, nullptr);
    const int32_t most = Dravik_GetMostObjectsOfKind("HistoryEvents").Most;
    for (int32_t count : {most, most + 1}) {
        SCOPED_TRACE(count);
        history->Clear();
        for (int32_t i = 0; i < count; ++i)
            history->AddItem(new KV_RegistryFolder);
        const std::string path = Path("history.dravik");
        WriteBinaryCase(path, folder);
        Dravik_Case aCase;
        Dravik_CaseFileReadReport report;
        Dravik_LoadCase(Name(path), aCase, &report);
        const std::string notice = Dravik_DescribeDefaultedKeys(report, Name(path)).GetCharPtr();
        const Dravik_KeptFileParts *kept = aCase.GetKeptFileParts().get();
        if (count == most) {
            ASSERT_EQ(report.DefaultedKeys.GetNamed().size(), size_t(Dravik_MostNamedInANotice));
            // An empty event lacks five keys: four events are named, the others counted, as keys
            // that change no results.
            EXPECT_NE(notice.find("; and " + std::string(Dravik_CountText(most - 4).GetCharPtr()) +
                                  " more elements of \"HistoryEvents\", which change no results."),
                      std::string::npos)
                << notice.substr(notice.size() > 400 ? notice.size() - 400 : 0);
            EXPECT_EQ(kept, nullptr);
            continue;
        }
        EXPECT_EQ(notice, "");
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(kept->AnyUnknown);
        EXPECT_NE(std::string(Dravik_DescribeUnknownFileParts(*kept, Name(path)).GetCharPtr())
                      .find("the list \"HistoryEvents\" of the case file, which holds " +
                            std::string(Dravik_CountText(count).GetCharPtr()) + " history events"),
                  std::string::npos);
        // Saved, the stored events come back as they were, and the case's own after them.
        KV_RegistryFolder saved;
        Dravik_WriteCaseFolder(aCase, saved);
        const KV_RegistryItemSequence *back = saved.GetSequence("HistoryEvents");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetNumItems(), count);
    }
}

KV_UID HashOf(const KV_RegistryItem &item) {
    KV_Hasher hasher;
    item.Hash(hasher);
    return hasher.GetHash();
}

// A history kept as stored is read in the bytes it holds, from either form of the file, never made
// a tree of objects: the kept list and the list written back hold every event in its binary form,
// and they are the events the file held.
TEST_F(CaseFileLists, AHistoryKeptAsStoredIsHeldInItsBytesAndWrittenBackAsRead) {
    KV_RegistryFolder folder = ExampleCaseFolder();
    KV_RegistryItemSequence *history = folder.GetSequence("HistoryEvents");
    ASSERT_NE(history, nullptr);
    const int32_t count = 3 * Dravik_GetMostObjectsOfKind("HistoryEvents").Most;
    history->Clear();
    for (int32_t i = 0; i < count; ++i) {
        auto *event = new KV_RegistryFolder;
        if (i % 2 == 0)
            KV_SetString(event, "Description", ("event " + std::to_string(i)).c_str());
        history->AddItem(event);
    }
    const KV_UID stored = HashOf(*history);
    const std::string binary = Path("history.dravik"), xml = Path("history.xml");
    WriteBinaryCase(binary, folder);
    KVXREG_SaveFolderToFileInXMLFormat(Name(xml), folder, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
    for (const std::string &path : {binary, xml}) {
        SCOPED_TRACE(path);
        Dravik_Case aCase;
        Dravik_LoadCase(Name(path), aCase);
        const Dravik_KeptFileParts *kept = aCase.GetKeptFileParts().get();
        ASSERT_NE(kept, nullptr);
        const KV_RegistryItemSequence *list = kept->FindKeptList("HistoryEvents");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetNumPackedItems(), count);
        KV_RegistryFolder saved;
        Dravik_WriteCaseFolder(aCase, saved);
        const KV_RegistryItemSequence *back = saved.GetSequenceIfExists("HistoryEvents");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetNumPackedItems(), count);
        EXPECT_TRUE(HashOf(*back) == stored);
    }
}

// A list inside an object one beyond its most is refused naming the list and its most, from either
// form of the file, whether or not the case's own lists of objects are long too: the reader walks the
// objects for their lists only where the file holds a long list that is not a list of objects, and a
// long list of objects beside it must not hide one.
TEST_F(CaseFileLists, AListInsideAnObjectBeyondItsMostIsRefusedInEitherFormBesideLongListsOfObjects) {
    const struct {
        const char *What;
        const char *Sequence; // the list of objects holding the object, or null for a single object
        const char *Object;   // the object's name, or its key in the case folder
        const char *List;
        int32_t Most;
    } cases[] = {
        {"contour levels", nullptr, "Contours", "ContourLevels", 1000},
        {"flight segments", "FlightProfiles", "FX16DEP", "Segments", 10000},
    };
    for (const auto &c : cases)
        for (const bool longListOfObjects : {false, true})
            for (const bool xml : {false, true}) {
                SCOPED_TRACE(std::string(c.What) + (longListOfObjects ? ", many points" : "") +
                             (xml ? ", XML" : ", binary"));
                KV_RegistryFolder folder = ExampleCaseFolder();
                KV_RegistryFolder *object = nullptr;
                if (!c.Sequence)
                    object = folder.GetFolderIfExists(KV_String(c.Object));
                else if (KV_RegistryItemSequence *objects = folder.GetSequence(KV_String(c.Sequence)))
                    for (int32_t i = 0; i < objects->GetNumItems() && !object; ++i) {
                        auto *element = dynamic_cast<KV_RegistryFolder *>(objects->GetItem(i));
                        if (element && KV_GetString(element, "Name", KV_String()) == c.Object)
                            object = element;
                    }
                ASSERT_NE(object, nullptr);
                KV_RegistryItemSequence *list = object->GetSequence(KV_String(c.List));
                ASSERT_TRUE(list && list->GetNumItems() > 0);
                const std::unique_ptr<KV_RegistryItem> first(list->PeekItem(0)->Clone());
                while (list->GetNumItems() <= c.Most)
                    list->AddItem(first->Clone());
                if (longListOfObjects) {
                    KV_RegistryItemSequence *points = folder.GetSequence(KV_String("PointsofInterest"));
                    ASSERT_TRUE(points && points->GetNumItems() > 0);
                    const std::unique_ptr<KV_RegistryItem> point(points->PeekItem(0)->Clone());
                    while (points->GetNumItems() <= Dravik_GetLeastMostOfAnyList() + 500) {
                        auto *copy = static_cast<KV_RegistryFolder *>(point->Clone());
                        copy->Delete(KV_String("Id"));
                        KV_SetString(copy, "Name", ("P" + std::to_string(points->GetNumItems())).c_str());
                        points->AddItem(copy);
                    }
                }
                const std::string path = Path(xml ? "long list.xml" : "long list.dravik");
                WriteCase(path, folder, xml);
                Dravik_Case aCase;
                try {
                    Dravik_LoadCase(Name(path), aCase);
                    ADD_FAILURE() << "read";
                } catch (const KV_Exception &e) {
                    const std::string said = e.GetDescription().GetCharPtr();
                    EXPECT_NE(said.find(std::string("\"") + c.List + "\""), std::string::npos) << said;
                    EXPECT_NE(said.find("a list of " +
                                        std::string(Dravik_CountText(c.Most + 1).GetCharPtr()) + " elements"),
                              std::string::npos)
                        << said;
                    EXPECT_NE(said.find("the list holds at most " +
                                        std::string(Dravik_CountText(c.Most).GetCharPtr()) + " elements"),
                              std::string::npos)
                        << said;
                }
            }
}

// Every part of the example case (a list of objects, a settings object's folder) stored as a
// number: refused naming the part and what the file holds, in either form; read with unreadable
// values at their defaults, the part is named as repaired and its objects are not read.
TEST_F(CaseFileLists, EveryPartOfAnotherKindIsRefusedOrNamedWithItsDefault) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    std::vector<std::pair<KV_String, bool>> parts; // key, whether a list
    for (auto it = example.GetKeys(); it.IsValid(); it.Increment()) {
        const KV_RegistryItem *item = example.FindItem(it.Value());
        if (item && (item->GetKind() == KV_RegistryItemKind::Folder ||
                     item->GetKind() == KV_RegistryItemKind::Sequence))
            parts.emplace_back(it.Value(), item->GetKind() == KV_RegistryItemKind::Sequence);
    }
    ASSERT_GT(parts.size(), 20u);
    for (const auto &[key, list] : parts)
        for (const bool xml : {false, true}) {
            KV_RegistryFolder folder = ExampleCaseFolder();
            const std::string where = key.GetCharPtr();
            folder.Delete(key);
            KV_SetDouble(&folder, key, 1.0);
            SCOPED_TRACE(where + (xml ? ", XML" : ", binary"));
            const std::string path = Path(xml ? "kind.xml" : "kind.dravik");
            WriteCase(path, folder, xml);
            const std::string said = DamagedFieldRefusal(path);
            EXPECT_NE(said.find("The field \"" + where + "\" holds "), std::string::npos) << said;
            EXPECT_NE(said.find(list ? "Dravik reads a sequence there" : "Dravik reads a folder there"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find(fs::path(path).filename().string()), std::string::npos) << said;
            Dravik_Case aCase;
            const std::string repaired = OpenedWithDefaults(path, aCase);
            EXPECT_NE(repaired.find("the part \"" + where + "\" of the case file, which holds "),
                      std::string::npos)
                << repaired;
        }
}

namespace {
// The list with the item put in at place (counted from one), the elements after it moved on.
KV_RegistryItemSequence *WithItemAt(const KV_RegistryItemSequence &list, int32_t place,
                                    KV_RegistryItem *item) {
    auto *grown = new KV_RegistryItemSequence;
    for (int32_t i = 0; i < list.GetNumItems() || i == place - 1; ++i) {
        if (i == place - 1)
            grown->AddItem(item);
        if (i < list.GetNumItems())
            grown->AddItem(list.PeekItem(i)->Clone());
    }
    return grown;
}
} // namespace

// An element of a list of objects that is no object's folder (a number, a text, a list) was passed
// over, so the case held one object less than its file, or none, without a word. In either form of
// the file it is refused naming the file, the list, the element's place and what it holds; read with
// unreadable values at their defaults it is left out, named, and every object of the list is read.
TEST_F(CaseFileLists, AnElementOfAListOfObjectsThatIsNoFolderIsRefusedOrLeftOutNamed) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    std::vector<KV_String> lists;
    for (auto it = example.GetKeys(); it.IsValid(); it.Increment())
        if (const KV_RegistryItem *item = example.FindItem(it.Value());
            item && item->GetKind() == KV_RegistryItemKind::Sequence)
            lists.push_back(it.Value());
    ASSERT_GT(lists.size(), 10u);
    const struct {
        const char *What;
        std::function<KV_RegistryItem *()> Make;
        const char *Holds;
    } elements[] = {
        {"a number", [] { return new KV_RegDouble(300.0); }, "holds the value 300, "},
        {"a text", [] { return new KV_RegString("School"); }, "holds the value \"School\", "},
        {"a list", [] { return new KV_RegistryItemSequence; }, "holds the value a sequence, "},
    };
    Dravik_Case undamaged;
    {
        const std::string path = Path("undamaged.dravik");
        WriteBinaryCase(path, example);
        Dravik_LoadCase(Name(path), undamaged);
    }
    for (const KV_String &key : lists)
        for (const auto &e : elements)
            for (const bool xml : {false, true}) {
                const std::string where = key.GetCharPtr();
                SCOPED_TRACE(where + ", " + e.What + (xml ? ", XML" : ", binary"));
                KV_RegistryFolder folder = ExampleCaseFolder();
                const auto &list = static_cast<const KV_RegistryItemSequence &>(*folder.FindItem(key));
                // Before the last object, so that one follows it; first in an empty list.
                const int32_t place = list.GetNumItems() > 0 ? list.GetNumItems() : 1;
                KV_RegistryItemSequence *grown = WithItemAt(list, place, e.Make());
                folder.ReplaceItem(key, grown);
                const std::string path = Path(xml ? "element.xml" : "element.dravik");
                WriteCase(path, folder, xml);
                const std::string field = "The field \"" + where + "/" + std::to_string(place) + "\" ";
                const std::string said = DamagedFieldRefusal(path);
                EXPECT_NE(said.find(field + e.Holds), std::string::npos) << said;
                EXPECT_NE(said.find("every element of the list \"" + where + "\" is the folder of one of"),
                          std::string::npos)
                    << said;
                EXPECT_NE(said.find(fs::path(path).filename().string()), std::string::npos) << said;
                Dravik_Case aCase;
                const std::string repaired = OpenedWithDefaults(path, aCase);
                EXPECT_NE(repaired.find("the element " + std::to_string(place) + " of the list \"" + where +
                                        "\" of the case file, which holds "),
                          std::string::npos)
                    << repaired;
                EXPECT_EQ(aCase.GetNumChunks(), undamaged.GetNumChunks());
            }
}

TEST(CaseFileListsCounts, CountsAreToldWithTheirThousandsApart) {
    const std::pair<int64_t, const char *> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1,000"},
        {99990, "99,990"}, {1000000, "1,000,000"}, {-12345, "-12,345"}};
    for (const auto &[count, text] : cases)
        EXPECT_STREQ(Dravik_CountText(count).GetCharPtr(), text);
}
} // namespace
