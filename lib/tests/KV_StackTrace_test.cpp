/*
 * Pushes items on the process-wide trace stack, through the macros or directly on a scope, and
 * checks the printed text, the depth after unwinding, the growth of the array and the handling of
 * a formatter that throws. Items belong to the scope that pushed them and leave the stack with it,
 * which is what lets one test follow another.
 */
#include "KV_StackTrace.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

std::string Printed() {
    KV_StringStream s(0);
    KV_StackTrace_PrintStack(s);
    return Str(s);
}

void Inner() {
    KV_TRACE("void Inner()");
    throw std::runtime_error("unwind");
}
void Middle() {
    KV_TRACE("void Middle()");
    int32_t depth = 3;
    KV_TRACE_VARIABLE(depth);
    Inner();
}

KV_String ShowThrows(const void *) {
    throw std::runtime_error("bad");
}

} // namespace

TEST(KV_StackTrace, PrintsItemsOutermostFirst) {
    // An empty stack still prints its heading, so this also fails if an earlier scope left an item
    // behind.
    EXPECT_EQ(Printed(), "\nStack:\n\n\n");
    KV_TRACE("void Outer()");
    const KV_String name("abc");
    const char *text = "plain";
    const double ratio = 0.25;
    const bool flag = true;
    KV_TRACE_VARIABLE(name);
    KV_TRACE_VARIABLE(text);
    KV_TRACE_VARIABLE(ratio);
    KV_TRACE_VARIABLE(flag);
    KV_TRACE_NOTE("KV_Module", "calling Something");
    KV_TraceScope.Marker("Outer", 137);
    // Code 44 is in range but has no formatter, so the name is printed with a notice; 77 is out of
    // range and prints the number.
    KV_TraceScope.Push(44, "unformatted", 0);
    KV_TraceScope.Push(77, "odd", 0);
    EXPECT_EQ(Printed(), "\nStack:\n\n"
                         "    void Outer()\n"
                         "        name = \"abc\"\n"
                         "        text = plain\n"
                         "        ratio = 0.25\n"
                         "        flag = True\n"
                         "        KV_Module, calling Something\n"
                         "        Outer, line 137\n"
                         "        unformatted = NO FORMATTER\n"
                         "        Unknown Type Code 77\n"
                         "\n");
}

TEST(KV_StackTrace, UnwindingPopsTheItems) {
    KV_TRACE("void Catcher()");
    // Taken after KV_TRACE, so the test's own item is counted on both sides.
    const int32_t depth = KV_StackTrace_GetDepth();
    EXPECT_THROW(Middle(), std::runtime_error);
    EXPECT_EQ(KV_StackTrace_GetDepth(), depth);
}

TEST(KV_StackTrace, ArrayDoublesAndKeepsItsItems) {
    KV_StackTrace_Scope scope;
    for (int i = 0; i < 40; ++i)
        scope.Push(KV_StackTrace_Type_Signature, "item", 0);
    const int32_t capacity =
        static_cast<int32_t>(KV_StackTrace_ItemStackTop - KV_StackTrace_ItemStackBase) + 1;
    // n & (n - 1) is zero for a power of two, e.g. 64 & 63.
    EXPECT_EQ(capacity & (capacity - 1), 0) << capacity;
    EXPECT_GE(capacity, KV_StackTrace_GetDepth() + 1);
    EXPECT_STREQ(KV_StackTrace_ItemStackBase[1].Name, "item");
}

TEST(KV_StackTrace, ABadItemDoesNotStopThePrint) {
    KV_StackTrace_VarTypeRegisterer registerer(45, ShowThrows);
    KV_TRACE("void Risky()");
    KV_TraceScope.Push(45, "broken", 0);
    EXPECT_NE(Printed().find("    void Risky()\n    BAD STACK ITEM\n"), std::string::npos);
    // The table is global and outlives this test.
    KV_StackTrace_VarFormatterFunTable[45] = nullptr;
    EXPECT_THROW(KV_StackTrace_VarTypeRegisterer(0, ShowThrows), KV_Exception);
    EXPECT_THROW(KV_StackTrace_VarTypeRegisterer(50, ShowThrows), KV_Exception);
}
