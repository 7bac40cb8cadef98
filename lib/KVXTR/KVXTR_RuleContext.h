#pragma once
// The state of one transformation: the input tree and the stylesheet it runs under, the current
// node, the output text, the rule mode stack, the additional information that rules push for the
// rules of descendant nodes, and the fixups that fill in text known only at the end. Rules write
// through it: literal markup unchanged, node text and attribute values always encoded.

#include "KVXML_Tree.h"
#include "KV_Functor.h"
#include "KV_Stack.h"
#include "KV_String.h"
#include "KV_StringStream.h"
#include "KV_UniqueNameGenerator.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVXTR_StylesheetImp;

// Base of the data that rules push on a context for the rules of descendant nodes.
class KVXTR_RuleContextAdditionalInfo {
public:
    virtual ~KVXTR_RuleContextAdditionalInfo() = default;
};

class KVXTR_RuleContext;

// Deferred output: text written in at a recorded output position when the transformation ends.
class KVXTR_RuleContext_Fixup {
public:
    virtual ~KVXTR_RuleContext_Fixup() = default;
    virtual void WriteFixupReplacementText(KV_StringStream &output, KVXTR_RuleContext &context) const = 0;
    int32_t GetOutputPosition() const { return OutputPosition; }
    void SetOutputPosition(int32_t position) { OutputPosition = position; }

private:
    int32_t OutputPosition = 0;
};

class KVXTR_RuleContext {
public:
    KVXTR_RuleContext(const KVXML_Tree &tree, const KVXTR_StylesheetImp &stylesheet);
    KVXTR_RuleContext(const KVXTR_RuleContext &) = delete;
    KVXTR_RuleContext &operator=(const KVXTR_RuleContext &) = delete;
    // Deletes the additional information still pushed (top first) and every fixup.
    ~KVXTR_RuleContext();

    void SetCurrentNode(const KVXML_Node *node);
    const KVXML_Node *GetCurrentNode() const { return CurrentNode; }
    const KV_String &GetCurrentElementName() const { return CurrentElementName; }
    KV_StringStream &GetOutput() { return Output; }
    const KVXML_Tree &GetTree() const { return Tree; }

    void PushRuleMode(int32_t mode) { RuleModeStack.Push(mode); }
    void PopRuleMode();
    int32_t GetCurrentRuleMode();

    // Takes ownership.
    void PushAdditionalInfo(KVXTR_RuleContextAdditionalInfo *info);
    void PopAdditionalInfo();
    int32_t GetNumAdditionalInfo() const { return static_cast<int32_t>(AdditionalInfo.size()); }
    // Counted from the bottom (0).
    KVXTR_RuleContextAdditionalInfo *GetAdditionalInfo(int32_t index) const;

    bool IsElement(const KV_String &name) const { return CurrentElementName == name; }
    bool IsParentElement(const KV_String &name) const;
    bool IsContainingElement(const KV_String &name) const;
    // Child elements, text, processing instructions and comments.
    int32_t GetNumChildren() const;
    int32_t GetNumElementChildren(const KV_String &name) const;

    // Applies the rules to the current node: the first rule of the sorted table that applies and
    // takes part in the current mode acts; with none, the node and its children give nothing.
    void ApplyRules();
    void ProcessChildren();
    void ProcessChildren(KV_Functor<bool, const KVXML_Node *> filter);

    void CopyStringValue(KVXML_WhitespaceModeType mode);
    void CopyLiteralText(const KV_String &text) { Output.Append(text); }
    // " name='value'" when the current node has the attribute, else nothing.
    void CopyAttribute(const KV_String &name);

    // Takes ownership; the fixup's position is the output's current length.
    void InsertFixup(KVXTR_RuleContext_Fixup *fixup);
    // Replaces the output by the output with every fixup's text written in at its position.
    void ApplyFixups();

    KV_String GetUniqueName() { return NameGenerator.GenerateName(); }

private:
    const KVXML_Tree &Tree;
    const KVXTR_StylesheetImp &Stylesheet;
    const KVXML_Node *CurrentNode = nullptr;
    KV_StringStream Output;
    KV_String CurrentElementName;
    KV_Stack<int32_t, 20> RuleModeStack;
    std::vector<std::unique_ptr<KVXTR_RuleContextAdditionalInfo>> AdditionalInfo;
    std::vector<std::unique_ptr<KVXTR_RuleContext_Fixup>> Fixups;
    KV_UniqueNameGenerator NameGenerator;
};

// Text encoded as the rule context writes node text: markup characters, control characters other
// than tab, line feed and carriage return, and bytes from 128 up as numeric character references.
KV_String KVXTR_EncodeText(const KV_String &text);

// The nearest additional information of type T (or derived from it), searched from the top.
template <class T> class KVXTR_AdditionalInfo {
public:
    static T *GetCurrentIfExists(KVXTR_RuleContext &context) {
        for (int32_t i = context.GetNumAdditionalInfo() - 1; i >= 0; --i)
            if (T *found = dynamic_cast<T *>(context.GetAdditionalInfo(i)))
                return found;
        return nullptr;
    }
    // Fails the assertion "Result" when there is none.
    static T *GetCurrent(KVXTR_RuleContext &context);
};

#include "KV_Assert.h"

template <class T> T *KVXTR_AdditionalInfo<T>::GetCurrent(KVXTR_RuleContext &context) {
    T *Result = GetCurrentIfExists(context);
    KV_Assert(Result, "lib/KVXTR/KVXTR_RuleContext");
    return Result;
}
