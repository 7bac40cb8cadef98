// The preprocessor steps of a run on the built Zephal10 and Zephal11: the decks the editor writes
// for the airfield case, their runs in a folder of their own beside the suite's "tessam" folder, and
// the ways a run fails.

#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelTestProcess.h"

#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "Dravik_RunUtils.h"
#include "Dravik_RunZephals.h"
#include "Dravik_ZephalRecords.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace run_test;

// The text after the first line (the date).
std::string AfterDateLine(const std::string &text) {
    // The date changes from day to day, so decks are compared without it. The + 1 drops the line
    // end too: "a\nb" gives "b". A text without a line end gives an empty string.
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Flattens the messages into strings that can be compared, in the order of the set. The prefix is
// "E: " for an error and "W: " for every other category. Each message is also expected to be
// marked as formatted, which is why the tests below look for markup such as <kvfo_para> in the
// text.
std::vector<std::string> Texts(const Dravik_MessageSetGenerator &messages) {
    std::vector<std::string> texts;
    // Held in a local so that the iterator walks over a set that lives as long as the loop.
    const Dravik_MessageSet set = messages.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        EXPECT_TRUE(it.Value().Formatted);
        texts.push_back((it.Value().Category == Dravik_MessageCategory_Error ? "E: " : "W: ") +
                        Str(it.Value().Description));
    }
    return texts;
}

// The names under which the flight preprocessor's files stay with the case, in contrast to the
// tempdrvk names used inside the run's folder. They are asked for when the object is made.
struct PermanentNames {
    KV_FileName Input = Dravik_GetFilename_Tessam_Zephal10_Input("");
    KV_FileName Output = Dravik_GetFilename_Tessam_Zephal10_Output("");
    KV_FileName Log = Dravik_GetFilename_Tessam_Zephal10_Log("");
};

TEST(PreprocessorRuns, TheAirfieldDecksRunCleanAndComeBackUnderTheCaseNames) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input("");
    const KV_FileName o10 = Dravik_GetFilename_Tessam_Zephal10_Output("");
    const KV_FileName l10 = Dravik_GetFilename_Tessam_Zephal10_Log("");
    const KV_FileName i11 = Dravik_GetFilename_Tessam_Zephal11_Input("");
    const KV_FileName o11 = Dravik_GetFilename_Tessam_Zephal11_Output("");
    const KV_FileName l11 = Dravik_GetFilename_Tessam_Zephal11_Log("");
    // Writes both decks before anything runs, so they can be compared with the reference decks on
    // their own. A difference there points at the writer and not at the preprocessors.
    Dravik_CreateZephalInputFiles(set, Dravik_GetWeather(aCase), i10, i11);
    EXPECT_EQ(AfterDateLine(ReadFileBytes(Path(i10))),
              AfterDateLine(ReadFileBytes(fs::path(SONDREL_TEST_DATA_DIR) / "airfield.i10")));
    EXPECT_EQ(AfterDateLine(ReadFileBytes(Path(i11))),
              AfterDateLine(ReadFileBytes(fs::path(SONDREL_TEST_DATA_DIR) / "airfield.i11")));

    Dravik_MessageSetGenerator messages;
    {
        // Keeps the run's folder past the end of the run; the comparisons with the tempdrvk files
        // below depend on it.
        const KeepRunFilesScope keep;
        // Each program's names go in as input, output, log, first for the flight run and then for
        // the static one. All are of one type, so the compiler does not notice a swap.
        Dravik_RunZephals(Dravik_NoisefileFlavor_Tessam, i10, o10, l10, i11, o11, l11, messages);
    }
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Texts(messages).empty()) << Texts(messages).front();
    // Kept for the test, the temporary copies show that the results are the program's own.
    const fs::path kept = tree.KeptRunFolder(tree.Tessam());
    // Both preprocessors' files are expected in the same folder: one run folder serves the two
    // programs of the step.
    for (const char *name :
         {"tempdrvk.i10", "tempdrvk.l10", "tempdrvk.o10", "tempdrvk.i11", "tempdrvk.l11", "tempdrvk.o11"})
        EXPECT_TRUE(fs::exists(kept / name)) << name;
    // Whole files are compared here, date included, since both sides come from the same run.
    EXPECT_EQ(ReadFileBytes(Path(o10)), ReadFileBytes(kept / "tempdrvk.o10"));
    EXPECT_EQ(ReadFileBytes(Path(l11)), ReadFileBytes(kept / "tempdrvk.l11"));
    EXPECT_EQ(ReadFileBytes(Path(i10)), ReadFileBytes(kept / "tempdrvk.i10"));
    // The model folder is as installed.
    EXPECT_EQ(RunTemporaryFilesIn(tree.Tessam()), std::vector<std::string>{});
    // Every request's group names a block of its noise-data deck.
    const std::string flight = ReadFileBytes(Path(o10));
    // The group id is the link between a request and its noise data, so a request whose id is
    // absent from the output would have no data to refer to. The same holds for the static
    // requests and their deck below.
    for (auto it = set.GetZephal10Records(); it.IsValid(); it.Increment())
        EXPECT_NE(flight.find(Str(it.Value().GroupId)), std::string::npos) << Str(it.Value().GroupId);
    const std::string runup = ReadFileBytes(Path(o11));
    for (auto it = set.GetZephal11Records(); it.IsValid(); it.Increment())
        EXPECT_NE(runup.find(Str(it.Value().GroupId)), std::string::npos) << Str(it.Value().GroupId);
}

