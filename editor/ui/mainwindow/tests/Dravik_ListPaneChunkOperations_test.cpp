// Copying, pasting, cutting, deleting and duplicating the list pane's selection: runways copied
// from one case and pasted into another, the site pasted over another case's site, the selection
// copy document checked against the registry DTD, the commands' enabling, and the questions on
// the headless display.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ListPaneChunkOperations.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVF_ActionQueue.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The result ends at the first null character, since only the pointer is passed on and not the
// length.
std::string S(const KV_String &s) {
    return s.GetCharPtr();
}

// Dereferences the pointer unchecked, so a current case has to exist before a test starts.
Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}

// Filled by the hook that NewCurrentCase installs and shared by the tests, so a test that needs an
// empty log in the middle clears it itself.
std::vector<std::string> Actions;

// A fresh current case with the given runways; saving is off and every action is noted.
std::vector<KV_UID> NewCurrentCase(std::initializer_list<const char *> runways) {
    // Set before the case is touched and not set back here, so no step of the set-up runs with
    // saving allowed.
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    // Each action leaves two entries with the number of its type, such as "before 32" and "after
    // 32". The lambda captures nothing, so it stays valid after this function returns.
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        Actions.push_back((before ? "before " : "after ") + std::to_string(action));
    });
    // The current case stays the same object and takes the content of a newly made one, so runways
    // of an earlier test are gone. The required chunks are put in afterwards, because the tests
    // look up the site and the view state without adding them.
    Dravik_Case fresh;
    Current().Copy(fresh);
    Dravik_InsureRequiredChunksPresent(Current());
    std::vector<KV_UID> ids;
    for (const char *name : runways) {
        // The id passed in is a default one, so the chunk's own id is read back from it below. The
        // ids are returned in the order of the names: ids[0] belongs to the first runway.
        Dravik_Chunk *chunk = Current().AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID());
        chunk->SetInstanceName(name);
        ids.push_back(chunk->GetInstanceId());
    }
    // Cleared last, so that whatever the set-up did is not counted. A test that calls this
    // function twice sees only the actions after the second call.
    Actions.clear();
    return ids;
}

// The description is the part of the question that names the objects: "the 2 selected runways"
// gives "Cut the 2 selected runways?". With no ids the view is the runway list without an object.
// ShownText and SelectorSettingId stay at their defaults, and a test that needs them sets them
// itself.
Dravik_ListPaneSelection RunwaySelection(const std::vector<KV_UID> &ids, const char *description) {
    Dravik_ListPaneSelection selection;
    selection.CurrentView = Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ids.empty() ? KV_UID() : ids[0]);
    selection.SelectedIds = ids;
    selection.Description = description;
    selection.ViewAfterDelete = Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), KV_UID());
    return selection;
}

// The expected lists in the tests are in name order and not in the order of adding: "Own" comes
// last although it was there before the paste.
Names Runways() {
    return ChunkNames(Current(), Dravik_GetRunwayChunkTypeId());
}

// Read anew from the view state chunk of the current case on each call, so it shows where a
// command has left the view.
Dravik_ViewId CurrentView() {
    return Dravik_GetViewState(Current())->GetViewId();
}

// Runs the queued go-to-view actions.
void RunQueuedActions() {
    // The paste test has no running program that would empty the queue, so it calls this before it
    // reads where the paste has moved the view.
    KVF_ActionQueue::ProcessAllQueuedActions();
}

