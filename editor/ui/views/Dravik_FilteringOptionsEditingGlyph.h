#pragma once
// Dravik_FilteringOptionsEditingGlyph edits the filtering options of one chunk type: radio
// choices for none (only with the pass-none default), all and some of the chunks, the last with
// one condition per available key. A condition is a text in the simple pattern language with a
// button that opens a checklist of the key's values in the case.

#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingAndFiltering.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ColumnGlyph.h"

#include "KV_Vector.h"

class Dravik_Case;
class Dravik_ChunkType;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_TextEditGlyph;

class Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph
    : public KVF_ClientWithPopupButtonControlGlyph {
public:
    Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph(const KV_UID &chunkTypeId, const KV_UID &key,
                                                              Dravik_DefaultFilterType defaultFilter,
                                                              Dravik_Case &aCase);
    ~Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph() override;

    KV_String GetValue() const;
    void SetValue(const KV_String &text);
    const KV_UID &GetKey() const { return Key; }

    KVF_Glyph *CreateClientGlyph() override;
    // The checklist of values; a cancel leaves the text as it was.
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Choose from list"; }

private:
    KV_UID ChunkTypeId;
    KV_UID Key;
    Dravik_DefaultFilterType DefaultFilter;
    Dravik_Case &Case;
    KVF_TextEditGlyph *Text = nullptr;
    // Kept until the client exists.
    KV_String PendingText;
};

class Dravik_FilteringOptionsEditingGlyph : public KVF_ColumnGlyph {
public:
    // The verb opens the choices' labels ("import"); an empty object name is the type's
    // lower-case plural name.
    Dravik_FilteringOptionsEditingGlyph(const KV_UID &chunkTypeId, Dravik_Case &aCase,
                                        Dravik_DefaultFilterType defaultFilter, const KV_String &verb,
                                        const KV_String &objectName);
    ~Dravik_FilteringOptionsEditingGlyph() override;

    // Replace the built labels; before the editor is initialized.
    void SetSelectNoneLabel(const KV_String &text) { NoneLabel = text; }
    void SetSelectAllLabel(const KV_String &text) { AllLabel = text; }
    void SetSelectSomeLabel(const KV_String &text) { SomeLabel = text; }

    void InitializeSelf() override;
    Dravik_FilteringOptions GetValue();
    void SetValue(const Dravik_FilteringOptions &options);

    KVF_ExclusiveAlternativeControlGroupGlyph *GetChoices() const { return Choices; }
    const KV_Vector<Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph *> &GetConditions() const {
        return Conditions;
    }

private:
    KV_UID ChunkTypeId;
    const Dravik_ChunkType *ChunkType;
    Dravik_Case &Case;
    Dravik_DefaultFilterType DefaultFilter;
    KV_String Verb;
    KV_String ObjectName;
    KV_String NoneLabel;
    KV_String AllLabel;
    KV_String SomeLabel;
    Dravik_FilteringOptions Value;
    KVF_ExclusiveAlternativeControlGroupGlyph *Choices = nullptr;
    KV_Vector<Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph *> Conditions;

    int32_t ChoiceOf(Dravik_FilteringOptions::FilterMethodType method) const;
    Dravik_FilteringOptions::FilterMethodType MethodOf(int32_t choice) const;
};
