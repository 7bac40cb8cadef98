#include "KV_CommandLine.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <limits>

namespace {

const char *const SourceFile = "lib/KV_CommandLine";

KV_CommandLineElement *CommandLineElementHead = nullptr;
bool CommandLineParsed = false;
// The command-line text parsed ahead of stage 1, whose tokens stage 1 keeps when it is the
// process's own (parsing it twice would add a repeated option's parameters twice).
KV_String ParsedAheadText;
bool ParsedAhead = false;
bool CaseSensitiveFlag = false;
int32_t NumKVFinalTextCommandLineElementInstances = 0;

using TokenArrayType = KV_CommandLineElement::TokenArrayType;

[[noreturn]] void ThrowCommandLineError(const KV_String &name, const KV_String &description) {
    throw KV_Exception(name, description);
}

bool IsWhite(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

void AddToken(TokenArrayType &tokens, int32_t &numTokens, const KV_String &text) {
    if (numTokens >= tokens.GetLength())
        tokens.SetLength(tokens.GetLength() == 0 ? 1 : 2 * tokens.GetLength(), {});
    tokens[numTokens].Text = text;
    tokens[numTokens].Recognized = false;
    ++numTokens;
}

void Tokenize(const KV_String &text, TokenArrayType &tokens, int32_t &numTokens) {
    const char *s = text.GetCharPtr();
    const int32_t n = text.GetLength();
    int32_t i = 0;
    for (;;) {
        while (i < n && IsWhite(s[i]))
            ++i;
        if (i >= n)
            return;
        if (s[i] == '"') {
            const int32_t start = ++i;
            while (i < n && s[i] != '"')
                ++i;
            if (i >= n)
                ThrowCommandLineError(
                    "Command line error - Quotes do not close",
                    "While parsing a command line, an opening double-quote character \" was "
                    "encountered that did not have a matching closing double-quote character.");
            AddToken(tokens, numTokens, KV_String(s + start, i - start));
            ++i;
            continue;
        }
        const int32_t start = i;
        while (i < n && !IsWhite(s[i]) && s[i] != '"')
            ++i;
        AddToken(tokens, numTokens, KV_String(s + start, i - start));
    }
}

void RemoveTokens(TokenArrayType &tokens, int32_t &numTokens, int32_t at, int32_t count) {
    for (int32_t i = at; i + count < numTokens; ++i)
        tokens[i] = tokens[i + count];
    numTokens -= count;
}

[[noreturn]] void ThrowUnexpectedEnd(const KV_String &flagToken) {
    ThrowCommandLineError("Command line error - Unexpected end of command line",
                          KV_String("Additional text should appear on the command line after option '") +
                              flagToken + "'.");
}

template <class T>
KV_String RangeSentence(const KV_String &flagText, const char *mustBe, T minValue, T maxValue, T defaultMin,
                        T defaultMax) {
    KV_StringStream s(0);
    s << "This error occurred while processing the " << flagText << " command line option.  " << mustBe;
    const bool showMin = minValue != defaultMin;
    const bool showMax = maxValue != defaultMax;
    if (showMin)
        s << " >= " << minValue;
    if (showMin && showMax)
        s << " and";
    if (showMax)
        s << " <= " << maxValue;
    s << ".";
    return s;
}

template <class T> void CheckRange(T value, T minValue, T maxValue) {
    if (value < minValue)
        ThrowCommandLineError("Command line parameter out of range",
                              "Command line parameter out of range.  The larger value is required.");
    if (value > maxValue)
        ThrowCommandLineError("Command line parameter out of range",
                              "Command line parameter out of range.  The smaller value is required.");
}

template <class T> void AssertDefaultWithinBounds(T minValue, T defaultValue, T maxValue) {
    KV_AssertText(minValue <= defaultValue && defaultValue <= maxValue,
                  "aMinParameterValue <= aDefaultFirstParameterValue and aDefaultFirstParameterValue <= "
                  "aMaxParameterValue",
                  SourceFile);
}

// The parameter text converted and checked against the bounds; a failure gets the sentence that
// names the option and the bounds that are not the type's own.
template <class T, class Convert>
T ValidateNumber(const KV_String &text, const KV_String &flagText, const char *mustBe, T minValue, T maxValue,
                 T defaultMin, T defaultMax, Convert convert) {
    try {
        const T v = convert(text);
        CheckRange(v, minValue, maxValue);
        return v;
    } catch (KV_Exception &e) {
        e.AppendToDescription(RangeSentence(flagText, mustBe, minValue, maxValue, defaultMin, defaultMax));
        throw;
    }
}

void InitializationCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KV_CommandLineParser::ParseCommandLine();
    else if (stage == KV_InitializationService::Stage_InitializeComplete)
        KV_CommandLineParser::CheckForUnrecognizedOptions();
}

struct RegisterInitializationCallback {
    RegisterInitializationCallback() { KV_InitializationService::Register(&InitializationCallback); }
} RegisterInitializationCallbackInstance;

} // namespace