// The clipboard is the only link between the two cases here: the second set-up replaces the
// content of the case from which the runways were copied.
TEST(ListPaneChunkOperations, RunwaysCopiedFromOneCasePasteIntoAnotherUnderTheirNames) {
    const std::vector<KV_UID> ids = NewCurrentCase({"Copied 1", "Copied 2", "Left"});
    Dravik_GetViewState(Current())->SetViewId(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ids[0]));
    Dravik_ListPaneSelection copied = RunwaySelection({ids[0], ids[1]}, "the 2 selected runways");
    copied.ShownText = "Copied 1\nCopied 2";
    Dravik_CopyChunks(copied);
    ASSERT_TRUE(KVR_Clipboard::ContentsAvailable(Dravik_GetSelectionCopyTypeName()));
    // Beside the document, the rows as the list shows them, for other programs.
    EXPECT_EQ(S(KVR_Clipboard::GetContentsAsText()), "Copied 1\nCopied 2");

    // From here on the copied runways exist only in the clipboard document, so the paste cannot
    // fall back on the originals.
    NewCurrentCase({"Own"});
    Dravik_PasteChunks();
    EXPECT_EQ(Runways(), (Names{"Copied 1", "Copied 2", "Own"}));
    // Two runways are pasted, but there is one pair of entries: the whole paste is a single user
    // action.
    EXPECT_EQ(Actions, (std::vector<std::string>{"before 32", "after 32"}));
    RunQueuedActions();
    // The view goes to the first of the pasted runways. The null check is an ASSERT because the
    // next line uses the pointer.
    const Dravik_Chunk *first = Current().GetChunkByInstanceId(CurrentView().GetInstanceId());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(S(first->GetInstanceName()), "Copied 1");
    // The pasted objects are new ones, and a second paste adds two more, each under a name of its
    // own as a duplicate gets one; a third takes the next free names.
    EXPECT_EQ(Current().GetChunkByInstanceId(ids[0]), nullptr);
    // Pasting does not use up the clipboard. "Copied 1" is taken by now, so the new runway becomes
    // "Copied 1_2"; the third paste finds that taken too and gives "Copied 1_3", not "Copied
    // 1_2_2". "Own" keeps its name throughout.
    Dravik_PasteChunks();
    EXPECT_EQ(Runways(), (Names{"Copied 1", "Copied 1_2", "Copied 2", "Copied 2_2", "Own"}));
    Dravik_PasteChunks();
    EXPECT_EQ(Runways(),
              (Names{"Copied 1", "Copied 1_2", "Copied 1_3", "Copied 2", "Copied 2_2", "Copied 2_3", "Own"}));
}

// The site's instance id is the same as its type id, so it has the same id in each case. That is
// why its paste replaces an object, where a pasted runway gets a new id.
TEST(ListPaneChunkOperations, TheSitePastedIntoAnotherCaseOverwritesItsSite) {
    NewCurrentCase({});
    Current().GetChunkByInstanceId(Dravik_GetSiteChunkTypeId())->SetLongName("Copied site");
    Dravik_ListPaneSelection site;
    site.CurrentView = Dravik_ViewId(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId());
    site.SelectedIds = {Dravik_GetSiteChunkTypeId()};
    Dravik_CopyChunks(site);

    NewCurrentCase({"Own"});
    // Counted before the paste and compared after it, so that a second site added beside the first
    // would be noticed even if the long name came out right.
    const int sites = static_cast<int>(ChunkNames(Current(), Dravik_GetSiteChunkTypeId()).size());
    Dravik_PasteChunks();
    EXPECT_EQ(S(Current().GetChunkByInstanceId(Dravik_GetSiteChunkTypeId())->GetLongName()), "Copied site");
    EXPECT_EQ(static_cast<int>(ChunkNames(Current(), Dravik_GetSiteChunkTypeId()).size()), sites);
    EXPECT_EQ(Runways(), Names{"Own"});
}

