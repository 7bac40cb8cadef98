#pragma once
// Floating notes: a borderless topmost window with a short message, centred in the lower half of
// the application's monitor, telling the user what the program is busy with or confirming
// something briefly. A persistent note shows while its scope object lives; notes nest like a
// stack and the innermost shows. A momentary note shows for a given time and then gives the screen
// back to the persistent note underneath, if any. Everything runs on the GUI thread.

#include "KVF_Glyph.h"
#include "KV_ElapsedTime.h"
#include "KV_String.h"

class KVF_Window;

// Shows its text from construction to destruction. The destructor waits, without processing
// messages, until the note has shown for its minimum time, so that time should be short.
class KVF_PersistentFloatingNote {
public:
    KVF_PersistentFloatingNote(const KV_String &text, const KV_ElapsedTime &minimumDisplayTime);
    KVF_PersistentFloatingNote(const KVF_PersistentFloatingNote &) = delete;
    KVF_PersistentFloatingNote &operator=(const KVF_PersistentFloatingNote &) = delete;
    ~KVF_PersistentFloatingNote();
};

// Shows the text for the duration in place of whatever note shows now.
void KVF_PostMomentaryFloatingNote(const KV_String &text, const KV_ElapsedTime &duration);

// The note's window while one shows, else null; and the text it shows.
KVF_Window *KVF_GetFloatingNoteWindow();
KV_String KVF_GetFloatingNoteText();

// The content of the note's window: its text on the note's colours inside a border. Its request
// is a fixed placeholder; the window gives it the real size.
class KVF_FloatingNoteDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_FloatingNoteDisplayGlyph(const KV_String &text) : Text(text) {}
    ~KVF_FloatingNoteDisplayGlyph() override;
    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    const KV_String &GetText() const { return Text; }

private:
    KV_String Text;
};
