/*
 * Checks how template text with symbols in braces is compiled into document markup, and in which
 * order the symbols are looked up. The recording classes append every call to one string shared by
 * all objects of a test, so the log shows the call order across a whole tree of compilers and
 * replacers. A symbol is first offered as plain text, whose replacement is escaped like ordinary
 * text, and only if nobody answers is it offered as a flow object, whose markup goes into the
 * stream unescaped. Entries end in a semicolon, which the tests rely on to cut the log apart.
 */
#include "KVFOTestSupport.h"

#include "KVFO_DocumentStreamContentCompiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kvfo_test;

namespace {

// A compiler that records every lookup and hook into a shared log under its own tag, and knows
// the plain-text and flow-object symbols it is given.
class RecordingCompiler : public KVFO_DocumentStreamContentCompiler {
public:
    // The log is held by reference and must outlive the compiler, so the tests declare it first.
    RecordingCompiler(std::string tag, std::string &log) : Tag(std::move(tag)), Log(log) {}
    std::map<std::string, std::string> PlainText, FlowObjects;

protected:
    void ImpNoteDocumentStart(KVFO_DocumentStream &) override { Log += Tag + ":DocumentStart;"; }
    void ImpNoteDocumentEnd(KVFO_DocumentStream &) override { Log += Tag + ":DocumentEnd;"; }
    void ImpNoteContentStart(KVFO_DocumentStream &stream) override {
        // The stream length in the entry shows whether the hook ran before or after the text was
        // written.
        Log += Tag + ":ContentStart@" + std::to_string(stream.GetLength()) + ";";
    }
    void ImpNoteContentEnd(KVFO_DocumentStream &stream) override {
        Log += Tag + ":ContentEnd@" + std::to_string(stream.GetLength()) + ";";
    }
    bool ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &argument) override {
        // The entry is written before the lookup, so questions that get no answer are recorded
        // too.
        Log += Tag + ":plain(" + Str(symbol) + "|" + Str(argument) + ");";
        const auto found = PlainText.find(Str(symbol));
        if (found == PlainText.end())
            return false;
        // The answer goes back through the symbol parameter itself; returning false leaves it
        // untouched for the next compiler to be asked.
        symbol = found->second.c_str();
        return true;
    }
    bool ImpProcessFlowObjectSymbol(const KV_String &symbol, const KV_String &argument,
                                    KVFO_DocumentStream &stream) override {
        Log += Tag + ":flow(" + Str(symbol) + "|" + Str(argument) + ");";
        const auto found = FlowObjects.find(Str(symbol));
        if (found == FlowObjects.end())
            return false;
        // The markup goes straight into the stream, so unlike a plain-text answer it must already
        // be well formed.
        stream << found->second.c_str();
        return true;
    }

private:
    std::string Tag;
    std::string &Log;
};

class RecordingReplacer : public KV_AbstractStringSymbolReplacer {
public:
    explicit RecordingReplacer(std::string &log) : Log(log) {}
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override {
        Log += "replacer(" + Str(symbol) + "|" + Str(parameters) + ");";
        // The comparison is with capitals because symbols arrive upper-cased: the template {case
        // x} asks for CASE with the parameter x.
        if (!(symbol == "CASE"))
            return false;
        symbol = "Case A&B";
        return true;
    }

private:
    std::string &Log;
};

std::string Compile(KVFO_DocumentStreamContentCompiler &compiler, const KV_String &text) {
    KVFO_DocumentStream stream;
    compiler.Compile(text, stream);
    return Str(stream);
}

TEST(KVFO_DocumentStreamContentCompiler, TemplatesGiveMarkup) {
    // Blanks between symbol and argument are dropped, but a colon ends the symbol and stays in the
    // argument, as does a trailing blank: {DATE:short } asks for DATE with ":short ". Inner braces
    // are matched and handed on unexpanded, so {TABLE {A} {B}} is one lookup. A brace that is
    // never closed stays as literal text without a lookup, while a closed symbol that nobody knows
    // vanishes from the output.
    const struct {
        const char *Template;
        const char *Markup;
        const char *Lookups; // what the compiler was asked, in order
    } cases[] = {
        {"a{b}c", "ac", "c:plain(B|);c:flow(B|);"},
        {"{date}", "", "c:plain(DATE|);c:flow(DATE|);"},
        {"{DATE   short}", "", "c:plain(DATE|short);c:flow(DATE|short);"},
        {"{DATE:short }", "", "c:plain(DATE|:short );c:flow(DATE|:short );"},
        {"{TABLE {A} {B}}", "<kvfo_table/>", "c:plain(TABLE|{A} {B});c:flow(TABLE|{A} {B});"},
        {"{TITLE abc", "{TITLE abc", ""},
        {"x {ab", "x {ab", ""},
        {"end {", "end {", ""},
        {"{}", "", "c:plain(|);c:flow(|);"},
        {"v={value}!", "v=x&#60;y!", "c:plain(VALUE|);"},
        {"Tom & Jerry's <b>", "Tom &#38; Jerry&#39;s &#60;b&#62;", ""},
        {"caf\xE9", "caf&#233;", ""},
        {"tab\tand\nline\x01", "tab\tand\nline&#1;", ""},
        {"{value}{value}", "x&#60;yx&#60;y", "c:plain(VALUE|);c:plain(VALUE|);"},
    };
    for (const auto &c : cases) {
        std::string log;
        RecordingCompiler compiler("c", log);
        // The value contains a character that needs escaping, to show that replacements are
        // escaped as template text is.
        compiler.PlainText["VALUE"] = "x<y";
        compiler.FlowObjects["TABLE"] = "<kvfo_table/>";
        EXPECT_EQ(Compile(compiler, c.Template), c.Markup) << c.Template;
        // Cuts off the content hooks at both ends. For a{b}c the log is
        // c:ContentStart@0;c:plain(B|);c:flow(B|);c:ContentEnd@2; and the two lookups in the
        // middle remain.
        const size_t start = log.find(';') + 1, end = log.rfind("c:ContentEnd");
        EXPECT_EQ(log.substr(start, end - start), c.Lookups) << c.Template;
    }
}