TEST(ListPaneChunkOperations, TheSelectionCopyIsARegistryDocumentOfItsOwnType) {
    const std::vector<KV_UID> ids = NewCurrentCase({"R1", "R2"});
    // The text is made directly, without the clipboard, so that this test looks at the document
    // alone.
    const KV_String text = Dravik_MakeSelectionCopyText(RunwaySelection(ids, ""));
    // The type name and id are written out here and not taken from the code under test, which pins
    // the document's type.
    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStringInXMLFormat(text, read, "Dravik Selection Copy",
                                           KV_UID("0012-fb7c-0000-cf73-0347-c478-4143-ddbf"));
    // The type of the chunks stands once at the top of the document, and the chunks follow in a
    // sequence.
    EXPECT_EQ(KV_GetUID(&read, "ChunkTypeId", KV_UID()), Dravik_GetRunwayChunkTypeId());
    const KV_RegistryItemSequence *chunks = read.GetSequenceIfExists("Chunks");
    ASSERT_NE(chunks, nullptr);
    ASSERT_EQ(chunks->GetNumItems(), 2);
    // Items count from 0, so item 1 is R2: the chunks keep the order of the selection, and each
    // carries its name and the id it had in its case.
    const auto *second = dynamic_cast<const KV_RegistryFolder *>(chunks->GetItem(1));
    EXPECT_EQ(S(KV_GetString(second, "Name", "")), "R2");
    EXPECT_EQ(KV_GetUID(second, "Id", KV_UID()), ids[1]);
    // Nothing of a system type, and nothing for an empty selection.
    Dravik_ListPaneSelection viewState;
    viewState.CurrentView = Dravik_ViewId(Dravik_GetViewStateChunkTypeId(), Dravik_GetViewStateChunkTypeId());
    viewState.SelectedIds = {Dravik_GetViewStateChunkTypeId()};
    EXPECT_TRUE(Dravik_MakeSelectionCopyText(viewState).IsEmpty());
    EXPECT_TRUE(Dravik_MakeSelectionCopyText(RunwaySelection({}, "")).IsEmpty());

    // The DTD check comes last because this return ends the test: on a machine without xmllint the
    // checks above have already been made.
    if (!fs::exists("/usr/bin/xmllint")) {
        std::printf("xmllint is not installed: the selection copy was not validated\n");
        return;
    }
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    const fs::path file =
        fs::temp_directory_path() / ("dravik_selection_" + std::to_string(getpid()) + ".xml");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint opens it. Binary mode keeps the line ends as they are in the text.
    std::ofstream(file, std::ios::binary) << S(text);
    // The option "--dtdvalid" checks against the DTD given here, whatever the document itself
    // refers to, and "--noout" keeps xmllint from printing the document. The exit code is 0 only
    // if the document is valid.
    const ProgramResult result = RunProgram(
        "/usr/bin/xmllint",
        {"--noout", "--dtdvalid",
         sondrel_test::FileUri(std::string(SONDREL_SOURCE_DIR) + "/lib/KVXREG/KVXREG_RegistryDTD.dtd"),
         sondrel_test::FileUri(file)});
    fs::remove(file);
    EXPECT_EQ(result.ExitCode, 0);
}

TEST(ListPaneChunkOperations, ADamagedClipboardDocumentChangesNothing) {
    NewCurrentCase({"R1"});
    // The type name is the right one, so the paste does try to read the content, which breaks off
    // inside an attribute and is not well-formed XML.
    KVR_Clipboard::SetContents(Dravik_GetSelectionCopyTypeName(),
                               KV_String("<registry type='Dravik Selection"));
    EXPECT_THROW(Dravik_PasteChunks(), KV_Exception);
    // Not even a "before" entry is there: the document has to be read completely before the user
    // action begins, or a failed paste would leave a started action behind.
    EXPECT_TRUE(Actions.empty());
    EXPECT_EQ(Runways(), Names{"R1"});
}

TEST(ListPaneChunkOperations, CommandsAreEnabledByTheViewsType) {
    const std::vector<KV_UID> ids = NewCurrentCase({"R1"});
    // The four flags are the expected answers of the four enabling functions, in the order in
    // which the loop asks them.
    struct Row {
        const char *Name;
        Dravik_ListPaneSelection Selection;
        bool Copy, Cut, SelectAll, Print;
    };
    Dravik_ListPaneSelection messages;
    messages.CurrentView = Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), KV_UID());
    // An id that no chunk in the case has. It only makes the selection non-empty.
    messages.SelectedIds = {KV_UID::GenerateUnique()};
    Dravik_ListPaneSelection site;
    site.CurrentView = Dravik_ViewId(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId());
    site.SelectedIds = {Dravik_GetSiteChunkTypeId()};
    Dravik_ListPaneSelection messagesWithText = messages;
    messagesWithText.ShownText = "Runway RW09 has no end point";
    // Reports have a list but no place on the map.
    Dravik_ListPaneSelection reports;
    reports.CurrentView = Dravik_ViewId(Dravik_GetReportChunkTypeId(), KV_UID());
    reports.SelectedIds = {KV_UID::GenerateUnique()};
    // With no runway selected only Select All stays on. The site can be copied, but neither cut
    // nor selected with others. Messages can be copied only once they have a text to show.
    const Row rows[] = {
        {"runways selected", RunwaySelection(ids, "runway R1"), true, true, true, true},
        {"runways, none selected", RunwaySelection({}, ""), false, false, true, false},
        {"messages", messages, false, false, false, false},
        {"messages shown with their text", messagesWithText, true, false, false, false},
        {"the site", site, true, false, false, false},
        {"reports", reports, true, true, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(Dravik_CanCopyChunks(row.Selection), row.Copy);
        EXPECT_EQ(Dravik_CanCutChunks(row.Selection), row.Cut);
        EXPECT_EQ(Dravik_CanSelectAllChunks(row.Selection), row.SelectAll);
        EXPECT_EQ(Dravik_CanPrintChunks(row.Selection), row.Print);
    }
}

