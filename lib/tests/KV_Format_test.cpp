/*
 * Pins how the formatter replaces placeholders with arguments and how an exception combines its
 * name and description. Each format case is an independent call, while the exception cases build
 * an object, may append to it, and read the text back.
 */
#include "KV_Format.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

TEST(KV_Format, FillsPlaceholders) {
    EXPECT_EQ(KV_Format("Function {$1} Failed", "GetFileSize"), "Function GetFileSize Failed");
    EXPECT_EQ(KV_Format("{$2} before {$1}", "A", "B"), "B before A");
    EXPECT_EQ(KV_Format("{} and {}", "x", "y"), "x and y");
    // The bare placeholder yields the second argument, because the numbered one before it has
    // already moved the count on.
    EXPECT_EQ(KV_Format("{$1} {}", "first", "second"), "first second");
    // A number with no matching argument, too high or zero, becomes empty text rather than an
    // error.
    EXPECT_EQ(KV_Format("[{$3}]", "a", "b"), "[]");
    EXPECT_EQ(KV_Format("[{$0}]", "a"), "[]");
    EXPECT_EQ(KV_Format("a {b", "x"), "a {b");
    // Inserted text is not scanned again, so an argument that looks like a placeholder stays as it
    // is.
    EXPECT_EQ(KV_Format("{$1}{$1}", "{$1}"), "{$1}{$1}");
    // Only the first digit selects the argument; the 2 after it asks for two decimals, which an
    // integer ignores.
    EXPECT_EQ(KV_Format("{$12}", 3.14159), "3.14");
    EXPECT_EQ(KV_Format("{$12}", 3), "3");
    EXPECT_EQ(KV_Format("{$1H[PadChar=0][Width=8]}", 255), "000000ff");
    EXPECT_EQ(KV_Format("{$1} of {$2} at {$32}", KV_String("x"), int32_t(7), 0.5), "x of 7 at 0.50");
    EXPECT_EQ(KV_Format("{$1}{$2}{$3}{$4}{$5}", 'a', "b", KV_String("c"), 4, 5.5), "abc45.5");
}

TEST(KV_Exception, NameAndDescription) {
    EXPECT_EQ(KV_Exception(" Title ", "Title  ").GetNameAndDescription(), "Title");
    EXPECT_EQ(KV_Exception("", "x").GetNameAndDescription(), "x");
    EXPECT_EQ(KV_Exception("N", "").GetNameAndDescription(), "N");
    EXPECT_EQ(KV_Exception("N", "D").GetNameAndDescription(), "N\nD");
    EXPECT_EQ(KV_Exception("N", "").GetDescription(), "N");
}

TEST(KV_Exception, AppendToDescriptionAddsAParagraph) {
    KV_Exception e("N", "");
    e.AppendToDescription("t");
    EXPECT_EQ(e.GetDescription(), "N\n\nt");
    // The description already ends in one newline, so only one more is added to make the blank
    // line.
    KV_Exception f("N", "line\n");
    f.AppendToDescription("u");
    EXPECT_EQ(f.GetDescription(), "line\n\nu");
}
