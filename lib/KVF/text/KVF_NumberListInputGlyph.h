#pragma once
// The number list inputs: one-line validated edits into which the user types a comma-separated
// list of doubles (KVF_FloatListInputGlyph) or 32-bit integers (KVF_IntegerListInputGlyph), each
// within common limits, with a least number of values. The list is kept as it last parsed or was
// set; a failure explains itself and ends with a request saying what to enter. Both share one
// implementation, KVF_NumberListInputGlyph, over the element type.

#include "KVF_ValidatedTextEditGlyph.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>

template <class T> class KVF_NumberListInputGlyph : public KVF_ValidatedTextEditGlyph {
public:
    ~KVF_NumberListInputGlyph() override;

    // Every element must lie within the limits and there must be at least the least number of
    // them; sends no notification.
    // The text edit\'s own SetValue sets the text.
    using KVF_TextEditGlyph::SetValue;
    void SetValue(KV_ReadOnlyIterator<T> elements);
    // Loads a stored list as it is, also one with elements outside the limits or too few of them
    // (a case edited by hand): it is shown and kept while the user leaves it untouched; a list the
    // user types is held to the input's rules. Sends no notification.
    void LoadStoredValue(KV_ReadOnlyIterator<T> elements);
    // Iterates the stored list; valid until the list next changes.
    KV_ReadOnlyIterator<T> GetValue() const { return List.GetIterator(); }
    T GetMinimumValue() const { return MinimumValue; }
    T GetMaximumValue() const { return MaximumValue; }
    int32_t GetMinNumberValues() const { return MinNumberValues; }
    // A line break and the request saying what to enter.
    KV_String GetUserRequestText() const;

    void Parse(KVF_ParseResultType &result) override;

protected:
    KVF_NumberListInputGlyph(T minimumValue, T maximumValue, int32_t minNumberValues);
    // The constructors' last step: the given elements, or the least number of minimums.
    void SetInitialValue(KV_ReadOnlyIterator<T> elements);

    // The element type's text: writing, reading (throwing the conversion's KV_Exception) and the
    // request's template.
    virtual KV_String WriteElement(T element) const = 0;
    // A stored element as a text that reads back as that element exactly (the shown digits may
    // round it), so that a stored value beyond the limits is refused, never rounded into them.
    virtual KV_String WriteElementExactly(T element) const { return WriteElement(element); }
    virtual T ReadElement(const KV_String &text) const = 0;
    virtual const char *GetUserRequestTemplate() const = 0;

private:
    KV_List<T> List;
    T MinimumValue;
    T MaximumValue;
    int32_t MinNumberValues;
};

class KVF_FloatListInputGlyph : public KVF_NumberListInputGlyph<double> {
public:
    KVF_FloatListInputGlyph(KV_ReadOnlyIterator<double> elements, int32_t numSignificantDigits,
                            double minimumValue, double maximumValue, int32_t minNumberValues);
    ~KVF_FloatListInputGlyph() override;
    static double GetMinLimit();
    static double GetMaxLimit();

protected:
    KV_String WriteElement(double element) const override;
    KV_String WriteElementExactly(double element) const override;
    double ReadElement(const KV_String &text) const override;
    const char *GetUserRequestTemplate() const override;

private:
    int32_t NumSignificantDigits;
};

class KVF_IntegerListInputGlyph : public KVF_NumberListInputGlyph<int32_t> {
public:
    KVF_IntegerListInputGlyph(KV_ReadOnlyIterator<int32_t> elements, int32_t minimumValue,
                              int32_t maximumValue, int32_t minNumberValues);
    ~KVF_IntegerListInputGlyph() override;
    static int32_t GetMinLimit();
    static int32_t GetMaxLimit();

protected:
    KV_String WriteElement(int32_t element) const override;
    int32_t ReadElement(const KV_String &text) const override;
    const char *GetUserRequestTemplate() const override;
};