// Rows that cannot travel as objects copy as the text the list shows; with no text nothing
// changes.
TEST(ListPaneChunkOperations, MessagesCopyAsTheirShownText) {
    NewCurrentCase({});
    Dravik_ListPaneSelection messages;
    messages.CurrentView = Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), KV_UID());
    messages.SelectedIds = {KV_UID::GenerateUnique()};
    // A known text on the clipboard shows that the first copy, made while ShownText is still
    // empty, leaves it alone and does not replace it with nothing.
    KVR_Clipboard::SetContents(KV_String("before"));
    Dravik_CopyChunks(messages);
    EXPECT_EQ(S(KVR_Clipboard::GetContentsAsText()), "before");
    messages.ShownText = "Runway RW09 has no end point\nRunway RW27 has no end point";
    Dravik_CopyChunks(messages);
    EXPECT_EQ(S(KVR_Clipboard::GetContentsAsText()),
              "Runway RW09 has no end point\nRunway RW27 has no end point");
    // Only plain text was put there, so a paste finds no selection document to read.
    EXPECT_FALSE(KVR_Clipboard::ContentsAvailable(Dravik_GetSelectionCopyTypeName()));
}

TEST(ListPaneChunkOperations, DuplicatingOneAsksNothingAndDeletingMovesTheView) {
    const std::vector<KV_UID> ids = NewCurrentCase({"R1", "R2"});
    // A single object is duplicated at once. The command is called directly here, with no program
    // running that could answer a question.
    Dravik_DuplicateChunks(RunwaySelection({ids[0]}, "runway R1"));
    EXPECT_EQ(Runways(), (Names{"R1", "R1_2", "R2"}));
    EXPECT_EQ(S(Current().GetChunkByInstanceId(CurrentView().GetInstanceId())->GetInstanceName()), "R1_2");

    // The new runway's id is taken from the view, which the duplicate has just moved to R1_2.
    Dravik_ListPaneSelection selection = RunwaySelection({CurrentView().GetInstanceId()}, "runway R1_2");
    // Where the view goes after the delete is the caller's choice. R2 is named here, and the
    // checks below expect exactly that.
    selection.ViewAfterDelete = Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ids[1]);
    // Names the list whose stored configuration the delete brings up to date; the last check reads
    // the configuration under this same id.
    selection.SelectorSettingId = Dravik_GetRunwayChunkTypeId();
    Actions.clear();
    // With false the delete asks nothing. The tests of the questions pass true.
    Dravik_DeleteChunks(selection, false);
    EXPECT_EQ(Runways(), (Names{"R1", "R2"}));
    EXPECT_EQ(CurrentView(), selection.ViewAfterDelete);
    EXPECT_EQ(Actions, (std::vector<std::string>{"before 64", "after 64"}));
    // The list's stored configuration focuses the object now shown.
    KV_RegistryFolder configuration;
    // The configuration is stored as a string, so it is read into a folder before its focus can be
    // looked up.
    configuration.ReadFromString(
        Dravik_GetViewState(Current())->GetListUserConfiguration(Dravik_GetRunwayChunkTypeId()));
    EXPECT_EQ(KV_GetUID(&configuration, "FocusElement", KV_UID()), ids[1]);
}

