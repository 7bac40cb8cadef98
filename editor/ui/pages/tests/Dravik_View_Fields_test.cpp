// What every field of every edit page takes from the keyboard. A number field takes only a
// decimal number its page can store and read back: "nan", "inf" and a hexadecimal text are refused
// as "12abc" is, and the value the field holds stays. And no label of a page marks as its mnemonic
// a letter of the menu bar: Alt and that letter always open the menu, so the field would never be
// reached by its underlined letter.
#include "DravikPageTestSupport.h"
#include "EveryEditPage.h"

#include "Dravik_AppMainMenu.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View.h"

#include "KVF_MenuElement.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace pagetest;
using every_edit_page::PageCase;

namespace {

std::string PageName(const ::testing::TestParamInfo<PageCase> &info) {
    return info.param.name;
}

} // namespace

namespace every_edit_page {
// The page's name, in place of its bytes, where gtest names a parameter.
[[maybe_unused]] void PrintTo(const PageCase &page, std::ostream *os) {
    *os << page.name;
}
} // namespace every_edit_page

namespace {

class EveryPage : public ::testing::TestWithParam<PageCase> {};

// Runs the page's check once the page is shown, as its list pane entry shows it.
[[noreturn]] void OnPage(const PageCase &page, const std::function<void()> &check) {
    RunEditor(page.setup, Dravik_ViewId(),
              {[page] {
                   Dravik_GoToView(page.view());
                   KeepGoing();
               },
               Idle(), Idle(),
               [check] {
                   check();
                   KeepGoing();
               }});
}

bool Shown(KVF_Glyph *glyph) {
    for (KVF_Glyph *g = glyph; g; g = g->GetParent())
        if (g->HasZeroExtent())
            return false;
    return true;
}

// The texts that strtod reads but no page stores and reads back, or that are no decimal number.
const char *const NotDecimal[] = {"nan", "-nan", "inf", "0x1A"};

// Types each text into the field as a user's edit leaves it, and names the texts it took; the
// field's own text is put back after each.
std::string TakenTexts(KVF_ValidatedTextEditGlyph &field, const std::function<double()> &value) {
    const KV_String before = field.GetText();
    const double held = value();
    std::string taken;
    for (const char *text : NotDecimal) {
        field.SetSelection(0, field.GetText().GetLength());
        field.SetSelectionText(text, false);
        const double now = value();
        if (field.GetIsValid() || !(now == held || (now != now && held != held)))
            taken += std::string(taken.empty() ? "" : ",") + text;
        field.SetSelection(0, field.GetText().GetLength());
        field.SetSelectionText(before, false);
    }
    return taken;
}

// The letters of the menu bar's own menus, as the program builds them.
std::string MenuBarLetters() {
    Dravik_AppMainMenu menu;
    menu.BuildMenu();
    std::string letters;
    std::vector<KVF_MenuElement *> pending{menu.GetRootElement()};
    while (!pending.empty()) {
        KVF_MenuElement *element = pending.back();
        pending.pop_back();
        if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(element)) {
            const std::string text = Str(submenu->GetText());
            for (size_t i = 0; i + 1 < text.size(); ++i)
                if (text[i] == '&' && text[i + 1] != '&') {
                    letters += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
                    break;
                }
            continue; // the items of a menu take no letter from the bar
        }
        std::vector<KVF_MenuElement *> children;
        for (KVF_MenuElement *child = element->GetFirstChild(); child; child = child->GetNextSibling())
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return letters;
}

std::string Describe(KVF_Glyph *glyph) {
    if (auto *label = dynamic_cast<KVF_LabelGlyph *>(glyph))
        return "\"" + Str(label->Cust_GetLabelText()) + "\"";
    return typeid(*glyph).name();
}

} // namespace

TEST_P(EveryPage, EveryNumberFieldRefusesATextThatIsNoDecimalNumber) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(OnPage(GetParam(),
                       [] {
                           std::string taken;
                           int fields = 0;
                           for (KVF_FloatInputGlyph *field : AllOnPage<KVF_FloatInputGlyph>()) {
                               ++fields;
                               const std::string t =
                                   TakenTexts(*field, [field] { return field->GetValue(); });
                               if (!t.empty())
                                   taken += "float field " + std::to_string(fields) + " took " + t + ";";
                           }
                           for (KVF_IntegerInputGlyph *field : AllOnPage<KVF_IntegerInputGlyph>()) {
                               ++fields;
                               const std::string t =
                                   TakenTexts(*field, [field] { return double(field->GetValue()); });
                               if (!t.empty())
                                   taken += "integer field " + std::to_string(fields) + " took " + t + ";";
                           }
                           Note(taken.empty() ? "every field refused" : taken);
                           GTEST_LOG_(INFO) << fields << " number fields";
                       }),
                ::testing::ExitedWithCode(0), "every field refused;");
}

TEST_P(EveryPage, NoLabelTakesALetterOfTheMenuBar) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(OnPage(GetParam(),
                       [] {
                           const std::string letters = MenuBarLetters();
                           std::string clashes;
                           std::vector<KVF_Glyph *> glyphs;
                           FindAll(Dravik_Subsystem_TextPane_GetTextPaneGlyph(), glyphs);
                           for (KVF_Glyph *glyph : glyphs) {
                               if (!Shown(glyph))
                                   continue;
                               for (char letter : letters) {
                                   KVF_MnemonicQueryMessage query(letter);
                                   glyph->Dispatch(query);
                                   if (query.IsHandled())
                                       clashes += std::string(1, letter) + " " + Describe(glyph) + ";";
                               }
                           }
                           Note("menu bar " + letters + ";" +
                                (clashes.empty() ? "no label takes one" : clashes));
                       }),
                ::testing::ExitedWithCode(0), "menu bar FECTH;no label takes one;");
}

// No two labels of a page mark one letter: Alt and the letter reach only the first of them (the
// attack run page's aircraft and firing angle shared A). A letter is a glyph's own where it answers
// it and none of its children does.
TEST_P(EveryPage, NoTwoLabelsMarkOneLetter) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(OnPage(GetParam(),
                       [] {
                           std::vector<KVF_Glyph *> glyphs;
                           FindAll(Dravik_Subsystem_TextPane_GetTextPaneGlyph(), glyphs);
                           const auto answers = [](KVF_Glyph *glyph, char letter) {
                               KVF_MnemonicQueryMessage query(letter);
                               glyph->Dispatch(query);
                               return query.IsHandled();
                           };
                           std::string clashes;
                           for (const char letter : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
                               std::vector<std::string> owners;
                               for (KVF_Glyph *glyph : glyphs) {
                                   if (!Shown(glyph) || !answers(glyph, letter))
                                       continue;
                                   bool child = false;
                                   for (KVF_Glyph *c = glyph->GetFirstChild(); c && !child;
                                        c = glyph->GetNextChild(c))
                                       child = answers(c, letter);
                                   if (!child)
                                       owners.push_back(Describe(glyph));
                               }
                               if (owners.size() > 1) {
                                   clashes += std::string(1, letter);
                                   for (const std::string &owner : owners)
                                       clashes += " " + owner;
                                   clashes += ";";
                               }
                           }
                           Note(clashes.empty() ? "no letter taken twice" : clashes);
                       }),
                ::testing::ExitedWithCode(0), "no letter taken twice");
}

INSTANTIATE_TEST_SUITE_P(EditPages, EveryPage, ::testing::ValuesIn(every_edit_page::Pages()), PageName);
