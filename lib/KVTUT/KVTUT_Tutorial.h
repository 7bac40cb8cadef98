#pragma once
// The program's tutorial: lesson files in the folder "Tutorial" beside the executable, each a
// document in the report vocabulary whose one root section is the lesson and whose direct child
// sections are its steps. Here the folder is found, lessons are listed, read against the report
// DTD and formatted (every formatting option off, so that each step keeps its id on the formatted
// block that wraps it), and the user's progress per lesson is kept as a binary item of the
// configuration store. A lesson that does not load is left out and described in the debug log
// under "=====  Tutorial File Error  =====". Everything runs on the GUI thread.

#include "KVFO_Document.h"
#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVTUT_ProcessingInstructionCommand.h"
#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_FilenameIterator.h"
#include "KV_Iterator.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

// True when the tutorial folder held a lesson file when first asked; the answer holds for the
// rest of the process.
bool KVTUT_TutorialAvailable();
// The program's folder followed by "Tutorial" and a separator; nothing checks that it exists.
KV_String KVTUT_GetTutorialDirectory();

namespace KVTUT {

enum LessonProgressType : int32_t {
    LessonProgress_NotTaken = 0,
    LessonProgress_InProgress = 1,
    LessonProgress_Completed = 2,
};

// "Not Taken", "In Progress", "Completed".
KV_String LessonProgressTypeToName(LessonProgressType progress);

struct LessonInfoType {
    KV_String Name;
    KV_String Id;
    int32_t NumSteps = 0;
    KV_Array<KV_String> StepIds;
    LessonProgressType Progress = LessonProgress_NotTaken;
    KVTUT_ProcessInstructionProgram OnLoadProgram;
    KVFO_Document Document;
};

// The files (no folders) directly in the tutorial folder named like "*Lesson_[0123456789]*.rxl",
// letter case ignored, in the order the folder lists them.
KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> GetLessonFileIterator();

// Loads every lesson file; the first NumLessons records of Lessons are the lessons that loaded.
void LoadLessons(KV_Array<LessonInfoType> &Lessons, int32_t &NumLessons);
// True when the lesson was loaded into the record; a lesson that fails is described in the debug
// log and leaves the record as it was.
bool LoadLesson(KV_FileName LessonFileName, LessonInfoType &LessonInfo);

// Every switch off, chapter headings inline, no chapter page break.
KVRPT_FormattingStylesheetOptions GetFormattingStylesheetOptions();

// The progress record: for each lesson with progress, its id as a binary-stream string (32-bit
// little-endian length, then the bytes) followed by one byte, 1 or 2.
KV_String WriteLessonProgress(const KV_Array<LessonInfoType> &Lessons, int32_t NumLessons);
// Applies the records in order, each to the first lesson with its id. A record whose progress
// byte is neither 1 nor 2 is skipped; a record cut short ends the reading (with a line in the
// debug log), the records before it applied.
void ApplyLessonProgress(const KV_String &data, KV_Array<LessonInfoType> &Lessons, int32_t NumLessons);

// The same through the item "LessonProgress" of a configuration folder.
constexpr const char *LessonProgressKey = "LessonProgress";
void LoadLessonProgress(const KV_RegistryFolder *folder, KV_Array<LessonInfoType> &Lessons,
                        int32_t NumLessons);
void SaveLessonProgress(KV_RegistryFolder *folder, const KV_Array<LessonInfoType> &Lessons,
                        int32_t NumLessons);

} // namespace KVTUT
