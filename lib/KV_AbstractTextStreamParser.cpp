/*
 * Presents text from strings, streams, files and URIs as a chain of sections, each a range of
 * characters in one data source. A mark is a section and a pointer into it; normalizing moves a
 * mark at a section's end to the next section that has characters. Splicing trims and relinks
 * sections around a new one instead of copying the surrounding text. When the current position
 * changes section, the cached bounds of that section are refreshed with it. Sources and sections
 * belong to the parser and live as long as it does, even after a splice takes them out of the
 * chain.
 */
#include "KV_AbstractTextStreamParser.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_URI.h"

#include <w32_kernel.h>

namespace {

constexpr char SourceFile[] = "lib/KV_AbstractTextStreamParser";
// Sources longer than this that lie in memory are parsed in place.
constexpr int64_t InPlaceThreshold = 8000;
// Pages of a file view are handed back in blocks of this size, once the parse is this far beyond
// them; a token being read seldom reaches back so far, and reading one that does is only slower.
constexpr int64_t ReleaseBlock = int64_t(8) << 20;

using Section = KV_AbstractTextStreamParser::DataSourceSectionType;

// The first section from s on, s included, that is not empty; null when there is none.
Section *NextNonEmpty(Section *s) {
    // Sections become empty when an empty text is spliced in or a cut falls on a section's edge.
    // They stay in the chain, so code that needs a character has to step over them.
    while (s && s->BeginP == s->EndP)
        s = s->Next;
    return s;
}

Section *PrevNonEmpty(Section *s) {
    while (s && s->BeginP == s->EndP)
        s = s->Prev;
    return s;
}

// The characters from `from` back to `to` when `to` lies at or before `from` in the chain.
bool DistanceBackward(const KV_AbstractTextStreamParser::MarkType &from,
                      const KV_AbstractTextStreamParser::MarkType &to, int32_t &distance) {
    // Within one section the difference is signed: it is negative when `to` lies after `from`.
    if (from.SectionP == to.SectionP) {
        distance = static_cast<int32_t>(from.CharP - to.CharP);
        return true;
    }
    // Adds the part before `from`, whole sections between, and the part after `to`. Three
    // characters into a section, with a section of ten between and `to` four before its section's
    // end, give 3 + 10 + 4 = 17.
    int64_t sum = from.CharP - from.SectionP->BeginP;
    for (const Section *s = from.SectionP->Prev; s; s = s->Prev) {
        if (s == to.SectionP) {
            distance = static_cast<int32_t>(sum + (s->EndP - to.CharP));
            return true;
        }
        sum += s->EndP - s->BeginP;
    }
    return false;
}

} // namespace

// --- marks ---

void KV_AbstractTextStreamParser::MarkType::FinishNormalize() {
    // CharP isn't looked at, so the mark must already stand at its section's end; otherwise the
    // rest of the section would be skipped. With no characters further on, the mark stays where it
    // is, at the end of the text.
    if (Section *next = NextNonEmpty(SectionP->Next)) {
        SectionP = next;
        CharP = next->BeginP;
    }
}

char KV_AbstractTextStreamParser::MarkType::FinishStar() {
    Normalize();
    KV_AssertText(SectionP && CharP < SectionP->EndP, "CharP < SectionP->EndP", SourceFile);
    // When the failed assertion returns, the end of the text reads as '\0'.
    return (SectionP && CharP < SectionP->EndP) ? *CharP : '\0';
}

void KV_AbstractTextStreamParser::MarkType::FinishPlusPlus() {
    Normalize();
    KV_AssertText(SectionP && CharP < SectionP->EndP, "CharP < SectionP->EndP", SourceFile);
    if (SectionP && CharP < SectionP->EndP) {
        ++CharP;
        // Having passed the last character of a section, the mark moves on to the first character
        // of the next one that isn't empty.
        Normalize();
    }
}

void KV_AbstractTextStreamParser::MarkType::FinishMinusMinus() {
    // Meant for a mark at the start of its section: it lands on the last character of the nearest
    // earlier section that has one, whatever CharP was.
    Section *prev = SectionP ? PrevNonEmpty(SectionP->Prev) : nullptr;
    KV_AssertText(prev, "SectionP->Prev", SourceFile);
    if (prev) {
        SectionP = prev;
        CharP = prev->EndP - 1;
    }
}

