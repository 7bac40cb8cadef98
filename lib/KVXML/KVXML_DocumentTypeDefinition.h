/*
 * Splits validation into shared rules and private positions. An element declaration holds what is
 * allowed, while a ContentValidator pairs a pointer to it with an integer context, so many open
 * elements can be checked against one declaration. Children move that context forward, text and
 * the end of content are only tested against it, and a content model follows the same scheme with
 * a state kept by the caller. Failures come back as false, with the message in static storage to
 * be read before the next check. Entities hand out replacement text either fixed at construction
 * or obtained through a loader.
 */
#pragma once
// The framework's model of an XML document type definition: element declarations (EMPTY, ANY,
// mixed and element content), content models compiled into small state machines, attribute
// declarations with their value checks, and parsed entities. KVXML_DocumentTypeDefinition is a
// copy-on-write value; the parser fills it from markup declarations and validates against it.

#include "KV_String.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class KV_AbsoluteURI;

// Lets KV_String serve as the key of the standard unordered containers, which have no hash of
// their own for it.
struct KVXML_StringHash {
    size_t operator()(const KV_String &s) const { return s.Hash(); }
};

class KVXML_ElementContentModelImp;

// A content model under construction (operators applied in postfix order) and, after
// FinishDefinition, a read-only matcher shared by every copy of the handle.
class KVXML_ElementContentModel {
public:
    // Entries of the next-state table that are not state indices.
    static constexpr int32_t FinalStateIndex = -1;
    // Negative like the other two markers, so none of them can be confused with a state index,
    // which counts up from zero.
    static constexpr int32_t NoMatchingState = -2;
    static constexpr int32_t UndefinedNextState = -3;

    KVXML_ElementContentModel();
    // Copying, assigning and destroying are declared by hand because Imp is a raw pointer shared
    // between handles; the default versions would copy the pointer and keep no account of who
    // still uses it.
    KVXML_ElementContentModel(const KVXML_ElementContentModel &other);
    KVXML_ElementContentModel &operator=(const KVXML_ElementContentModel &other);
    ~KVXML_ElementContentModel();

    // Operands go in before the operator that takes them: for a* push a, then call
    // ApplyZeroOrMoreOperator.
    void PushElement(const KV_String &name);
    void ApplySequenceOperator(int32_t n);
    void ApplyOrOperator(int32_t n);
    void ApplyZeroOrMoreOperator();
    void ApplyOneOrMoreOperator();
    void ApplyZeroOrOneOperator();
    // Ends the building phase. The push and apply calls belong before it, the three state queries
    // below after it.
    void FinishDefinition();

    // The caller stores the state, not the model, so one finished model can follow any number of
    // elements at the same time.
    int32_t GetInitialState() const;
    // Moves the state past a child of the name; false (state unchanged) when none may follow.
    bool AdvanceState(const KV_String &name, int32_t &state) const;
    // Tells whether the content may stop in this state. It takes the state by value, so asking
    // does not move the match.
    bool IsFinalState(int32_t state) const;

private:
    KVXML_ElementContentModelImp *Imp;
};

// The type and the default constraint are set independently of each other. A fresh declaration is
// a string attribute with an implied default, so it is usable before any setter runs.
class KVXML_DTDAttributeDeclaration {
public:
    // One string type, two enumerated types that come with a list of values, and seven tokenized
    // types, matching the grouping in the setter names.
    enum AttTypeType : int32_t {
        AttType_String = 0,
        AttType_Enumeration = 1,
        AttType_Notation = 2,
        AttType_ID = 3,
        AttType_IDREF = 4,
        AttType_IDREFS = 5,
        AttType_ENTITY = 6,
        AttType_ENTITIES = 7,
        AttType_NMTOKEN = 8,
        AttType_NMTOKENS = 9,
    };
    // Fixed and Defaulted are the two constraints that carry a value; HasDefaultValue tests for
    // exactly these.
    enum AttDefaultConstraintType : int32_t {
        AttDefault_Required = 0,
        AttDefault_Implied = 1,
        AttDefault_Fixed = 2,
        AttDefault_Defaulted = 3,
    };

    KVXML_DTDAttributeDeclaration() = default;
    explicit KVXML_DTDAttributeDeclaration(const KV_String &name) : Name(name) {}