TEST(PreprocessorRuns, AnErrorInTheListingIsQuotedAndStopsTheRun) {
    SuiteTreeScope tree;
    const PermanentNames names;
    fs::copy_file(fs::path(SONDREL_TEST_DATA_DIR) / "omit.i10", Path(names.Input));
    Dravik_MessageSetGenerator messages;
    // An error found in the listing ends the step with a cancel, its reason placed in the
    // messages. A failed program, as in the next test, throws a KV_Exception that carries the text
    // itself.
    EXPECT_THROW(
        Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages),
        KV_CancelCurrentOperationException);
    const std::vector<std::string> texts = Texts(messages);
    // An assertion and not an expectation, because texts[0] is read next.
    ASSERT_EQ(texts.size(), 1u);
    const std::string &error = texts[0];
    // rfind with position 0 can match only at the start, so a result of 0 means "starts with".
    EXPECT_EQ(error.rfind("E: <kvfo_para>An error was found in the Zephal10 log file \"", 0), 0u) << error;
    // The message is markup, so the path is looked for in its escaped form; a path with a
    // character such as & would not be found as plain text.
    EXPECT_NE(error.find(sondrel_test::InXmlAttribute(Str(names.Log.GetAbsolutePathName()))),
              std::string::npos)
        << error;
    // The quoted line is put in a monospaced, preformatted paragraph and starts at the word ERROR.
    EXPECT_NE(
        error.find(
            "<kvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>ERROR--OMIT "
            "OPCC="),
        std::string::npos)
        << error;
    // The listing came back before the scan.
    EXPECT_NE(ReadFileBytes(Path(names.Log)).find("ERROR--OMIT OPCC="), std::string::npos);
}