KV_AbstractTextStreamParser::MarkType &KV_AbstractTextStreamParser::MarkType::operator+=(int32_t count) {
    if (count < 0)
        return *this -= -count;
    int64_t n = count;
    while (SectionP && n > 0) {
        const int64_t available = SectionP->EndP - CharP;
        // Stopping exactly at the section's end is allowed, as Normalize() below moves on from
        // there. With three characters left and a count of 5, three are used up here and the mark
        // ends two into the next section.
        if (n <= available) {
            CharP += n;
            break;
        }
        n -= available;
        KV_AssertText(SectionP->Next, "SectionP", SourceFile);
        if (!SectionP->Next) {
            // A count beyond the text leaves the mark at the end of the last section, if the
            // assertion returns.
            CharP = SectionP->EndP;
            break;
        }
        SectionP = SectionP->Next;
        CharP = SectionP->BeginP;
    }
    Normalize();
    return *this;
}

KV_AbstractTextStreamParser::MarkType &KV_AbstractTextStreamParser::MarkType::operator-=(int32_t count) {
    if (count < 0)
        return *this += -count;
    int64_t n = count;
    while (SectionP && n > 0) {
        const int64_t before = CharP - SectionP->BeginP;
        // The mirror of the forward step: two characters into a section, a count of 5 uses those
        // two and goes three back from the end of the previous section.
        if (n <= before) {
            CharP -= n;
            break;
        }
        n -= before;
        KV_AssertText(SectionP->Prev, "SectionP", SourceFile);
        if (!SectionP->Prev) {
            CharP = SectionP->BeginP;
            break;
        }
        SectionP = SectionP->Prev;
        CharP = SectionP->EndP;
    }
    Normalize();
    return *this;
}

int32_t KV_AbstractTextStreamParser::MarkType::operator-(const MarkType &other) const {
    // Copies are normalized, so that the end of one section and the start of the next count as the
    // same place.
    MarkType a = *this, b = other;
    a.Normalize();
    b.Normalize();
    if (!a.SectionP || !b.SectionP)
        return 0;
    int32_t distance = 0;
    // Walks back from this mark first, which gives a positive distance when the other lies before
    // it. If the other isn't found that way, the walk starts from the other mark and the sign is
    // turned.
    if (DistanceBackward(a, b, distance))
        return distance;
    if (DistanceBackward(b, a, distance))
        return -distance;
    // Neither reaches the other (a mark into a stretch that a splice removed).
    return 0;
}

bool KV_AbstractTextStreamParser::MarkType::operator==(const MarkType &other) const {
    // Needed because a place where two sections meet can be written in two ways, which a plain
    // comparison would take for different marks.
    MarkType a = *this, b = other;
    a.Normalize();
    b.Normalize();
    return a.SectionP == b.SectionP && a.CharP == b.CharP;
}

const KV_String &KV_AbstractTextStreamParser::MarkType::GetDataSourceName() const {
    // The result is a reference, so the empty name for a mark without a section has to outlive the
    // call.
    static const KV_String None;
    return SectionP ? SectionP->DataSource->Name : None;
}

KV_String KV_AbstractTextStreamParser::MarkType::GetDebugDump() const {
    KV_StringStream s;
    s << "SourceSection = " << static_cast<const void *>(SectionP)
      << "   CharP = " << static_cast<const void *>(CharP) << " (";
    // The mark is shown as it stands, not normalized; at its section's end there is no character
    // to print.
    if (SectionP && CharP && CharP < SectionP->EndP)
        s << *CharP;
    s << ")";
    return s;
}

// --- construction ---

KV_AbstractTextStreamParser::KV_AbstractTextStreamParser(const KV_String &text, const KV_String &name,
                                                         uint32_t options) {
    Initialize(CreateNewDataSource(text, name), options);
}

KV_AbstractTextStreamParser::KV_AbstractTextStreamParser(const char *text, int32_t length,
                                                         const KV_String &name, uint32_t options) {
    Initialize(CreateNewDataSource(text, length, name), options);
}

KV_AbstractTextStreamParser::KV_AbstractTextStreamParser(const KV_SeekableStreamSource &source,
                                                         const KV_String &name, uint32_t options) {
    Initialize(CreateNewDataSource(source, name, "reading internal data"), options);
}

