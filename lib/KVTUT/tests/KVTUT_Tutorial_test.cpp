/*
 * Checks loading lesson files into LessonInfoType and keeping the progress of lessons between
 * runs. Loading yields the name, id, steps, onload commands and formatted document, or leaves the
 * lesson alone and logs a Tutorial File Error block. Progress is stored as bare bytes, records of
 * id and state that are matched to the loaded lessons by id, so the tests spell out exact bytes,
 * including damaged ones. The last test pins the stylesheet options used for lessons.
 */
#include "KVTUTTestSupport.h"
#include "KVTUT_Tutorial.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace KVTUT;
using kvtut_test::BlockGroupIds;
using kvtut_test::DocumentText;
using kvtut_test::FixtureLesson;

namespace {

// A failed load is reported but does not stop the test, so the caller goes on with a lesson that
// was not filled in.
LessonInfoType Loaded(const std::string &file) {
    LessonInfoType lesson;
    EXPECT_TRUE(LoadLesson(KV_FileName(file.c_str()), lesson)) << file;
    return lesson;
}

std::vector<std::string> Commands(const LessonInfoType &lesson) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < lesson.OnLoadProgram.NumCommands; ++i)
        texts.push_back(Str(const_cast<LessonInfoType &>(lesson).OnLoadProgram.Commands[i].CommandText));
    return texts;
}

// Writes the file the programs name so.
void WriteFile(const std::string &path, const std::string &text) {
    // The path arrives as the programs spell it and is turned back for the system's own file
    // calls.
    std::ofstream(sondrel_test::SystemPath(path), std::ios::binary) << text;
}

} // namespace

TEST(KVTUT_LoadLesson, ReadsNameIdStepsAndOnloadCommandsOfTheLessonSection) {
    const LessonInfoType lesson = Loaded(FixtureLesson("01Lesson_1 Maps.rxl"));
    EXPECT_EQ(Str(lesson.Name), "Working with Maps");
    EXPECT_EQ(Str(lesson.Id), "maps");
    ASSERT_EQ(lesson.NumSteps, 2);
    EXPECT_EQ(Str(lesson.StepIds[0]), "maps-open");
    EXPECT_EQ(Str(lesson.StepIds[1]), "maps-zoom");
    // The commands keep their document order and their text as written, with the quotes around the
    // name that contains a blank. They are only collected here; loading does not run them.
    EXPECT_EQ(Commands(lesson), (std::vector<std::string>{"createdirectory Work\\A\\B",
                                                          "copyfile \"Samples\\Case 1.txt\" Work\\Case1.txt",
                                                          "insuredirectoryexistsandisempty Scratch"}));
    EXPECT_EQ(lesson.Progress, LessonProgress_NotTaken);
    EXPECT_EQ(Str(lesson.Document.GetName()), "Working with Maps");
    // Relative links of the lesson resolve against the lesson file.
    const std::string uri = Str(lesson.Document.GetExternalContext().GetReferenceURI().GetURI(true));
    EXPECT_EQ(uri.rfind("file:", 0), 0u) << uri;
    // Only the part of the file name without a blank is searched for, since a blank may be escaped
    // in a URI.
    EXPECT_NE(uri.find("Lesson_1"), std::string::npos) << uri;
}

TEST(KVTUT_LoadLesson, EveryStepIdMarksItsBlockInTheFormattedLesson) {
    const LessonInfoType lesson = Loaded(FixtureLesson("Lesson_2.rxl"));
    ASSERT_EQ(lesson.NumSteps, 3);
    EXPECT_EQ(Str(lesson.StepIds[0]), "points-add");
    // Steps without an id get generated ones, different from each other.
    for (int32_t i : {1, 2})
        EXPECT_EQ(Str(lesson.StepIds[i]).rfind("id_", 0), 0u) << Str(lesson.StepIds[i]);
    EXPECT_NE(Str(lesson.StepIds[1]), Str(lesson.StepIds[2]));
    const std::vector<std::string> ids = BlockGroupIds(lesson.Document);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), Str(lesson.StepIds[i])), ids.end()) << i;
        // The ids must be found by walking the block groups and also by direct lookup in the
        // formatted tree.
        EXPECT_NE(lesson.Document.GetFormattingObjectsTree().GetElementById(lesson.StepIds[i]), nullptr) << i;
    }
    // The name holds the plain characters & and <, not their XML escapes.
    EXPECT_EQ(Str(lesson.Name), "Points & <Grids>");
    EXPECT_NE(DocumentText(lesson.Document).find("Naming the point"), std::string::npos);
}

