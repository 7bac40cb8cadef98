// The contact record: its description line by line (the place line's cases, the notes after an
// empty line, nothing for an empty record), its registry form with missing keys, and its hash.

#include "Dravik_ContactInfo.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {
Dravik_ContactInfo Place(const char *city, const char *state, const char *postalCode) {
    Dravik_ContactInfo info;
    info.SetCity(city);
    info.SetState(state);
    info.SetPostalCode(postalCode);
    return info;
}

std::string Describe(const Dravik_ContactInfo &info) {
    return info.GetContactInformationDescription().GetCharPtr();
}

KV_UID HashOf(const Dravik_ContactInfo &info) {
    KV_Hasher h;
    h << info;
    return h.GetHash();
}
} // namespace

TEST(ContactInfo, ThePlaceLineJoinsCityStateAndPostalCode) {
    const struct {
        const char *city, *state, *postalCode, *expected;
    } cases[] = {
        {"Springfield", "", "12345", "Springfield 12345\n"},
        {"", "XY", "12345", "XY 12345\n"},
        {"Springfield", "XY", "", "Springfield, XY\n"},
        {"Springfield", "XY", "12345", "Springfield, XY 12345\n"},
        {"", "", "12345", "12345\n"},
        {"", "", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Describe(Place(c.city, c.state, c.postalCode)), c.expected)
            << c.city << "|" << c.state << "|" << c.postalCode;
}

TEST(ContactInfo, TheDescriptionLeavesOutEmptyLinesAndSetsTheNotesApart) {
    Dravik_ContactInfo info;
    EXPECT_EQ(Describe(info), "");
    info.SetName("A. Analyst");
    info.SetOrganization("Noise Office");
    info.SetCountry("Freedonia");
    info.SetFax("555-0101");
    info.SetEmail("a@example.org");
    EXPECT_EQ(Describe(info), "A. Analyst\nNoise Office\nFreedonia\nFax: 555-0101\nE-mail: a@example.org\n");
    info.SetTelephone("555-0100");
    info.SetNotes("Mornings only");
    EXPECT_EQ(Describe(info), "A. Analyst\nNoise Office\nFreedonia\nPhone: 555-0100\nFax: 555-0101\nE-mail: "
                              "a@example.org\n\nMornings only\n");
}

TEST(ContactInfo, TheStoredFormKeepsEveryFieldAndMissingKeysReadTheDefault) {
    Dravik_ContactInfo info;
    int n = 0;
#define FILL(field, label) info.Set##field((std::string(#field) + " " + std::to_string(++n)).c_str());
    DRAVIK_CONTACTINFO_FIELDS(FILL)
#undef FILL
    KV_RegistryFolder folder;
    Dravik_SetContactInfo(&folder, "ContactInfo", info);
    const KV_RegistryFolder *sub = folder.GetFolderIfExists("ContactInfo");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(std::string(KV_GetString(sub, "PostalCode", "").GetCharPtr()), "PostalCode 7");
    EXPECT_EQ(std::string(KV_GetString(sub, "Email", "").GetCharPtr()), "Email 11");
    EXPECT_TRUE(Dravik_GetContactInfo(&folder, "ContactInfo", Dravik_ContactInfo()) == info);

    // Keys the folder lacks read the default's fields; no folder gives the default whole.
    Dravik_ContactInfo fallback;
    fallback.SetFax("fallback fax");
    folder.GetFolder("ContactInfo")->Delete("Fax");
    folder.GetFolder("ContactInfo")->Delete("Notes");
    const Dravik_ContactInfo read = Dravik_GetContactInfo(&folder, "ContactInfo", fallback);
    EXPECT_EQ(std::string(read.GetFax().GetCharPtr()), "fallback fax");
    EXPECT_EQ(read.GetNotes().GetLength(), 0);
    EXPECT_EQ(std::string(read.GetName().GetCharPtr()), "Name 1");
    EXPECT_TRUE(Dravik_GetContactInfo(&folder, "Other", fallback) == fallback);
}

TEST(ContactInfo, NeighbouringFieldsCannotTradeCharactersInTheHash) {
    Dravik_ContactInfo a, b;
    a.SetCity("Springfield X");
    a.SetState("Y");
    b.SetCity("Springfield ");
    b.SetState("XY");
    EXPECT_NE(HashOf(a), HashOf(b));
    b = a;
    EXPECT_EQ(HashOf(a), HashOf(b));
    b.SetNotes("n");
    EXPECT_NE(HashOf(a), HashOf(b));
}
