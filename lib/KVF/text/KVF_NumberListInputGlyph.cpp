/*
 * Turns a list of numbers into one line of text and back, keeping the text and List in step. The
 * template does the splitting, range checks and counting; the two subclasses supply the
 * conversions through virtual methods. Numbers set by the program go from the list to the text,
 * and typed ones go from the text through Parse to the list. Since setting the text also runs the
 * parse, the setters assign List after the text.
 */
#include "KVF_NumberListInputGlyph.h"

#include "KV_Assert.h"
#include "KV_DecimalNumber.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <limits>

namespace {
const char *const SourceFile = "KVF_NumberListInputGlyph.cpp";
constexpr char Blank = ' ';
constexpr char LineBreak = '\n';
} // namespace

template <class T>
KVF_NumberListInputGlyph<T>::KVF_NumberListInputGlyph(T minimumValue, T maximumValue, int32_t minNumberValues)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), MinimumValue(minimumValue), MaximumValue(maximumValue),
      MinNumberValues(minNumberValues) {
    // The comparison is strict, so equal limits fail it as well as swapped ones.
    KV_AssertText(minimumValue < maximumValue, "aMinimumValue < aMaximumValue", SourceFile);
    KV_AssertText(0 <= minNumberValues, "0 <= aMinNumberValues", SourceFile);
}

template <class T> KVF_NumberListInputGlyph<T>::~KVF_NumberListInputGlyph() = default;

// Runs in the subclass constructors because SetValue calls WriteElement, which is pure virtual in
// this class and can't be reached from its own constructor. With no elements, a least number of 3
// and a minimum of 1, an integer list starts as "1, 1, 1"; with a least number of 0 the text and
// List are left as they are.
template <class T> void KVF_NumberListInputGlyph<T>::SetInitialValue(KV_ReadOnlyIterator<T> elements) {
    if (elements.IsValid()) {
        SetValue(elements);
        return;
    }
    if (MinNumberValues > 0) {
        KV_List<T> minimums;
        for (int32_t i = 0; i < MinNumberValues; ++i)
            minimums.AddToTail(MinimumValue);
        SetValue(minimums.GetIterator());
    }
}

template <class T> void KVF_NumberListInputGlyph<T>::SetValue(KV_ReadOnlyIterator<T> elements) {
    List = KV_List<T>();
    KV_String text;
    int32_t NumElements = 0;
    for (; elements.IsValid(); elements.Increment()) {
        const T Element = elements.Value();
        KV_AssertText(Element >= MinimumValue, "Element >= MinimumValue", SourceFile);
        KV_AssertText(Element <= MaximumValue, "Element <= MaximumValue", SourceFile);
        if (NumElements > 0)
            text += ", ";
        text += WriteElement(Element);
        List.AddToTail(Element);
        ++NumElements;
    }
    KV_AssertText(MinNumberValues <= NumElements, "MinNumberValues <= NumElements", SourceFile);
    // The parse of the text reads back the rounded numbers shown; the program's list stays exact.
    const KV_List<T> exact = List;
    // With three significant digits 1.2345 is written as 1.23, and the parse would leave 1.23 in
    // List; hence the copy taken before and put back after.
    SetText(text);
    List = exact;
}

template <class T> void KVF_NumberListInputGlyph<T>::LoadStoredValue(KV_ReadOnlyIterator<T> elements) {
    KV_List<T> stored;
    bool fits = true;
    int32_t count = 0;
    for (; elements.IsValid(); elements.Increment(), ++count) {
        const T element = elements.Value();
        // One element outside the limits settles the matter for the whole list, but the loop runs
        // on, since every element must be stored. A NaN fails both comparisons and so doesn't fit.
        fits = fits && element >= MinimumValue && element <= MaximumValue;
        stored.AddToTail(element);
    }
    // SetValue asserts the limits and the least number, so only a list that meets both may go that
    // way.
    if (fits && count >= MinNumberValues) {
        SetValue(stored.GetIterator());
        return;
    }
    KV_String text;
    for (KV_ReadOnlyIterator<T> it = stored.GetIterator(); it.IsValid(); it.Increment()) {
        if (!text.IsEmpty())
            text += ", ";
        // The shown digits could hide a breach: with a maximum of 10 and three digits, 10.001
        // would be written as 10 and pass the range check.
        text += WriteElementExactly(it.Value());
    }
    SetUncheckedText(text);
    // Assigned after the text, so that List ends up with the stored elements and not with numbers
    // read back from the text.
    List = stored;
}

template <class T> KV_String KVF_NumberListInputGlyph<T>::GetUserRequestText() const {
    // The arguments fill {$1}, {$2} and {$3} in this order, so each subclass's template must name
    // the least number first, then the minimum and the maximum.
    return KV_String(LineBreak) +
           KV_Format(GetUserRequestTemplate(), MinNumberValues, MinimumValue, MaximumValue);
}