// --- elements ---

KV_CommandLineElement::KV_CommandLineElement() : Next(CommandLineElementHead) {
    CommandLineElementHead = this;
}

KV_CommandLineElement *KV_CommandLineElement::GetHead() {
    return CommandLineElementHead;
}

bool KV_GetCommandLineParsed() {
    return CommandLineParsed;
}

KV_FinalTextCommandLineElement::KV_FinalTextCommandLineElement(const KV_String &defaultValue)
    : Value(defaultValue) {
    KV_Assert(NumKVFinalTextCommandLineElementInstances == 0, SourceFile);
    ++NumKVFinalTextCommandLineElementInstances;
}

int32_t KV_FinalTextCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) {
    if (index != numTokens - 1 || tokens[index].Text.BeginsWith("-"))
        return 0;
    Value = tokens[index].Text;
    return 1;
}

KV_SimpleFlagCommandLineElement::KV_SimpleFlagCommandLineElement(const KV_String &flagText,
                                                                 bool initialPresentValue)
    : FlagText(flagText), Present(initialPresentValue) {
    KV_AssertText(FlagText.GetLength() != 0, "FlagText.GetLength() != 0", SourceFile);
    KV_AssertText(FlagText.IsEmpty() || FlagText.GetFirstChar() != '-', "FlagText.GetFirstChar() != '-'",
                  SourceFile);
}

void KV_SimpleFlagCommandLineElement::SetCaseSensitiveFlag(bool flag) {
    CaseSensitiveFlag = flag;
}
bool KV_SimpleFlagCommandLineElement::GetCaseSensitiveFlag() {
    return CaseSensitiveFlag;
}

bool KV_SimpleFlagCommandLineElement::MatchFlag(const KV_String &token) {
    if (token.GetLength() < 2 || token.GetFirstChar() != '-')
        return false;
    KV_String rest = token.Remainder(1);
    bool presence = true;
    if (rest.GetLastChar() == '+' || rest.GetLastChar() == '-') {
        presence = rest.GetLastChar() == '+';
        rest = rest.Left(rest.GetLength() - 1);
    }
    const bool equal = rest.CompareTo(FlagText, CaseSensitiveFlag ? KV_String::CaseCompare_Sensitive
                                                                  : KV_String::CaseCompare_Ignore) == 0;
    if (equal)
        Present = presence;
    return equal;
}

int32_t KV_SimpleFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t, int32_t index) {
    return MatchFlag(tokens[index].Text) ? 1 : 0;
}

void KV_SimpleFlagCommandLineElement::TakeParameters(TokenArrayType &tokens, int32_t numTokens, int32_t index,
                                                     int32_t n, KV_String *parameters) {
    if (index + n >= numTokens)
        ThrowUnexpectedEnd(tokens[index].Text);
    for (int32_t k = 0; k < n; ++k)
        parameters[k] = tokens[index + 1 + k].Text;
}