TEST(PreprocessorRuns, AnUnknownAircraftFailsTheProgramAndNothingComesBack) {
    SuiteTreeScope tree;
    const PermanentNames names;
    fs::copy_file(fs::path(SONDREL_TEST_DATA_DIR) / "unknown.i10", Path(names.Input));
    // Results of an earlier run must not survive a failed one.
    WriteFileBytes(Path(names.Output), "old");
    WriteFileBytes(Path(names.Log), "old");
    Dravik_MessageSetGenerator messages;
    // Caught by hand because EXPECT_THROW would check only the type, while the name and the full
    // description matter here.
    try {
        Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages);
        ADD_FAILURE() << "the run passed";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Zephal10 Failed");
        // The description holds the exit code and then what the program printed, line by line. The
        // listing it mentions has its temporary name, as the program knows no other.
        EXPECT_EQ(Str(e.GetDescription()),
                  "The Zephal10 program return an exit code of 2.  This indicates that "
                  "something went wrong while attempting to run the program.\n\nThe program said...\n\n"
                  "     Running Flight data with ZEPHL109.\n     Flight data job terminated!\n"
                  "     Error flag was set.\n     Check file tempdrvk.l10 for error messages.");
    }
    // The reason is in the exception alone; a message as well would tell the user twice.
    EXPECT_TRUE(Texts(messages).empty());
    // Both files were planted with "old" above, so their absence shows that the earlier results
    // were removed and not merely left unreplaced.
    EXPECT_FALSE(fs::exists(Path(names.Output)));
    EXPECT_FALSE(fs::exists(Path(names.Log)));
}

// A stand-in for the preprocessor in the test's tree: notes its deck in "ran.txt" at the tree's
// root, writes a listing and a deck, then exits.
void StandIn(const SuiteTreeScope &tree, const std::string &listing, int exitCode) {
    // Takes the place of the flight preprocessor only. The script relies on the order of the
    // arguments: $1 is the deck, $2 the listing and $3 the output.
    const fs::path program = tree.Tessam() / "Zephal10";
    // The listing becomes the format of a shell printf inside single quotes. Escapes are therefore
    // written with two backslashes in C++: "\\n" reaches the shell as \n and becomes a line end,
    // "\\f" a form feed. A listing must not hold a single quote or a percent sign. The note is
    // appended with >>, so each start adds a line to "ran.txt".
    WriteFileBytes(program, "#!/bin/sh\necho \"Zephal10 $1\" >> " +
                                sondrel_test::ShellQuoted((tree.Root() / "ran.txt").string()) + "\nprintf '" +
                                listing + "' > \"$2\"\nprintf 'FLIGHTNOISE\\n' > \"$3\"\nexit " +
                                std::to_string(exitCode) + "\n");
    // The script has to be executable to be started as a program.
    fs::permissions(program, fs::perms::owner_all);
}