KV_AbstractTextStreamParser::KV_AbstractTextStreamParser(const KV_FileName &fileName, const KV_String &name,
                                                         uint32_t options) {
    Initialize(CreateNewDataSource(fileName, name, options), options);
}

KV_AbstractTextStreamParser::KV_AbstractTextStreamParser(const KV_AbsoluteURI &uri, const KV_String &name,
                                                         uint32_t options) {
    Initialize(CreateNewDataSource(uri, name), options);
}

KV_AbstractTextStreamParser::~KV_AbstractTextStreamParser() {
    delete ProgressTask;
    for (int32_t i = 0; i < DataSources.GetNumElements(); ++i)
        delete DataSources[i];
    // Walks the array of sections, not the chain, since a splice can unlink sections that still
    // have to be freed.
    for (int32_t i = 0; i < Sections.GetNumElements(); ++i)
        delete Sections[i];
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::NewDataSource(const KV_String &name, const KV_String &defaultName) {
    DataSourceType *source = new DataSourceType;
    // Owned by the parser from here on. The caller still has to set the range of characters.
    DataSources.Append(source);
    source->Name = name.IsEmpty() ? defaultName : name;
    return source;
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::CreateNewDataSource(const KV_String &text, const KV_String &name) {
    Texts.Append(text);
    // The range is taken from the kept copy, so the caller's string may go away.
    const KV_String &kept = Texts[Texts.GetNumElements() - 1];
    return CreateNewDataSource(kept.GetCharPtr(), kept.GetLength(), name);
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::CreateNewDataSource(const char *text, int32_t length, const KV_String &name) {
    DataSourceType *source = NewDataSource(name, "reading internal data");
    // The characters aren't copied: they must stay in place as long as the parser or a mark may
    // read them. A null text or a length of 0 or less gives an empty range.
    source->BeginP = text;
    source->EndP = text + (text && length > 0 ? length : 0);
    return source;
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::CreateNewDataSource(const KV_SeekableStreamSource &source, const KV_String &name,
                                                 const KV_String &defaultName) {
    const int64_t length = source.GetLength();
    const char *raw = static_cast<const char *>(source.GetRawSourceData());
    // Parsing in place needs a long source, a pointer to its memory and a length that fits in 32
    // bits. Otherwise the stream is loaded into a string that the parser keeps.
    if (length > InPlaceThreshold && raw && length <= INT32_MAX) {
        // Kept along with the raw pointer, since the memory belongs to the source.
        Sources.Append(source);
        DataSourceType *result = NewDataSource(name, defaultName);
        result->BeginP = raw;
        result->EndP = raw + length;
        // Marks the start of the pages not yet handed back; sources with this pointer set take
        // part in the release of parsed pages.
        result->KeptP = raw;
        return result;
    }
    Texts.Append(KV_LoadStreamIntoString(source));
    const KV_String &kept = Texts[Texts.GetNumElements() - 1];
    DataSourceType *result = NewDataSource(name, defaultName);
    result->BeginP = kept.GetCharPtr();
    result->EndP = kept.GetCharPtr() + kept.GetLength();
    return result;
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::CreateNewDataSource(const KV_FileName &fileName, const KV_String &name,
                                                 uint32_t options) {
    const KV_String path = fileName.GetAbsolutePathName();
    const KV_String defaultName = "reading " + path;
    DataSourceType *result;
    if (options & Option_LoadFileIntoString) {
        Texts.Append(KV_LoadFileIntoString(path));
        const KV_String &kept = Texts[Texts.GetNumElements() - 1];
        result = NewDataSource(name, defaultName);
        result->BeginP = kept.GetCharPtr();
        result->EndP = kept.GetCharPtr() + kept.GetLength();
    } else {
        result = CreateNewDataSource(KV_CreateFileStreamSource(path, 0), name, defaultName);
    }
    // Set for files alone; an error exception carries it along with the text.
    result->FileName = fileName;
    return result;
}

KV_AbstractTextStreamParser::DataSourceType *
KV_AbstractTextStreamParser::CreateNewDataSource(const KV_AbsoluteURI &uri, const KV_String &name) {
    return CreateNewDataSource(uri.GetResourceStream(), name, "reading " + uri.GetURI());
}

KV_AbstractTextStreamParser::DataSourceSectionType *
KV_AbstractTextStreamParser::NewSection(DataSourceType *source, const char *begin, const char *end) {
    // The new section is owned but not yet linked; the caller puts it into the chain.
    DataSourceSectionType *section = new DataSourceSectionType;
    Sections.Append(section);
    section->DataSource = source;
    section->BeginP = begin;
    section->EndP = end;
    return section;
}

void KV_AbstractTextStreamParser::Initialize(DataSourceType *source, uint32_t options) {
    FirstSection = NewSection(source, source->BeginP, source->EndP);
    CurrentPosition.SectionP = FirstSection;
    CurrentPosition.CharP = FirstSection->BeginP;
    if (!(options & Option_NoProgressTask))
        ProgressTask = new KV_ProgressReportService_Task(
            KV_StringSubs::Capitalize(source->Name, KV_StringSubs::Capitalization_FirstWord),
            static_cast<int32_t>(source->EndP - source->BeginP), 0);
    // Comes last, as it reads the current position and reports to the progress task, if there is
    // one.
    NoteNewCurrentPositionSection();
}

void KV_AbstractTextStreamParser::UpdateProgressIndicator() {
    // The cancel answer is left to the callers that check for it.
    if (ProgressTask)
        ProgressTask->UpdateNumStepsComplete(
            static_cast<int32_t>(CurrentPosition.CharP - CurrentDataSource->BeginP));
    // Waits until the parse is 16 MiB beyond the kept start, which leaves a whole block to release
    // and another to stay behind.
    if (CurrentDataSource->KeptP && CurrentPosition.CharP - CurrentDataSource->KeptP >= 2 * ReleaseBlock)
        ReleaseParsedPages();
}

void KV_AbstractTextStreamParser::ReleaseParsedPages() {
    DataSourceType *source = CurrentDataSource;
    // The last full block and the part after it are kept for tokens that reach back. At 20 MiB
    // past KeptP, 20 / 8 gives 2, less 1 leaves one block to release, and 12 MiB stay.
    const int64_t blocks = (CurrentPosition.CharP - source->KeptP) / ReleaseBlock - 1;
    if (blocks <= 0)
        return;
    const int64_t length = blocks * ReleaseBlock;
    // The answer is always "not locked": the pages were never locked, and leave the working set.
    ::VirtualUnlock(const_cast<char *>(source->KeptP), static_cast<SIZE_T>(length));
    source->KeptP += length;
}

void KV_AbstractTextStreamParser::NoteNewCurrentPositionSection() {
    DataSourceSectionType *s = CurrentPosition.SectionP;
    CurrentDataSource = s->DataSource;
    CurrentSectionBeginP = s->BeginP;
    CurrentSectionEndP = s->EndP;
    // In an empty section this is the end itself, so the pointer doesn't fall before the section's
    // start.
    CurrentSectionLastCharP = s->BeginP == s->EndP ? s->EndP : s->EndP - 1;
    // Progress is counted within the current source, so the total has to change along with it.
    if (ProgressTask)
        ProgressTask->UpdateTotalNumSteps(
            static_cast<int32_t>(CurrentDataSource->EndP - CurrentDataSource->BeginP));
}

void KV_AbstractTextStreamParser::SetCurrentPosition(MarkType mark) {
    mark.Normalize();
    CurrentPosition = mark;
    NoteNewCurrentPositionSection();
}

// --- steps ---

void KV_AbstractTextStreamParser::FinishAdvanceChar() {
    // The error is thrown, so the step below isn't taken at the end of the text.
    if (CurrentPosition.CharP >= CurrentSectionEndP)
        RaiseEndOfFileError();
    ++CurrentPosition.CharP;
    // At the end of a section the position moves on if there are more characters in the chain. If
    // not, it stays at the end, and the next call raises the error.
    if (CurrentPosition.CharP == CurrentSectionEndP && NextNonEmpty(CurrentPosition.SectionP->Next))
        SetCurrentPosition(CurrentPosition);
}

void KV_AbstractTextStreamParser::FinishPushBackChar() {
    // Called when there is nothing left to go back to in this section. The position lands on a
    // character, so it needs no normalizing, but the cached bounds must follow. At the start of
    // the text it stays put.
    DataSourceSectionType *prev = PrevNonEmpty(CurrentPosition.SectionP->Prev);
    KV_AssertText(prev, "CurrentPosition.SectionP->Prev", SourceFile);
    if (!prev)
        return;
    CurrentPosition.SectionP = prev;
    CurrentPosition.CharP = prev->EndP - 1;
    NoteNewCurrentPositionSection();
}

void KV_AbstractTextStreamParser::FinishGotoMark(const MarkType &mark) {
    if (mark.IsNull() || !mark.SectionP)
        return;
    SetCurrentPosition(mark);
}

void KV_AbstractTextStreamParser::Rewind() {
    // FirstSection remains the head of the chain, as a splice links new sections behind it.
    // Rewinding doesn't undo splices: the text read again is the spliced one.
    DataSourceSectionType *first = NextNonEmpty(FirstSection);
    MarkType start;
    start.SectionP = first ? first : FirstSection;
    start.CharP = start.SectionP->BeginP;
    SetCurrentPosition(start);
}

// --- text between marks ---

KV_String KV_AbstractTextStreamParser::GetText(MarkType StartMark, MarkType EndMark) {
    UpdateProgressIndicator();
    StartMark.Normalize();
    EndMark.Normalize();
    // The common case: one copy of a single stretch. Marks in the wrong order fail the assertion
    // and, if it returns, give an empty string.
    if (StartMark.SectionP == EndMark.SectionP) {
        const int64_t ElementLength = EndMark.CharP - StartMark.CharP;
        KV_Assert(ElementLength >= 0, SourceFile);
        return ElementLength > 0 ? KV_String(StartMark.CharP, static_cast<int32_t>(ElementLength))
                                 : KV_String();
    }
    KV_String text;
    const char *from = StartMark.CharP;
    // Gathers the rest of the first section, whole sections between and the beginning of the last.
    // With "abc", "XY" and "def", the text from the 'b' up to the 'e' is "bc" + "XY" + "d".
    for (DataSourceSectionType *s = StartMark.SectionP; s; s = s->Next) {
        if (s == EndMark.SectionP) {
            text.Append(s->BeginP, static_cast<int32_t>(EndMark.CharP - s->BeginP));
            return text;
        }
        text.Append(from, static_cast<int32_t>(s->EndP - from));
        if (s->Next)
            from = s->Next->BeginP;
    }
    // Reached when the end mark's section doesn't follow the start mark's in the chain, for
    // example after a splice removed it.
    KV_AssertFailed("StartMark.SectionP", SourceFile);
    return text;
}

void KV_AbstractTextStreamParser::GetTextAsCharSequence(MarkType StartMark, MarkType EndMark,
                                                        const char *&text, int32_t &length) {
    StartMark.Normalize();
    EndMark.Normalize();
    // Within one section the result points straight into the source, without a copy. It isn't
    // zero-terminated there, so callers must use the length.
    if (StartMark.SectionP == EndMark.SectionP && EndMark.CharP >= StartMark.CharP) {
        UpdateProgressIndicator();
        text = StartMark.CharP;
        length = static_cast<int32_t>(EndMark.CharP - StartMark.CharP);
        return;
    }
    // Shared by all parsers: text that spans sections is good until the next such call, from
    // whichever parser.
    static KV_String Buffer;
    Buffer = GetText(StartMark, EndMark);
    text = Buffer.GetCharPtr();
    length = Buffer.GetLength();
}

// --- errors ---

void KV_AbstractTextStreamParser::ComputeLineAndColumn(MarkType TargetMark, int32_t &line,
                                                       int32_t &column) const {
    KV_Assert(not TargetMark.IsNull(), SourceFile);
    line = 1;
    column = 1;
    if (TargetMark.IsNull() || !TargetMark.SectionP)
        return;
    // A mark at the end of its section is reported where the next text begins, which may lie in
    // another source.
    TargetMark.Normalize();
    const DataSourceType *source = TargetMark.SectionP->DataSource;
    const char *end = TargetMark.CharP;
    if (end < source->BeginP || end > source->EndP)
        return;
    for (const char *p = source->BeginP; p < end; ++p) {
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

KV_String KV_AbstractTextStreamParser::FormatErrorDescription(const KV_String &message, int32_t line,
                                                              int32_t column, const KV_String &name) const {
    KV_StringStream description;
    description << message << nl << nl << KV_Format("This error occurred at line {$1}", line);
    // A column of 0 or less is left out of the message.
    if (column > 0)
        description << " " << KV_Format("and column {$1}", column);
    description << " " << KV_Format("while {$1}.", name);
    if (!AdditionalInformation.IsEmpty())
        description << nl << AdditionalInformation << nl;
    return description;
}

void KV_AbstractTextStreamParser::RaiseError(const KV_String &message) {
    RaiseError(message, ErrorMark);
}

void KV_AbstractTextStreamParser::RaiseError(const KV_String &message, MarkType mark) {
    // Without a mark, the error is placed at the current position.
    if (mark.IsNull())
        mark = CurrentPosition;
    mark.Normalize();
    int32_t line = 0, column = 0;
    ComputeLineAndColumn(mark, line, column);
    const DataSourceType *source = mark.SectionP->DataSource;
    // The source's name is a phrase such as "reading" and a path, which fits after "Error" as well
    // as after "while". The exception is given the text of the whole source, not just of the
    // section, to match the line and column.
    throw KV_AbstractTextStreamParserException(
        "Error " + source->Name,
        FormatErrorDescription(KV_StringSubs::FormatForDisplayAsASCIIText(message), line, column,
                               source->Name),
        line, column, KV_String(source->BeginP, static_cast<int32_t>(source->EndP - source->BeginP)),
        source->FileName);
}

void KV_AbstractTextStreamParser::RaiseEndOfFileError() {
    // Passes the current position, so that the error points at the end of the text and not at
    // ErrorMark.
    RaiseError("Unexpected end of file", CurrentPosition);
}

// --- splicing ---

int32_t KV_AbstractTextStreamParser::SpliceDataSource(MarkType startMark, MarkType endMark,
                                                      DataSourceType *source, uint32_t options) {
    startMark.Normalize();
    endMark.Normalize();
    // Links the new source to the one it is spliced into; the nesting level and chain follow this
    // link.
    source->Parent = startMark.SectionP->DataSource;
    DataSourceSectionType *startSection = startMark.SectionP;
    DataSourceSectionType *endSection = endMark.SectionP;
    // The end must follow the start; anything else would tear the chain apart.
    bool ordered = startSection == endSection ? endMark.CharP >= startMark.CharP : false;
    for (DataSourceSectionType *s = startSection->Next; !ordered && s; s = s->Next)
        ordered = s == endSection;
    KV_AssertText(ordered, "StartMark.SectionP", SourceFile);
    // The chain is left as it was, and the new source stays owned but unused.
    if (!ordered)
        return 0;
    DataSourceSectionType *inserted = NewSection(source, source->BeginP, source->EndP);
    DataSourceSectionType *tail;
    // A cut inside one section needs a second section for the rest. Replacing "cd" in "abcdef"
    // with "XY" leaves "ab", "XY" and "ef".
    if (startSection == endSection) {
        tail = NewSection(endSection->DataSource, endMark.CharP, endSection->EndP);
        tail->Next = endSection->Next;
        if (tail->Next)
            tail->Next->Prev = tail;
    } else {
        // The end section is shortened at its front and used again. Sections between the two marks
        // drop out of the chain, though marks into them still point to live memory.
        tail = endSection;
        tail->BeginP = endMark.CharP;
    }
    tail->Prev = inserted;
    inserted->Next = tail;
    inserted->Prev = startSection;
    // Done after the tail is set up: when both marks share a section, the tail takes its end and
    // its successor from this one.
    startSection->EndP = startMark.CharP;
    startSection->Next = inserted;
    MarkType next;
    // The current position moves here wherever it was before: to the start of the new text, or
    // just behind it. If the new text is empty, normalizing takes it on to the next characters.
    next.SectionP = (options & Option_ContinueAfterSplice) ? tail : inserted;
    next.CharP = next.SectionP->BeginP;
    SetCurrentPosition(next);
    // The length of the inserted text, not of what it replaced.
    return static_cast<int32_t>(source->EndP - source->BeginP);
}

int32_t KV_AbstractTextStreamParser::Splice(MarkType startMark, MarkType endMark, const char *text,
                                            int32_t length, const KV_String &name, uint32_t options) {
    return SpliceDataSource(startMark, endMark, CreateNewDataSource(text, length, name), options);
}

int32_t KV_AbstractTextStreamParser::Splice(MarkType startMark, MarkType endMark, const KV_String &text,
                                            const KV_String &name, uint32_t options) {
    return SpliceDataSource(startMark, endMark, CreateNewDataSource(text, name), options);
}

int32_t KV_AbstractTextStreamParser::Splice(MarkType startMark, MarkType endMark,
                                            const KV_SeekableStreamSource &source, const KV_String &name,
                                            uint32_t options) {
    return SpliceDataSource(startMark, endMark, CreateNewDataSource(source, name, "reading internal data"),
                            options);
}

int32_t KV_AbstractTextStreamParser::Splice(MarkType startMark, MarkType endMark, const KV_FileName &fileName,
                                            const KV_String &name, uint32_t options) {
    return SpliceDataSource(startMark, endMark, CreateNewDataSource(fileName, name, options), options);
}

int32_t KV_AbstractTextStreamParser::Splice(MarkType startMark, MarkType endMark, const KV_AbsoluteURI &uri,
                                            const KV_String &name, uint32_t options) {
    return SpliceDataSource(startMark, endMark, CreateNewDataSource(uri, name), options);
}

void KV_AbstractTextStreamParser::SpliceOut(MarkType startMark, MarkType endMark) {
    // With nothing to remove, the current position doesn't move. Otherwise an empty text takes the
    // place of the stretch and parsing goes on right after it.
    if (startMark == endMark)
        return;
    Splice(startMark, endMark, KV_String(), KV_String(), Option_ContinueAfterSplice);
}

// --- data sources ---

int32_t KV_AbstractTextStreamParser::GetDataSourceNestingLevel() const {
    // Starts at 1, so the result is one more than the number of nested sources: 2 for a single
    // source, 3 for a text spliced into it.
    int32_t level = 1;
    for (const DataSourceType *s = CurrentDataSource; s; s = s->Parent)
        ++level;
    return level;
}

int32_t
KV_AbstractTextStreamParser::GetDataSourceNestingChain(KV_AutosizeArray<DataSourceType *> &chain) const {
    const int32_t level = GetDataSourceNestingLevel();
    int32_t index = level - 1;
    // Filled from the innermost source back to the outermost, so the outermost ends up at index 1.
    // With two nested sources, the current one is at 2 and its parent at 1; index 0 isn't written.
    for (DataSourceType *s = CurrentDataSource; s && index >= 1; s = s->Parent, --index)
        chain[index] = s;
    return level;
}

double KV_AbstractTextStreamParser::GetFractionOfCurrentDataSourceParsed() const {
    const int64_t length = CurrentDataSource->EndP - CurrentDataSource->BeginP;
    // An empty source counts as fully parsed, which also avoids a division by zero.
    if (length <= 0)
        return 1.0;
    const int64_t done = CurrentPosition.CharP - CurrentDataSource->BeginP;
    return static_cast<double>(done) / static_cast<double>(length);
}

KV_String KV_AbstractTextStreamParser::GetDebugDump() const {
    KV_StringStream s;
    s << " Debug Dump of Abstract Text Stream Parser" << nl << KV_String('-', 43) << nl
      << "   Data Source Sections" << nl;
    for (const DataSourceSectionType *section = FirstSection; section; section = section->Next) {
        s << "      Data Source Section " << static_cast<const void *>(section) << nl;
        s << "         Data Source\t= " << static_cast<const void *>(section->DataSource) << nl;
        s << "         Length      = " << static_cast<int32_t>(section->EndP - section->BeginP) << nl;
        s << "         BeginP      = " << static_cast<const void *>(section->BeginP);
        if (section->BeginP < section->EndP)
            s << " " << KVLOW_Char::GetCharName(*section->BeginP);
        s << nl << "         EndP        = " << static_cast<const void *>(section->EndP) << nl;
        s << "         Characters  = " << nl;
        // Writes a line per character, so the dump grows to many times the size of the text.
        for (const char *p = section->BeginP; p < section->EndP; ++p)
            s << "            " << static_cast<const void *>(p) << " " << KVLOW_Char::GetCharName(*p) << nl;
    }
    return s;
}