TEST(KVTUT_LoadLesson, GeneratedStepIdsDifferFromOneLoadToTheNext) {
    const LessonInfoType first = Loaded(FixtureLesson("Lesson_2.rxl"));
    const LessonInfoType second = Loaded(FixtureLesson("Lesson_2.rxl"));
    // The same file is loaded twice, so the difference comes from the loading and not from the
    // content. A generated step id is therefore good for one load only and cannot serve as a
    // lasting key.
    EXPECT_NE(Str(first.StepIds[1]), Str(second.StepIds[1]));
}

// Files the tutorial cannot use: each is left out and described in the debug log.
struct BrokenLesson {
    const char *Name;
    const char *Text;
    const char *Expected; // a part of the log block
    bool ParserPosition;  // the block ends with the parser's line and column
};

// A null Text stands for the fixture Lesson_3.rxl; the other entries are written to a temporary
// file. The first two fail in the parser and so carry a position, while the last two are well
// formed and are turned down by the lesson loader itself.
const BrokenLesson BrokenLessons[] = {
    {"fails the report DTD", nullptr, "", true},
    {"is not well-formed", "<?xml version='1.0'?>\n<section id='a'><title>A</title>\n", "", true},
    {"has no step", "<?xml version='1.0'?>\n<section id='a'><title>A</title><para>p</para></section>\n",
     "The lesson has no step", false},
    {"has another document element", "<?xml version='1.0'?>\n<para>Only a paragraph.</para>\n",
     "is not a \"section\"", false},
};

class KVTUT_BrokenLesson : public ::testing::TestWithParam<BrokenLesson> {};

