/*
 * Pairs two virtual calls to deliver a message: GetRouter selects the path, and CheckHandler,
 * called for a glyph, passes the message with its own class type to one particular handler. The
 * base class carries the state of the dispatch, while derived classes add the data a handler
 * reads, such as a key, a location or a list of topics. Intermediate classes fix the router for a
 * whole family, and the leaves below them mostly choose just the handler.
 */
#pragma once
// The framework's messages: keys, mouse actions, focus changes, commands, update queries,
// notifications, generic queries and help requests. Each class names the router that carries it
// through a glyph tree (GetRouter) and the glyph handler it calls (CheckHandler), so that routers
// know nothing of message kinds and glyphs nothing of routing.

#include "KVF_Glyph.h"
#include "KVF_Help.h"
#include "KV_Iterator.h"

#include <cstdint>
#include <vector>

class KVF_MessageRouter;

class KVF_Message {
public:
    KVF_Message() = default;
    // A copy takes the dispatch state along, so the copy of a handled message is itself handled
    // until Reset is called.
    KVF_Message(const KVF_Message &) = default;
    KVF_Message &operator=(const KVF_Message &) = default;
    virtual ~KVF_Message();
    virtual KVF_MessageRouter *GetRouter() = 0;
    // Implementations pass secondTry on to the handler unchanged; the message attaches no meaning
    // to it.
    virtual void CheckHandler(KVF_Glyph *glyph, bool secondTry) = 0;
    // Clears the dispatch state but not the data of derived classes. An override must call the
    // base version, as KVF_FocusChangeMessage does, or the next SetDispatchParameters fails its
    // assertion.
    virtual void Reset();

    // May be called once per dispatch; a second call without a Reset between them fails an
    // assertion.
    void SetHandled();
    bool IsHandled() const { return Handled; }
    int32_t GetDispatchTime() const { return DispatchTime; }
    KVF_Glyph *GetDispatchingGlyph() const { return DispatchingGlyph; }
    KVF_Glyph *GetHandlingGlyph() const;
    void SetDispatchParameters(KVF_Glyph *glyph, int32_t time);
    // Keeps the first glyph recorded, so nested routings report the innermost handler.
    void SetHandledParameters(KVF_Glyph *glyph) {
        if (!HandlingGlyph)
            HandlingGlyph = glyph;
    }

protected:
    bool Handled = false;
    int32_t DispatchTime = 0;
    // Null means not dispatched since construction or the last Reset; SetDispatchParameters relies
    // on this.
    KVF_Glyph *DispatchingGlyph = nullptr;
    // Null until the first SetHandledParameters call; kept apart from Handled, which does not say
    // who handled the message.
    KVF_Glyph *HandlingGlyph = nullptr;
};

// Three separate types make the compiler reject conditions passed in the wrong order. Their values
// must stay alike, because one helper compares them all as plain integers.
enum KVF_ShiftType : int32_t { KVF_Shift_Up = 0, KVF_Shift_Down = 1, KVF_Shift_Any = 2 };
enum KVF_ControlType : int32_t { KVF_Control_Up = 0, KVF_Control_Down = 1, KVF_Control_Any = 2 };
enum KVF_AltType : int32_t { KVF_Alt_Up = 0, KVF_Alt_Down = 1, KVF_Alt_Any = 2 };

// Whether the three modifier states meet the three conditions.
bool KVF_ModifiersMatch(bool shift, bool control, bool alt, KVF_ShiftType s, KVF_ControlType c,
                        KVF_AltType a);

class KVF_KeyMessage : public KVF_Message {
public:
    KVF_KeyMessage(char key = 0, bool shift = false, bool control = false, bool alt = false)
        : Key(key), Shift(shift), Control(control), Alt(alt) {}
    KVF_MessageRouter *GetRouter() override;
    // For a key pressed with Control alone, the conditions Shift_Any, Control_Down, Alt_Up give
    // true; with Alt held as well, Alt_Up fails and the result is false.
    bool Modifiers(KVF_ShiftType s, KVF_ControlType c, KVF_AltType a) const {
        return KVF_ModifiersMatch(Shift, Control, Alt, s, c, a);
    }
    // The signed cast makes bytes from 0x80 up negative, so they fail together with the control
    // codes: 'A' (65) passes, while 13 and 0xE9 (-23) do not. Without the cast the result would
    // depend on whether char is signed.
    bool IsASCII() const { return static_cast<signed char>(Key) > 31; }

    char Key;
    bool Shift;
    bool Control;
    bool Alt;
};

class KVF_MouseMessage : public KVF_Message {
public:
    KVF_MouseMessage(KVF_Point location = KVF_Point(), bool shift = false, bool control = false,
                     bool alt = false)
        : Location(location), Shift(shift), Control(control), Alt(alt) {}
    KVF_MessageRouter *GetRouter() override;
    bool Modifiers(KVF_ShiftType s, KVF_ControlType c, KVF_AltType a) const {
        return KVF_ModifiersMatch(Shift, Control, Alt, s, c, a);
    }

    KVF_Point Location;
    bool Shift;
    bool Control;
    bool Alt;
};

// The concrete families differ only in their base and the handler they call.
#define KVF_DECLARE_MESSAGE(Name, Base, Handler)                                                             \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        void CheckHandler(KVF_Glyph *glyph, bool secondTry) override { glyph->Handler(*this, secondTry); }   \
    }