KV_OneParameterFlagCommandLineElement::KV_OneParameterFlagCommandLineElement(
    const KV_String &flagText, const KV_String &defaultFirstParameterText)
    : KV_SimpleFlagCommandLineElement(flagText, false), Parameter(defaultFirstParameterText) {}

int32_t KV_OneParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                     int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    TakeParameters(tokens, numTokens, index, 1, &Parameter);
    ValidateFirstParameter();
    return 2;
}

KV_TwoParameterFlagCommandLineElement::KV_TwoParameterFlagCommandLineElement(const KV_String &flagText,
                                                                             const KV_String &default1,
                                                                             const KV_String &default2)
    : KV_SimpleFlagCommandLineElement(flagText, false), Parameters{default1, default2} {}

int32_t KV_TwoParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                     int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    TakeParameters(tokens, numTokens, index, 2, Parameters);
    ValidateParameters();
    return 3;
}

KV_ThreeParameterFlagCommandLineElement::KV_ThreeParameterFlagCommandLineElement(const KV_String &flagText,
                                                                                 const KV_String &default1,
                                                                                 const KV_String &default2,
                                                                                 const KV_String &default3)
    : KV_SimpleFlagCommandLineElement(flagText, false), Parameters{default1, default2, default3} {}

int32_t KV_ThreeParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                       int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    TakeParameters(tokens, numTokens, index, 3, Parameters);
    ValidateParameters();
    return 4;
}

KV_MultipleParameterFlagCommandLineElement::KV_MultipleParameterFlagCommandLineElement(
    const KV_String &flagText, int32_t numParameters, int32_t numRequiredParameters,
    const KV_String &default1, const KV_String &default2, const KV_String &default3,
    const KV_String &default4, const KV_String &default5)
    : KV_SimpleFlagCommandLineElement(flagText, false),
      NumParameters(
          numParameters < 0 ? 0 : (numParameters > MaxNumParameters ? MaxNumParameters : numParameters)),
      NumRequiredParameters(numRequiredParameters < 0 ? NumParameters : numRequiredParameters),
      Parameters{default1, default2, default3, default4, default5} {
    KV_Assert(NumRequiredParameters <= NumParameters, SourceFile);
    if (NumRequiredParameters > NumParameters)
        NumRequiredParameters = NumParameters;
}

int32_t KV_MultipleParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                          int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    if (index + NumRequiredParameters >= numTokens)
        ThrowUnexpectedEnd(tokens[index].Text);
    int32_t taken = 0;
    while (taken < NumParameters && index + 1 + taken < numTokens) {
        const KV_String &text = tokens[index + 1 + taken].Text;
        if (taken >= NumRequiredParameters && text.BeginsWith("-"))
            break;
        Parameters[taken++] = text;
    }
    NumParametersPresent = taken;
    ValidateParameters();
    return 1 + taken;
}

const KV_String &KV_MultipleParameterFlagCommandLineElement::GetParameterText(int32_t zeroBasedIndex) const {
    KV_Assert(zeroBasedIndex >= 0 && zeroBasedIndex < NumParameters, SourceFile);
    if (zeroBasedIndex < 0 || zeroBasedIndex >= MaxNumParameters)
        return Parameters[0];
    return Parameters[zeroBasedIndex];
}

void KV_MultipleParameterFlagCommandLineElement::SetParameterDefaultValue(int32_t zeroBasedIndex,
                                                                          const KV_String &value) {
    KV_Assert(zeroBasedIndex >= 0 && zeroBasedIndex < NumParameters, SourceFile);
    if (zeroBasedIndex >= 0 && zeroBasedIndex < MaxNumParameters)
        Parameters[zeroBasedIndex] = value;
}

KV_AnyNumberParameterFlagCommandLineElement::KV_AnyNumberParameterFlagCommandLineElement(
    const KV_String &flagText, int32_t minNumParameters)
    : KV_SimpleFlagCommandLineElement(flagText, false), MinNumParameters(minNumParameters) {}

