#pragma once
// The command line of a framework program, parsed once at initialization stage 1 against the
// command-line elements: static objects that each describe one option (a flag, a flag with
// parameters, or the free text at the end) and register themselves when constructed. Options may
// also come from the default-options file beside the executable and from response files named
// after "-@". At stage 7 a token that no element claimed stops start-up with an error; units that
// take free-standing arguments mark theirs with KV_CommandLine_UnrecognizedElementIter first.

#include "KV_Array.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>

class KV_CommandLineElement {
public:
    struct TokenElementType {
        KV_String Text;
        bool Recognized = false;
    };
    using TokenArrayType = KV_Array<TokenElementType>;

    KV_CommandLineElement();
    KV_CommandLineElement(const KV_CommandLineElement &) = delete;
    KV_CommandLineElement &operator=(const KV_CommandLineElement &) = delete;
    virtual ~KV_CommandLineElement() = default;
    // Tries the token at the index; answers the number of tokens consumed, 0 for no match.
    virtual int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) = 0;

    KV_CommandLineElement *GetNext() const { return Next; }
    static KV_CommandLineElement *GetHead();

private:
    KV_CommandLineElement *Next;
};

class KV_CommandLineParser {
public:
    KV_CommandLineParser() = delete;

    // Stage 1: the process's command line, with the default-options file's tokens first.
    static void ParseCommandLine();
    // The same over a given command-line text (token 0 is the program).
    static void ParseCommandLineText(const KV_String &commandLine);
    // The same before stage 1, so that a program can refuse a command line before it starts; stage 1
    // keeps these tokens when the text is the process's command line.
    static void ParseCommandLineAhead(const KV_String &commandLine);
    // Stage 7: the first unclaimed token is an error; with none, the tokens are released.
    static void CheckForUnrecognizedOptions();
    // Tokenizes the text into the array at the location (0 replaces every token).
    static void ParseIntoTokens(const KV_String &text, KV_CommandLineElement::TokenArrayType &tokens,
                                int32_t &numTokens, int32_t insertionLocation);

    // Null outside stages 1 to 7.
    static KV_CommandLineElement::TokenArrayType *Tokens;
    static int32_t NumTokens;
};

bool KV_GetCommandLineParsed();

class KV_FinalTextCommandLineElement : public KV_CommandLineElement {
public:
    explicit KV_FinalTextCommandLineElement(const KV_String &defaultValue);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    const KV_String &GetValue() const { return Value; }

private:
    KV_String Value;
};

class KV_SimpleFlagCommandLineElement : public KV_CommandLineElement {
public:
    KV_SimpleFlagCommandLineElement(const KV_String &flagText, bool initialPresentValue);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    bool WasPresent() const { return Present; }
    const KV_String &GetFlagText() const { return FlagText; }

    static void SetCaseSensitiveFlag(bool flag);
    static bool GetCaseSensitiveFlag();

protected:
    // The flag part alone: whether the token is this flag ("-flag", "-flag+", "-flag-").
    bool MatchFlag(const KV_String &token);
    // The n tokens after the flag at the index, or the unexpected-end error.
    static void TakeParameters(TokenArrayType &tokens, int32_t numTokens, int32_t index, int32_t n,
                               KV_String *parameters);

private:
    KV_String FlagText;
    bool Present;
};

class KV_OneParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    KV_OneParameterFlagCommandLineElement(const KV_String &flagText,
                                          const KV_String &defaultFirstParameterText);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateFirstParameter() {}
    const KV_String &GetFirstParameterText() const { return Parameter; }

private:
    KV_String Parameter;
};

class KV_TwoParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    KV_TwoParameterFlagCommandLineElement(const KV_String &flagText, const KV_String &default1,
                                          const KV_String &default2);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateParameters() {}
    const KV_String &GetFirstParameterText() const { return Parameters[0]; }
    const KV_String &GetSecondParameterText() const { return Parameters[1]; }

private:
    KV_String Parameters[2];
};

class KV_ThreeParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    KV_ThreeParameterFlagCommandLineElement(const KV_String &flagText, const KV_String &default1,
                                            const KV_String &default2, const KV_String &default3);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateParameters() {}
    const KV_String &GetFirstParameterText() const { return Parameters[0]; }
    const KV_String &GetSecondParameterText() const { return Parameters[1]; }
    const KV_String &GetThirdParameterText() const { return Parameters[2]; }

private:
    KV_String Parameters[3];
};

