/*
 * Recognizes grid files and reads them into a section tree. SRBGF_ReadGridFromFile opens the file,
 * probes its opening bytes for one format after another, and hands the rewound stream to the
 * reader that matches. The SRGF reader kept here handles a binary and a text form with one parser:
 * the low-level getters branch on the form, so each section reader is written once for both. The
 * load loops read a tag, let its reader consume the body, attach the section and recurse into its
 * children, until an ENDF tag ends the file. Registered callbacks then see the finished tree.
 */
#include "SRBGF_StreamReader_SRGFFormat.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReaderSupport.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"
#include "SRBGF_StreamReader_Sondrel6p3Format.h"

#include <SRGF_Tags.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {
// The opening 16 bytes of a binary file: the TITL tag, its word count 4 as a little-endian
// integer, and the words Grid and Vers. The count covers those two words and the two version
// numbers after them.
const char BinaryPrefix[16] = {'T', 'I', 'T', 'L', 4, 0, 0, 0, 'G', 'r', 'i', 'd', 'V', 'e', 'r', 's'};

bool IsWhitespace(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
bool IsAlphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Says only that a character may occur in a number: "1-2" passes as a token and is left for the
// conversion to judge. The letters of "inf" and "nan" are not all number characters, so the text
// form cannot spell them.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}
// Folds a-z to A-Z and takes the position in the digit string, so 'b' gives 11. strchr also finds
// the terminating zero of that string, so the test of upper keeps a zero character from giving 16.
// A character that is no digit gives 0.
int32_t HexDigitToInteger(char c) {
    static const char digits[] = "0123456789ABCDEF";
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const char *p = std::strchr(digits, upper);
    return p && upper ? static_cast<int32_t>(p - digits) : 0;
}

// Sections nest by recursion; deeper nesting than any producer writes is refused before the stack is.
constexpr int32_t MaxNestingDepth = 1000;

// Holds one pass over the stream: a block buffer, the logical position in it and, for the text
// form, one pushed-back character with the line and column. Use is SetFormat, then Rewind, then
// repeated load calls until one returns false. The getters consume what they read, so a section
// reader must call them in file order.
class SRGFParser {
public:
    // Format_Unknown holds until the form is recognized, and ReportError then names the file in
    // general terms. The getters test for Format_Binary alone and read anything else as text, so
    // SetFormat has to come before them.
    enum FormatType : int32_t { Format_Binary = 0, Format_ASCII = 1, Format_Unknown = 2 };

    // Members are initialized in their order of declaration, so Length is ready when Progress
    // takes its step count from it. Steps are bytes capped at INT32_MAX: a file of 3,000,000,000
    // bytes shows full progress from byte 2,147,483,647 on.
    SRGFParser(KV_SeekableStreamSource stream, SRBGF_SectionTree &tree)
        : Stream(stream), Tree(&tree), Length(stream.GetLength()),
          Progress("Reading grid file", static_cast<int32_t>(Length < INT32_MAX ? Length : INT32_MAX), 0) {}

    void SetFormat(FormatType format) { Format = format; }
    bool IsBinary() const { return Format == Format_Binary; }
    // Line, column and pushed-back character keep their values here, so this belongs before the
    // first character is parsed.
    void Rewind() { Seek(0); }
    // The noreturn promise is why functions with a result may end in a call to this without a
    // return statement.
    [[noreturn]] void ReportError(const KV_String &message) const;

    // Both loaders return false only for the ENDF tag, which stops the top-level loop. A null
    // parent means the top level.
    bool LoadBinarySection(SRBGF_Section *parent, int32_t depth);
    bool LoadASCIISection(SRBGF_Section *parent, int32_t depth);

private:
    KV_SeekableStreamSource Stream;
    SRBGF_SectionTree *Tree;
    int64_t Length;
    KV_ProgressReportService_Task Progress;
    FormatType Format = Format_Unknown;
    // PushBackChar only marks this character to be given again, so there is one character of
    // lookahead and no more.
    char LastCharacter = 0;
    bool CharacterPushedBack = false;
    int32_t Line = 1;
    int32_t Column = 1;

    // The stream is read in large blocks; BufferStart is the stream position of Buffer[0].
    std::vector<char> Buffer = std::vector<char>(1 << 16);
    int64_t BufferStart = 0;
    int32_t BufferFill = 0;
    int32_t BufferPos = 0;

    // The parser's own position, which can lie behind that of the stream, since the stream has
    // already delivered the whole block. A pushed-back character counts as read, so checks of what
    // remains add 1 for it.
    int64_t Tell() const { return BufferStart + BufferPos; }
    int64_t Remaining() const { return Length - Tell(); }
    // Emptying the buffer keeps Tell right: with both indexes at 0 the position equals
    // BufferStart, and the next ReadBytes fetches a fresh block from there.
    void Seek(int64_t position) {
        Stream.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
        BufferStart = position;
        BufferFill = BufferPos = 0;
    }
    void ReadBytes(void *destination, int64_t n);
    void UpdateProgress() {
        Progress.UpdateNumStepsComplete(static_cast<int32_t>(Tell() < INT32_MAX ? Tell() : INT32_MAX));
    }

    // The next character of the ASCII form, counting lines and columns; most come straight from the
    // block buffer.
    char GetNextChar() {
        // A pushed-back character has to be served before the buffer, so it forces the slow path,
        // as a used-up block does.
        if (!CharacterPushedBack && BufferPos < BufferFill) {
            LastCharacter = Buffer[static_cast<size_t>(BufferPos++)];
            CountPosition(LastCharacter);
            return LastCharacter;
        }
        return GetNextCharSlow();
    }
    char GetNextCharSlow();
    // Moves the line and column past a character read.
    void CountPosition(char c) {
        if (c == '\n') {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
    }
    void PushBackChar() { CharacterPushedBack = true; }
    char GetNextNonWhitespaceChar() {
        char c;
        do
            c = GetNextChar();
        while (IsWhitespace(c));
        return c;
    }
    bool SkipBrace();
    // The token arrays have one place more than this, but no terminator is written: the length
    // travels with the token.
    static constexpr int32_t MaxNumberToken = 127;
    int32_t GetNumberChars(char (&token)[MaxNumberToken + 1], const char *message);
    KV_String GetNumberToken(const char *message);

    KV_String GetLiteral();
    int32_t GetInteger();
    double GetFloat();
    double GetFloatValue();
    bool TakeNumberFromBuffer(const char *&token, int32_t &n);
    double ConvertFloatToken(const char *token, int32_t n);
    KV_Array2D<double> GetGridValues(int32_t ni, int32_t nj);
    KV_String GetString();
    KV_Point<double> GetCoordinate();
    KVCG_Polygon GetMultisegmentPolygon();
    int32_t GetCount(int32_t bytesPerItemInBinary);

    void CheckSection_TITL(int64_t end);

public:
    // One reader per known section tag, each reading the body that follows the tag.
    SRBGF_Section *ReadAREM();
    SRBGF_Section *ReadARES();
    SRBGF_Section *ReadATRC();
    SRBGF_Section *ReadATRF();
    SRBGF_Section *ReadATRI();
    SRBGF_Section *ReadATRS();
    SRBGF_Section *ReadATRT();
    SRBGF_Section *ReadBKMP();
    SRBGF_Section *ReadCART();
    SRBGF_Section *ReadDAPY();
    SRBGF_Section *ReadDATE();
    SRBGF_Section *ReadDESL();
    SRBGF_Section *ReadDESS();
    SRBGF_Section *ReadDPAL();
    SRBGF_Section *ReadGRID();
    SRBGF_Section *ReadGTSH();
    SRBGF_Section *ReadHEAD();
    SRBGF_Section *ReadLINC();
    void CheckLINCTurn(const KV_String &name, const SRBGF_Section_LINC::SRBGF_LINC_Command &c) const;
    SRBGF_Section *ReadLINM();
    SRBGF_Section *ReadLINS();
    SRBGF_Section *ReadMTRC();
    SRBGF_Section *ReadPERS();
    SRBGF_Section *ReadPNTM();
    SRBGF_Section *ReadPNTS();
    SRBGF_Section *ReadPROG();
    SRBGF_Section *ReadSORC();
    SRBGF_Section *ReadSUBG();
    SRBGF_Section *ReadTIME();
    SRBGF_Section *ReadUTMC();
    SRBGF_Section *ReadWARN();
    SRBGF_Section *ReadZCRD();

private:
    int32_t GetFeetOrMetres(const char *tagName);
    // Refuses a count of values that the rest of the file cannot hold.
    void CheckValuesFit(int64_t count, const char *what, int32_t ni, int32_t nj) const;
    KVCG_Polygon GetRing();
    SRBGF_Section *CreateNewSection(const KV_String &tag, int64_t bodySize);
    SRBGF_Section *ReadUnrecognized(const KV_String &tag, int64_t bodySize);
    void AddSection(SRBGF_Section *parent, SRBGF_Section *section) {
        if (parent)
            parent->AddAsLastChild(section);
        else
            Tree->AddBeforeENDFSection(section);
    }
};

void SRGFParser::ReportError(const KV_String &message) const {
    const char *form = Format == Format_Binary  ? "SRBGF Binary"
                       : Format == Format_ASCII ? "SRAGF ASCII"
                                                : "SRGF";
    KV_StringStream description;
    description << message;
    // Line and column are counted in the text form only; binary messages carry a byte position in
    // their own text where they have one.
    if (Format == Format_ASCII)
        description << "\n\nThis error occurred at line " << Line << " and column " << Column
                    << " in the file.";
    throw KV_Exception(KV_String("Error reading ") + form + " grid file", description);
}

// Copies n bytes across as many blocks as needed. The length is tested against the whole file
// first, so the loop cannot meet an empty refill. A pushed-back character is not considered, so in
// the text form only GetNextCharSlow calls this, after dealing with one.
void SRGFParser::ReadBytes(void *destination, int64_t n) {
    char *out = static_cast<char *>(destination);
    if (n > Remaining())
        ReportError("Unexpected end of file");
    while (n > 0) {
        // The used-up block is added to BufferStart before the indexes are reset, so a refill
        // leaves Tell unchanged. A file of 100,000 bytes comes as a block of 65,536 and one of
        // 34,464.
        if (BufferPos == BufferFill) {
            BufferStart += BufferFill;
            const int64_t left = Length - BufferStart;
            BufferFill =
                static_cast<int32_t>(left < static_cast<int64_t>(Buffer.size()) ? left : Buffer.size());
            BufferPos = 0;
            Stream.Get(Buffer.data(), BufferFill);
        }
        const int32_t part = static_cast<int32_t>(n < BufferFill - BufferPos ? n : BufferFill - BufferPos);
        std::memcpy(out, Buffer.data() + BufferPos, part);
        BufferPos += part;
        out += part;
        n -= part;
    }
}

char SRGFParser::GetNextCharSlow() {
    // The character was counted when it was first read, so it is returned without moving the line
    // or column again.
    if (CharacterPushedBack) {
        CharacterPushedBack = false;
        return LastCharacter;
    }
    if (Remaining() <= 0)
        ReportError("Unexpected end of file");
    ReadBytes(&LastCharacter, 1);
    CountPosition(LastCharacter);
    return LastCharacter;
}

// Consumes the brace that follows a section's body or one of its children. False means that '{'
// has opened another child, whose tag comes next; true means that '}' has closed the section.
bool SRGFParser::SkipBrace() {
    const char c = GetNextNonWhitespaceChar();
    if (c == '{')
        return false;
    if (c == '}')
        return true;
    ReportError(
        "Either an opening curley brace { or a closing curley brace } was expected at this location in the "
        "grid file.");
}

KV_String SRGFParser::GetLiteral() {
    UpdateProgress();
    char text[4];
    if (Format == Format_Binary) {
        ReadBytes(text, 4);
        return KV_String(text, 4);
    }
    const char *message =
        "A literal keyword, composed of four alphanumeric characters ('A'-'Z', 'a'-'z', or '0'-'9'), "
        "was expected";
    // Whitespace may come before a keyword but not inside it. Nothing has to separate it from what
    // follows, so TITLGrid reads as two keywords.
    text[0] = GetNextNonWhitespaceChar();
    if (!IsAlphanumeric(text[0]))
        ReportError(message);
    for (int k = 1; k < 4; ++k)
        if (!IsAlphanumeric(text[k] = GetNextChar()))
            ReportError(message);
    return KV_String(text, 4);
}

// The characters of a number (digits, signs, points and exponent letters), pushing back the first
// character after them; no number characters at all, or more than fit the token, are an error.
int32_t SRGFParser::GetNumberChars(char (&token)[MaxNumberToken + 1], const char *message) {
    int32_t n = 0;
    char c = GetNextNonWhitespaceChar();
    if (!IsNumberChar(c))
        ReportError(message);
    while (IsNumberChar(c)) {
        if (n == MaxNumberToken)
            ReportError(message);
        token[n++] = c;
        // The character after a number has to be read to see where the number ends, so a number
        // that is the very last text of the file raises the end-of-file error.
        c = GetNextChar();
    }
    PushBackChar();
    return n;
}

KV_String SRGFParser::GetNumberToken(const char *message) {
    char token[MaxNumberToken + 1];
    const int32_t n = GetNumberChars(token, message);
    return KV_String(token, n);
}

int32_t SRGFParser::GetInteger() {
    UpdateProgress();
    if (Format == Format_Binary) {
        // The bytes are taken in the machine's own order, which must therefore be little-endian,
        // like the count in BinaryPrefix.
        int32_t v;
        ReadBytes(&v, 4);
        return v;
    }
    const KV_String token = GetNumberToken("An integer was expected");
    try {
        return KV_StringSubs::StringToInt32(token.GetCharPtr(), token.GetLength(), 10);
    } catch (const KV_Exception &e) {
        ReportError("Integer Expected - " + e.GetDescription());
    }
}

// Adds a progress report to GetFloatValue. GetGridValues calls the latter directly and reports
// once per row, which spares a report for every node.
double SRGFParser::GetFloat() {
    UpdateProgress();
    return GetFloatValue();
}

double SRGFParser::GetFloatValue() {
    if (Format == Format_Binary) {
        float v;
        ReadBytes(&v, 4);
        return v;
    }
    // The token is used in place where possible and copied only when the character-wise path is
    // needed. In place it points into Buffer and holds only until the next refill, so it is
    // converted at once.
    const char *token = nullptr;
    int32_t n = 0;
    char copy[MaxNumberToken + 1];
    if (!TakeNumberFromBuffer(token, n)) {
        n = GetNumberChars(copy, "A floating point number was expected");
        token = copy;
    }
    return ConvertFloatToken(token, n);
}

// Takes the whitespace and the number that follow straight from the block buffer, leaving the
// position, line, column and pushed-back character as GetNumberChars would; false, with nothing
// taken but whitespace, when the number does not lie wholly inside the buffer or is no plain number.
bool SRGFParser::TakeNumberFromBuffer(const char *&token, int32_t &n) {
    // A pushed-back whitespace character can be dropped, since it is already counted. Any other
    // one may be the start of the number and is not at BufferPos, so the character-wise path has
    // to take it.
    if (CharacterPushedBack) {
        if (!IsWhitespace(LastCharacter))
            return false;
        CharacterPushedBack = false;
    }
    const char *data = Buffer.data();
    int32_t p = BufferPos;
    for (; p < BufferFill && IsWhitespace(data[p]); ++p)
        CountPosition(data[p]);
    BufferPos = p;
    int32_t q = p;
    while (q < BufferFill && IsNumberChar(data[q]))
        ++q;
    // A token touching the end of the block may go on in the next one: with 12 as the last bytes
    // here and 34 as the first there, taking it now would give 12 instead of 1234. An absent or
    // overlong number is left to GetNumberChars, which raises the error.
    if (q == p || q == BufferFill || q - p > MaxNumberToken)
        return false;
    token = data + p;
    n = q - p;
    // A number contains no line break, so the column can move by its length in one step.
    Column += n;
    BufferPos = q;
    // Reads the character after the number only to push it back. It lies inside the block because
    // q is below BufferFill, so no refill can overwrite the token.
    GetNextChar();
    PushBackChar();
    return true;
}

// The value of a number token, narrowed to a float.
double SRGFParser::ConvertFloatToken(const char *token, int32_t n) {
    // A number that from_chars reads whole is read exactly as the string conversion reads it (both
    // round correctly); the forms it refuses (a leading '+', out-of-range values, malformed text)
    // take the string conversion and its checks and messages.
    double v = 0;
    const std::from_chars_result fast = std::from_chars(token, token + n, v);
    // The whole token must have been used: for "1-2" from_chars stops after the 1, and the text
    // goes on to the string conversion. Narrowing gives text files the precision of binary ones,
    // 0.1 becoming about 0.100000001.
    if (fast.ec == std::errc() && fast.ptr == token + n)
        return static_cast<float>(v);
    try {
        v = KV_StringSubs::StringToDouble(token, n);
    } catch (const KV_Exception &e) {
        ReportError("Floating Point Number Expected - " + e.GetDescription());
    }
    if (v < KVLOW_NumericLimits<double>::MinValue()) {
        KV_StringStream m;
        m << "Floating point number too small.  All floating point numbers must "
          << "be greater than " << KVLOW_NumericLimits<double>::MinValue();
        ReportError(m);
    }
    if (v > KVLOW_NumericLimits<double>::MaxValue()) {
        KV_StringStream m;
        m << "Floating point number too large.  All floating point numbers must "
          << "be smaller than " << KVLOW_NumericLimits<double>::MaxValue();
        ReportError(m);
    }
    return static_cast<float>(v);
}

// The NI x NJ values of a grid, row by row: a binary row is read in one piece and widened, an ASCII
// row number by number; progress is reported once per row.
// A node of +inf, -inf or NaN holds no level (a model's failed sum, a number beyond a float): it is
// read as a missing node, a NaN, which every walk, field, combination and export passes over or
// fills, so that no infinity is contoured, combined or exported as if it were a level.
// The test is written as a comparison of doubles (a difference with itself is 0 for every finite
// number, NaN for an infinity or a NaN), which the compiler inlines and turns into vector code.
static inline double NodeValue(double value) {
    // This depends on standard floating-point rules: under compiler options that assume there are
    // no infinities or NaNs, the test could be folded to true and such nodes would pass as levels.
    return value - value == 0 ? value : std::numeric_limits<double>::quiet_NaN();
}

// A binary row widened to nodes in blocks of a fixed length, each block a few vector instructions.
static void WidenRow(const float *row, double *out, int32_t n) {
    // The block loop covers n rounded down to a multiple of 8. For n = 21 that is 16 nodes, and
    // the loop after it does the other 5.
    constexpr int32_t Block = 8;
    int32_t j = 0;
    for (; j + Block <= n; j += Block)
        for (int32_t k = 0; k < Block; ++k)
            out[j + k] = NodeValue(row[j + k]);
    for (; j < n; ++j)
        out[j] = NodeValue(row[j]);
}

// The array is allocated before a value is read, so the caller must first have checked ni and nj
// with CheckValuesFit, as ReadGRID does.
KV_Array2D<double> SRGFParser::GetGridValues(int32_t ni, int32_t nj) {
    KV_Array2D<double> values(ni, nj);
    std::vector<float> row(Format == Format_Binary ? static_cast<size_t>(nj) : 0);
    for (int32_t i = 0; i < ni; ++i) {
        UpdateProgress();
        // A row without columns has no element 0 whose address could be taken below.
        if (nj == 0)
            continue;
        // Filling the row through one pointer relies on the nodes of a row lying side by side in
        // the array.
        double *out = &values(i, 0);
        if (Format == Format_Binary) {
            ReadBytes(row.data(), 4 * static_cast<int64_t>(nj));
            WidenRow(row.data(), out, nj);
        } else {
            for (int32_t j = 0; j < nj; ++j)
                out[j] = NodeValue(GetFloatValue());
        }
    }
    return values;
}

KV_String SRGFParser::GetString() {
    UpdateProgress();
    if (Format == Format_Binary) {
        int32_t n;
        ReadBytes(&n, 4);
        if (n < 0 || n > Remaining())
            ReportError("A string length of " + KV_ToString(n) +
                        " does not fit the data remaining in the file (at byte " +
                        KV_ToString(static_cast<long long>(Tell() - 4)) + ").");
        // Short strings need no allocation; the length was checked against the file above.
        char fixed[65534];
        std::vector<char> large;
        char *bytes = fixed;
        if (n > static_cast<int32_t>(sizeof fixed)) {
            large.resize(n);
            bytes = large.data();
        }
        ReadBytes(bytes, n);
        char padding[3];
        // Strings are padded to whole words of 4 bytes, and the next field starts after the
        // padding: 5 bytes are followed by 3 more, 8 bytes by none.
        ReadBytes(padding, (4 - n % 4) % 4);
        // Trailing whitespace is dropped in the binary form only; a text string is returned with
        // the blanks inside its quotes.
        return KV_StringSubs::StripWhiteSpace(KV_String(bytes, n), Strip_Trailing);
    }
    if (GetNextNonWhitespaceChar() != '"')
        ReportError("A opening double quote \", denoting the start of a string, was expected");
    std::string text;
    for (;;) {
        char c = GetNextChar();
        if (c == '"')
            break;
        // Outside an escape a character stands for itself, line breaks included. A '{' opens an
        // escape that must close with '}': {"} and {{} give the character itself, {n} and {r} the
        // line ends, and two hex digits a byte, so {41} gives 16 * 4 + 1 = 65, the letter A.
        if (c != '{') {
            text.push_back(c);
            continue;
        }
        c = GetNextChar();
        if (c == '"' || c == '{' || c == '}')
            text.push_back(c);
        else if (c == 'n')
            text.push_back('\n');
        else if (c == 'r')
            text.push_back('\r');
        else {
            if (!IsHexDigit(c))
                ReportError("Illegal character following opening curley bracket { in a string.");
            const char d = GetNextChar();
            if (!IsHexDigit(d))
                ReportError("A hex digit '0'-'9' or 'A'-'F' was expected");
            text.push_back(static_cast<char>(16 * HexDigitToInteger(c) + HexDigitToInteger(d)));
        }
        if (GetNextChar() != '}')
            ReportError("A closing curley quote '}' was expected");
    }
    return KV_String(text.data(), static_cast<int32_t>(text.size()));
}

KV_Point<double> SRGFParser::GetCoordinate() {
    if (Format == Format_Binary) {
        // x is stored before y is read because C++ leaves the order of evaluating two arguments
        // open. The section readers keep the same rule: at most one read stands in a constructor
        // call, with the earlier fields already in variables.
        const double x = GetFloat();
        return KV_Point<double>(x, GetFloat());
    }
    if (GetNextNonWhitespaceChar() != '(')
        ReportError("A opening parenthesis (, denoting the start of a coordinate, was expected");
    const double x = GetFloat();
    if (GetNextNonWhitespaceChar() != ',')
        ReportError("A comma ',' was expected");
    const double y = GetFloat();
    if (GetNextNonWhitespaceChar() != ')')
        ReportError("A closing parenthesis ), denoting the end of a coordinate, was expected");
    return KV_Point<double>(x, y);
}

// A count that sizes what follows: negative counts, and counts of more items than the rest of the file
// can hold, are refused before anything is allocated from them.
int32_t SRGFParser::GetCount(int32_t bytesPerItemInBinary) {
    // Taken before the count is read, so that the message points at the count itself.
    const int64_t at = Tell();
    const int32_t n = GetInteger();
    // Every item takes at least one byte, even a row of a table without columns.
    const int64_t perItem = Format == Format_Binary && bytesPerItemInBinary > 1 ? bytesPerItemInBinary : 1;
    // The product is taken in 64 bits, so a large count cannot wrap past the test. In a binary
    // file, 100 coordinates of 8 bytes need 800 bytes to remain. In the text form the character
    // after the count has been read and pushed back, hence the 1.
    if (n < 0 || n * perItem > Remaining() + (CharacterPushedBack ? 1 : 0)) {
        KV_String where =
            Format == Format_Binary ? " (at byte " + KV_ToString(static_cast<long long>(at)) + ")" : "";
        ReportError("A count of " + KV_ToString(n) + " does not fit the data remaining in the file" + where +
                    ".");
    }
    return n;
}

KVCG_Polygon SRGFParser::GetMultisegmentPolygon() {
    KVCG_Polygon polygon;
    // The sizes passed to GetCount are the least an item can take: 4 bytes for a ring, its own
    // point count, and 8 for a point, two floats.
    const int32_t rings = GetCount(4);
    for (int32_t r = 0; r < rings; ++r) {
        polygon.BeginSegment();
        const int32_t points = GetCount(8);
        for (int32_t p = 0; p < points; ++p)
            polygon.AddPoint(GetCoordinate());
        polygon.InsureLastPointEqualsFirst();
        polygon.EndSegment();
    }
    return polygon;
}

// Checks the title and adds nothing to the tree. In the binary form end is where the word count
// says the section stops, and bytes left before it would be a child. In the text form end is
// unused and the next brace must close the section. Major versions from 2 up are accepted.
void SRGFParser::CheckSection_TITL(int64_t end) {
    if (GetLiteral() != SRGF_Tags::Grid)
        ReportError("Literal 'Grid' expected");
    if (GetLiteral() != SRGF_Tags::Vers)
        ReportError("Literal 'Vers' expected");
    const int32_t major = GetInteger();
    const int32_t minor = GetInteger();
    if (major < 2 || minor < 0)
        ReportError("SRAGF version " + KV_ToString(major) + "." + KV_ToString(minor) +
                    " grid files not supported");
    if (Format == Format_Binary ? Tell() < end : !SkipBrace())
        ReportError("The TITL section cannot have any child subsections");
}

// Reads one section with its descendants. The tag's reader consumes the body fields and whatever
// is left before end is taken as child sections, so a reader that stopped short of its last field
// would have the rest read as tags.
bool SRGFParser::LoadBinarySection(SRBGF_Section *parent, int32_t depth) {
    if (depth >= MaxNestingDepth)
        ReportError("Sections are nested more than " + KV_ToString(MaxNestingDepth) + " levels deep.");
    const KV_String tag = GetLiteral();
    const int64_t wordsAt = Tell();
    const int32_t words = GetInteger();
    // The end is computed in 64 bits so that a huge word count cannot wrap to a position before here.
    const int64_t end = Tell() + 4 * static_cast<int64_t>(words);
    // TITL and ENDF are settled before the size check, since neither gets a section or a reader
    // from here.
    if (tag == SRGF_Tags::TITL) {
        CheckSection_TITL(end);
        return true;
    }
    if (tag == SRGF_Tags::ENDF)
        return false;
    if (words < 0 || end > Length)
        ReportError("The word count " + KV_ToString(words) + " of the " + tag +
                    " section does not fit the data remaining in the file (at byte " +
                    KV_ToString(static_cast<long long>(wordsAt)) + ").");
    SRBGF_Section *section = CreateNewSection(tag, 4 * static_cast<int64_t>(words));
    // The section joins the tree before its children are read, so the tree already holds it if a
    // child raises an error.
    AddSection(parent, section);
    // In a section of 10 words whose reader uses 6, the last 16 bytes are loaded as children.
    while (Tell() < end)
        LoadBinarySection(section, depth + 1);
    return true;
}

bool SRGFParser::LoadASCIISection(SRBGF_Section *parent, int32_t depth) {
    if (depth >= MaxNestingDepth)
        ReportError("Sections are nested more than " + KV_ToString(MaxNestingDepth) + " levels deep.");
    // A child's opening brace was consumed by SkipBrace in the parent's loop, so only a top-level
    // section reads its own.
    if (!parent && GetNextNonWhitespaceChar() != '{')
        ReportError("An opening curley brace { was expected at this location in the grid file.");
    const KV_String tag = GetLiteral();
    if (tag == SRGF_Tags::TITL) {
        CheckSection_TITL(0);
        return true;
    }
    if (tag == SRGF_Tags::ENDF)
        return false;
    // The text form stores no section sizes; the end of a body follows from its syntax, so 0 is
    // passed.
    SRBGF_Section *section = CreateNewSection(tag, 0);
    AddSection(parent, section);
    while (!SkipBrace())
        LoadASCIISection(section, depth + 1);
    return true;
}

// Reads the column names and types first, building the schema, then the cells row by row. The
// types are also kept in a plain vector, from which the row loop picks the getter for each cell.
SRBGF_Section *SRGFParser::ReadATRT() {
    const KV_String name = GetString();
    // A column takes at least 8 bytes, the length of its name and its type word. A row takes at
    // least 4 per column, the size of a number or of an empty string's length.
    const int32_t columns = GetCount(8);
    KVADT_RecordSchema schema;
    std::vector<KVADT_Datatype> types;
    for (int32_t c = 0; c < columns; ++c) {
        const KV_String column = GetString();
        const KV_String type = GetLiteral();
        KVADT_Datatype d;
        if (type == SRGF_Tags::CORD)
            d = KVADT_SRBGF_Coordinate;
        else if (type == SRGF_Tags::FLOT)
            d = KVADT_SRBGF_Float;
        else if (type == SRGF_Tags::INTG)
            d = KVADT_SRBGF_Integer;
        else if (type == SRGF_Tags::STRN)
            d = KVADT_SRBGF_String;
        else
            ReportError(
                "A COLTYPEi parameter of an ATRT SRGF section must have one of the following values: 'CORD', "
                "'FLOT', 'INTG', or 'STRN'.");
        schema.AddField(KVADT_FieldSchema(column, d));
        types.push_back(d);
    }
    const int32_t rows = GetCount(4 * columns);
    KVADT_Table table(schema, name, rows);
    for (int32_t r = 0; r < rows; ++r) {
        KVADT_Record record(schema);
        for (int32_t c = 0; c < columns; ++c) {
            if (types[c] == KVADT_SRBGF_Coordinate)
                KVADT_SRBGF_CoordinateDatatype::SetValue(record, c, GetCoordinate());
            else if (types[c] == KVADT_SRBGF_Float)
                KVADT_SRBGF_FloatDatatype::SetValue(record, c, GetFloat());
            else if (types[c] == KVADT_SRBGF_Integer)
                KVADT_SRBGF_IntegerDatatype::SetValue(record, c, GetInteger());
            else
                KVADT_SRBGF_StringDatatype::SetValue(record, c, GetString());
        }
        table.AppendRecord(record);
    }
    return new SRBGF_Section_ATRT(table);
}

// A turn of a LINC line is drawn as an arc around a circle of its radius: a radius below 0 or not
// finite makes no circle, and an angle beyond ten full circles (or not finite) would be drawn
// without end. Headings are taken modulo a circle and need no bound.
constexpr double MaxLINCTurnDegrees = 3600.0;

void SRGFParser::CheckLINCTurn(const KV_String &name, const SRBGF_Section_LINC::SRBGF_LINC_Command &c) const {
    // The condition is negated as a whole so that a NaN radius, which fails every comparison, is
    // refused too.
    if (!(c.Number2 >= 0 && std::isfinite(c.Number2)))
        ReportError(KV_Format("The LINC section command '{$1}' holds the turn radius {$2}, which it cannot "
                              "take: a radius must be a finite number of 0 or more.",
                              name, KV_ToString(c.Number2)));
    // DARR and MARR hold an angle to turn by, while the other commands that reach this check hold
    // a heading, which only has to be finite. So DARR takes 3600 degrees but not 3601, and DALA
    // takes both.
    const bool relative = c.Code == SRBGF_Section_LINC::DARR || c.Code == SRBGF_Section_LINC::MARR;
    if (!std::isfinite(c.Number1) || (relative && std::fabs(c.Number1) > MaxLINCTurnDegrees))
        ReportError(KV_Format("The LINC section command '{$1}' holds the turn angle {$2}, which it cannot "
                              "take: a turn must be a finite number of degrees from -{$3} to {$3}.",
                              name, KV_ToString(c.Number1), KV_ToString(MaxLINCTurnDegrees)));
}

SRBGF_Section *SRGFParser::ReadLINC() {
    const KV_String category = GetString();
    const KV_String unit = GetLiteral();
    if (unit != SRGF_Tags::FEET && unit != SRGF_Tags::METR)
        ReportError(
            "The UNIT parameter of a LINC SRGF section must have one of the following values: 'FEET' or "
            "'METR'.");
    const KV_Point<double> location = GetCoordinate();
    const double heading = GetFloat();
    // A command is at least its four-letter name, hence 4 bytes.
    const int32_t n = GetCount(4);
    KV_Array<SRBGF_Section_LINC::SRBGF_LINC_Command> commands(n);
    for (int32_t k = 0; k < n; ++k) {
        const KV_String name = GetLiteral();
        int32_t code = 0;
        // The codes run from 0 without gaps, so the search ends either at the matching code or at
        // NumberOfCommandCodes.
        while (code < SRBGF_Section_LINC::NumberOfCommandCodes &&
               name != SRBGF_Section_LINC::GetCommandName(code))
            ++code;
        if (code == SRBGF_Section_LINC::NumberOfCommandCodes)
            ReportError("Illegal LINC section command name '" + name + "'.");
        SRBGF_Section_LINC::SRBGF_LINC_Command &c = commands[k];
        c.Code = static_cast<SRBGF_Section_LINC::CommandCodeType>(code);
        // The code decides what follows: one number, two numbers, a point, a point and a number,
        // or by default nothing. The file holds no operand count, so a new code with operands
        // needs a case here, or they would be read as the next command name.
        switch (c.Code) {
        case SRBGF_Section_LINC::DSTR:
        case SRBGF_Section_LINC::MSTR:
        case SRBGF_Section_LINC::TNRL:
        case SRBGF_Section_LINC::TNAH:
            c.Number1 = GetFloat();
            break;
        case SRBGF_Section_LINC::DARR:
        case SRBGF_Section_LINC::DALA:
        case SRBGF_Section_LINC::DARA:
        case SRBGF_Section_LINC::MARR:
        case SRBGF_Section_LINC::MALA:
        case SRBGF_Section_LINC::MARA:
            c.Number1 = GetFloat();
            c.Number2 = GetFloat();
            CheckLINCTurn(name, c);
            break;
        case SRBGF_Section_LINC::DAPT:
        case SRBGF_Section_LINC::MAPT:
        case SRBGF_Section_LINC::TRFP:
            c.Point = GetCoordinate();
            break;
        case SRBGF_Section_LINC::DAPH:
        case SRBGF_Section_LINC::MAPH:
            c.Point = GetCoordinate();
            c.Number1 = GetFloat();
            break;
        default:
            break;
        }
    }
    return new SRBGF_Section_LINC(
        category, unit == SRGF_Tags::FEET ? SRBGF_Section_LINC::Unit_Feet : SRBGF_Section_LINC::Unit_Meters,
        location, heading, n, commands);
}

// Keeps the body of an unknown section as raw characters, children included. The position then
// stands at the section's end, so the load loops find no children to read.
SRBGF_Section *SRGFParser::ReadUnrecognized(const KV_String &tag, int64_t bodySize) {
    if (Format == Format_Binary) {
        KV_Array<char> data(static_cast<int32_t>(bodySize));
        if (bodySize > 0)
            ReadBytes(&data[0], bodySize);
        return new SRBGF_Section_Unrecognized(tag, static_cast<int32_t>(bodySize), data,
                                              SRBGF_Section_Unrecognized::Format_Binary);
    }
    std::string text;
    // Without a size, the end is found by following braces and strings. State 0 is outside a
    // string, 1 inside one, 2 just after a '{' in a string, 3 before the '}' that ends an escape
    // and 4 before the second hex digit. Depth starts at 1 for the brace that opened this section.
    int32_t state = 0, depth = 1;
    for (;;) {
        const char c = GetNextChar();
        if (state == 0) {
            if (c == '"')
                state = 1;
            else if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                break;
        } else if (state == 1) {
            // In a string, {41} passes through the states 2, 4, 3 and back to 1, and {"} through
            // 2, 3 and 1. An escaped quote thus does not end the string, and an escaped brace does
            // not change the depth.
            state = c == '{' ? 2 : c == '"' ? 0 : 1;
        } else if (state == 2) {
            state = IsHexDigit(c) ? 4 : 3;
        } else {
            state = state == 3 ? 1 : 3;
        }
        text.push_back(c);
    }
    // The closing brace is not part of the kept text; it goes back so that SkipBrace in
    // LoadASCIISection sees it.
    PushBackChar();
    KV_Array<char> data(static_cast<int32_t>(text.size()));
    if (!text.empty())
        std::memcpy(&data[0], text.data(), text.size());
    return new SRBGF_Section_Unrecognized(tag, static_cast<int32_t>(text.size()), data,
                                          SRBGF_Section_Unrecognized::Format_ASCII);
}

// The results, 0 for feet and 1 for meters, are cast straight to the unit types of the CART and
// GRID sections, whose enumerators have to keep these values.
int32_t SRGFParser::GetFeetOrMetres(const char *tagName) {
    const KV_String unit = GetLiteral();
    if (unit == SRGF_Tags::FEET)
        return 0;
    if (unit == SRGF_Tags::METR)
        return 1;
    ReportError(KV_String("The UNIT parameter of a ") + tagName +
                " SRGF section must have one of the following values: 'FEET' or 'METR'.");
}

// Needed besides GetCount because two counts that fit alone can have a product that does not:
// 50,000 by 50,000 is 2,500,000,000 values, above INT32_MAX. For text, 1 byte per value is a lower
// bound.
void SRGFParser::CheckValuesFit(int64_t count, const char *what, int32_t ni, int32_t nj) const {
    const int64_t perValue = Format == Format_Binary ? 4 : 1;
    if (count > INT32_MAX || count * perValue > Remaining() + (CharacterPushedBack ? 1 : 0))
        ReportError(KV_String("A ") + what + " of " + KV_ToString(ni) + " by " + KV_ToString(nj) +
                    " points does not fit the data remaining in the file.");
}

SRBGF_Section *SRGFParser::ReadAREM() {
    const KV_String category = GetString();
    return new SRBGF_Section_AREM(category, GetMultisegmentPolygon());
}

// Unlike ReadLINS, this makes the last point equal the first before ending the segment; GetRing
// leaves that choice to its caller.
SRBGF_Section *SRGFParser::ReadARES() {
    const KV_String category = GetString();
    KVCG_Polygon ring = GetRing();
    ring.InsureLastPointEqualsFirst();
    ring.EndSegment();
    return new SRBGF_Section_ARES(category, ring);
}

SRBGF_Section *SRGFParser::ReadLINS() {
    const KV_String category = GetString();
    KVCG_Polygon ring = GetRing();
    ring.EndSegment();
    return new SRBGF_Section_LINS(category, ring);
}

// A counted list of coordinates as one open segment, for the caller to close.
KVCG_Polygon SRGFParser::GetRing() {
    const int32_t n = GetCount(8);
    KVCG_Polygon ring;
    ring.BeginSegment();
    for (int32_t k = 0; k < n; ++k)
        ring.AddPoint(GetCoordinate());
    return ring;
}

SRBGF_Section *SRGFParser::ReadATRC() {
    const KV_String name = GetString();
    return new SRBGF_Section_ATRC(name, GetCoordinate());
}

SRBGF_Section *SRGFParser::ReadATRF() {
    const KV_String name = GetString();
    return new SRBGF_Section_ATRF(name, GetFloat());
}

SRBGF_Section *SRGFParser::ReadATRI() {
    const KV_String name = GetString();
    return new SRBGF_Section_ATRI(name, GetInteger());
}

SRBGF_Section *SRGFParser::ReadATRS() {
    const KV_String name = GetString();
    return new SRBGF_Section_ATRS(name, GetString());
}

// The file stores the category before the file name, while the section's constructor takes them
// the other way round.
SRBGF_Section *SRGFParser::ReadBKMP() {
    const KV_String category = GetString();
    const KV_String file = GetString();
    return new SRBGF_Section_BKMP(file, category);
}

SRBGF_Section *SRGFParser::ReadCART() {
    // The declarators of one declaration are evaluated from left to right, so the file order is
    // kept, which a list of arguments would not ensure.
    const double lon = GetFloat(), lat = GetFloat(), x = GetFloat(), y = GetFloat();
    const int32_t unit = GetFeetOrMetres(SRGF_Tags::CART);
    return new SRBGF_Section_CART(lon, lat, x, y, static_cast<SRBGF_Section_CART::UnitType>(unit),
                                  GetFloat());
}

SRBGF_Section *SRGFParser::ReadDAPY() {
    return new SRBGF_Section_DAPY(GetMultisegmentPolygon());
}

SRBGF_Section *SRGFParser::ReadDATE() {
    const int32_t day = GetInteger(), month = GetInteger(), year = GetInteger();
    if (year < 100)
        ReportError("The YEAR parameter of a DATE SRGF section must be greater than 100.  Two-digit "
                    "years are not "
                    "allowed, due to the confusion in determining which century the date refers to.");
    return new SRBGF_Section_DATE(day, month, year);
}

SRBGF_Section *SRGFParser::ReadDESL() {
    return new SRBGF_Section_DESL(GetString());
}

SRBGF_Section *SRGFParser::ReadDESS() {
    return new SRBGF_Section_DESS(GetString());
}

SRBGF_Section *SRGFParser::ReadDPAL() {
    // An item takes 12 bytes: 8 for the coordinate and 4 for the value.
    const int32_t n = GetCount(12);
    KV_Array<KV_Point<double>> points(n);
    KV_Array<double> values(n);
    for (int32_t k = 0; k < n; ++k) {
        points[k] = GetCoordinate();
        // A value that is not finite becomes NaN, the same mark for a missing value as in a grid.
        values[k] = NodeValue(GetFloat());
    }
    return new SRBGF_Section_DPAL(n, points, values);
}

SRBGF_Section *SRGFParser::ReadGRID() {
    const KV_String name = GetString();
    // An item size of 0 limits each count to one item per remaining byte. The number of values is
    // tested as a product further down.
    const int32_t ni = GetCount(0), nj = GetCount(0);
    const double di = GetFloat(), dj = GetFloat();
    const int32_t unit = GetFeetOrMetres(SRGF_Tags::GRID);
    const KV_Point<double> origin = GetCoordinate();
    const double rotation = GetFloat();
    // This comes after the last header field, so that header bytes are not counted as room for
    // values, and before GetGridValues allocates the array.
    CheckValuesFit(static_cast<int64_t>(ni) * nj, "grid", ni, nj);
    return new SRBGF_Section_GRID(name, ni, nj, di, dj, static_cast<SRBGF_Section_GRID::UnitType>(unit),
                                  origin, rotation, GetGridValues(ni, nj));
}

SRBGF_Section *SRGFParser::ReadGTSH() {
    const double low = GetFloat();
    return new SRBGF_Section_GTSH(low, GetFloat());
}

SRBGF_Section *SRGFParser::ReadHEAD() {
    return new SRBGF_Section_HEAD(GetFloat());
}

// Works as GetMultisegmentPolygon does, except that no segment is given a closing point.
SRBGF_Section *SRGFParser::ReadLINM() {
    const KV_String category = GetString();
    KVCG_Line line;
    const int32_t segments = GetCount(4);
    for (int32_t s = 0; s < segments; ++s) {
        line.BeginSegment();
        const int32_t points = GetCount(8);
        for (int32_t p = 0; p < points; ++p)
            line.AddPoint(GetCoordinate());
        line.EndSegment();
    }
    return new SRBGF_Section_LINM(category, line);
}

SRBGF_Section *SRGFParser::ReadMTRC() {
    const KV_String what = GetString();
    return new SRBGF_Section_MTRC(what, GetString());
}

SRBGF_Section *SRGFParser::ReadPERS() {
    KV_String f[7];
    for (KV_String &s : f)
        s = GetString();
    return new SRBGF_Section_PERS(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
}

SRBGF_Section *SRGFParser::ReadPNTM() {
    const KV_String category = GetString();
    const int32_t n = GetCount(8);
    KV_Array<KV_Point<double>> points(n);
    for (int32_t k = 0; k < n; ++k)
        points[k] = GetCoordinate();
    return new SRBGF_Section_PNTM(category, n, points);
}

SRBGF_Section *SRGFParser::ReadPNTS() {
    const KV_String category = GetString();
    return new SRBGF_Section_PNTS(category, GetCoordinate());
}

SRBGF_Section *SRGFParser::ReadPROG() {
    const KV_String name = GetString();
    const KV_String file = GetString();
    return new SRBGF_Section_PROG(name, file, GetFloat());
}

SRBGF_Section *SRGFParser::ReadSORC() {
    return new SRBGF_Section_SORC(GetString());
}

SRBGF_Section *SRGFParser::ReadSUBG() {
    const KV_String name = GetString();
    const KV_String parentName = GetString();
    const int32_t i0 = GetInteger(), j0 = GetInteger();
    const int32_t ni = GetCount(0), nj = GetCount(0);
    // A subgrid stores fewer values than it has nodes. For odd ni and nj this equals ni * nj less
    // the (ni + 1)(nj + 1) / 4 nodes whose row and column offsets are both even. For 5 by 3 that
    // is 15 - 6 = 9, and the formula gives (45 - 5 - 3 - 1) / 4 = 9.
    const int64_t n = (3 * static_cast<int64_t>(ni) * nj - ni - nj - 1) / 4;
    CheckValuesFit(n, "subgrid", ni, nj);
    // The narrowing keeps the value because CheckValuesFit has refused more than INT32_MAX values.
    KV_Array<double> values(static_cast<int32_t>(n));
    for (int32_t k = 0; k < n; ++k)
        values[k] = GetFloat();
    return new SRBGF_Section_SUBG(name, parentName, i0, j0, ni, nj, values);
}

SRBGF_Section *SRGFParser::ReadTIME() {
    const int32_t h = GetInteger(), m = GetInteger();
    return new SRBGF_Section_TIME(h, m, GetInteger());
}

SRBGF_Section *SRGFParser::ReadUTMC() {
    const int32_t zone = GetInteger();
    const double e = GetFloat(), n = GetFloat();
    if (zone < 1 || zone > 60)
        ReportError("The ZONE parameter of a UTMC SRGF section must be between 1 and 60.");
    return new SRBGF_Section_UTMC(zone, e, n);
}

SRBGF_Section *SRGFParser::ReadWARN() {
    return new SRBGF_Section_WARN(GetString());
}

SRBGF_Section *SRGFParser::ReadZCRD() {
    const double value = GetFloat();
    const KV_String unit = GetLiteral();
    // The order matters: the index of the match is cast to the section's unit type, whose values
    // must run in the same sequence from 0.
    static const char *const units[] = {SRGF_Tags::FAGL, SRGF_Tags::MAGL, SRGF_Tags::FMSL, SRGF_Tags::MMSL};
    for (int32_t k = 0; k < 4; ++k)
        if (unit == units[k])
            return new SRBGF_Section_ZCRD(value, static_cast<SRBGF_Section_ZCRD::UnitType>(k));
    ReportError("The UNIT parameter of a ZCRD SRGF section must have one of the following values: 'FAGL', "
                "'MAGL', 'FMSL', or 'MMSL'.");
}

// The reader of each known section tag; its body follows the tag and its size in the stream.
struct SRGFSectionReader {
    const char *Tag;
    // No size is passed to a reader, so it has to know from its own fields where to stop.
    SRBGF_Section *(SRGFParser::*Read)();
};

// TITL and ENDF are absent because the loaders deal with them before a reader is looked up. A new
// tag needs a reader that consumes exactly its own fields and an entry here; without the entry its
// body is kept as an unrecognized section. The readers are public so that their addresses can be
// taken outside the class.
const SRGFSectionReader SectionReaders[] = {
    {SRGF_Tags::AREM, &SRGFParser::ReadAREM}, {SRGF_Tags::ARES, &SRGFParser::ReadARES},
    {SRGF_Tags::ATRC, &SRGFParser::ReadATRC}, {SRGF_Tags::ATRF, &SRGFParser::ReadATRF},
    {SRGF_Tags::ATRI, &SRGFParser::ReadATRI}, {SRGF_Tags::ATRS, &SRGFParser::ReadATRS},
    {SRGF_Tags::ATRT, &SRGFParser::ReadATRT}, {SRGF_Tags::BKMP, &SRGFParser::ReadBKMP},
    {SRGF_Tags::CART, &SRGFParser::ReadCART}, {SRGF_Tags::DAPY, &SRGFParser::ReadDAPY},
    {SRGF_Tags::DATE, &SRGFParser::ReadDATE}, {SRGF_Tags::DESL, &SRGFParser::ReadDESL},
    {SRGF_Tags::DESS, &SRGFParser::ReadDESS}, {SRGF_Tags::DPAL, &SRGFParser::ReadDPAL},
    {SRGF_Tags::GRID, &SRGFParser::ReadGRID}, {SRGF_Tags::GTSH, &SRGFParser::ReadGTSH},
    {SRGF_Tags::HEAD, &SRGFParser::ReadHEAD}, {SRGF_Tags::LINC, &SRGFParser::ReadLINC},
    {SRGF_Tags::LINM, &SRGFParser::ReadLINM}, {SRGF_Tags::LINS, &SRGFParser::ReadLINS},
    {SRGF_Tags::MTRC, &SRGFParser::ReadMTRC}, {SRGF_Tags::PERS, &SRGFParser::ReadPERS},
    {SRGF_Tags::PNTM, &SRGFParser::ReadPNTM}, {SRGF_Tags::PNTS, &SRGFParser::ReadPNTS},
    {SRGF_Tags::PROG, &SRGFParser::ReadPROG}, {SRGF_Tags::SORC, &SRGFParser::ReadSORC},
    {SRGF_Tags::SUBG, &SRGFParser::ReadSUBG}, {SRGF_Tags::TIME, &SRGFParser::ReadTIME},
    {SRGF_Tags::UTMC, &SRGFParser::ReadUTMC}, {SRGF_Tags::WARN, &SRGFParser::ReadWARN},
    {SRGF_Tags::ZCRD, &SRGFParser::ReadZCRD},
};

// Returns a section made with new, which the loader passes on to AddSection. The size matters only
// to ReadUnrecognized in the binary form.
SRBGF_Section *SRGFParser::CreateNewSection(const KV_String &tag, int64_t bodySize) {
    for (const SRGFSectionReader &reader : SectionReaders)
        if (tag == reader.Tag)
            return (this->*reader.Read)();
    return ReadUnrecognized(tag, bodySize);
}

// A static inside a function is built on the first call, so a callback can be registered even
// while other static objects are still being initialized.
std::vector<SRBGF_SRGFLoadtimeCallbackType> &GetLoadtimeCallbackList() {
    static std::vector<SRBGF_SRGFLoadtimeCallbackType> list;
    return list;
}
} // namespace

// Tests from the current position and leaves the stream moved, so a caller that goes on reading
// must rewind. A read error counts as not being this format.
bool SRBGF_IsStreamInSRBGFFormat(KV_SeekableStreamSource &stream) {
    try {
        // No complete file is shorter than 32 bytes: the title record takes 24, a tag, a count and
        // four words, and the tag and count of ENDF take 8.
        if (stream.GetLength() - stream.GetPosition() < 32)
            return false;
        char prefix[16];
        stream.Get(prefix, 16);
        if (std::memcmp(prefix, BinaryPrefix, 16) != 0)
            return false;
        int32_t version[2];
        stream.Get(version, 8);
        // A major version of 1 is turned down here and left to the 1.x reader.
        return version[0] > 1 && version[1] >= 0;
    } catch (const KV_Exception &) {
        return false;
    }
}

// Compares with whitespace skipped everywhere, a looser test than the parser's, which wants each
// keyword unbroken. The version is not looked at; CheckSection_TITL does that.
bool SRBGF_IsStreamInSRAGFFormat(KV_SeekableStreamSource &stream) {
    static const char pattern[] = "{TITLGridVers";
    try {
        int32_t i = 0;
        while (stream.IsDataAvailable()) {
            char c;
            stream.Get(&c, 1);
            if (IsWhitespace(c))
                continue;
            if (c != pattern[i])
                return false;
            // 13 is the length of the pattern without its terminator, so the index cannot run past
            // the last letter.
            if (++i == 13)
                return true;
        }
    } catch (const KV_Exception &) {
    }
    return false;
}

// The binary probe begins at the current position and the text probe at byte 0, so the caller
// should pass the stream at its start.
bool SRBGF_IsStreamInSRGFFormat(KV_SeekableStreamSource &stream) {
    if (SRBGF_IsStreamInSRBGFFormat(stream))
        return true;
    stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    return SRBGF_IsStreamInSRAGFFormat(stream);
}

// Expects the stream at its start, because the binary probe runs before any rewind. Until a probe
// succeeds the format is unknown, and an error names the file simply as SRGF.
void SRBGF_ReadFromSRGFFormatStream(KV_SeekableStreamSource &stream, const KV_FileName &fileName,
                                    SRBGF_SectionTree &tree) {
    SRGFParser parser(stream, tree);
    SRBGF_ReadIntoEmptiedTree(tree, [&] {
        if (SRBGF_IsStreamInSRBGFFormat(stream)) {
            parser.SetFormat(SRGFParser::Format_Binary);
        } else {
            stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
            if (!SRBGF_IsStreamInSRAGFFormat(stream))
                parser.ReportError("This is not a valid SRGF file.");
            parser.SetFormat(SRGFParser::Format_ASCII);
        }
        // The probes have moved past the title, which the loaders must read again.
        parser.Rewind();
        if (parser.IsBinary()) {
            // Only ENDF ends this loop normally; a file that stops without one raises the
            // end-of-file error.
            while (parser.LoadBinarySection(nullptr, 0)) {
            }
        } else {
            while (parser.LoadASCIISection(nullptr, 0)) {
            }
        }
    });
    // Callbacks run after the tree has been read, in the order of registration. A callback must
    // not register another one from here, since growing the list could invalidate the running
    // loop.
    for (SRBGF_SRGFLoadtimeCallbackType &callback : GetLoadtimeCallbackList())
        callback(fileName, tree);
}

void SRBGF_RegisterLoadtimeCallback(const SRBGF_SRGFLoadtimeCallbackType &callback) {
    GetLoadtimeCallbackList().push_back(callback);
}

namespace {
// A grid file opened to be read. A folder of the name is an ordinary error that says so: the
// system's own refusal to open a folder as a file would tell the user nothing.
KV_SeekableStreamSource OpenGridFile(const KV_FileName &fileName) {
    if (!fileName.GetPathName().IsEmpty() && KV_FileUtils::DirectoryExists(fileName.GetPathName()))
        throw KV_Exception("Error reading file",
                           "\"" + fileName.GetAbsolutePathName() + "\" is a folder, not a grid file.");
    return KV_CreateFileStreamSource(fileName.GetPathName(), 0);
}
} // namespace

void SRBGF_ReadGridFromFile(const KV_FileName &fileName, SRBGF_SectionTree &tree) {
    // Opened outside the try block, so an error from opening does not get the sentence that the
    // handler below appends.
    KV_SeekableStreamSource stream = OpenGridFile(fileName);
    try {
        const auto rewind = [&stream] {
            stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        };
        // Each probe moves the stream, so a rewind stands before the next probe and before the
        // actual reading.
        if (SRBGF_IsStreamInSRGFFormat(stream)) {
            rewind();
            SRBGF_ReadFromSRGFFormatStream(stream, fileName, tree);
            return;
        }
        rewind();
        if (SRBGF_IsStreamInSRBGF1p1Format(stream)) {
            rewind();
            // The default options leave grid values unscaled and not treated as lengths, with (0,
            // 0) as the reference point for a file that has no LRLR record.
            SRBGF_ReadFromSRBGF1p1FormatStream(stream, tree,
                                               SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions());
            return;
        }
        rewind();
        if (SRBGF_IsStreamInSondrel6p3Format(stream)) {
            rewind();
            SRBGF_ReadFromSondrel6p3FormatStream(stream, fileName, tree);
            return;
        }
        const KV_String beginning = SRBGF_DescribeBeginningOfFile(fileName);
        throw KV_Exception("Unknown file format", "The file format could not be recognized." +
                                                      (beginning.IsEmpty() ? KV_String() : "  " + beginning));
    } catch (KV_Exception &e) {
        // Caught by reference and passed on with a bare throw, so the caller gets the same
        // exception object with the file name added to its text.
        e.AppendToDescription("This error occurred while attempting to read file '" +
                              fileName.GetShortestPathName() + "'.");
        throw;
    }
}

bool SRBGF_DoesFileContainGridInSRAGFFormat(const KV_FileName &fileName) {
    KV_SeekableStreamSource stream = OpenGridFile(fileName);
    return SRBGF_IsStreamInSRAGFFormat(stream);
}

bool SRBGF_DoesFileContainGridInSRBGFFormat(const KV_FileName &fileName) {
    KV_SeekableStreamSource stream = OpenGridFile(fileName);
    return SRBGF_IsStreamInSRBGFFormat(stream);
}

// Makes the same probes in the same order as SRBGF_ReadGridFromFile, so a format added there
// belongs here too. True means that a probe matched, not that the rest of the file can be read.
bool SRBGF_DoesFileContainGridInAnyFormat(const KV_FileName &fileName) {
    KV_SeekableStreamSource stream = OpenGridFile(fileName);
    if (SRBGF_IsStreamInSRGFFormat(stream))
        return true;
    stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    if (SRBGF_IsStreamInSRBGF1p1Format(stream))
        return true;
    stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    return SRBGF_IsStreamInSondrel6p3Format(stream);
}
