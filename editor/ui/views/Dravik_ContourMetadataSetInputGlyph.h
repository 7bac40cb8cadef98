#pragma once
// The editor of a contour metadata set: an outline of the element paths, each element with its
// input, a button that returns it to the case default and one that shows its definition. An
// element shows the default until the user types into it; the set the editor gives back holds
// only the elements the user changed.

#include "Dravik_ContourMetadataSet.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_RowGlyph.h"
#include "KV_String.h"

#include <array>

class KVF_StandardBitmapButtonGlyph;
class KVF_TextEditGlyph;

class Dravik_MetadataElementInputGlyph : public KVF_RowGlyph {
public:
    // What an element that shows its default yields; never a value the user means.
    static const KV_String DefaultValueCode;

    Dravik_MetadataElementInputGlyph(Dravik_MetadataElementIdType id, const KV_String &defaultValue);
    ~Dravik_MetadataElementInputGlyph() override;

    // DefaultValueCode while the element shows its default, else the input's text.
    KV_String GetValue() const;
    // DefaultValueCode shows the default; any other text is the user's value.
    void SetValue(const KV_String &value);

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // Shows the element's place in the standard and its definition in a dialog.
    void ShowElementDefinition();

    KVF_TextEditGlyph *GetInput() const { return Input; }
    KVF_StandardBitmapButtonGlyph *GetResetButton() const { return ResetButton; }
    KVF_StandardBitmapButtonGlyph *GetDefinitionButton() const { return DefinitionButton; }
    // The dialog's text: the path, the definition and where the standard is published.
    static KV_String DefinitionText(Dravik_MetadataElementIdType id);

private:
    Dravik_MetadataElementIdType ElementId;
    KV_String DefaultValue;
    bool UsingDefault = true;
    KVF_TextEditGlyph *Input = nullptr;
    KVF_StandardBitmapButtonGlyph *ResetButton = nullptr;
    KVF_StandardBitmapButtonGlyph *DefinitionButton = nullptr;
};

class Dravik_ContourMetadataSetInputGlyph : public KVF_ColumnGlyph {
public:
    // Every element must be set in the default set.
    explicit Dravik_ContourMetadataSetInputGlyph(const Dravik_ContourMetadataSet &defaultSet);
    ~Dravik_ContourMetadataSetInputGlyph() override;

    // Elements not set in the set show their defaults.
    void SetValue(const Dravik_ContourMetadataSet &set);
    // Exactly the elements whose input does not show its default.
    Dravik_ContourMetadataSet GetValue() const;

    Dravik_MetadataElementInputGlyph *GetElementInput(Dravik_MetadataElementIdType id) const {
        return ElementInputs[id];
    }

private:
    Dravik_ContourMetadataSet DefaultSet;
    std::array<Dravik_MetadataElementInputGlyph *, Dravik_MetadataElementId_Num> ElementInputs{};
};