// Builds a separate list and assigns it to List only when every check has passed, so a refused
// text leaves the previous list in place. The first failure ends the parse, and a bad item is
// reported before a shortage of numbers.
template <class T> void KVF_NumberListInputGlyph<T>::Parse(KVF_ParseResultType &result) {
    KV_StringCharTransformation commasToLineBreaks;
    commasToLineBreaks.AddReplaceChar(',', LineBreak);
    // Commas become line breaks so that the line iterator can split the items: "1, 2,3 " gives 1,
    // 2 and 3 once each is stripped. A text of blanks alone becomes empty and counts as no
    // numbers, which is accepted when the least number is 0.
    const KV_String text = KV_Strip(commasToLineBreaks.Transform(GetText()), Strip_Trailing, Blank);
    KV_List<T> parsed;
    int32_t count = 0;
    if (!text.IsEmpty()) {
        for (KV_ReadOnlyIterator<KV_String> items = KV_GetStringLineIterator(text, LineBreak, 0);
             items.IsValid(); items.Increment()) {
            const KV_String item = KV_Strip(items.Value(), Strip_Both, Blank);
            T element{};
            try {
                element = ReadElement(item);
            } catch (const KV_Exception &e) {
                result.SetError(e.GetName(),
                                e.GetDescription() + KV_String(LineBreak) + GetUserRequestText());
                return;
            }
            if (element < MinimumValue || element > MaximumValue) {
                result.SetError("Number out of range",
                                KV_Format(element < MinimumValue ? "The number {$1} is too small."
                                                                 : "The number {$1} is too large.",
                                          item) +
                                    KV_String(LineBreak) + GetUserRequestText());
                return;
            }
            parsed.AddToTail(element);
            ++count;
        }
    }
    if (count < MinNumberValues) {
        result.SetError("Too few numbers", KV_Format("Only {$1} numbers were entered.", count) +
                                               KV_String(LineBreak) + GetUserRequestText());
        return;
    }
    List = parsed;
}

// The template's members are defined in this source file, so other files can link only against the
// element types instantiated here; a new element type needs its own line.
template class KVF_NumberListInputGlyph<double>;
template class KVF_NumberListInputGlyph<int32_t>;

// ---------------------------------------------------------------------------------------------

KVF_FloatListInputGlyph::KVF_FloatListInputGlyph(KV_ReadOnlyIterator<double> elements,
                                                 int32_t numSignificantDigits, double minimumValue,
                                                 double maximumValue, int32_t minNumberValues)
    : KVF_NumberListInputGlyph<double>(minimumValue, maximumValue, minNumberValues),
      NumSignificantDigits(numSignificantDigits) {
    KV_AssertText(numSignificantDigits > 0 && numSignificantDigits < 99,
                  "aNumSignificantDigits > 0 and aNumSignificantDigits < 99", SourceFile);
    // Must follow the initialization of NumSignificantDigits, which WriteElement reads while the
    // first text is written.
    SetInitialValue(elements);
}

KVF_FloatListInputGlyph::~KVF_FloatListInputGlyph() = default;

double KVF_FloatListInputGlyph::GetMinLimit() {
    // For double, min() is the smallest positive normal number, so the most negative one has to
    // come from lowest().
    return std::numeric_limits<double>::lowest();
}

double KVF_FloatListInputGlyph::GetMaxLimit() {
    return std::numeric_limits<double>::max();
}

KV_String KVF_FloatListInputGlyph::WriteElement(double element) const {
    KV_StringStream text;
    text.Set<KV_TextFormatterAttributeType_Precision>(NumSignificantDigits);
    text << element;
    return text;
}

KV_String KVF_FloatListInputGlyph::WriteElementExactly(double element) const {
    // Seventeen significant digits give back every double.
    constexpr int32_t MaxDigits = 17;
    // Tries one digit more each time until the text reads back as the same number: from three
    // digits, 10.001 is reached at five. The upper bound also ends the loop for a NaN, which never
    // equals itself, and makes a precision of 17 or more return at the first pass.
    for (int32_t digits = NumSignificantDigits;; ++digits) {
        KV_StringStream text;
        text.Set<KV_TextFormatterAttributeType_Precision>(digits);
        text << element;
        if (digits >= MaxDigits || KV_StringSubs::StringToDouble(text) == element)
            return text;
    }
}

double KVF_FloatListInputGlyph::ReadElement(const KV_String &text) const {
    // Takes decimal texts only: a NaN is neither below the minimum nor above the maximum and would
    // slip through the range test in Parse.
    return KV_StringSubs::DecimalStringToDouble(text);
}

const char *KVF_FloatListInputGlyph::GetUserRequestTemplate() const {
    return "Please enter a comma-separated list of {$1} or more numbers that range between {$2} and {$3}.";
}

KVF_IntegerListInputGlyph::KVF_IntegerListInputGlyph(KV_ReadOnlyIterator<int32_t> elements,
                                                     int32_t minimumValue, int32_t maximumValue,
                                                     int32_t minNumberValues)
    : KVF_NumberListInputGlyph<int32_t>(minimumValue, maximumValue, minNumberValues) {
    SetInitialValue(elements);
}

KVF_IntegerListInputGlyph::~KVF_IntegerListInputGlyph() = default;

int32_t KVF_IntegerListInputGlyph::GetMinLimit() {
    return std::numeric_limits<int32_t>::min();
}

int32_t KVF_IntegerListInputGlyph::GetMaxLimit() {
    return std::numeric_limits<int32_t>::max();
}

KV_String KVF_IntegerListInputGlyph::WriteElement(int32_t element) const {
    return KV_ToString(element);
}

int32_t KVF_IntegerListInputGlyph::ReadElement(const KV_String &text) const {
    // Saturation would turn a typed 3000000000 into 2147483647, which a list with the largest
    // limit would then accept as if it had been entered.
    return KV_StringSubs::StringToInt32WithoutSaturation(text, 10);
}

const char *KVF_IntegerListInputGlyph::GetUserRequestTemplate() const {
    return "Please enter a comma-separated list of {$1} or more integers that range between {$2} and {$3}.";
}