    // Like the tokenized setters, this changes AttType alone and leaves AllowedValues as it was,
    // so read that list only together with the type.
    void SetAttType_String() { AttType = AttType_String; }
    void SetAttType_Enumerated_Enumeration(const std::vector<KV_String> &values);
    void SetAttType_Enumerated_Notation(const std::vector<KV_String> &values);
    void SetAttType_Tokenized_ID() { AttType = AttType_ID; }
    void SetAttType_Tokenized_IDREF() { AttType = AttType_IDREF; }
    void SetAttType_Tokenized_IDREFS() { AttType = AttType_IDREFS; }
    void SetAttType_Tokenized_ENTITY() { AttType = AttType_ENTITY; }
    void SetAttType_Tokenized_ENTITIES() { AttType = AttType_ENTITIES; }
    void SetAttType_Tokenized_NMTOKEN() { AttType = AttType_NMTOKEN; }
    void SetAttType_Tokenized_NMTOKENS() { AttType = AttType_NMTOKENS; }
    void SetAttDefaultConstraint_Required() { DefaultConstraint = AttDefault_Required; }
    void SetAttDefaultConstraint_Implied() { DefaultConstraint = AttDefault_Implied; }
    void SetAttDefaultConstraint_Fixed(const KV_String &value);
    void SetAttDefaultConstraint_Defaulted(const KV_String &value);

    const KV_String &GetName() const { return Name; }
    AttTypeType GetAttType() const { return AttType; }
    AttDefaultConstraintType GetDefaultConstraint() const { return DefaultConstraint; }
    bool HasDefaultValue() const {
        return DefaultConstraint == AttDefault_Fixed || DefaultConstraint == AttDefault_Defaulted;
    }
    // Ask HasDefaultValue first: the setters for Required and Implied take no value, so there is
    // none to read under them.
    const KV_String &GetDefaultValue() const;
    const std::vector<KV_String> &GetAllowedValues() const { return AllowedValues; }

    // Normalizes the value in place and checks it; on failure the message is kept for
    // GetLastErrorDescription.
    bool CheckValue(KV_String &value) const;
    // Returns the normalized text as a new string and leaves the argument alone, unlike
    // CheckValue, which rewrites it.
    KV_String Normalize(const KV_String &value) const;
    bool MatchesAllowedValue(const KV_String &value) const;
    // Static, so the message belongs to no particular declaration. Read it directly after the
    // failed CheckValue, before another failure replaces it.
    static const KV_String &GetLastErrorDescription();

private:
    static void SetLastErrorText(const KV_String &text);
    KV_String Name;
    AttTypeType AttType = AttType_String;
    AttDefaultConstraintType DefaultConstraint = AttDefault_Implied;
    KV_String DefaultValue;
    std::vector<KV_String> AllowedValues;
};

// Base of the content kinds. Each kind gives its own meaning to the integer context, and the
// validation methods are const because progress is kept by the caller. One element is checked by a
// ValidateElement call per child, ValidatePCData for text and ValidateEndOfContent at its end.
class KVXML_DTDElementDeclaration {
public:
    explicit KVXML_DTDElementDeclaration(const KV_String &name) : Name(name) {}
    virtual ~KVXML_DTDElementDeclaration() = default;
    // Not copyable: a copy would duplicate ReferenceCount along with the data, and copying through
    // the base would lose the derived content rules.
    KVXML_DTDElementDeclaration(const KVXML_DTDElementDeclaration &) = delete;
    KVXML_DTDElementDeclaration &operator=(const KVXML_DTDElementDeclaration &) = delete;

    virtual bool HasElementContent() const { return false; }
    // Zero suits kinds that keep no position; a kind that tracks its children overrides this with
    // its own starting state.
    virtual int32_t GetInitialContext() const { return 0; }
    // The context is read and updated here, while the two checks below receive it by value and so
    // cannot advance it.
    virtual bool ValidateElement(const KV_String &name, int32_t &context) const = 0;
    virtual bool ValidatePCData(const KV_String &text, int32_t context) const = 0;
    virtual bool ValidateEndOfContent(int32_t context) const = 0;

    const KV_String &GetName() const { return Name; }
    // The first declaration of a name counts; later ones are ignored.
    void DeclareAttribute(const KVXML_DTDAttributeDeclaration &declaration);
    const KVXML_DTDAttributeDeclaration *GetAttributeDeclaration(const KV_String &name) const;
    // In the order they were declared.
    const std::vector<KVXML_DTDAttributeDeclaration> &GetAttributeDeclarations() const { return Attributes; }