TEST(KVFO_DocumentStreamContentCompiler, TextEndsAtItsFirstNul) {
    std::string log;
    RecordingCompiler compiler("c", log);
    // The explicit length of 6 keeps the NUL and the {x} behind it in the string; without it the
    // string would end at the NUL before the compiler saw it.
    EXPECT_EQ(Compile(compiler, KV_String("ab\0{x}", 6)), "ab");
}

TEST(KVFO_DocumentStreamContentCompiler, HooksReachSubCompilersFirstInOrder) {
    std::string log;
    RecordingCompiler parent("p", log), first("s1", log), second("s2", log), grandchild("g", log);
    // The tree is p with the children s1 and s2, and g below s1. Hooks run from the leaves up,
    // giving g, s1, s2, p.
    first.AddSubCompiler(grandchild);
    parent.AddSubCompiler(first);
    parent.AddSubCompiler(second);
    KVFO_DocumentStream stream;
    parent.NoteDocumentStart(stream);
    parent.NoteDocumentEnd(stream);
    EXPECT_EQ(log, "g:DocumentStart;s1:DocumentStart;s2:DocumentStart;p:DocumentStart;"
                   "g:DocumentEnd;s1:DocumentEnd;s2:DocumentEnd;p:DocumentEnd;");

    // Content hooks come once, before anything is written and after the last character.
    log.clear();
    // Two characters already in the stream make the lengths telling: the start hooks see 2 and,
    // after xyz is added, the end hooks see 5.
    stream << "ab";
    parent.Compile("xyz", stream);
    EXPECT_EQ(log, "g:ContentStart@2;s1:ContentStart@2;s2:ContentStart@2;p:ContentStart@2;"
                   "g:ContentEnd@5;s1:ContentEnd@5;s2:ContentEnd@5;p:ContentEnd@5;");
}

// Lookups go from the parent down, p, s1, g, s2, the reverse of the hooks' children-first rule.
// The whole tree and the replacers are asked for plain text before anyone is asked for a flow
// object.
TEST(KVFO_DocumentStreamContentCompiler, SymbolsChainThroughSubCompilersThenReplacers) {
    std::string log;
    RecordingCompiler parent("p", log), first("s1", log), second("s2", log), grandchild("g", log);
    RecordingReplacer replacer(log);
    first.AddSubCompiler(grandchild);
    parent.AddSubCompiler(first);
    parent.AddSubCompiler(second);
    parent.AddSubReplacer(replacer);
    // The last compiler in the order holds the picture, so the expected log covers both complete
    // rounds.
    second.FlowObjects["PIC"] = "<kvfo_picture name='X'/>";
    grandchild.PlainText["NAME"] = "g's";

    const struct {
        const char *Template;
        const char *Markup;
        const char *Lookups;
    } cases[] = {
        // The grandchild answers before the second sub-compiler or the replacer is asked.
        {"{name}", "g&#39;s", "p:plain(NAME|);s1:plain(NAME|);g:plain(NAME|);"},
        // Replacers come last, after every compiler; and they know no flow objects.
        {"{case x}", "Case A&#38;B",
         "p:plain(CASE|x);s1:plain(CASE|x);g:plain(CASE|x);s2:plain(CASE|x);replacer(CASE|x);"},
        {"{pic}", "<kvfo_picture name='X'/>",
         "p:plain(PIC|);s1:plain(PIC|);g:plain(PIC|);s2:plain(PIC|);replacer(PIC|);"
         "p:flow(PIC|);s1:flow(PIC|);g:flow(PIC|);s2:flow(PIC|);"},
    };
    for (const auto &c : cases) {
        // The compilers keep writing to the same log, so it has to be emptied for each case.
        log.clear();
        KVFO_DocumentStream stream;
        parent.Compile(c.Template, stream);
        EXPECT_EQ(Str(stream), c.Markup) << c.Template;
        std::string lookups;
        // Splits the log after each semicolon and drops the content hooks. An entry without its
        // semicolon would make find return npos, next wrap to 0 and the loop start over without
        // end.
        for (size_t at = 0; at < log.size();) {
            const size_t next = log.find(';', at) + 1;
            const std::string entry = log.substr(at, next - at);
            if (entry.find("Content") == std::string::npos)
                lookups += entry;
            at = next;
        }
        EXPECT_EQ(lookups, c.Lookups) << c.Template;
    }
    EXPECT_FALSE(parent.GetSymbolInfoIterator().IsValid());
}

} // namespace