int32_t KV_AnyNumberParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                           int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    const int32_t present = numTokens - index - 1;
    if (present < MinNumParameters)
        ThrowCommandLineError("Command line error", "Command line error.  Too few parameters present.");
    Parameters = KV_List<KV_String>();
    for (int32_t k = index + 1; k < numTokens; ++k)
        Parameters.AddToTail(tokens[k].Text);
    NumParametersPresent = present;
    return 1 + present;
}

KV_String
KV_AnyNumberParameterFlagCommandLineElement::GetParameterText(int32_t zeroBasedParameterIndex) const {
    KV_Assert(zeroBasedParameterIndex < NumParametersPresent, SourceFile);
    int32_t k = 0;
    for (auto *link = Parameters.GetHead(); link; link = link->Next, ++k)
        if (k == zeroBasedParameterIndex)
            return link->Value;
    return KV_String();
}

KV_OneParameterMultipleInstanceFlagCommandLineElement::KV_OneParameterMultipleInstanceFlagCommandLineElement(
    const KV_String &flagText)
    : KV_SimpleFlagCommandLineElement(flagText, false) {}

int32_t KV_OneParameterMultipleInstanceFlagCommandLineElement::Parse(TokenArrayType &tokens,
                                                                     int32_t numTokens, int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    KV_String parameter;
    TakeParameters(tokens, numTokens, index, 1, &parameter);
    ValidateFirstParameter(parameter);
    Instances.AddToTail(parameter);
    return 2;
}

KV_ReadOnlyIterator<KV_String>
KV_OneParameterMultipleInstanceFlagCommandLineElement::GetFirstParameterTextInstances() const {
    return Instances.GetIterator();
}

double KV_OneFloatParameterFlagCommandLineElement::GetDefaultMinParameterValue() {
    return std::numeric_limits<double>::lowest();
}
double KV_OneFloatParameterFlagCommandLineElement::GetDefaultMaxParameterValue() {
    return std::numeric_limits<double>::max();
}

KV_OneFloatParameterFlagCommandLineElement::KV_OneFloatParameterFlagCommandLineElement(
    const KV_String &flagText, double defaultFirstParameterValue, double minParameterValue,
    double maxParameterValue)
    : KV_OneParameterFlagCommandLineElement(flagText, KV_ToString(defaultFirstParameterValue)),
      Value(defaultFirstParameterValue), MinValue(minParameterValue), MaxValue(maxParameterValue) {
    AssertDefaultWithinBounds(minParameterValue, defaultFirstParameterValue, maxParameterValue);
}

void KV_OneFloatParameterFlagCommandLineElement::ValidateFirstParameter() {
    Value =
        ValidateNumber(GetFirstParameterText(), GetFlagText(), "This command line parameter must be a number",
                       MinValue, MaxValue, GetDefaultMinParameterValue(), GetDefaultMaxParameterValue(),
                       [](const KV_String &t) { return KV_StringSubs::StringToDouble(t); });
}

int32_t KV_OneIntegerParameterFlagCommandLineElement::GetDefaultMinParameterValue() {
    return std::numeric_limits<int32_t>::min();
}
int32_t KV_OneIntegerParameterFlagCommandLineElement::GetDefaultMaxParameterValue() {
    return std::numeric_limits<int32_t>::max();
}

KV_OneIntegerParameterFlagCommandLineElement::KV_OneIntegerParameterFlagCommandLineElement(
    const KV_String &flagText, int32_t defaultFirstParameterValue, int32_t minParameterValue,
    int32_t maxParameterValue)
    : KV_OneParameterFlagCommandLineElement(flagText, KV_ToString(defaultFirstParameterValue)),
      Value(defaultFirstParameterValue), MinValue(minParameterValue), MaxValue(maxParameterValue) {
    AssertDefaultWithinBounds(minParameterValue, defaultFirstParameterValue, maxParameterValue);
}