    // A small copyable cursor over one element's content. It keeps a bare pointer and takes no
    // reference, so the declaration must outlive it.
    class ContentValidator {
    public:
        // Leaves Declaration null. The validation calls and HasElementContent dereference it, so
        // assign a validator from GetContentValidator before using them.
        ContentValidator() = default;
        ContentValidator(const KVXML_DTDElementDeclaration *declaration, int32_t context)
            : Declaration(declaration), Context(context) {}
        // Not const, because Context is passed by reference and moves on with an accepted child.
        bool ValidateElement(const KV_String &name) { return Declaration->ValidateElement(name, Context); }
        bool ValidatePCData(const KV_String &text) const {
            return Declaration->ValidatePCData(text, Context);
        }
        bool ValidateEndOfContent() const { return Declaration->ValidateEndOfContent(Context); }
        bool HasElementContent() const { return Declaration->HasElementContent(); }
        // The declaration whose content is checked and the state reached in it. A caller that
        // remembers where a step of the same declaration from the same state led may take the
        // step again by setting that state.
        const KVXML_DTDElementDeclaration *GetDeclaration() const { return Declaration; }
        int32_t GetContext() const { return Context; }
        void SetContext(int32_t context) { Context = context; }
        static const KV_String &GetLastErrorDescription();
        static int32_t GetLastErrorLocation();

    private:
        const KVXML_DTDElementDeclaration *Declaration = nullptr;
        int32_t Context = 0;
    };
    // Each call starts a new cursor at the initial context, so nested elements of the same name do
    // not disturb one another.
    ContentValidator GetContentValidator() const { return ContentValidator(this, GetInitialContext()); }
    static ContentValidator GetAnyElementContentValidator();

    // Starts at 1 to count the creator as the first holder. It is a plain integer, so changing it
    // from several threads needs outside locking.
    int32_t ReferenceCount = 1;

protected:
    // Derived kinds call this before returning false; the location stays 0 when they have no
    // position to report.
    static void SetLastError(const KV_String &description, int32_t location = 0);

private:
    KV_String Name;
    // GetAttributeDeclarations hands out this very vector, so iterators and element pointers into
    // it do not survive an addition that reallocates it.
    std::vector<KVXML_DTDAttributeDeclaration> Attributes;
};

class KVXML_DTDParsedEntityDeclaration {
public:
    // Combines two choices: internal or external text, and general (&name;) or parameter (%name;)
    // use.
    enum EntityTypeType : int32_t {
        InternalGeneral = 0,
        ExternalGeneral = 1,
        InternalParameter = 2,
        ExternalParameter = 3,
    };
    KVXML_DTDParsedEntityDeclaration(EntityTypeType type, const KV_String &name)
        : EntityType(type), Name(name) {}
    virtual ~KVXML_DTDParsedEntityDeclaration() = default;
    KVXML_DTDParsedEntityDeclaration(const KVXML_DTDParsedEntityDeclaration &) = delete;
    KVXML_DTDParsedEntityDeclaration &operator=(const KVXML_DTDParsedEntityDeclaration &) = delete;

    virtual KV_String GetDescription() const;
    // Const for callers, but an external entity may do its loading inside this call and so may
    // throw.
    virtual KV_String GetReplacementText() const = 0;
    KV_String GetEntityTypeName() const;
    EntityTypeType GetEntityType() const { return EntityType; }
    const KV_String &GetName() const { return Name; }

    int32_t ReferenceCount = 1;

private:
    EntityTypeType EntityType;
    KV_String Name;
};

// The text is known when the entity is declared, so reading it only returns a copy of the stored
// string.
class KVXML_DTDInternalParsedEntityDeclaration : public KVXML_DTDParsedEntityDeclaration {
public:
    KVXML_DTDInternalParsedEntityDeclaration(EntityTypeType type, const KV_String &name,
                                             const KV_String &text)
        : KVXML_DTDParsedEntityDeclaration(type, name), ReplacementText(text) {}
    KV_String GetReplacementText() const override { return ReplacementText; }

private:
    KV_String ReplacementText;
};

// An external entity: its text is loaded, through a loader the parser supplies, on first use.
class KVXML_DTDExternalParsedEntityDeclaration : public KVXML_DTDParsedEntityDeclaration {
public:
    // Answers the text of the system identifier resolved against the context folders; throws
    // KV_Exception when it may not or cannot be read.
    using LoaderType = KV_String (*)(const KV_String &systemIdentifier,
                                     const std::vector<KV_String> &contexts);

