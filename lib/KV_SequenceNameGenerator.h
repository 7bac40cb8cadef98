#pragma once
// Names for numbered things: the default name of an unnamed object and the sequence names of an
// index counted from 0 (1, 2, 3 ...; A, B, ... Z, AA, BB ...; I, II, III ...), used for page
// numbers and numbered items. Each kind has one shared instance.

#include "KV_String.h"

#include <cstdint>

class KV_AbstractSequenceNameGenerator {
public:
    virtual ~KV_AbstractSequenceNameGenerator() = default;
    virtual KV_String GenerateName(int32_t index) const = 0;
};

class KV_NumberSequenceNameGenerator : public KV_AbstractSequenceNameGenerator {
public:
    KV_String GenerateName(int32_t index) const override;
};

// The letter of index mod 26, repeated index / 26 + 1 times: ... Z, AA, BB ... ZZ, AAA.
class KV_LetterSequenceNameGenerator : public KV_AbstractSequenceNameGenerator {
public:
    explicit KV_LetterSequenceNameGenerator(bool lowerCase) : LowerCase(lowerCase) {}
    KV_String GenerateName(int32_t index) const override;

private:
    bool LowerCase;
};

class KV_RomanNumberSequenceNameGenerator : public KV_AbstractSequenceNameGenerator {
public:
    explicit KV_RomanNumberSequenceNameGenerator(bool lowerCase) : LowerCase(lowerCase) {}
    KV_String GenerateName(int32_t index) const override;

private:
    bool LowerCase;
};

// "Unnamed".
const KV_String &KV_GetDefaultName();
const KV_AbstractSequenceNameGenerator &KV_GetNumberSequence();
const KV_AbstractSequenceNameGenerator &KV_GetLowercaseLetterSequence();
const KV_AbstractSequenceNameGenerator &KV_GetUppercaseLetterSequence();
const KV_AbstractSequenceNameGenerator &KV_GetLowercaseRomanNumberSequence();
const KV_AbstractSequenceNameGenerator &KV_GetUppercaseRomanNumberSequence();