void KV_OneIntegerParameterFlagCommandLineElement::ValidateFirstParameter() {
    Value = ValidateNumber(GetFirstParameterText(), GetFlagText(),
                           "This command line parameter must be an integer", MinValue, MaxValue,
                           GetDefaultMinParameterValue(), GetDefaultMaxParameterValue(),
                           [](const KV_String &t) { return KV_StringSubs::StringToInt32(t, 10); });
}

KV_MultipleFloatParameterFlagCommandLineElement::KV_MultipleFloatParameterFlagCommandLineElement(
    const KV_String &flagText, int32_t numValues)
    : KV_SimpleFlagCommandLineElement(flagText, false), Values(numValues) {}

int32_t KV_MultipleFloatParameterFlagCommandLineElement::Parse(TokenArrayType &tokens, int32_t numTokens,
                                                               int32_t index) {
    if (!MatchFlag(tokens[index].Text))
        return 0;
    const int32_t n = Values.GetLength();
    try {
        if (index + n >= numTokens)
            ThrowUnexpectedEnd(tokens[index].Text);
        for (int32_t k = 0; k < n; ++k)
            Values[k] = KV_StringSubs::StringToDouble(tokens[index + 1 + k].Text);
        ValidateParameters();
    } catch (KV_Exception &e) {
        e.AppendToDescription(
            KV_Format("This error occurred while processing the {$1} command line option.  This "
                      "command line parameter must be follwed by {$2} numbers.",
                      GetFlagText(), n));
        throw;
    }
    return 1 + n;
}

double KV_MultipleFloatParameterFlagCommandLineElement::GetParameterValue(int32_t zeroBasedIndex) const {
    return Values[zeroBasedIndex];
}

// --- parser ---

KV_CommandLineElement::TokenArrayType *KV_CommandLineParser::Tokens = nullptr;
int32_t KV_CommandLineParser::NumTokens = 0;

void KV_CommandLineParser::ParseIntoTokens(const KV_String &text, TokenArrayType &tokens, int32_t &numTokens,
                                           int32_t insertionLocation) {
    KV_AssertText(insertionLocation >= 0 && insertionLocation <= numTokens,
                  "(InsertionLocation >= 0) and (InsertionLocation <= TheNumTokens)", SourceFile);
    if (insertionLocation <= 0) {
        numTokens = 0;
        Tokenize(text, tokens, numTokens);
        return;
    }
    if (insertionLocation > numTokens)
        insertionLocation = numTokens;
    TokenArrayType fresh;
    int32_t numFresh = 0;
    Tokenize(text, fresh, numFresh);
    TokenArrayType merged;
    int32_t numMerged = 0;
    for (int32_t i = 0; i < insertionLocation; ++i) {
        AddToken(merged, numMerged, tokens[i].Text);
        merged[numMerged - 1].Recognized = tokens[i].Recognized;
    }
    for (int32_t i = 0; i < numFresh; ++i)
        AddToken(merged, numMerged, fresh[i].Text);
    for (int32_t i = insertionLocation; i < numTokens; ++i) {
        AddToken(merged, numMerged, tokens[i].Text);
        merged[numMerged - 1].Recognized = tokens[i].Recognized;
    }
    tokens = std::move(merged);
    numTokens = numMerged;
}

void KV_CommandLineParser::ParseCommandLine() {
    const KV_String commandLine = KVLOW_WINBASE::GetCommandLineA();
    const bool keep = ParsedAhead && Tokens != nullptr && ParsedAheadText == commandLine;
    ParsedAhead = false;
    if (!keep)
        ParseCommandLineText(commandLine);
}

void KV_CommandLineParser::ParseCommandLineAhead(const KV_String &commandLine) {
    ParsedAhead = false;
    ParseCommandLineText(commandLine);
    ParsedAheadText = commandLine;
    ParsedAhead = true;
}

