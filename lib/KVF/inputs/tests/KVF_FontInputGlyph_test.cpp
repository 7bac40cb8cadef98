// The font input: copy and paste keys between two inputs through the clipboard's registry
// document (checked by xmllint against the registry DTD when it is present), pasted text that is
// no font document, a damaged or file-reaching document thrown out of the key handler with the
// value unchanged, the scripted font dialog, and a display whose size never follows its font.

#include "KVF_FontInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_ResourceStreamSource.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

#include "SondrelTempFolder.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Chosen differs from Plain in typeface, size, weight and slant, so a paste that brought over only
// some of these would not compare equal to it.
const KVR_AbstractFont Chosen("Courier New", 14, 700, KVR_AbstractFont::ItalicStyle_Italic, 0,
                              KVR_AbstractFont::Pitch_Fixed);
const KVR_AbstractFont Plain(KVR_AbstractFont::StandardTypeface_Arial, 10, 400,
                             KVR_AbstractFont::ItalicStyle_Normal, 0);

// Two font inputs in a focused root; the notifications above them are recorded.
struct FontFixture {
    // Dialog answers and records are cleared here and again in the destructor, so a test neither
    // finds answers queued by an earlier one nor leaves its own behind.
    FontFixture() {
        EnsureFrameworkInitialized();
        W32SI_ResetCommonDialogs();
        root.AddChild(recorder);
        first = new KVF_FontInputGlyph(Chosen);
        second = new KVF_FontInputGlyph(Plain);
        recorder->Add(first, KVF_Rectangle(10, 10, 360, 26));
        recorder->Add(second, KVF_Rectangle(10, 50, 360, 26));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    ~FontFixture() { W32SI_ResetCommonDialogs(); }
    // The key as the window sends it, to the input holding the focus.
    bool Press(KVF_FontInputGlyph *input, char key, bool shift, bool control, bool alt = false) {
        // Moves the focus first, because the root sends the key to whichever input has it. A test
        // can therefore switch between the two inputs from one call to the next. The result tells
        // whether anything took the key.
        input->PutOnFocusPath();
        KVF_DownKeyMessage message(key, shift, control, alt);
        root.Dispatch(message);
        return message.IsHandled();
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_FontInputGlyph *first;
    KVF_FontInputGlyph *second;
};

std::string ClipboardText() {
    return KVR_Clipboard::ContentsAvailableAsText() ? Str(KVR_Clipboard::GetContentsAsText()) : "<none>";
}

TEST(KVF_FontInputGlyph, CopyInOneInputAndPasteInAnotherGivesTheFontWithOneNotification) {
    // There is no field for Ctrl on the copy key because each way of copying uses it; pasting
    // needs one, since Shift+Insert works without Ctrl.
    struct Keys {
        const char *name;
        char copyKey;
        bool copyShift;
        char pasteKey;
        bool pasteShift;
        bool pasteControl;
    };
    const Keys cases[] = {
        {"Ctrl+C, Ctrl+V", 'C', false, 'V', false, true},
        {"Ctrl+c, Ctrl+Shift+v", 'c', false, 'v', true, true},
        {"Ctrl+Shift+C, Shift+Insert", 'C', true, KVF_Key_Insert, true, false},
        {"Ctrl+Insert, Ctrl+V", KVF_Key_Insert, false, 'V', false, true},
    };
    for (const Keys &k : cases) {
        SCOPED_TRACE(k.name);
        FontFixture f;
        // Overwrites what the previous case copied. Otherwise a copy key that did nothing would
        // still find the font document of the case before.
        KVR_Clipboard::SetContents(KV_String("before"));
        EXPECT_TRUE(f.Press(f.first, k.copyKey, k.copyShift, true));
        EXPECT_NE(ClipboardText().find("0018-a81c-0000-e33e-041c-fc08-1ce9-f442"), std::string::npos);
        EXPECT_TRUE(f.recorder->Log.empty()) << "copying changes nothing";
        EXPECT_TRUE(f.Press(f.second, k.pasteKey, k.pasteShift, k.pasteControl));
        EXPECT_EQ(f.second->GetFont(), Chosen);
        // The value and the glyph that shows it are checked separately, as a paste has to update
        // both.
        EXPECT_EQ(f.second->GetFontDisplay()->GetFont(), Chosen);
        EXPECT_EQ(Joined(f.recorder->Log), "change");
    }
}

TEST(KVF_FontInputGlyph, KeysWithOtherModifiersOrADisabledInputDoNothing) {
    FontFixture f;
    KVR_Clipboard::SetContents(KV_String("before"));
    EXPECT_FALSE(f.Press(f.first, 'C', false, true, true)) << "Ctrl+Alt+C";
    EXPECT_FALSE(f.Press(f.first, KVF_Key_Insert, true, true)) << "Ctrl+Shift+Insert";
    EXPECT_EQ(ClipboardText(), "before");
    f.first->SetEnabled(false);
    // Whether the key counts as handled is left open for a disabled input; what matters is that
    // the clipboard still reads "before".
    f.Press(f.first, 'C', false, true);
    EXPECT_EQ(ClipboardText(), "before");
    f.first->SetEnabled(true);
    // Puts a real font document on the clipboard. With the text "before" still there, the paste
    // below would change nothing even in an enabled input, and the check would prove nothing.
    f.first->Copy();
    f.second->SetEnabled(false);
    f.Press(f.second, 'V', false, true);
    EXPECT_EQ(f.second->GetFont(), Plain);
    EXPECT_TRUE(f.recorder->Log.empty());
}

TEST(KVF_FontInputGlyph, ClipboardDocumentIsValidAgainstTheRegistryDTD) {
    FontFixture f;
    f.first->Copy();
    const std::string document = ClipboardText();
    EXPECT_NE(document.find("type='Font'"), std::string::npos) << document;
    // Comes after the check of the document's type, so that check runs on machines without the
    // program too; the skip leaves the test at once.
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    // mkdtemp writes the folder's final name over the X characters in place, so it needs a buffer
    // it may change and not a constant.
    std::string folder = sondrel_test::TempPattern("fontclipXXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string dtd = std::string(folder) + "/registry.dtd", xml = std::string(folder) + "/font.xml";
    // Each stream is a temporary that is closed at the end of its statement, so both files are
    // complete when xmllint opens them.
    std::ofstream(dtd) << Str(KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String()));
    std::ofstream(xml) << document;
    const int status = sondrel_test::XmllintStatus(xml, dtd);
    EXPECT_EQ(status, 0) << document;
    // The files go first because rmdir removes only an empty folder.
    std::remove(dtd.c_str());
    std::remove(xml.c_str());
    rmdir(folder.c_str());
}

TEST(KVF_FontInputGlyph, OrdinaryTextPastesNothing) {
    // The last text is a registry element of the font type but lacks the document's UID. The UID
    // decides: without it text is ignored, with it text that cannot be read is an error, as the
    // next test shows.
    for (const char *text : {"Arial 12", "", "<registry type=\"Font\"/>"}) {
        SCOPED_TRACE(text);
        FontFixture f;
        KVR_Clipboard::SetContents(KV_String(text));
        f.Press(f.second, 'V', false, true);
        EXPECT_EQ(f.second->GetFont(), Plain);
        EXPECT_TRUE(f.recorder->Log.empty());
    }
}

// Pasted text that carries the document's UID but cannot be read passes the reader's error out of
// the key handler; the value stays and nothing is announced.
TEST(KVF_FontInputGlyph, DamagedDocumentThrowsOutOfTheKeyHandlerWithTheValueUnchanged) {
    FontFixture f;
    f.first->Copy();
    const std::string good = ClipboardText();
    // Three kinds of damage: a document cut off in the middle, the UID in plain words, and a
    // closed registry whose content from the first folder on is replaced by an unknown element.
    // Each has to keep the UID, or it would be ignored like ordinary text instead of throwing.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        "0018-a81c-0000-e33e-041c-fc08-1ce9-f442 is not a document",
        good.substr(0, good.find("<folder")) + "<unknown/></registry>",
    };
    for (const std::string &text : damaged) {
        SCOPED_TRACE(text);
        KVR_Clipboard::SetContents(KV_String(text.c_str()));
        EXPECT_THROW(f.Press(f.second, 'V', false, true), KV_Exception);
        EXPECT_EQ(f.second->GetFont(), Plain);
        EXPECT_TRUE(f.recorder->Log.empty());
    }
}

// A pasted document may not make the program read a file: neither through an external entity nor
// by an include, even after redefining the folder the reader resolves against.
TEST(KVF_FontInputGlyph, PastedDocumentCannotReadOtherFiles) {
    std::string folder = sondrel_test::TempPattern("fontpasteXXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string secret = std::string(folder) + "/secret.txt";
    // The file holds an element in the document's own style, so if it were read in, the word
    // "leaked" could turn up in the reader's error text.
    std::ofstream(secret) << "<text name=\"x\" value=\"leaked\"/>";
    FontFixture f;
    f.first->Copy();
    const std::string good = ClipboardText();
    const size_t registry = good.find("<registry");
    // The position just behind the registry's opening tag, where inserted text becomes the first
    // content of the element.
    const size_t body = good.find('>', registry) + 1;
    ASSERT_NE(registry, std::string::npos);
    // The entity has to be declared in front of the root element and is used inside it. The second
    // text includes the file by its full path; the third first points ContextURI at it and then
    // includes it by its bare name.
    const std::string attempts[] = {
        good.substr(0, registry) + "<!DOCTYPE registry [<!ENTITY leak SYSTEM \"file://" + secret + "\">]>" +
            good.substr(registry, body - registry) + "&leak;" + good.substr(body),
        good.substr(0, body) + "[-include \"" + secret + "\"-]" + good.substr(body),
        good.substr(0, body) + "[-define ContextURI \"file://" + secret + "\"-][-include \"secret.txt\"-]" +
            good.substr(body),
    };
    for (const std::string &text : attempts) {
        SCOPED_TRACE(text);
        KVR_Clipboard::SetContents(KV_String(text.c_str()));
        // The reader may refuse the text or pass over the insertion, so no exception is demanded.
        // If one comes, its description must not quote the file, and in both cases the font stays
        // Plain.
        try {
            f.Press(f.second, 'V', false, true);
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetDescription()).find("leaked"), std::string::npos);
        }
        EXPECT_EQ(f.second->GetFont(), Plain);
        EXPECT_TRUE(f.recorder->Log.empty());
    }
    std::remove(secret.c_str());
    rmdir(folder.c_str());
}

