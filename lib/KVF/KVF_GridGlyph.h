#pragma once
// The grid's questions to the glyph in a cell. Before the grid acts on a key or a press in a
// cell it asks the cell's glyph whether the grid should act, leave the message to the cell, or
// swallow it; controls answer from whether they hold the focus (KVF_ControlGlyph), buttons always
// take presses. A glyph that ignores the question leaves the answer at "let the cell act".

#include "KVF_Message.h"
#include "KVF_MessageRouter.h"

#include <cstdint>

class KVF_GridGlyph_ContainingGridInteractionQueryMessage : public KVF_GenericMessage {
public:
    enum AnswerType : int32_t {
        LetGridAct = 0,
        LetCellAct = 1,
        DiscardMessage = 2,
    };

    explicit KVF_GridGlyph_ContainingGridInteractionQueryMessage(KVF_Message &message) : Message(message) {}
    ~KVF_GridGlyph_ContainingGridInteractionQueryMessage() override;
    KVF_Message &GetMessage() const { return Message; }

    AnswerType Answer = LetCellAct;

private:
    KVF_Message &Message;
};

// About a key: routed along the whole focus path below the cell glyph.
class KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage
    : public KVF_GridGlyph_ContainingGridInteractionQueryMessage {
public:
    explicit KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage(KVF_DownKeyMessage &key)
        : KVF_GridGlyph_ContainingGridInteractionQueryMessage(key), Key(key) {}
    ~KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage() override;
    KVF_MessageRouter *GetRouter() override;
    KVF_DownKeyMessage &GetKeyMessage() const { return Key; }
    // One of the keys by which the grid moves its focus cell.
    bool IsGridNavigationChar() const;

private:
    KVF_DownKeyMessage &Key;
};

// About a press or double click: routed to the glyphs under the mouse message's point.
class KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage
    : public KVF_GridGlyph_ContainingGridInteractionQueryMessage {
public:
    explicit KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage(KVF_MouseMessage &mouse);
    ~KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage() override;
    KVF_MessageRouter *GetRouter() override { return &Router; }
    KVF_MouseMessage &GetMouseMessage() const { return Mouse; }

private:
    KVF_MouseMessage &Mouse;
    KVF_TargetPointMessageRouter Router;
};
