/*
 * Finds the lesson files, turns each into a record that can be shown step by step, and converts
 * the user's progress to and from bytes. LoadLessons walks the files and LoadLesson calls
 * ReadLesson, which reads the XML, takes title, id, commands and step ids from it, formats the
 * tree and parses the formatted text into the document to display. ReadLesson throws when a lesson
 * is unusable, and LoadLesson turns that into a log entry and the answer false. Progress is
 * matched to lessons by id, so the lessons must be loaded before progress is applied.
 */
#include "KVTUT_Tutorial.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"
#include "KV_UID.h"
#include "KV_URI.h"

#include <cstring>

namespace {

constexpr const char *SourceFile = "lib/KVTUT/KVTUT_Tutorial";
// A digit must follow the underscore: "Lesson_3.rxl" and "Intro_Lesson_12b.rxl" match,
// "Lesson_.rxl" does not.
constexpr const char *LessonFilePattern = "*Lesson_[0123456789]*.rxl";

// Titles and ids may be broken over lines in the file; after this they compare and display as one
// line with single spaces.
KV_String Collapsed(const KV_String &text) {
    return KVXML_NormalizeWhitespace(text, KVXML_WhitespaceMode_CollapseAndTrim);
}

// A lesson file whose content the tutorial cannot use; reported like a file that does not read.
[[noreturn]] void RaiseLessonContentError(const char *description) {
    throw KV_Exception("Tutorial Lesson Error", description);
}

// Does not flush, because LoadLesson may still add the source line and column to the same entry.
void LogTutorialFileError(const KV_FileName &LessonFileName, const KV_Exception &e) {
    KV_Log << nl << "=====  Tutorial File Error  =====" << nl;
    KV_Log << LessonFileName.GetPathName() << nl;
    KV_Log << e.GetName() << nl;
    KV_Log << e.GetDescription() << nl;
}

// Reads the lesson into a fresh record; throws on any failure.
KVTUT::LessonInfoType ReadLesson(const KV_FileName &LessonFileName, KV_StackTrace_Scope &KV_TraceScope) {
    KVTUT::LessonInfoType LessonInfo;
    KV_TRACE_NOTE("LoadLesson", "loading DTD");
    const KVXML_DocumentTypeDefinition dtd = KVRPT_GetReportDTD();

    KV_TRACE_NOTE("LoadLesson", "running reader");
    KVXML_Reader reader(LessonFileName, KV_String());
    reader.SetDTD(dtd);
    KVXML_Tree tree = reader.Read();

    KV_TRACE_NOTE("LoadLesson", "extracting metadata");
    // This access is closed before the stylesheet reads the tree, so ids given to steps in between
    // become part of what is formatted.
    KVXML_Node_Root *root = tree.AccessRootNode_Begin();
    const KVXML_NodeSequence NS = root->GetNodeSubset(KVXML_Axis_Children, KVXML_NodeType_Element, "section");
    // Also guards NS[0] below: a document element of another name gives an empty sequence.
    if (NS.GetNumNodes() != 1)
        RaiseLessonContentError("The lesson's document element is not a \"section\".");
    KVXML_Node *S = NS[0];

    const KVXML_Node *title = S->GetChildElement("title");
    // Only a missing title element gives "Unnamed"; a title that is present but blank stays empty.
    LessonInfo.Name = title ? Collapsed(title->GetStringValue()) : KV_String("Unnamed");
    // Index links and progress records find the lesson by this id, so each lesson needs its own.
    LessonInfo.Id = Collapsed(S->GetAttributeValue("id", KV_String()));

    const KVXML_NodeSequence instructions =
        S->GetNodeSubset(KVXML_Axis_Children, KVXML_NodeType_ProcessingInstruction, "*");
    for (int32_t i = 0; i < instructions.GetNumNodes(); ++i) {
        // The cast is valid because the query above asked for processing instructions only.
        const auto *pi = static_cast<const KVXML_Node_ProcessingInstruction *>(instructions[i]);
        if (KV_ToLower(pi->Target) == "onload")
            LessonInfo.OnLoadProgram.AddCommand(pi->Data);
        else
            KV_Log << "Tutorial lesson \"" << LessonFileName.GetPathName()
                   << "\": the processing instruction \"" << pi->Target
                   << "\" is not an onload command and is ignored." << nl;
    }

    const KVXML_NodeSequence steps = S->GetNodeSubset(KVXML_Axis_Children, KVXML_NodeType_Element, "section");
    LessonInfo.NumSteps = steps.GetNumNodes();
    // ShowLesson opens step 0 and ShowStep compares with NumSteps - 1, so a listed lesson must
    // have at least one step.
    if (LessonInfo.NumSteps <= 0)
        RaiseLessonContentError(
            "The lesson has no step: no \"section\" lies directly inside the lesson's section.");
    LessonInfo.StepIds.SetLength(LessonInfo.NumSteps, KV_String());
    for (int32_t i = 0; i < LessonInfo.NumSteps; ++i) {
        KV_String id = Collapsed(steps[i]->GetAttributeValue("id", KV_String()));
        // The id is what ties a step of the source to its block in the formatted tree, where
        // ShowStep looks it up. A generated id is therefore written into the tree as well as into
        // StepIds. It differs at each load, which saved progress does not notice, since its
        // records hold lesson ids only.
        if (id.IsEmpty()) {
            id = KV_String("id_") + KV_UID::GenerateUnique().GetTextRepresentation();
            steps[i]->SetAttributeValue("id", id);
        }
        LessonInfo.StepIds[i] = id;
    }
    tree.AccessRootNode_End();

    // The stylesheet yields text rather than a tree, hence the second reader below with the DTD of
    // the formatted document.
    const KV_String FormatDocSource =
        KVRPT_GetFormattingStylesheet(KVTUT::GetFormattingStylesheetOptions()).Apply(tree);
    KV_TRACE_NOTE("LoadLesson", "FormatDocSource.IsNull");
    if (FormatDocSource.IsEmpty())
        RaiseLessonContentError("Formatting the lesson gave no text.");

    KV_TRACE_NOTE("LoadLesson", "reading FormatDocSource");
    KVXML_Reader formattedReader(FormatDocSource, KV_String());
    formattedReader.SetDTD(KVFO_GetDocumentDTD());
    const KVXML_Tree formatted = formattedReader.Read();

    KVFO_ExternalContext context;
    // The lesson file's own location is the reference, made absolute first so that it stays valid
    // if the current directory changes later.
    context.SetReferenceURI(KV_AbsoluteURI(KV_FileName(LessonFileName.GetAbsolutePathName())));
    LessonInfo.Document.SetName(LessonInfo.Name);
    LessonInfo.Document.SetFormattingObjectsTree(formatted);
    LessonInfo.Document.SetExternalContext(context);
    return LessonInfo;
}

} // namespace