// Queues what the next font dialog will answer, so it has to be called before the key or call that
// opens the dialog.
void AnswerFontDialog(const KVR_AbstractFont &font, BOOL confirm) {
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_CHOOSEFONT;
    a.confirm = confirm;
    font.WriteStateToLogFontStruct(&a.font, KVF_GetMetricDC().GetDC(), 0);
    // The dialog counts in tenths of a point, so 14 points become 140.
    a.pointSize = static_cast<INT>(font.GetHeightInPoints() * 10);
    W32SI_QueueCommonDialogAnswer(&a);
}

TEST(KVF_FontInputGlyph, CancelledDialogSendsNothingAndAnAcceptedOneNotifiesEvenUnchanged) {
    FontFixture f;
    AnswerFontDialog(Chosen, FALSE);
    // Alt+Space opens the dialog from the keyboard; the last round below calls the button's
    // handler directly instead.
    f.Press(f.second, ' ', false, false, true);
    EXPECT_EQ(f.second->GetFont(), Plain);
    EXPECT_TRUE(f.recorder->Log.empty());
    AnswerFontDialog(Plain, TRUE);
    f.Press(f.second, ' ', false, false, true);
    EXPECT_EQ(f.second->GetFont(), Plain);
    EXPECT_EQ(Joined(f.recorder->Log), "change");
    AnswerFontDialog(Chosen, TRUE);
    f.second->CallProcessPopupButtonPressed();
    EXPECT_EQ(Str(f.second->GetFont().GetTypeface()), "Courier New");
    EXPECT_EQ(f.second->GetFont().GetWeight(), 700);
    EXPECT_EQ(Joined(f.recorder->Log), "change change");
    // The dialog opened on the input's font.
    W32SI_CommonDialogRecord r{};
    // The last record belongs to the third dialog. The one before it was accepted with Plain, so
    // this one must have opened on Arial, and Courier New only came in with its answer.
    ASSERT_TRUE(W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &r));
    EXPECT_STREQ(r.logFont.lfFaceName, "Arial");
}