TEST(ListPaneChunkOperations, TheQuestionsAskAboutTheSelectionAndNoKeepsEverything) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<KV_UID> ids;
    std::vector<std::string> seen;
    // Notes the title first and then each text in the dialog. If no dialog is in front it notes
    // that instead, so a question that was not asked shows up as a difference in the list and not
    // as a crash.
    auto noteQuestion = [&] {
        KVF_DialogBox *d = FrontDialog();
        seen.push_back(d ? S(d->GetTitle()) : "no dialog");
        std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
        if (d)
            FindAll(d->GetClientGlyph(), texts);
        for (auto *t : texts)
            seen.push_back(S(t->GetText()));
        KeepGoing();
    };
    // A command that asks is started through RunLater, so that its own step can return and the
    // steps after it can find the dialog and press a button.
    RunProgramHere(
        [&] {
            ids = NewCurrentCase({"R1", "R2"});
            return new PlacingRecorder;
        },
        {[&] { RunLater([&] { Dravik_DuplicateChunks(RunwaySelection(ids, "the 2 selected runways")); }); },
         noteQuestion, [] { dravik_dialog_test::Screenshot("dravik-duplicate-question.png"); },
         [] { dravik_dialog_test::ClickDialogButton("&Yes"); },
         [&] {
             // Counted after "Yes": the two runways and their two duplicates make 4.
             seen.push_back(std::to_string(Runways().size()) + " runways");
             // Put on the clipboard before the cut is asked about, so that a cut which copied
             // before its question was answered would be caught by the last check.
             KVR_Clipboard::SetContents(Dravik_GetSelectionCopyTypeName(), KV_String("untouched"));
             RunLater([&] { Dravik_CutChunks(RunwaySelection(ids, "the 2 selected runways")); });
         },
         noteQuestion, [] { dravik_dialog_test::ClickDialogButton("&No"); },
         [&] { RunLater([&] { Dravik_DeleteChunks(RunwaySelection({ids[0]}, "runway R1"), true); }); },
         noteQuestion, [] { dravik_dialog_test::ClickDialogButton("&No"); }});
    EXPECT_EQ(seen, (std::vector<std::string>{"Duplicate?", "Duplicate the 2 selected runways?", "4 runways",
                                              "Cut?", "Cut the 2 selected runways?", "Delete?",
                                              "Delete runway R1?"}));
    // The two duplicates come from the "Yes". The "No" to the cut and the "No" to the delete took
    // nothing away.
    EXPECT_EQ(Runways(), (Names{"R1", "R1_2", "R2", "R2_2"}));
    EXPECT_EQ(S(KVR_Clipboard::GetContents(Dravik_GetSelectionCopyTypeName())), "untouched");
}
// Deleting or cutting a runway that tracks use says which, so that the user knows what loses its
// link before answering; a runway nothing uses is asked about alone.
TEST(ListPaneChunkOperations, TheDeleteQuestionNamesTheObjectsThatUseWhatIsDeleted) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<KV_UID> ids;
    std::vector<std::string> seen;
    // The texts are joined into one string and the title is left out, so that the whole question
    // is compared, line breaks included.
    auto noteQuestion = [&] {
        KVF_DialogBox *d = FrontDialog();
        std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
        if (d)
            FindAll(d->GetClientGlyph(), texts);
        std::string text;
        for (auto *t : texts)
            text += S(t->GetText());
        seen.push_back(d ? text : "no dialog");
        KeepGoing();
    };
    RunProgramHere(
        [&] {
            ids = NewCurrentCase({"RW02", "RW20"});
            // Added as T2 and then T1, while the question is expected to list T1 first: the users
            // are named in name order and not in the order of adding.
            for (const char *name : {"T2", "T1"}) {
                Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Current());
                track->SetInstanceName(name);
                // Both tracks use RW02 and none uses RW20, which makes RW20 the runway whose
                // question must come without a list.
                track->SetRunwayOrPad(ids[0]);
            }
            return new PlacingRecorder;
        },
        {[&] { RunLater([&] { Dravik_DeleteChunks(RunwaySelection({ids[0]}, "runway RW02"), true); }); },
         noteQuestion, [] { dravik_dialog_test::Screenshot("dravik-delete-used-runway-question.png"); },
         [] { dravik_dialog_test::ClickDialogButton("&No"); },
         [&] { RunLater([&] { Dravik_CutChunks(RunwaySelection({ids[0]}, "runway RW02")); }); }, noteQuestion,
         [] { dravik_dialog_test::ClickDialogButton("&No"); },
         [&] { RunLater([&] { Dravik_DeleteChunks(RunwaySelection({ids[1]}, "runway RW20"), true); }); },
         noteQuestion, [] { dravik_dialog_test::ClickDialogButton("&No"); }});
    // The list follows the question after an empty line, one object to a line, each indented by
    // four spaces and named by its kind and its name.
    const std::string users =
        "\n\nThese objects use it and will be left without their link:\n    flight track "
        "T1\n    flight track T2";
    EXPECT_EQ(seen, (std::vector<std::string>{"Delete runway RW02?" + users, "Cut runway RW02?" + users,
                                              "Delete runway RW20?"}));
    // All three questions were answered with "No", so both runways are still there.
    EXPECT_EQ(Runways(), (Names{"RW02", "RW20"}));
}
} // namespace
