#pragma once
// Symbols in braces in a text ("Hi {Name}!", "{Date {Month} {Day} {Year}}") are replaced by values
// when the text is used. KV_AbstractStringSymbolReplacer scans a text, asks the virtual
// ProcessSymbol for each symbol's value and assembles the result; it also understands the
// conditional commands IFNOTZERO and IFNOTNULL. Unknown symbols and unbalanced braces stay in the
// text literally: nothing in a template is an error. KV_StandardStringSymbolReplacer answers
// symbols from a table; the datatype handlers write a value under a format given as parameters and
// list the standard formats that a symbol picker offers.

#include "KV_Functor.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_Vector.h"

class KV_Date;
class KV_FileName;
class KV_Time;

class KV_AbstractStringSymbolReplacer {
public:
    // Takes a symbol's value and parameters and answers the text to insert.
    using ReplacementTextFilterType = KV_Functor<KV_String, const KV_String &, const KV_String &>;

    KV_AbstractStringSymbolReplacer() = default;
    virtual ~KV_AbstractStringSymbolReplacer() = default;

    // The symbol comes in as the upper-case name and goes out as its value; false when unknown.
    virtual bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) = 0;
    // True when the name was a command and its output has been appended.
    virtual bool ProcessCommand(const KV_String &name, const KV_String &parameters, KV_String &output);

    KV_String Process(const KV_String &aString);
    // Resolves one symbol outside a text; the name is used as passed and no filter is applied.
    bool CheckSymbol(KV_String &symbol, const KV_String &parameters);
    // A filter can be set once.
    void SetReplacementTextFilter(const ReplacementTextFilterType &filter);

protected:
    KV_String Filter(const KV_String &value, const KV_String &parameters) const;

private:
    ReplacementTextFilterType ReplacementTextFilter;
};

class KV_StandardStringSymbolReplacer : public KV_AbstractStringSymbolReplacer {
public:
    // The name must be new; it is stored in upper case.
    void AddSymbol(const KV_String &name, const KV_String &value);
    // The name must exist and be given in upper case.
    void SetSymbolValue(const KV_String &name, const KV_String &value);
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override;

private:
    KV_Map<KV_String, KV_String> Table;
};

// One symbol as a symbol picker shows it; variants (a base symbol with a format suffix) name
// their parent.
struct KV_StringSymbolReplacer_SymbolInfoType {
    KV_StringSymbolReplacer_SymbolInfoType() = default;
    KV_StringSymbolReplacer_SymbolInfoType(const KV_String &symbol, const KV_String &description);
    KV_StringSymbolReplacer_SymbolInfoType(const KV_String &symbol, const KV_String &description,
                                           const KV_String &parentSymbol);

    KV_String Symbol;
    KV_String Description;
    KV_String SymbolUpperCase;
    KV_String ParentSymbolUpperCase;
};

inline bool operator==(const KV_StringSymbolReplacer_SymbolInfoType &a,
                       const KV_StringSymbolReplacer_SymbolInfoType &b) {
    return a.SymbolUpperCase == b.SymbolUpperCase;
}
inline bool operator!=(const KV_StringSymbolReplacer_SymbolInfoType &a,
                       const KV_StringSymbolReplacer_SymbolInfoType &b) {
    return !(a == b);
}

using KV_StringSymbolReplacer_SymbolInfoListType = KV_Vector<KV_StringSymbolReplacer_SymbolInfoType>;

class KV_StringSymbolReplacer_DoubleDatatype {
public:
    // ".N" in the parameters sets N digits past the decimal point (the last such group wins).
    static KV_String ProcessSymbol(double value, const KV_String &parameters);
};

class KV_StringSymbolReplacer_DateDatatype {
public:
    // The value under the format; an empty format is "{Date}".
    static KV_String ProcessSymbol(const KV_Date &value, const KV_String &format);
    static void AppendStandardFormats(KV_StringSymbolReplacer_SymbolInfoListType &list,
                                      const KV_StringSymbolReplacer_SymbolInfoType &base);
};

class KV_StringSymbolReplacer_TimeDatatype {
public:
    // The value under the format; an empty format is "{Time}".
    static KV_String ProcessSymbol(const KV_Time &value, const KV_String &format);
    static void AppendStandardFormats(KV_StringSymbolReplacer_SymbolInfoListType &list,
                                      const KV_StringSymbolReplacer_SymbolInfoType &base);
};

class KV_StringSymbolReplacer_FileNameDatatype {
public:
    // The value under the format; an empty format is "{FileName}".
    static KV_String ProcessSymbol(const KV_FileName &value, const KV_String &format);
    static void AppendStandardFormats(KV_StringSymbolReplacer_SymbolInfoListType &list,
                                      const KV_StringSymbolReplacer_SymbolInfoType &base);
};