TEST(KVF_FontInputGlyph, DisplayKeepsItsSizeForAMuchLargerFontAndOnlyTheNameChanges) {
    FontFixture f;
    KVF_FontDisplayGlyph *display = f.second->GetFontDisplay();
    const KVR_ConcreteFont &control = KVF_GetFontMetric(KVF_FontMetric_Control);
    const HDC dc = KVF_GetMetricDC().GetDC();
    const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
    // Room for 40 average characters of the control font plus a margin on both sides, and one line
    // of that font in height. With an average width of 6 and a margin of 2 the width would be 40 *
    // 6 + 2 * 2 = 244. The displayed font has no part in it.
    const KVF_Point expected(40 * control.GetAverageCharWidth(dc) + 2 * margin.x,
                             control.GetHeight(dc) + 2 * margin.y);
    EXPECT_EQ(display->GetDesiredSize().Natural, expected);
    f.second->SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 72, 400,
                                       KVR_AbstractFont::ItalicStyle_Normal, 0));
    // Makes the display work out its size again. Without this the comparison could be met by the
    // size remembered from before the font was set.
    display->InvalidateBoundingBox();
    f.recorder->Resize();
    EXPECT_EQ(display->GetDesiredSize().Natural, expected);
    // Shows that the 72 point font did arrive, so the equal size is not the result of an ignored
    // call.
    EXPECT_EQ(display->GetFont().GetHeightInPoints(), 72.0f);
    EXPECT_TRUE(f.recorder->Log.empty()) << "values set by the program never notify";
}

