// The write-options input driven as a user drives it: loading a token corrects a file name whose
// extension does not fit the format, a typed name with a known extension selects its format (and
// "Options" is enabled for JPEG only), a format chosen in the dropdown gives the file its
// extension unless it has one of the format's, the no-file-name mode never touches the name, every
// change travels on up to the page, and the JPEG quality dialog takes 1 to 100 and nothing else.

#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Token = KVIMGIO_WriteOptionsToken;

Token MakeToken(Token::FormatType format, const char *fileName, int32_t quality = 95) {
    Token t;
    t.SetFormat(format);
    t.SetFileName(KV_FileName(fileName));
    t.SetOption_JPG_Quality(quality);
    return t;
}

// An input laid out in a focused root, under a recorder of the notifications that leave it.
struct InputFixture {
    explicit InputFixture(unsigned long flags = 0) {
        input = new KVIMGIOxKVF_WriteOptionsTokenInputGlyph(flags);
        root.AddChild(recorder);
        recorder->Add(input, KVF_Rectangle(10, 10, 380, 80));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    void Press(char key) {
        KVF_DownKeyMessage message(key, false, false, false);
        root.Dispatch(message);
    }
    // Typed at the end of the file name field.
    void TypeFileName(const std::string &text) {
        KVF_TextEditGlyph *edit = input->GetFileNameInput()->GetTextEditGlyph();
        edit->PutOnFocusPath();
        Press(KVF_Key_End);
        for (char c : text)
            Press(c);
    }
    void ClearFileName() {
        KVF_TextEditGlyph *edit = input->GetFileNameInput()->GetTextEditGlyph();
        edit->PutOnFocusPath();
        Press(KVF_Key_End);
        for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
            Press(KVF_Key_Backspace);
    }
    // Down in the format dropdown: the next format.
    void NextFormat() {
        input->GetFormatDropdown()->PutOnFocusPath();
        Press(KVF_Key_Down);
    }
    std::string ShownFileName() const {
        return Str(input->GetFileNameInput()->GetTextEditGlyph()->GetText());
    }
    std::string StoredFileName() const { return Str(input->GetValue().GetFileName().GetPathName()); }
    std::string ShownFormat() const { return Str(input->GetFormatDropdown()->GetValue()); }
    bool OptionsEnabled() const { return input->GetOptionsButton()->IsEnabled(); }

    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVIMGIOxKVF_WriteOptionsTokenInputGlyph *input;
};

struct KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest : ::testing::Test {
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest, ShowsEachFormatByShortAndLongName) {
    InputFixture f;
    std::vector<std::string> names;
    for (KV_ReadOnlyIterator<KV_String> it = f.input->GetFormatDropdown()->GetElementIterator(); it.IsValid();
         it.Increment())
        names.push_back(Str(it.Value()));
    EXPECT_EQ(names, (std::vector<std::string>{"BMP - Microsoft Windows Bitmap", "JPG - JPEG",
                                               "TIF - Tagged Image File Format",
                                               "PNG - Portable Network Graphics", "GIF - GIF"}));
    // The file browser offers the same formats, by index.
    const KVF_FilterOptionsInfoStruct filters = f.input->GetFileNameInput()->GetFilterOptionsInfo();
    std::vector<std::string> filterNames;
    intptr_t expectedData = 0;
    for (KV_ReadOnlyIterator<KVF_FilterInfoStruct> it = filters.Filters.GetIterator(); it.IsValid();
         it.Increment(), ++expectedData) {
        filterNames.push_back(Str(it.Value().Name));
        EXPECT_EQ(reinterpret_cast<intptr_t>(it.Value().UserData), expectedData);
    }
    EXPECT_EQ(filterNames, names);
}

TEST_F(KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest, LoadingATokenFitsTheExtensionToItsFormat) {
    struct Case {
        Token::FormatType format;
        const char *fileName;
        const char *shown;
        const char *formatName;
        bool options;
    };
    const Case cases[] = {
        {Token::Format_GIF, "map.png", "map.gif", "GIF - GIF", false},
        {Token::Format_TIF, "a.tiff", "a.tiff", "TIF - Tagged Image File Format", false},
        {Token::Format_TIF, "a.png", "a.tif", "TIF - Tagged Image File Format", false},
        {Token::Format_JPG, "photo.JIFF", "photo.JIFF", "JPG - JPEG", true},
        {Token::Format_PNG, "output", "output.png", "PNG - Portable Network Graphics", false},
        {Token::Format_BMP, "out/run.1.jpg", "out/run.1.bmp", "BMP - Microsoft Windows Bitmap", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        InputFixture f;
        f.input->SetValue(MakeToken(c.format, c.fileName, 40));
        EXPECT_EQ(f.ShownFileName(), c.shown);
        EXPECT_EQ(f.StoredFileName(), c.shown);
        EXPECT_EQ(f.ShownFormat(), c.formatName);
        EXPECT_EQ(f.input->GetValue().GetFormat(), c.format);
        EXPECT_EQ(f.input->GetValue().GetOption_JPG_Quality(), 40);
        EXPECT_EQ(f.OptionsEnabled(), c.options);
        // The browser opens on the format's filter; loading announces nothing.
        EXPECT_EQ(reinterpret_cast<intptr_t>(f.input->GetFileNameInput()->GetSelectedFilter()), c.format);
        EXPECT_TRUE(f.recorder->Log.empty());
    }
}

TEST_F(KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest, ATypedKnownExtensionSelectsItsFormat) {
    InputFixture f;
    f.input->SetValue(MakeToken(Token::Format_PNG, ""));
    f.ClearFileName();
    f.TypeFileName("a.jpeg");
    EXPECT_EQ(f.ShownFormat(), "JPG - JPEG");
    EXPECT_EQ(f.input->GetValue().GetFormat(), Token::Format_JPG);
    EXPECT_TRUE(f.OptionsEnabled());
    EXPECT_EQ(f.ShownFileName(), "a.jpeg");
    EXPECT_EQ(reinterpret_cast<intptr_t>(f.input->GetFileNameInput()->GetSelectedFilter()),
              Token::Format_JPG);
    // Any letter case of the extension counts.
    f.ClearFileName();
    f.TypeFileName("B.TIFF");
    EXPECT_EQ(f.input->GetValue().GetFormat(), Token::Format_TIF);
    EXPECT_FALSE(f.OptionsEnabled());
    EXPECT_EQ(f.StoredFileName(), "B.TIFF");
    // Every key's change went on up past the control.
    EXPECT_FALSE(f.recorder->Log.empty());
    for (const std::string &what : f.recorder->Log)
        EXPECT_EQ(what, "change");
}

TEST_F(KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest, AnUnknownExtensionStaysUntilAFormatIsChosen) {
    InputFixture f;
    f.input->SetValue(MakeToken(Token::Format_JPG, "x.jpg"));
    f.ClearFileName();
    f.TypeFileName("picture.xyz");
    EXPECT_EQ(f.input->GetValue().GetFormat(), Token::Format_JPG);
    EXPECT_EQ(f.StoredFileName(), "picture.xyz");
    EXPECT_EQ(f.ShownFileName(), "picture.xyz");
    // JPG to TIF: the unknown extension gives way to the format's default.
    const size_t before = f.recorder->Log.size();
    f.NextFormat();
    EXPECT_EQ(f.ShownFormat(), "TIF - Tagged Image File Format");
    EXPECT_EQ(f.ShownFileName(), "picture.tif");
    EXPECT_EQ(f.StoredFileName(), "picture.tif");
    EXPECT_FALSE(f.OptionsEnabled());
    EXPECT_EQ(f.recorder->Log.size(), before + 1);
    // Switching away from JPG and back keeps the quality.
    EXPECT_EQ(f.input->GetValue().GetOption_JPG_Quality(), 95);
}

TEST_F(KVIMGIOxKVF_WriteOptionsTokenInputGlyphTest, WithoutAFileNameOnlyTheFormatChanges) {
    InputFixture f(KVIMGIOxKVF_WriteOptionsTokenInputGlyph::Flag_NoFileName);
    EXPECT_EQ(f.input->GetFileNameInput(), nullptr);
    f.input->SetValue(MakeToken(Token::Format_GIF, "map.png"));
    EXPECT_EQ(f.input->GetValue().GetFormat(), Token::Format_GIF);
    // The control's own token keeps its name: a new token's "output".
    EXPECT_EQ(f.StoredFileName(), "output");
    f.input->GetFormatDropdown()->PutOnFocusPath();
    f.Press(KVF_Key_Up);
    EXPECT_EQ(f.input->GetValue().GetFormat(), Token::Format_PNG);
    EXPECT_EQ(f.StoredFileName(), "output");
    EXPECT_EQ(f.recorder->Log, (std::vector<std::string>{"change"}));
}

// ---- The JPEG quality dialog, in a whole program ----

struct QualityProgram {
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        input = new KVIMGIOxKVF_WriteOptionsTokenInputGlyph(0);
        recorder->Add(input, KVF_Rectangle(10, 10, 380, 80));
        return recorder;
    }
    std::function<void()> Load(Token::FormatType format) {
        return [this, format] {
            input->SetValue(MakeToken(format, "q.jpg", 95));
            KeepGoing();
        };
    }
    std::function<void()> PressOptions() {
        return [this] {
            const KVF_Rectangle r =
                input->GetOptionsButton()->GlyphToScreen(input->GetOptionsButton()->GetBorderRect());
            W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
            KeepGoing();
        };
    }
    std::function<void()> NoteDialog() {
        return [this] {
            KVF_DialogBox *d = FrontDialog();
            dialogs.push_back(d ? Str(d->GetTitle()) : "none");
            KeepGoing();
        };
    }
    // Replaces the quality's text (the field has the focus and its text selected) and presses Enter.
    static std::function<void()> TypeQuality(const char *text) {
        return [text] {
            W32SI_TypeText(text);
            TypeKeyAndGoOn(VK_RETURN);
        };
    }
    std::function<void()> NoteQuality() {
        return [this] {
            qualities.push_back(input->GetValue().GetOption_JPG_Quality());
            KeepGoing();
        };
    }

    PlacingRecorder *recorder = nullptr;
    KVIMGIOxKVF_WriteOptionsTokenInputGlyph *input = nullptr;
    std::vector<std::string> dialogs;
    std::vector<int32_t> qualities;
};

TEST(KVIMGIOxKVF_WriteOptionsTokenInputGlyph, TheJPEGQualityDialogTakesOneToAHundred) {
    RUN_IN_A_FRESH_PROCESS();
    QualityProgram p;
    const auto escape = [] { TypeKeyAndGoOn(VK_ESCAPE); };
    RunProgramHere([&p] { return p.Make(); },
                   {p.Load(Token::Format_JPG), p.PressOptions(), p.NoteDialog(),
                    QualityProgram::TypeQuality("40"), p.NoteDialog(), p.NoteQuality(),
                    // 0 and 101 are refused: the dialog stays and says so; Escape closes the
                    // message and then cancels, so the quality stays 40.
                    p.PressOptions(), QualityProgram::TypeQuality("101"), p.NoteDialog(), escape,
                    p.NoteDialog(), escape, p.NoteDialog(), p.NoteQuality(), p.PressOptions(),
                    QualityProgram::TypeQuality("0"), escape, escape, p.NoteQuality(), p.PressOptions(),
                    QualityProgram::TypeQuality("1"), p.NoteQuality(), p.PressOptions(),
                    QualityProgram::TypeQuality("100"), p.NoteQuality(),
                    // A format without options: the button is disabled and a click opens nothing.
                    p.Load(Token::Format_PNG), p.PressOptions(), p.NoteDialog()});
    ASSERT_GE(p.dialogs.size(), 6u);
    EXPECT_EQ(p.dialogs[0], "JPEG Options");
    EXPECT_EQ(p.dialogs[1], "none");
    EXPECT_NE(p.dialogs[2], "none");
    EXPECT_NE(p.dialogs[2], "JPEG Options");
    EXPECT_EQ(p.dialogs[3], "JPEG Options");
    EXPECT_EQ(p.dialogs[4], "none");
    EXPECT_EQ(p.dialogs[5], "none");
    EXPECT_EQ(p.qualities, (std::vector<int32_t>{40, 40, 40, 1, 100}));
}

} // namespace
