/*
 * Checks lookup, override and enumeration in the process-wide resource table, with a test data
 * file as reference for binary content. The last test registers an override that stays for the
 * rest of the process, so the first one, which expects the original text, has to run before it.
 */
#include "w32si_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, which the caller's size check then reports.
std::vector<unsigned char> FileBytes(const std::string &name) {
    std::ifstream in(std::string(SONDREL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResourceTable, FindsATextAndABitmapByNameAndTypeIgnoringCase) {
    const W32SI_ResourceEntry *text = W32SI_FindResource("hello_text", "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(text->data), text->size), "Hello, resources.\n");
    EXPECT_EQ(text->data[text->size], 0) << "texts are NUL-terminated past their size";

    const W32SI_ResourceEntry *bitmap = W32SI_FindResource("Tiny Bmp", "BITMAP");
    ASSERT_NE(bitmap, nullptr);
    std::vector<unsigned char> want = FileBytes("tiny.bmp");
    // Fatal, so that memcmp never reads past the shorter of the two.
    ASSERT_EQ(bitmap->size, want.size());
    EXPECT_EQ(std::memcmp(bitmap->data, want.data(), want.size()), 0);
    EXPECT_EQ(bitmap->data[0], 'B');

    EXPECT_NE(W32SI_FindResource("#7", "RCDATA"), nullptr);
}

TEST(ResourceTable, AMissingNameOrTypeIsNotFound) {
    // The name exists, but only as a text; both parts must match.
    EXPECT_EQ(W32SI_FindResource("HELLO_TEXT", "BITMAP"), nullptr);
    EXPECT_EQ(W32SI_FindResource("NOPE", "TEXT"), nullptr);
    EXPECT_EQ(W32SI_FindResource(nullptr, "TEXT"), nullptr);
}

TEST(ResourceTable, LaterRegistrationsOverrideAndEnumerationFollowsOrder) {
    // Static because the table keeps the pointer after the test ends.
    static const unsigned char kOverride[] = "override";
    static const W32SI_ResourceEntry kBlock[] = {{"hello_text", "TEXT", kOverride, 8}};
    W32SI_RegisterResources(kBlock, 1);
    const W32SI_ResourceEntry *text = W32SI_FindResource("HELLO_TEXT", "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(text->data), text->size), "override");

    std::vector<std::string> names;
    W32SI_EnumResources(
        "text",
        [](const W32SI_ResourceEntry &e, void *context) {
            static_cast<std::vector<std::string> *>(context)->push_back(e.name);
            return true;
        },
        &names);
    // The override wins in lookup only; enumeration still reports both entries, the older first.
    EXPECT_EQ(names, (std::vector<std::string>{"HELLO_TEXT", "hello_text"}));
}

} // namespace