void KV_CommandLineParser::ParseCommandLineText(const KV_String &commandLine) {
    CommandLineParsed = true;
    delete Tokens;
    Tokens = new TokenArrayType;
    NumTokens = 0;
    TokenArrayType &tokens = *Tokens;
    ParseIntoTokens(commandLine, tokens, NumTokens, 0);

    KV_FileName defaults = KV_GetContainingExecutableFileName();
    defaults.SetBase(defaults.GetBase() + "DefaultCommandLineOptions");
    defaults.SetExtension("txt");
    if (NumTokens >= 1 && KV_FileUtils::FileExists(defaults))
        ParseIntoTokens(KV_LoadFileIntoString(defaults), tokens, NumTokens, 1);

    for (int32_t i = 1; i < NumTokens;) {
        if (tokens[i].Text == "-@") {
            if (i == NumTokens - 1)
                ThrowCommandLineError("Command line error - No response file specified",
                                      "The name of a response file was expected after the -@ option on the "
                                      "command line.");
            const KV_String name = tokens[i + 1].Text;
            RemoveTokens(tokens, NumTokens, i, 2);
            if (!KV_FileUtils::FileExists(name))
                ThrowCommandLineError("Command line error - Response file not found",
                                      KV_String("The response file ") + name + " could not be found.");
            ParseIntoTokens(KV_LoadFileIntoString(name), tokens, NumTokens, i);
            continue;
        }
        int32_t consumed = 0;
        for (KV_CommandLineElement *e = KV_CommandLineElement::GetHead(); e && consumed == 0;
             e = e->GetNext())
            consumed = e->Parse(tokens, NumTokens, i);
        if (consumed == 0) {
            ++i;
            continue;
        }
        for (int32_t k = 0; k < consumed && i + k < NumTokens; ++k)
            tokens[i + k].Recognized = true;
        i += consumed;
    }
}

void KV_CommandLineParser::CheckForUnrecognizedOptions() {
    if (Tokens != nullptr) {
        for (int32_t i = 1; i < NumTokens; ++i)
            if (!(*Tokens)[i].Recognized)
                ThrowCommandLineError(
                    "Command line error - Unrecognized command line option",
                    KV_String("While parsing a command line, an unrecognized command line ") +
                        "option was encountered.  The option consisted of the text " + "'" +
                        (*Tokens)[i].Text + "'.");
    }
    delete Tokens;
    Tokens = nullptr;
    NumTokens = 0;
}

// --- unrecognized tokens ---

KV_CommandLine_UnrecognizedElementIter::KV_CommandLine_UnrecognizedElementIter(SubsetType subset) {
    KV_AssertText(KV_CommandLineParser::Tokens, "KV_CommandLineParser::Tokens", SourceFile);
    if (KV_CommandLineParser::Tokens == nullptr)
        return;
    End = KV_CommandLineParser::NumTokens;
    switch (subset) {
    case Subset_All:
        Index = 1;
        break;
    case Subset_Final:
        Index = End;
        while (Index > 1 && !(*KV_CommandLineParser::Tokens)[Index - 1].Recognized)
            --Index;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        Index = End;
        return;
    }
    SkipRecognized();
}

void KV_CommandLine_UnrecognizedElementIter::SkipRecognized() {
    while (Index < End && (*KV_CommandLineParser::Tokens)[Index].Recognized)
        ++Index;
}

const KV_String &KV_CommandLine_UnrecognizedElementIter::GetElement() const {
    return (*KV_CommandLineParser::Tokens)[IsAnother() ? Index : 0].Text;
}

bool KV_CommandLine_UnrecognizedElementIter::IsFlag() const {
    const KV_String &text = GetElement();
    return !text.IsEmpty() && text.GetFirstChar() == '-';
}

void KV_CommandLine_UnrecognizedElementIter::SetRecognized() {
    if (IsAnother())
        (*KV_CommandLineParser::Tokens)[Index].Recognized = true;
}

void KV_CommandLine_UnrecognizedElementIter::AdvanceToNext() {
    KV_Assert(IsAnother(), SourceFile);
    if (!IsAnother())
        return;
    ++Index;
    SkipRecognized();
}