// A root like the focused one whose window does not hold the focus.
class UnfocusedRoot : public FocusRoot {
public:
    // Only this answer differs from the focused root, so a difference between the two drawings
    // comes from the focus.
    bool WindowHasFocus() const override { return false; }
};

// The display's background inside its sunken border, drawn under a parent with or without the
// focus, enabled or not; and whether the name's ink is in the given text colour.
struct DisplayLook {
    KVR_Color Background;
    bool NameInk;
};
DisplayLook DrawDisplay(KVF_Glyph &parent, bool enabled, KVF_ColorMetricType text) {
    auto *display = new KVF_FontDisplayGlyph(Plain);
    parent.AddChild(display);
    display->SetEnabled(enabled);
    display->UpdateDesiredSize();
    const KVF_Point size = display->GetDesiredSize().Natural;
    // Laid out at its natural size with a canvas just as large, so positions in the display and
    // pixels in the canvas agree.
    parent.LayoutChild(display, KVF_Rectangle(0, 0, size.x, size.y));
    BitmapCanvas canvas(size.x, size.y);
    display->Draw(canvas.Canvas);
    const KVF_Point t = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    // Samples the last pixel inside the border at the lower right, away from the start of the
    // name. With a width of 244 and a border 2 thick that is column 244 - 2 - 1 = 241.
    DisplayLook look{canvas.At(size.x - t.x - 1, size.y - t.y - 1), false};
    // Searches the left half, where the name starts, inside the border. One pixel of exactly the
    // text colour is enough.
    for (int x = t.x; x < size.x / 2; ++x)
        for (int y = t.y; y < size.y - t.y; ++y)
            look.NameInk = look.NameInk || canvas.At(x, y) == KVF_GetColorMetric(text);
    // Takes the display out again, so the same root can serve for another drawing, as the
    // unfocused one does below.
    parent.DeleteChild(display);
    return look;
}

TEST(KVF_FontInputGlyph, DisplayShowsTheNameInHighlightColoursWhileTheInputHasTheFocus) {
    EnsureFrameworkInitialized();
    UnfocusedRoot unfocused;
    FocusRoot focused;
    const DisplayLook normal = DrawDisplay(unfocused, true, KVF_ColorMetric_ControlText);
    EXPECT_EQ(normal.Background, KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
    EXPECT_TRUE(normal.NameInk);
    const DisplayLook highlighted = DrawDisplay(focused, true, KVF_ColorMetric_SelectionText);
    EXPECT_EQ(highlighted.Background, KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground));
    EXPECT_TRUE(highlighted.NameInk);
    // Only the background is compared for the disabled display, so the text colour passed here
    // does not affect the result.
    EXPECT_EQ(DrawDisplay(unfocused, false, KVF_ColorMetric_ControlText).Background,
              KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

} // namespace
