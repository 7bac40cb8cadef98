#pragma once
// KV_AbstractTextStreamParser is the shared base of the framework's text parsers. It holds the
// whole text in its address space (a large file as a mapped view, whose pages behind the parse
// position are handed back in blocks, so that memory stays flat however long the file is; they
// are read again only when a caller returns to them), walks it one character at a time with
// cheap inline steps, lets callers
// keep positions (marks) and cut the text between two marks, splices other texts in place of a
// stretch of the current one (an included file is read as if it stood where it was named), and
// turns any parse failure into an exception naming the data source, line and column. Texts are
// never copied into sections: a section points into a string the parser holds, into a caller's
// memory block (which the caller keeps alive), or into the raw data of a source the parser holds.

#include "KV_Array.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"
#include "KV_Vector.h"

#include "KV_Format.h"
#include "KV_ToString.h"

#include <cstdint>
#include <type_traits>

class KV_AbsoluteURI;
class KV_ProgressReportService_Task;

class KV_AbstractTextStreamParserException : public KV_Exception {
public:
    KV_AbstractTextStreamParserException() : KV_Exception(KV_String(), KV_String()) {}
    KV_AbstractTextStreamParserException(const KV_String &title, const KV_String &description, int32_t line,
                                         int32_t column, const KV_String &buffer, const KV_FileName &fileName)
        : KV_Exception(title, description), SourceLine(line), SourceColumn(column), SourceBuffer(buffer),
          SourceFileName(fileName) {}

    int32_t GetSourceLine() const { return SourceLine; }
    int32_t GetSourceColumn() const { return SourceColumn; }
    // The whole text of the data source in which the error lies.
    const KV_String &GetSourceBuffer() const { return SourceBuffer; }
    // Empty when the text did not come from a file.
    const KV_FileName &GetSourceFileName() const { return SourceFileName; }

private:
    int32_t SourceLine = 0;
    int32_t SourceColumn = 0;
    KV_String SourceBuffer;
    KV_FileName SourceFileName;
};

class KV_AbstractTextStreamParser {
public:
    // Option bits of the constructors and splices.
    enum : uint32_t {
        Option_NoProgressTask = 1,
        Option_LoadFileIntoString = 2,
        // A splice goes on reading after the replaced stretch instead of at the inserted text.
        Option_ContinueAfterSplice = 0x100,
    };

    struct DataSourceType {
        KV_String Name;
        KV_FileName FileName;
        const char *BeginP = nullptr;
        const char *EndP = nullptr;
        DataSourceType *Parent = nullptr;
        // For text that lies in a file view: the start of the pages not yet handed back.
        const char *KeptP = nullptr;
    };

    struct DataSourceSectionType {
        DataSourceType *DataSource = nullptr;
        const char *BeginP = nullptr;
        const char *EndP = nullptr;
        DataSourceSectionType *Prev = nullptr;
        DataSourceSectionType *Next = nullptr;
    };

    // A position: a section and a character in it. A mark may stand at the end of its section;
    // normalizing moves it to the start of the next section that is not empty.
    struct MarkType {
        DataSourceSectionType *SectionP = nullptr;
        const char *CharP = nullptr;

        bool IsNull() const { return CharP == nullptr; }
        void Normalize() {
            if (SectionP && CharP == SectionP->EndP && SectionP->Next)
                FinishNormalize();
        }
        bool DataAvailable() {
            Normalize();
            return SectionP && CharP < SectionP->EndP;
        }
        char operator*() {
            if (SectionP && CharP < SectionP->EndP)
                return *CharP;
            return FinishStar();
        }
        MarkType &operator++() {
            if (SectionP && CharP + 1 < SectionP->EndP)
                ++CharP;
            else
                FinishPlusPlus();
            return *this;
        }
        MarkType &operator--() {
            if (SectionP && CharP > SectionP->BeginP)
                --CharP;
            else
                FinishMinusMinus();
            return *this;
        }
        // Equal after normalizing both.
        bool operator==(const MarkType &other) const;
        MarkType &operator+=(int32_t count);
        MarkType &operator-=(int32_t count);
        // The signed number of characters from the other mark to this one.
        int32_t operator-(const MarkType &other) const;
        const KV_String &GetDataSourceName() const;
        KV_String GetDebugDump() const;