// These classes inherit their base's constructors and router and add no data. A kind that needs
// fields of its own is written out in full, like KVF_MoveMouseMessage.
KVF_DECLARE_MESSAGE(KVF_DownKeyMessage, KVF_KeyMessage, HandleKey);
KVF_DECLARE_MESSAGE(KVF_UpKeyMessage, KVF_KeyMessage, HandleKeyUp);
KVF_DECLARE_MESSAGE(KVF_LeftDownMouseMessage, KVF_MouseMessage, HandleMouseLeftDown);
KVF_DECLARE_MESSAGE(KVF_LeftDoubleClickMouseMessage, KVF_MouseMessage, HandleMouseLeftDoubleClick);
KVF_DECLARE_MESSAGE(KVF_LeftUpMouseMessage, KVF_MouseMessage, HandleMouseLeftUp);
KVF_DECLARE_MESSAGE(KVF_RightDownMouseMessage, KVF_MouseMessage, HandleMouseRightDown);
KVF_DECLARE_MESSAGE(KVF_RightDoubleClickMouseMessage, KVF_MouseMessage, HandleMouseRightDoubleClick);
KVF_DECLARE_MESSAGE(KVF_RightUpMouseMessage, KVF_MouseMessage, HandleMouseRightUp);
KVF_DECLARE_MESSAGE(KVF_MiddleDownMouseMessage, KVF_MouseMessage, HandleMouseMiddleDown);
KVF_DECLARE_MESSAGE(KVF_MiddleDoubleClickMouseMessage, KVF_MouseMessage, HandleMouseMiddleDoubleClick);
KVF_DECLARE_MESSAGE(KVF_MiddleUpMouseMessage, KVF_MouseMessage, HandleMouseMiddleUp);
class KVF_MoveMouseMessage : public KVF_MouseMessage {
public:
    using KVF_MouseMessage::KVF_MouseMessage;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override { glyph->HandleMouseMove(*this, secondTry); }

    // The inherited constructors do not take the button states, so whoever creates the message
    // must set them afterwards; otherwise all three read as up.
    bool LeftDown = false;
    bool MiddleDown = false;
    bool RightDown = false;
};
KVF_DECLARE_MESSAGE(KVF_SetCursorMouseMessage, KVF_MouseMessage, HandleMouseSetCursor);

class KVF_WheelMouseMessage : public KVF_MouseMessage {
public:
    // A wheel message carries at least one whole notch.
    KVF_WheelMouseMessage(KVF_Point location, bool down, int32_t numLines, bool shift = false,
                          bool control = false, bool alt = false);
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override {
        glyph->HandleMouseWheel(*this, secondTry);
    }

    // Carries the direction, since NumLines is always positive after construction.
    bool Down;
    int32_t NumLines;
};

class KVF_FocusChangeMessage : public KVF_Message {
public:
    enum ChangeType : int32_t { Change_Lose = 0, Change_Gain = 1 };
    enum ChangeReasonType : int32_t { Reason_Window = 0, Reason_FocusPath = 1 };

    KVF_FocusChangeMessage(ChangeType change, ChangeReasonType reason) : Change(change), Reason(reason) {}
    KVF_MessageRouter *GetRouter() override;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override {
        glyph->HandleFocusChange(*this, secondTry);
    }
    // Also clears Refused, so that a refusal from one dispatch is not read as the answer to the
    // next; Change and Reason stay.
    void Reset() override;

    ChangeType Change;
    ChangeReasonType Reason;
    bool Refused = false;
};

class KVF_CommandMessage : public KVF_Message {
public:
    KVF_MessageRouter *GetRouter() override;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override { glyph->HandleCommand(*this, secondTry); }
};

// Uses the same router as KVF_CommandMessage, so that a query about a command travels the way the
// command itself would. Change the two routers together.
class KVF_UpdateMessage : public KVF_Message {
public:
    KVF_MessageRouter *GetRouter() override;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override { glyph->HandleUpdate(*this, secondTry); }
};

class KVF_NotificationMessage : public KVF_Message {
public:
    KVF_MessageRouter *GetRouter() override;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override {
        glyph->HandleNotification(*this, secondTry);
    }
};

class KVF_GenericMessage : public KVF_Message {
public:
    KVF_MessageRouter *GetRouter() override;
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override {
        glyph->HandleGenericMessage(*this, secondTry);
    }
};

// Still abstract, because it names no router: the two classes at the end supply one for help asked
// for by mouse and one for help asked for by key. Both end in the same HandleHelp handler, which
// can add topics without knowing which route was taken.
class KVF_HelpMessage : public KVF_Message {
public:
    void CheckHandler(KVF_Glyph *glyph, bool secondTry) override { glyph->HandleHelp(*this, secondTry); }
    void AddTopic(const KVF_Help_TopicType &topic) { Topics.push_back(topic); }
    // The topics added so far, in the order added.
    KV_ReadOnlyIterator<KVF_Help_TopicType> GetTopics() const;
    int32_t GetNumTopics() const { return static_cast<int32_t>(Topics.size()); }

private:
    std::vector<KVF_Help_TopicType> Topics;
};

class KVF_MouseHelpMessage : public KVF_HelpMessage {
public:
    KVF_MessageRouter *GetRouter() override;
};

// Shares its router with KVF_KeyMessage, so key help follows the same kind of path as a key press.
class KVF_KeyHelpMessage : public KVF_HelpMessage {
public:
    KVF_MessageRouter *GetRouter() override;
};
