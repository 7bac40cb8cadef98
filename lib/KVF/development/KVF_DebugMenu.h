#pragma once
// The Debug submenu every framework program carries for its developers: the process's standard
// debug information, the glyph browser, the test and timing functions, a free-text debug command
// sent to every glyph of the main window, a timed redraw, and entries that raise each kind of
// error so that the error reporting and fatal-error paths can be watched. KVF_AddDebugMenuElements
// fills a menu group with these entries; the application's Help menu puts the group into its
// "Debug" submenu when the developer setting asks for it (the environment variable
// SONDREL_DEBUG_MENU=1), so that users never meet tools that end the program on one click. The free-text
// command here is what the debug tools send into glyph trees; the timed redraw's message is the
// top-level glyph's (KVF_TopLevelGlyph.h), and the menu shows its result in a message box.

#include "KVF_Message.h"
#include "KVF_StandardCommands.h"
#include "KV_String.h"

class KVF_GroupMenuElement;

// A free-text command for whichever glyph understands it; such a glyph tests the text with
// DebugCommandEquals in its command handler and marks the message handled.
class KVF_Debug_ExecuteDebugCommandCommandMessage : public KVF_CommandMessage {
public:
    explicit KVF_Debug_ExecuteDebugCommandCommandMessage(const KV_String &debugCommand)
        : DebugCommand(debugCommand) {}
    ~KVF_Debug_ExecuteDebugCommandCommandMessage() override;
    const KV_String &GetDebugCommand() const { return DebugCommand; }
    // Case does not matter in debug commands.
    bool DebugCommandEquals(const KV_String &text) const;

private:
    KV_String DebugCommand;
};

// The developer setting: the environment variable that asks for the Debug submenu, and whether
// it does (set to anything but empty or "0").
inline constexpr const char *KVF_DebugMenuEnvironmentVariable = "SONDREL_DEBUG_MENU";
bool KVF_DebugMenuWanted();

// Appends the debug entries and the "Error Generation" submenu to the group.
void KVF_AddDebugMenuElements(KVF_GroupMenuElement *group);