TEST(PreprocessorRuns, ExitStatusOneWithoutAnErrorInTheListingStillFails) {
    SuiteTreeScope tree;
    const PermanentNames names;
    WriteFileBytes(Path(names.Input), "19 Dec 2026 N Y\n");
    // The listing speaks of "PROGRAM ERROR MESSAGES.", a phrase the scan passes over, so only the
    // exit status can make this run fail.
    StandIn(tree, " > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES.\\n", 1);
    Dravik_MessageSetGenerator messages;
    // Status 1 ends in a cancel with a message, unlike status 2, which ends in a KV_Exception. The
    // listing is handed back in the first case and withheld in the second.
    EXPECT_THROW(
        Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages),
        KV_CancelCurrentOperationException);
    const std::vector<std::string> texts = Texts(messages);
    ASSERT_EQ(texts.size(), 1u);
    // The message has to give the program, the status and the path of the listing, since there is
    // no error line to quote.
    EXPECT_NE(texts[0].find("Zephal10"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("exit status 1"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(sondrel_test::InXmlAttribute(Str(names.Log.GetAbsolutePathName()))),
              std::string::npos)
        << texts[0];
    EXPECT_TRUE(fs::exists(Path(names.Log))) << "the listing comes back to be read";
}

TEST(PreprocessorRuns, ListingScanFindsErrorsAndTheExtrapolationWarning) {
    // One listing and the messages it should lead to, in order. An empty Quoted means a run
    // without messages.
    struct Row {
        const char *What;
        const char *Listing;
        int ExitCode;
        // A quoted block is compared up to its last character, line end included.
        std::vector<std::string> Quoted; // the quoted blocks, "W" for the warning
    };
    // A quote starts at the matched word and ends before a form feed or at the end of the listing.
    // "ERROR one\fmore\nERROR two\n" gives "ERROR one", without "more", and then "ERROR two\n". In
    // the last row "an " and the T of TERRORS are dropped. The exit code is 0 in each row, so the
    // outcome rests on the text of the listing alone.
    const Row rows[] = {
        {"clean", "ALL FINE\\n", 0, {}},
        {"harmless blocks", "ERROR MESSAGES.\\nerrors detected.\\n", 0, {}},
        {"the warning once",
         "POWER SETTING EXTRAPOLATION LIMITED\\nPOWER SETTING EXTRAPOLATION LIMITED\\n",
         0,
         {"W"}},
        {"two errors apart", "ERROR one\\fmore\\nERROR two\\n", 0, {"ERROR one", "ERROR two\n"}},
        {"lower case and inside a word",
         "an error here\\fTERRORS DETECTED.\\n",
         0,
         {"error here", "ERRORS DETECTED.\n"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        // A new tree for each row, so that no listing or output of one row is there for the next.
        SuiteTreeScope tree;
        const PermanentNames names;
        WriteFileBytes(Path(names.Input), "19 Dec 2026 N Y\n");
        StandIn(tree, row.Listing, row.ExitCode);
        Dravik_MessageSetGenerator messages;
        // Noted here and compared after the messages are known, since whether a cancel is right
        // depends on them.
        bool cancelled = false;
        try {
            Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages);
        } catch (const KV_CancelCurrentOperationException &) {
            cancelled = true;
        }
        const std::vector<std::string> texts = Texts(messages);
        // Equal sizes are needed before the loop, which uses one index for both lists.
        ASSERT_EQ(texts.size(), row.Quoted.size());
        bool anyError = false;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (row.Quoted[i] == "W") {
                // The two spaces after "warning" belong to the expected text.
                EXPECT_EQ(texts[i].rfind("W: <kvfo_para>A warning  was found in the Zephal10 log file", 0),
                          0u);
                EXPECT_NE(
                    texts[i].find("POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.</kvfo_para>"),
                    std::string::npos);
                continue;
            }
            anyError = true;
            // The quote is enclosed by the tags on both sides, so one that starts too early or
            // runs on too far does not match.
            EXPECT_NE(texts[i].find("line_preformatted='true'>" + row.Quoted[i] + "</kvfo_para>"),
                      std::string::npos)
                << texts[i];
        }
        // Holds in both directions: an error cancels the run, and a warning alone lets it pass.
        EXPECT_EQ(cancelled, anyError);
    }
}

TEST(PreprocessorRuns, ExitStatusesAndSignalsOfTheProgram) {
    struct Row {
        const char *Script; // after "#!/bin/sh", writing the listing and the deck
        const char *Outcome;
    };
    // Status 1 is absent because it takes the other way, through a message and a cancel, which has
    // a test of its own. 255 is the highest status a program can return.
    const Row rows[] = {
        {"exit 0", "passed"},
        {"exit 2", "Zephal10 Failed: exit code of 2."},
        {"exit 255", "Zephal10 Failed: exit code of 255."},
        // A child ended by a signal reports 128 and the signal.
        {"kill -9 $$", "Zephal10 Failed: exit code of 137."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Script);
        SuiteTreeScope tree;
        const PermanentNames names;
        WriteFileBytes(Path(names.Input), "19 Dec 2026 N Y\n");
        const fs::path program = tree.Tessam() / "Zephal10";
        // The listing and the output are written before the row's line runs. When they are missing
        // after a failure, it is because the run held them back and not because the program never
        // made them.
        WriteFileBytes(program, std::string("#!/bin/sh\necho fine > \"$2\"\necho FLIGHTNOISE > \"$3\"\n") +
                                    row.Script + "\n");
        fs::permissions(program, fs::perms::owner_all);
        Dravik_MessageSetGenerator messages;
        std::string outcome = "passed";
        try {
            Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages);
        } catch (const KV_Exception &e) {
            const std::string description = Str(e.GetDescription());
            const size_t at = description.find("exit code of ");
            // Cuts the description down to the code. "exit code of " has 13 characters, so the
            // search for the next blank starts at the number: "exit code of 2.  This" gives "exit
            // code of 2.", full stop included. A description without the phrase is kept whole, so
            // that a mismatch shows all of it.
            outcome = Str(e.GetName()) + ": " +
                      (at == std::string::npos ? description
                                               : description.substr(at, description.find(' ', at + 13) - at));
        }
        EXPECT_EQ(outcome, row.Outcome);
        // The listing comes back only from a run that passed; each failure in this table withholds
        // it.
        EXPECT_EQ(fs::exists(Path(names.Log)), outcome == "passed");
        EXPECT_TRUE(Texts(messages).empty());
    }
}