class KV_MultipleParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    static constexpr int32_t MaxNumParameters = 5;
    // A negative number required means all of them.
    KV_MultipleParameterFlagCommandLineElement(const KV_String &flagText, int32_t numParameters,
                                               int32_t numRequiredParameters, const KV_String &default1 = "",
                                               const KV_String &default2 = "", const KV_String &default3 = "",
                                               const KV_String &default4 = "",
                                               const KV_String &default5 = "");
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateParameters() {}
    const KV_String &GetParameterText(int32_t zeroBasedIndex) const;
    const KV_String &GetFirstParameterText() const { return GetParameterText(0); }
    const KV_String &GetSecondParameterText() const { return GetParameterText(1); }
    const KV_String &GetThirdParameterText() const { return GetParameterText(2); }
    const KV_String &GetFourthParameterText() const { return GetParameterText(3); }
    const KV_String &GetFifthParameterText() const { return GetParameterText(4); }
    int32_t GetNumParametersPresent() const { return NumParametersPresent; }
    void SetParameterDefaultValue(int32_t zeroBasedIndex, const KV_String &value);

private:
    int32_t NumParameters;
    int32_t NumRequiredParameters;
    int32_t NumParametersPresent = 0;
    KV_String Parameters[MaxNumParameters];
};

class KV_AnyNumberParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    KV_AnyNumberParameterFlagCommandLineElement(const KV_String &flagText, int32_t minNumParameters);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    int32_t GetNumParametersPresent() const { return NumParametersPresent; }
    KV_String GetParameterText(int32_t zeroBasedParameterIndex) const;

private:
    int32_t MinNumParameters;
    int32_t NumParametersPresent = 0;
    KV_List<KV_String> Parameters;
};

class KV_OneParameterMultipleInstanceFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    explicit KV_OneParameterMultipleInstanceFlagCommandLineElement(const KV_String &flagText);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateFirstParameter(const KV_String &) {}
    // The parameters of every occurrence, in order.
    KV_ReadOnlyIterator<KV_String> GetFirstParameterTextInstances() const;

private:
    KV_List<KV_String> Instances;
};

class KV_OneFloatParameterFlagCommandLineElement : public KV_OneParameterFlagCommandLineElement {
public:
    KV_OneFloatParameterFlagCommandLineElement(const KV_String &flagText, double defaultFirstParameterValue,
                                               double minParameterValue = GetDefaultMinParameterValue(),
                                               double maxParameterValue = GetDefaultMaxParameterValue());
    void ValidateFirstParameter() override;
    double GetFirstParameterValue() const { return Value; }
    static double GetDefaultMinParameterValue();
    static double GetDefaultMaxParameterValue();

private:
    double Value;
    double MinValue;
    double MaxValue;
};

class KV_OneIntegerParameterFlagCommandLineElement : public KV_OneParameterFlagCommandLineElement {
public:
    KV_OneIntegerParameterFlagCommandLineElement(const KV_String &flagText,
                                                 int32_t defaultFirstParameterValue,
                                                 int32_t minParameterValue = GetDefaultMinParameterValue(),
                                                 int32_t maxParameterValue = GetDefaultMaxParameterValue());
    void ValidateFirstParameter() override;
    int32_t GetFirstParameterValue() const { return Value; }
    static int32_t GetDefaultMinParameterValue();
    static int32_t GetDefaultMaxParameterValue();

private:
    int32_t Value;
    int32_t MinValue;
    int32_t MaxValue;
};

class KV_MultipleFloatParameterFlagCommandLineElement : public KV_SimpleFlagCommandLineElement {
public:
    KV_MultipleFloatParameterFlagCommandLineElement(const KV_String &flagText, int32_t numValues);
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override;
    virtual void ValidateParameters() {}
    double GetParameterValue(int32_t zeroBasedIndex) const;

private:
    KV_Array<double> Values;
};

// Walks the tokens no element claimed, from stage 1 to stage 7.
class KV_CommandLine_UnrecognizedElementIter {
public:
    enum SubsetType : int32_t { Subset_All = 0, Subset_Final = 1 };
    explicit KV_CommandLine_UnrecognizedElementIter(SubsetType subset);
    bool IsAnother() const { return Index < End; }
    const KV_String &GetElement() const;
    bool IsFlag() const;
    void SetRecognized();
    void AdvanceToNext();

private:
    int32_t Index = 0;
    int32_t End = 0;
    void SkipRecognized();
};
