/*
 * Records the progress of one dispatch in the message itself and picks the router for each message
 * family. SetDispatchParameters opens a dispatch, SetHandled and SetHandledParameters together
 * record its outcome for GetHandlingGlyph, and Reset must come before the same object is
 * dispatched again. The routers are shared instances, so callers must not delete what GetRouter
 * returns.
 */
#include "KVF_Message.h"

#include "KVF_MessageRouter.h"
#include "KV_Array.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_Message";

// Condition 2 accepts either state, 1 wants the key down and anything else wants it up; the
// numbers must stay in step with the three modifier enums.
bool KeyMatches(bool down, int32_t condition) {
    if (condition == 2)
        return true;
    return condition == 1 ? down : !down;
}
} // namespace

KVF_Message::~KVF_Message() = default;

void KVF_Message::Reset() {
    Handled = false;
    DispatchTime = 0;
    DispatchingGlyph = nullptr;
    HandlingGlyph = nullptr;
}

void KVF_Message::SetHandled() {
    KV_AssertText(!Handled, "not Handled", SourceFile);
    Handled = true;
}

// SetHandled alone is not enough: without SetHandledParameters the glyph is still null and the
// second assertion fails.
KVF_Glyph *KVF_Message::GetHandlingGlyph() const {
    KV_AssertText(Handled, "Handled", SourceFile);
    KV_AssertText(HandlingGlyph != nullptr, "HandlingGlyph", SourceFile);
    return HandlingGlyph;
}

void KVF_Message::SetDispatchParameters(KVF_Glyph *glyph, int32_t time) {
    KV_AssertText(DispatchingGlyph == nullptr, "DispatchingGlyph == nullptr", SourceFile);
    DispatchingGlyph = glyph;
    DispatchTime = time;
}

bool KVF_ModifiersMatch(bool shift, bool control, bool alt, KVF_ShiftType s, KVF_ControlType c,
                        KVF_AltType a) {
    return KeyMatches(shift, s) && KeyMatches(control, c) && KeyMatches(alt, a);
}

KVF_MessageRouter *KVF_KeyMessage::GetRouter() {
    return &KVF_VisibleFocusPathMessageRouterInstance;
}

KVF_MessageRouter *KVF_MouseMessage::GetRouter() {
    return &KVF_MouseMessageRouterInstance;
}

KVF_WheelMouseMessage::KVF_WheelMouseMessage(KVF_Point location, bool down, int32_t numLines, bool shift,
                                             bool control, bool alt)
    : KVF_MouseMessage(location, shift, control, alt), Down(down), NumLines(numLines) {
    KV_AssertText(NumLines > 0, "MM.NumLines > 0", SourceFile);
    // Keeps the count at one or more even if execution continues past the assertion: 0 or -3
    // becomes 1.
    if (NumLines < 1)
        NumLines = 1;
}

KVF_MessageRouter *KVF_FocusChangeMessage::GetRouter() {
    return &KVF_AllFocusPathMessageRouterInstance;
}

void KVF_FocusChangeMessage::Reset() {
    KVF_Message::Reset();
    Refused = false;
}

KVF_MessageRouter *KVF_CommandMessage::GetRouter() {
    return &KVF_VisibleFocusPathMessageRouterInstance;
}

KVF_MessageRouter *KVF_UpdateMessage::GetRouter() {
    return &KVF_VisibleFocusPathMessageRouterInstance;
}

KVF_MessageRouter *KVF_NotificationMessage::GetRouter() {
    return &KVF_StandardMessageRouterInstance;
}

KVF_MessageRouter *KVF_GenericMessage::GetRouter() {
    return &KVF_StandardMessageRouterInstance;
}

KV_ReadOnlyIterator<KVF_Help_TopicType> KVF_HelpMessage::GetTopics() const {
    // The iterator gets a pointer into the vector's own storage, so don't call AddTopic, which may
    // reallocate, while it is in use.
    auto *first = const_cast<KVF_Help_TopicType *>(Topics.data());
    return KV_ReadOnlyIterator<KVF_Help_TopicType>(
        new KV_ArrayIteratorReference<KVF_Help_TopicType>(first, GetNumTopics()));
}

KVF_MessageRouter *KVF_MouseHelpMessage::GetRouter() {
    return &KVF_MouseMessageRouterInstance;
}

KVF_MessageRouter *KVF_KeyHelpMessage::GetRouter() {
    return &KVF_VisibleFocusPathMessageRouterInstance;
}