        void FinishNormalize();
        char FinishStar();
        void FinishPlusPlus();
        void FinishMinusMinus();
    };

    KV_AbstractTextStreamParser(const KV_String &text, const KV_String &dataSourceName, uint32_t options);
    KV_AbstractTextStreamParser(const char *text, int32_t length, const KV_String &dataSourceName,
                                uint32_t options);
    KV_AbstractTextStreamParser(const KV_SeekableStreamSource &source, const KV_String &dataSourceName,
                                uint32_t options);
    KV_AbstractTextStreamParser(const KV_FileName &fileName, const KV_String &dataSourceName,
                                uint32_t options);
    KV_AbstractTextStreamParser(const KV_AbsoluteURI &uri, const KV_String &dataSourceName, uint32_t options);
    ~KV_AbstractTextStreamParser();
    KV_AbstractTextStreamParser(const KV_AbstractTextStreamParser &) = delete;
    KV_AbstractTextStreamParser &operator=(const KV_AbstractTextStreamParser &) = delete;

    // --- character steps ---
    bool DataAvailable() const { return CurrentPosition.CharP < CurrentSectionEndP; }
    // The current character; a NUL at the end of the text (never a read past it).
    char GetCurrentChar() const {
        return CurrentPosition.CharP < CurrentSectionEndP ? *CurrentPosition.CharP : '\0';
    }
    void AdvanceChar() {
        if (CurrentPosition.CharP < CurrentSectionLastCharP)
            ++CurrentPosition.CharP;
        else
            FinishAdvanceChar();
    }
    void PushBackChar() {
        if (CurrentPosition.CharP > CurrentSectionBeginP)
            --CurrentPosition.CharP;
        else
            FinishPushBackChar();
    }
    void GotoMark(const MarkType &mark) {
        if (mark.SectionP == CurrentPosition.SectionP && mark.CharP < CurrentSectionEndP)
            CurrentPosition.CharP = mark.CharP;
        else
            FinishGotoMark(mark);
    }
    const MarkType &GetCurrentPosition() const { return CurrentPosition; }
    void Rewind();

    // --- text between marks ---
    KV_String GetText(MarkType StartMark, MarkType EndMark);
    // Points into the text when both marks lie in one section; otherwise into one buffer shared by
    // every parser of the process, valid until the next such call.
    void GetTextAsCharSequence(MarkType StartMark, MarkType EndMark, const char *&text, int32_t &length);

    // --- errors ---
    [[noreturn]] void RaiseError(const KV_String &message);
    [[noreturn]] void RaiseError(const KV_String &message, MarkType mark);
    [[noreturn]] void RaiseEndOfFileError();
    void ComputeLineAndColumn(MarkType TargetMark, int32_t &line, int32_t &column) const;

    // --- data sources and splicing; each answers the length of the inserted text ---
    int32_t Splice(MarkType startMark, MarkType endMark, const char *text, int32_t length,
                   const KV_String &dataSourceName, uint32_t options);
    int32_t Splice(MarkType startMark, MarkType endMark, const KV_String &text,
                   const KV_String &dataSourceName, uint32_t options);
    int32_t Splice(MarkType startMark, MarkType endMark, const KV_SeekableStreamSource &source,
                   const KV_String &dataSourceName, uint32_t options);
    int32_t Splice(MarkType startMark, MarkType endMark, const KV_FileName &fileName,
                   const KV_String &dataSourceName, uint32_t options);
    int32_t Splice(MarkType startMark, MarkType endMark, const KV_AbsoluteURI &uri,
                   const KV_String &dataSourceName, uint32_t options);
    void SpliceOut(MarkType startMark, MarkType endMark);

