#pragma once
// The framework's codes of the non-character keys, as the window writes them into key messages;
// character keys arrive as their characters.

enum KVF_KeyCodeType : char {
    KVF_Key_PageUp = 1,
    KVF_Key_PageDown = 2,
    KVF_Key_Home = 3,
    KVF_Key_End = 4,
    KVF_Key_Insert = 5,
    KVF_Key_Delete = 6,
    KVF_Key_Backspace = 8,
    KVF_Key_Tab = 9,
    KVF_Key_Left = 11,
    KVF_Key_Enter = 13,
    KVF_Key_Right = 14,
    KVF_Key_Up = 15,
    KVF_Key_Down = 16,
    KVF_Key_Escape = 27,
};