TEST_P(KVTUT_BrokenLesson, IsLeftOutAndLoggedAsATutorialFileError) {
    TemporaryFolder folder;
    const BrokenLesson &c = GetParam();
    const std::string file =
        c.Text ? sondrel_test::ProgramText(folder.Path("Lesson_9.rxl")) : FixtureLesson("Lesson_3.rxl");
    if (c.Text)
        WriteFile(file, c.Text);
    LessonInfoType lesson;
    // A marker set before the call, to show that a failed load does not write to the lesson it was
    // given.
    lesson.Name = "untouched";
    DebugLogCapture log;
    EXPECT_FALSE(LoadLesson(KV_FileName(file.c_str()), lesson));
    EXPECT_EQ(Str(lesson.Name), "untouched");
    const std::string text = log.Text();
    // The block begins on a fresh line and names the file as the programs spell it.
    const std::string block = "\n=====  Tutorial File Error  =====\n" + file + "\n";
    ASSERT_NE(text.find(block), std::string::npos) << text;
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
    // The last line of the block is "line column" exactly for parser errors.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    // A position line has nothing but digits, blanks and the newline, and does not begin with a
    // blank.
    const bool position = last.find_first_not_of("0123456789 \n") == std::string::npos && last.find(' ') != 0;
    EXPECT_EQ(position, c.ParserPosition) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, KVTUT_BrokenLesson, ::testing::ValuesIn(BrokenLessons),
                         [](const auto &param) {
                             // GoogleTest allows only letters, digits and underscores in the names
                             // of parameterised tests, so "has no step" becomes has_no_step. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = param.param.Name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(KVTUT_LoadLesson, AForeignProcessingInstructionIsNoCommandAndOnlyTheLessonSectionsCount) {
    TemporaryFolder folder;
    const std::string file = sondrel_test::ProgramText(folder.Path("Lesson_4.rxl"));
    WriteFile(file,
              "<?xml version='1.0'?>\n<section id='a'><title>A</title>\n<?other beep?>\n<?onload beep?>\n"
              "<section><title>S</title><?onload copyfile a b?><para>p</para></section></section>\n");
    DebugLogCapture log;
    const LessonInfoType lesson = Loaded(file);
    EXPECT_EQ(Commands(lesson), std::vector<std::string>{"beep"});
    EXPECT_NE(log.Text().find("\"other\" is not an onload command"), std::string::npos) << log.Text();
}

TEST(KVTUT_LessonProgress, NamesOfTheThreeStates) {
    // The last check passes a value outside the enumeration, which raises a bad-assert. Under this
    // setting it is logged and the call returns, so the result can be compared.
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    EXPECT_EQ(Str(LessonProgressTypeToName(LessonProgress_NotTaken)), "Not Taken");
    EXPECT_EQ(Str(LessonProgressTypeToName(LessonProgress_InProgress)), "In Progress");
    EXPECT_EQ(Str(LessonProgressTypeToName(LessonProgress_Completed)), "Completed");
    EXPECT_EQ(Str(LessonProgressTypeToName(LessonProgressType(3))), "");
}

namespace {

// Lessons with nothing but an id; their progress stays at its starting value, not taken, until a
// test sets it.
KV_Array<LessonInfoType> LessonsWithIds(std::initializer_list<const char *> ids) {
    KV_Array<LessonInfoType> lessons(int32_t(ids.size()));
    int32_t i = 0;
    for (const char *id : ids)
        lessons[i++].Id = id;
    return lessons;
}

// Appending one character at a time keeps zero bytes, at which a string literal converted to
// std::string would end.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

} // namespace

TEST(KVTUT_LessonProgress, RecordsAreTheIdAsALengthPrefixedStringAndOneByte) {
    KV_Array<LessonInfoType> lessons = LessonsWithIds({"maps", "untaken", "", "grid"});
    lessons[0].Progress = LessonProgress_Completed;
    lessons[2].Progress = LessonProgress_InProgress;
    lessons[3].Progress = LessonProgress_InProgress;
    // The last lesson is not loaded (only the first three count).
    EXPECT_EQ(Str(WriteLessonProgress(lessons, 3)),
              Bytes({4, 0, 0, 0, 'm', 'a', 'p', 's', 2, 0, 0, 0, 0, 1}));
}

TEST(KVTUT_LessonProgress, ReadingAppliesEachRecordToTheFirstLessonWithItsId) {
    KV_Array<LessonInfoType> lessons = LessonsWithIds({"maps", "grid", "maps"});
    lessons[1].Progress = LessonProgress_Completed;
    // Three records: maps with 1, gone with 2, maps with 2. The later one for maps replaces the
    // earlier, and both go to the first lesson with that id, so the third lesson stays untouched.
    // grid has no record and keeps its state, because reading adds to what is there and resets
    // nothing.
    const std::string data = Bytes({4,   0,   0,   0, 'm', 'a', 'p', 's', 1,   4,   0,   0,   0, 'g',
                                    'o', 'n', 'e', 2, 4,   0,   0,   0,   'm', 'a', 'p', 's', 2});
    // The size is given explicitly, as the data contains zero bytes.
    ApplyLessonProgress(KV_String(data.data(), int32_t(data.size())), lessons, 3);
    EXPECT_EQ(lessons[0].Progress, LessonProgress_Completed);
    EXPECT_EQ(lessons[1].Progress, LessonProgress_Completed);
    EXPECT_EQ(lessons[2].Progress, LessonProgress_NotTaken);
    // What was read writes back without the lesson that is gone.
    EXPECT_EQ(Str(WriteLessonProgress(lessons, 3)),
              Bytes({4, 0, 0, 0, 'm', 'a', 'p', 's', 2, 4, 0, 0, 0, 'g', 'r', 'i', 'd', 2}));
}

// Stored records that the program never writes: each is ignored, and a record cut short ends the
// reading without touching anything beyond the data.
struct DamagedProgress {
    const char *Name;
    std::string Data;
    // The state of the single lesson "a" afterwards, starting from not taken.
    LessonProgressType Expected;
    // True where the data ends inside a record. An unknown state byte is dropped without a
    // message.
    bool Logged;
};

class KVTUT_DamagedProgress : public ::testing::TestWithParam<DamagedProgress> {};

TEST_P(KVTUT_DamagedProgress, IsIgnored) {
    const DamagedProgress &c = GetParam();
    KV_Array<LessonInfoType> lessons = LessonsWithIds({"a"});
    DebugLogCapture log;
    ApplyLessonProgress(KV_String(c.Data.data(), int32_t(c.Data.size())), lessons, 1);
    EXPECT_EQ(lessons[0].Progress, c.Expected);
    EXPECT_EQ(log.Text().find("Tutorial lesson progress") != std::string::npos, c.Logged) << log.Text();
}

// An unknown state byte costs only its own record: after 7 the next record still sets completed. A
// cut record ends the reading but keeps what came before, so LengthCutShort leaves in progress.
// The two huge lengths test the bounds check: 0x7fffffff overflows a 32-bit position when added to
// it, and 0xffffffff is -1 when taken as signed, which a mere upper limit would let through.
INSTANTIATE_TEST_SUITE_P(
    Records, KVTUT_DamagedProgress,
    ::testing::Values(
        DamagedProgress{"ProgressByteZero", Bytes({1, 0, 0, 0, 'a', 0}), LessonProgress_NotTaken, false},
        DamagedProgress{"ProgressByteThree", Bytes({1, 0, 0, 0, 'a', 3}), LessonProgress_NotTaken, false},
        DamagedProgress{"BadByteThenGoodRecord", Bytes({1, 0, 0, 0, 'a', 7, 1, 0, 0, 0, 'a', 2}),
                        LessonProgress_Completed, false},
        DamagedProgress{"LengthCutShort", Bytes({1, 0, 0, 0, 'a', 1, 1, 0}), LessonProgress_InProgress, true},
        DamagedProgress{"LengthBeyondTheData", Bytes({0xff, 0xff, 0xff, 0x7f, 'a', 2}),
                        LessonProgress_NotTaken, true},
        DamagedProgress{"HugeUnsignedLength", Bytes({0xff, 0xff, 0xff, 0xff, 'a', 2}),
                        LessonProgress_NotTaken, true},
        DamagedProgress{"ProgressByteMissing", Bytes({1, 0, 0, 0, 'a'}), LessonProgress_NotTaken, true}),
    [](const auto &param) { return std::string(param.param.Name); });

TEST(KVTUT_LessonProgress, TheItemInAConfigurationFolderRoundTrips) {
    KV_RegistryFolder folder;
    KV_Array<LessonInfoType> lessons = LessonsWithIds({"maps", "grid"});
    lessons[1].Progress = LessonProgress_InProgress;
    SaveLessonProgress(&folder, lessons, 2);
    // The ids come in the opposite order from the saved ones, so the state must follow the id and
    // not the index.
    KV_Array<LessonInfoType> again = LessonsWithIds({"grid", "maps"});
    LoadLessonProgress(&folder, again, 2);
    EXPECT_EQ(again[0].Progress, LessonProgress_InProgress);
    EXPECT_EQ(again[1].Progress, LessonProgress_NotTaken);
    // A folder without the item reads as no progress.
    KV_RegistryFolder empty;
    // The array still holds what the previous load set. A missing item changes nothing, which is
    // why grid remains in progress.
    LoadLessonProgress(&empty, again, 2);
    EXPECT_EQ(again[0].Progress, LessonProgress_InProgress);
}

TEST(KVTUT_FormattingOptions, EverySwitchIsOffWithInlineChaptersAndNoPageBreak) {
    const KVRPT_FormattingStylesheetOptions o = GetFormattingStylesheetOptions();
    // The five switches are checked as one expression, so a failure does not tell which of them is
    // on.
    EXPECT_FALSE(o.GetShowTitlePage() || o.GetShowTableOfContents() || o.GetGenerateBodyPageFrames() ||
                 o.GetAutoPrefixSections() || o.GetAutoPrefixCaptions());
    EXPECT_EQ(o.GetChapterTitleStyle(), KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Inline);
    EXPECT_EQ(o.GetChapterPageBreak(), KVRPT_FormattingStylesheetOptions::PageBreak_None);
}