    // Only stores its arguments. An unreadable identifier therefore shows up at the first
    // GetReplacementText, not at the declaration.
    KVXML_DTDExternalParsedEntityDeclaration(EntityTypeType type, const KV_String &name,
                                             const KV_String &systemIdentifier,
                                             const std::vector<KV_String> &contexts, LoaderType loader)
        : KVXML_DTDParsedEntityDeclaration(type, name), SystemIdentifier(systemIdentifier),
          Contexts(contexts), Loader(loader) {}
    KV_String GetDescription() const override;
    KV_String GetReplacementText() const override;

private:
    KV_String SystemIdentifier;
    std::vector<KV_String> Contexts;
    // A plain function pointer can hold no state, so the identifier and context folders are kept
    // here and passed to it.
    LoaderType Loader;
    // Kept apart from the text because an entity may load as empty, which the string alone could
    // not tell from not loaded. Both are mutable so that the const getter can fill them, without
    // any locking.
    mutable bool Loaded = false;
    mutable KV_String ReplacementText;
};

class KVXML_DTDImp;

class KVXML_DocumentTypeDefinition {
public:
    KVXML_DocumentTypeDefinition();
    KVXML_DocumentTypeDefinition(const KVXML_DocumentTypeDefinition &other);
    KVXML_DocumentTypeDefinition &operator=(const KVXML_DocumentTypeDefinition &other);
    ~KVXML_DocumentTypeDefinition();

    bool IsValidatingDTD() const;

    // The result is read-only; attributes are added through the non-const GetElementDeclaration,
    // since DeclareAttribute is not const.
    const KVXML_DTDElementDeclaration *DeclareEmptyElement(const KV_String &name);
    const KVXML_DTDElementDeclaration *DeclareAnyElement(const KV_String &name);
    const KVXML_DTDElementDeclaration *DeclareMixedElement(const KV_String &name,
                                                           const std::vector<KV_String> &allowedNames);
    // Pass a model on which FinishDefinition has been called, as validation needs its matching
    // side.
    const KVXML_DTDElementDeclaration *DeclareElementContentElement(const KV_String &name,
                                                                    const KVXML_ElementContentModel &model);

    const KVXML_DTDParsedEntityDeclaration *DeclareInternalGeneralParsedEntity(const KV_String &name,
                                                                               const KV_String &text);
    const KVXML_DTDParsedEntityDeclaration *DeclareInternalParameterParsedEntity(const KV_String &name,
                                                                                 const KV_String &text);
    // Does not need the text yet: the loader and context folders are stored with the entity for
    // later use.
    const KVXML_DTDParsedEntityDeclaration *
    DeclareExternalGeneralParsedEntity(const KV_String &name, const KV_String &systemIdentifier,
                                       const std::vector<KV_String> &contexts,
                                       KVXML_DTDExternalParsedEntityDeclaration::LoaderType loader);
    const KVXML_DTDParsedEntityDeclaration *
    DeclareExternalParameterParsedEntity(const KV_String &name, const KV_String &systemIdentifier,
                                         const std::vector<KV_String> &contexts,
                                         KVXML_DTDExternalParsedEntityDeclaration::LoaderType loader);

    // While nothing is declared every name answers the shared non-validating declaration;
    // afterwards null for an undeclared name.
    KVXML_DTDElementDeclaration *GetElementDeclaration(const KV_String &name);
    // A non-const object picks the overload above, which yields a modifiable declaration; go
    // through a const reference when only reading.
    const KVXML_DTDElementDeclaration *GetElementDeclaration(const KV_String &name) const;
    std::vector<const KVXML_DTDElementDeclaration *> GetElementDeclarations() const;
    // General and parameter entities are looked up separately, so one name can stand for an entity
    // of each sort.
    const KVXML_DTDParsedEntityDeclaration *GetGeneralParsedEntity(const KV_String &name) const;
    const KVXML_DTDParsedEntityDeclaration *GetParameterParsedEntity(const KV_String &name) const;

    static const KVXML_DTDElementDeclaration *GetNonvalidatingElementDecleration();

private:
    KVXML_DTDImp *Imp;
    // Must run before a change to the data behind Imp; otherwise the change would appear in every
    // copy that still shares it.
    void InsureDistinct();
};