TEST(PreprocessorRuns, AFailedFlightRunEndsTheStepBeforeTheStaticRun) {
    SuiteTreeScope tree;
    const PermanentNames flight;
    const KV_FileName i11 = Dravik_GetFilename_Tessam_Zephal11_Input("");
    WriteFileBytes(Path(flight.Input), "19 Dec 2026 N Y\n");
    // The static run gets its deck too, so a missing input cannot be what holds it back.
    WriteFileBytes(Path(i11), "19 Dec 2026 N Y\n");
    // Status 2 is a failure of the program itself, which leaves the step as a KV_Exception.
    StandIn(tree, "fine\\n", 2);
    Dravik_MessageSetGenerator messages;
    EXPECT_THROW(Dravik_RunZephals(Dravik_NoisefileFlavor_Tessam, flight.Input, flight.Output, flight.Log,
                                   i11, Dravik_GetFilename_Tessam_Zephal11_Output(""),
                                   Dravik_GetFilename_Tessam_Zephal11_Log(""), messages),
                 KV_Exception);
    // The flight program ran, the static one did not, and the failed run took its temporary files
    // away with it.
    EXPECT_EQ(ReadFileBytes(tree.Root() / "ran.txt"), "Zephal10 tempdrvk.i10\n");
    // No KeepRunFilesScope is alive here, so the clean-up has to happen although the step is left
    // by an exception.
    EXPECT_EQ(RunTemporaryFilesIn(tree.Tessam()), std::vector<std::string>{});
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

// A flight preprocessor is started only when the scenario's requests hold a flight request: for no
// request its deck is the empty one and no listing (not even an earlier run's) is left.
TEST(PreprocessorRuns, AFlightPreprocessorIsStartedOnlyForRequestsThatHoldAFlight) {
    struct Row {
        const char *What;
        Dravik_NoisefileFlavorType Flavor;
        Dravik_ZephalRecordSet::OperationSubsetType Subset;
        bool Airspaces; // the case holds airspace operations
        bool Started;
    };
    // The last two rows both hold no flight request, one for each flavour. The airfield case has
    // flights, but the Rivvel subset of it is empty until airspace operations are added.
    const Row rows[] = {
        {"airfield flights", Dravik_NoisefileFlavor_Tessam, Dravik_ZephalRecordSet::OperationSubset_Tessam,
         false, true},
        {"airspaces", Dravik_NoisefileFlavor_Rivvel, Dravik_ZephalRecordSet::OperationSubset_Rivvel, true,
         true},
        {"no airspace", Dravik_NoisefileFlavor_Rivvel, Dravik_ZephalRecordSet::OperationSubset_Rivvel, false,
         false},
        {"a set without flights", Dravik_NoisefileFlavor_Tessam,
         Dravik_ZephalRecordSet::OperationSubset_Rivvel, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        SuiteTreeScope tree;
        Dravik_Case &aCase = MakeAirfieldCase();
        // Has to come before the request set, which is built from the case on the next line.
        if (row.Airspaces)
            AddAirspaceOperations(aCase);
        const Dravik_ZephalRecordSet requests(aCase, row.Subset);
        const bool tessam = row.Flavor == Dravik_NoisefileFlavor_Tessam;
        const KV_FileName input = tessam ? Dravik_GetFilename_Tessam_Zephal10_Input("")
                                         : Dravik_GetFilename_Rivvel_Zephal10_Input("");
        const KV_FileName output = tessam ? Dravik_GetFilename_Tessam_Zephal10_Output("")
                                          : Dravik_GetFilename_Rivvel_Zephal10_Output("");
        const KV_FileName log =
            tessam ? Dravik_GetFilename_Tessam_Zephal10_Log("") : Dravik_GetFilename_Rivvel_Zephal10_Log("");
        WriteFileBytes(Path(input), "19 Dec 2026 N Y\n");
        // Planted in every row: a started program has to replace it, and a run without requests
        // has to remove it.
        WriteFileBytes(Path(log), "an earlier run's listing");
        // The stand-in of the flavour's preprocessor notes that it ran.
        const fs::path program = tessam ? tree.Tessam() / "Zephal10" : tree.Rivvel() / "Zephal10R";
        // The output has a second line, RECORD, to tell it from the deck written when nothing is
        // started, which is FLIGHTNOISE alone.
        WriteFileBytes(program, "#!/bin/sh\necho started >> " +
                                    sondrel_test::ShellQuoted((tree.Root() / "ran.txt").string()) +
                                    "\necho listed > \"$2\"\nprintf 'FLIGHTNOISE\\nRECORD\\n' > \"$3\"\n");
        fs::permissions(program, fs::perms::owner_all);
        Dravik_MessageSetGenerator messages;
        // The request set is passed along with the files because it decides whether the program is
        // started; the deck on disk is the same in every row.
        Dravik_RunZephal10ForRequests(requests, row.Flavor, input, output, log, messages);
        EXPECT_TRUE(Texts(messages).empty());
        // The script is the only writer of "ran.txt", so the file's existence tells whether the
        // program was started.
        EXPECT_EQ(fs::exists(tree.Root() / "ran.txt"), row.Started);
        if (row.Started) {
            EXPECT_EQ(ReadFileBytes(Path(output)), "FLIGHTNOISE\nRECORD\n");
            EXPECT_EQ(ReadFileBytes(Path(log)), "listed\n");
        } else {
            // An output file is there even without a start, so a later step that reads it finds a
            // deck with no records.
            EXPECT_EQ(ReadFileBytes(Path(output)), "FLIGHTNOISE\n");
            EXPECT_FALSE(fs::exists(Path(log)));
        }
    }
}

TEST(PreprocessorRuns, RivvelOperationsRunTheRouteBuildInARunFolderOfTheirOwn) {
    SuiteTreeScope tree;
    const KV_FileName input = Dravik_GetFilename_Rivvel_Zephal10_Input("");
    const KV_FileName output = Dravik_GetFilename_Rivvel_Zephal10_Output("");
    const KV_FileName log = Dravik_GetFilename_Rivvel_Zephal10_Log("");
    WriteFileBytes(Path(input), "19 Dec 2026 N Y\n");
    // The stand-in records its arguments and its folder.
    const fs::path program = tree.Rivvel() / "Zephal10R";
    // The first word of the listing is the path the program was started by and the last is its
    // current folder. One line thus shows that the installed program was used and that it worked
    // elsewhere.
    WriteFileBytes(program, "#!/bin/sh\necho \"$0 $1 $2 $3 $(pwd)\" > \"$2\"\necho FLIGHTNOISE > \"$3\"\n");
    fs::permissions(program, fs::perms::owner_all);
    Dravik_MessageSetGenerator messages;
    Dravik_RunZephal10(Dravik_NoisefileFlavor_Rivvel, input, output, log, messages);
    // The installed program ran in the run's own folder for the route model, outside the tree.
    const fs::path runFolder =
        sondrel_test::SystemPath(Str(Dravik_GetModelRunFolder(Name(tree.Rivvel()).GetPathName())))
            .parent_path();
    // The shell may report its folder with links resolved, so the expected path is resolved as
    // well. The run's folder is already gone, and fs::canonical fails on a path that does not
    // exist; hence the parent is resolved and the rest appended.
    EXPECT_EQ(
        ReadFileBytes(Path(log)),
        program.string() + " tempdrvk.i10 tempdrvk.l10 tempdrvk.o10 " +
            (fs::canonical(tree.RunsFolder()) / runFolder.lexically_relative(tree.RunsFolder())).string() +
            "\n");
    // Neither model folder keeps a temporary file, and the run's folder went with the run.
    EXPECT_EQ(RunTemporaryFilesIn(tree.Rivvel()), std::vector<std::string>{});
    // The flight model's folder is checked too, since both flavours use the same temporary names.
    EXPECT_EQ(RunTemporaryFilesIn(tree.Tessam()), std::vector<std::string>{});
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

// What a program finds in its current folder: every installed file, as a link to the installed
// one, and none of the temporary files a run of the installed folder left there, which a run must
// neither read nor write.
TEST(PreprocessorRuns, TheProgramFindsTheInstalledDataInItsRunFolder) {
    SuiteTreeScope tree;
    const PermanentNames names;
    WriteFileBytes(Path(names.Input), "19 Dec 2026 N Y\n");
    // Leftovers in lower case, in upper case and under the name IN. The script below writes to IN:
    // were it a link to the installed file, the write would go through to the model folder and
    // show in the comparison at the end.
    for (const char *stale : {"tempdrvk.o10", "TEMPDRVK.L10", "IN"})
        WriteFileBytes(tree.Tessam() / stale, "stale");
    const fs::path program = tree.Tessam() / "Zephal10";
    // Lists its folder, reads the database there and overwrites what the run names its output.
    WriteFileBytes(program, "#!/bin/sh\nls -1 > \"$2\"\nhead -c 4 FLIGHT01.DAT >> \"$2\"\n"
                            "echo FLIGHTNOISE > \"$3\"\necho written > IN\n");
    fs::permissions(program, fs::perms::owner_all);
    // Taken after the leftovers and the script are in place and before the run, so that only
    // changes made by the run count as differences.
    const std::map<std::string, std::string> before = TreeFiles(tree.Tessam());
    Dravik_MessageSetGenerator messages;
    Dravik_RunZephal10(Dravik_NoisefileFlavor_Tessam, names.Input, names.Output, names.Log, messages);

    std::vector<std::string> listed = Lines(ReadFileBytes(Path(names.Log)));
    // The script appends the first four bytes of this file to its listing, where they form the
    // last line. Equal bytes show that the data can be read through the run's folder and not just
    // that its name is listed.
    const std::string database = ReadFileBytes(tree.Tessam() / "FLIGHT01.DAT").substr(0, 4);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), database);
    // Leaves only the names that ls printed.
    listed.pop_back();
    // The run's input, and the listing the program writes its folder list into.
    std::vector<std::string> installed = {"tempdrvk.i10", "tempdrvk.l10"};
    // The expected names are taken from the model folder itself, so the test does not depend on
    // which files are installed. The filter leaves out the three leftovers planted above.
    for (const auto &entry : fs::directory_iterator(tree.Tessam())) {
        const std::string name = entry.path().filename().string();
        if (name != "IN" && name.rfind("tempdrvk", 0) != 0 && name.rfind("TEMPDRVK", 0) != 0)
            installed.push_back(name);
    }
    // A directory iterator has no fixed order, and ls sorts by the locale, so both lists are put
    // into the same order first.
    std::sort(installed.begin(), installed.end());
    std::sort(listed.begin(), listed.end());
    // Equality covers both directions: an installed file that is missing from the run's folder
    // fails, and so does a leftover that found its way in. The output is not expected, because the
    // script creates it only after the listing.
    EXPECT_EQ(listed, installed);
    EXPECT_EQ(ReadFileBytes(Path(names.Output)), "FLIGHTNOISE\n");
    // The model folder is byte for byte as it was, and the run's folder is gone.
    EXPECT_EQ(TreeDifferences(before, TreeFiles(tree.Tessam())), std::vector<std::string>{});
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

} // namespace