    int32_t GetDataSourceNestingLevel() const;
    // The chain from the outermost data source (index 1) to the current one (index level - 1).
    int32_t GetDataSourceNestingChain(KV_AutosizeArray<DataSourceType *> &chain) const;
    const KV_String &GetCurrentDataSourceName() const { return CurrentDataSource->Name; }
    void SetAdditionalInformation(const KV_String &information) { AdditionalInformation = information; }
    const KV_String &GetAdditionalInformation() const { return AdditionalInformation; }
    double GetFractionOfCurrentDataSourceParsed() const;
    // Sets the progress task's completed steps to the position in the current data source, and
    // hands back the pages of a file view that the parse has left well behind.
    void UpdateProgressIndicator();
    KV_String GetDebugDump() const;

protected:
    MarkType CurrentPosition;
    DataSourceType *CurrentDataSource = nullptr;
    const char *CurrentSectionBeginP = nullptr;
    const char *CurrentSectionEndP = nullptr;
    const char *CurrentSectionLastCharP = nullptr;
    DataSourceSectionType *FirstSection = nullptr;
    KV_String AdditionalInformation;
    KV_ProgressReportService_Task *ProgressTask = nullptr;
    // The start of the token being read; errors are placed here, or at the current position when
    // it is null.
    MarkType ErrorMark;

    // Converts the text of a number in base 10; a conversion failure (its own description) or a
    // value outside the range ("The number 11 is out of range.  The value must be ...") goes to
    // raise, which does not return.
    template <class T, class Raise>
    static T ConvertNumberInRange(const char *text, int32_t length, T minimum, T maximum, Raise raise);

    void ClearErrorMark() { ErrorMark = MarkType(); }
    void SetErrorMark() { ErrorMark = CurrentPosition; }
    void NoteNewCurrentPositionSection();
    // The message, two line ends, "This error occurred at line L and column C while <name>." and
    // the additional information; the column is left out when it is not above 0.
    KV_String FormatErrorDescription(const KV_String &message, int32_t line, int32_t column,
                                     const KV_String &dataSourceName) const;

private:
    KV_Vector<DataSourceType *> DataSources;
    KV_Vector<DataSourceSectionType *> Sections;
    KV_Vector<KV_String> Texts;
    KV_Vector<KV_SeekableStreamSource> Sources;

    DataSourceType *NewDataSource(const KV_String &name, const KV_String &defaultName);
    DataSourceType *CreateNewDataSource(const KV_String &text, const KV_String &name);
    DataSourceType *CreateNewDataSource(const char *text, int32_t length, const KV_String &name);
    DataSourceType *CreateNewDataSource(const KV_SeekableStreamSource &source, const KV_String &name,
                                        const KV_String &defaultName);
    DataSourceType *CreateNewDataSource(const KV_FileName &fileName, const KV_String &name, uint32_t options);
    DataSourceType *CreateNewDataSource(const KV_AbsoluteURI &uri, const KV_String &name);
    DataSourceSectionType *NewSection(DataSourceType *source, const char *begin, const char *end);
    void Initialize(DataSourceType *source, uint32_t options);
    int32_t SpliceDataSource(MarkType startMark, MarkType endMark, DataSourceType *source, uint32_t options);
    void SetCurrentPosition(MarkType mark);
    void FinishAdvanceChar();
    void FinishPushBackChar();
    void FinishGotoMark(const MarkType &mark);
    void ReleaseParsedPages();
};

template <class T, class Raise>
T KV_AbstractTextStreamParser::ConvertNumberInRange(const char *text, int32_t length, T minimum, T maximum,
                                                    Raise raise) {
    T value{};
    try {
        if constexpr (std::is_same_v<T, double>)
            value = KV_StringSubs::StringToDouble(text, length);
        else
            value = KV_StringSubs::StringToInt32WithoutSaturation(text, length, 10);
    } catch (const KV_Exception &e) {
        raise(e.GetDescription());
    }
    // Written so that a "nan", which lies in no range, is out of it too.
    if (!(value >= minimum && value <= maximum))
        raise(KV_Format(
            std::is_same_v<T, double>
                ? "The number {$1} is out of range.  The value must be between {$2} and {$3}."
                : "The number {$1} is out of range.  The value must be an integer between {$2} and {$3}.",
            value, minimum, maximum));
    return value;
}