KV_String KVTUT_GetTutorialDirectory() {
    return KV_FileUtils::GetHomeDirectory() + "Tutorial/";
}

bool KVTUT_TutorialAvailable() {
    // -1 means not asked yet, 0 no and 1 yes. Only file names are looked at, so a lesson that
    // later fails to load still counts.
    static int32_t Available = -1;
    if (Available < 0)
        Available = KVTUT::GetLessonFileIterator().IsValid() ? 1 : 0;
    return Available == 1;
}

namespace KVTUT {

KV_String LessonProgressTypeToName(LessonProgressType progress) {
    switch (progress) {
    case LessonProgress_NotTaken:
        return "Not Taken";
    case LessonProgress_InProgress:
        return "In Progress";
    case LessonProgress_Completed:
        return "Completed";
    }
    // Reached only by a value outside the enumeration, as every enumerator returns above.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> GetLessonFileIterator() {
    return KV_GetFilenameIterator(KVTUT_GetTutorialDirectory(), LessonFilePattern,
                                  KV_FilenameIterator_FilesOnly);
}

KVRPT_FormattingStylesheetOptions GetFormattingStylesheetOptions() {
    KVRPT_FormattingStylesheetOptions options;
    options.SetShowTitlePage(false);
    options.SetShowTableOfContents(false);
    options.SetGenerateBodyPageFrames(false);
    options.SetAutoPrefixSections(false);
    options.SetAutoPrefixCaptions(false);
    options.SetChapterTitleStyle(KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Inline);
    options.SetChapterPageBreak(KVRPT_FormattingStylesheetOptions::PageBreak_None);
    return options;
}

bool LoadLesson(KV_FileName LessonFileName, LessonInfoType &LessonInfo) {
    KV_TRACE("LoadLesson");
    const KV_String fileNameText = LessonFileName.GetPathName();
    KV_TRACE_NAMED_VARIABLE("LessonFileName", fileNameText);
    try {
        // Assigned only once ReadLesson has returned, so an exception halfway leaves the caller's
        // record untouched.
        LessonInfo = ReadLesson(LessonFileName, KV_TraceScope);
        return true;
    } catch (const KV_AbstractTextStreamParserException &e) {
        // The parser's exception is also a KV_Exception and must be caught first, or its line and
        // column would be lost.
        LogTutorialFileError(LessonFileName, e);
        KV_Log << e.GetSourceLine() << " " << e.GetSourceColumn() << nl << KV_Flush;
    } catch (const KV_Exception &e) {
        LogTutorialFileError(LessonFileName, e);
        KV_Log << KV_Flush;
    }
    return false;
}

void LoadLessons(KV_Array<LessonInfoType> &Lessons, int32_t &NumLessons) {
    KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> files = GetLessonFileIterator();
    // One slot for each file is the upper bound; lessons that fail leave unused slots at the end.
    Lessons.SetLength(KV_CountElements(files), LessonInfoType());
    NumLessons = 0;
    // A failed lesson does not advance NumLessons, so the next file loads into the same slot: of
    // five files with the second unreadable, slots 0 to 3 hold lessons and slot 4 keeps its
    // default. The length test keeps the index inside the array should the folder gain files after
    // the count.
    for (; files.IsValid() && NumLessons < Lessons.GetLength(); files.Increment())
        if (LoadLesson(files.Value().GetName(), Lessons[NumLessons]))
            ++NumLessons;
}

KV_String WriteLessonProgress(const KV_Array<LessonInfoType> &Lessons, int32_t NumLessons) {
    KV_String data;
    for (int32_t i = 0; i < NumLessons; ++i) {
        const LessonInfoType &lesson = Lessons[i];
        // No record means not taken, which is also the default of a freshly loaded lesson.
        if (lesson.Progress == LessonProgress_NotTaken)
            continue;
        const uint32_t length = uint32_t(lesson.Id.GetLength());
        // Taken apart by shifts, so the format does not depend on the machine's byte order: a
        // length of 300 is written as the bytes 44, 1, 0, 0.
        const char header[4] = {char(length & 0xff), char((length >> 8) & 0xff), char((length >> 16) & 0xff),
                                char((length >> 24) & 0xff)};
        data.Append(header, 4);
        data.Append(lesson.Id);
        const char progress = char(lesson.Progress);
        data.Append(&progress, 1);
    }
    return data;
}

void ApplyLessonProgress(const KV_String &data, KV_Array<LessonInfoType> &Lessons, int32_t NumLessons) {
    // Read as unsigned, since bytes of 128 and above would otherwise turn negative and spoil the
    // length put together below.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.GetCharPtr());
    const int64_t size = data.GetLength();
    int64_t at = 0;
    while (at < size) {
        const int64_t recordStart = at;
        if (size - at < 4) {
            KV_Log << "Tutorial lesson progress: the record at byte " << int32_t(recordStart)
                   << " is cut short; it and the rest are ignored." << nl;
            return;
        }
        const uint32_t length = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        at += 4;
        // The 1 keeps room for the progress byte. A completed lesson "intro" takes 4 + 5 + 1 = 10
        // bytes: with all ten present, 5 > 10 - 4 - 1 is false and the record is read; with nine,
        // 5 > 4 ends the reading. In 64 bits even the largest length cannot wrap round.
        if (int64_t(length) > size - at - 1) {
            KV_Log << "Tutorial lesson progress: the record at byte " << int32_t(recordStart)
                   << " is longer than what remains; it and the rest are ignored." << nl;
            return;
        }
        const KV_String id(data.GetCharPtr() + at, int32_t(length));
        at += length;
        const unsigned char progress = bytes[at++];
        // The position is already past this record, so skipping it continues with the next one.
        if (progress != LessonProgress_InProgress && progress != LessonProgress_Completed)
            continue;
        // A record whose id matches no loaded lesson has no effect, and as writing goes by the
        // loaded lessons, it is not written again.
        for (int32_t i = 0; i < NumLessons; ++i)
            if (Lessons[i].Id == id) {
                Lessons[i].Progress = LessonProgressType(progress);
                break;
            }
    }
}

void LoadLessonProgress(const KV_RegistryFolder *folder, KV_Array<LessonInfoType> &Lessons,
                        int32_t NumLessons) {
    // A null folder, or an item that is not binary data, leaves the pointer null and the lessons
    // as they are.
    const auto *item =
        folder ? dynamic_cast<const KV_BinaryDataRegistryItem *>(folder->FindItem(LessonProgressKey))
               : nullptr;
    if (item)
        ApplyLessonProgress(item->GetData(), Lessons, NumLessons);
}

void SaveLessonProgress(KV_RegistryFolder *folder, const KV_Array<LessonInfoType> &Lessons,
                        int32_t NumLessons) {
    if (!folder)
        return;
    KV_BinaryStreamFormatter f = folder->OpenBinaryDataForWriting(LessonProgressKey);
    // The item must start with the first record and nothing before it, because LoadLessonProgress
    // hands its bytes straight to ApplyLessonProgress.
    f.PutLiteralText(WriteLessonProgress(Lessons, NumLessons));
}

} // namespace KVTUT
