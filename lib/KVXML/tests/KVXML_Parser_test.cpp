/*
 * Checks the XML parser through the events it reports and the errors it raises. Most tests hand a
 * document to KVXML_TryParse, which returns an outcome with the event log, the message and the
 * error position; the message is "ok" and the position 0, 0 after success. Tables hold one
 * document per row and compare a fragment of the log or the beginning of the message. Parsers that
 * need switches, files or callbacks of their own are built first and passed in with a lambda that
 * configures them. The last tests derive from the recording parser to hold on to records and marks
 * while parsing goes on.
 */
#include "KVXMLTestSupport.h"
#include "KVXML_Tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(KVXML_Parser, CallbackOrderOfASmallDocument) {
    const auto o = KVXML_TryParse("<a x='1' y=\"2\">t<b/></a>");
    ASSERT_TRUE(o.Ok()) << o.Message;
    // The whole log is compared, so an extra event fails too. An empty element reports its begin,
    // the "/>" and an end of its own, just as a pair of tags would.
    EXPECT_EQ(o.Log, "start;nodtd;<a;@x=1;@y=2;>;'t';<b;/>;</b;</a;");
}

TEST(KVXML_Parser, TextAndReferences) {
    // The long literal with the umlaut is split in two because a hex escape takes in all hex
    // digits that follow: "\xFC" directly before "d" would be read as one escape, "\xFCd".
    const struct {
        const char *document;
        const char *log;
    } cases[] = {
        {"<a>x&lt;y</a>", "'x<y'"},
        {"<a>&#60;&#x3C;&#65;</a>", "'<<A'"},
        // Unicode code points, and the byte values of Windows-1252 that earlier versions wrote.
        {"<a>&#8364;&#x20AC;&#128;&#8222;S&#252;d&#8220; &#8211; &#233;</a>", "'\x80\x80\x80\x84S\xFC"
                                                                              "d\x93 \x96 \xE9'"},
        {"<a v='&#0000000065;&#x00000041;&#x000201C;'/>", "@v=AA\x93"}, // long digit runs
        {"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v CDATA #IMPLIED><!ENTITY q \"x'y\">]><a v='&q;'/>",
         "@v=x'y"}, // a quote from an entity does not end the value
        {"<a>&#65;<b v='x'/>&#66;<b v='y&#10;'/></a>", "'A';<b;@v=x;/>;</b;'B';<b;@v=y\n;"},
        {"<a>a & b</a>", "'a & b'"}, // "&" before a space stays text
        {"<a v='a & b'/>", "@v=a & b"},
        {"<a v='&lt;&amp;&#10;'/>", "@v=<&\n"},
        {"<a>one\r\ntwo</a>", "'one\ntwo'"},
        {"<a>&undefined;x</a>", "'x'"}, // removed without trace without a DTD
        {"<a><![CDATA[<x>]]]></a>", "cdata;'<x>]';/cdata"},
        {"<a><!-- a -- b --></a>", "! a -- b ;"},
        {"<a><?pi?><?pi  data ?></a>", "?pi|;?pi|data ;"},
        {"\xEF\xBB\xBF<a/>", "<a;/>;</a"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "xml 1.0 ISO-8859-1;"},
        {"<p:q xmlns:p='u'/>", "<p:q;@xmlns:p=u;"},
        {"<a>[x] [-define v 'V'-]&v;</a>", "'[x] ';'V'"},
        {"<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT b EMPTY><!ENTITY e '<b/>'>]><a>&e;</a>", "<b;/>;</b;"},
    };
    for (const auto &c : cases) {
        const auto o = KVXML_TryParse(c.document);
        EXPECT_TRUE(o.Ok()) << c.document << ": " << o.Message;
        // The log only has to contain the fragment, so a row can leave out the events around the
        // point it checks.
        EXPECT_NE(o.Log.find(c.log), std::string::npos) << c.document << " gave " << o.Log;
    }
}

// Every byte of the code page written by the encoder reads back as the same byte, in text and
// in attribute values.
TEST(KVXML_Parser, EncodedTextReadsBackByteForByte) {
    std::string all;
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end. Starting at 32 keeps out tabs and line breaks.
    for (int c = 32; c < 256; ++c)
        if (c != '<' && c != '&')
            all += char(c);
    const KV_String written = KVXML_EncodeSpecialCharacters(KV_String(all.c_str()), 0x61F);
    const std::string encoded(written.GetCharPtr(), size_t(written.GetLength()));
    EXPECT_EQ(encoded.find_first_of("\x80\xFF"), std::string::npos) << "only ASCII is written";
    const auto text = KVXML_TryParse(("<a>" + encoded + "</a>").c_str());
    ASSERT_TRUE(text.Ok()) << text.Message;
    EXPECT_NE(text.Log.find("'" + all + "'"), std::string::npos) << text.Log;
    // The single quote is among the bytes and also delimits this value, so the test passes only if
    // the encoder writes the quote in a form that does not end the value.
    const auto attribute = KVXML_TryParse(("<a v='" + encoded + "'/>").c_str());
    ASSERT_TRUE(attribute.Ok()) << attribute.Message;
    EXPECT_NE(attribute.Log.find("@v=" + all + ";"), std::string::npos) << attribute.Log;
}

TEST(KVXML_Parser, ExpandEntitiesOffKeepsReferences) {
    KVXML_RecordingParser p(KV_String("<a>&lt;</a>"), KV_String(), 0);
    const auto o = KVXML_TryParse(p, [](KVXML_Parser &q) { q.SetExpandEntities(false); });
    EXPECT_NE(o.Log.find("'&lt;'"), std::string::npos) << o.Log;
}

// Lines and columns count from 1. An error at a character points at that character: in "&#x4G;"
// after two blanks the G is column 7. An unexpected end points one past the last character, so the
// 7 characters of "<a>text" give column 8. A character that cannot be held is reported at its
// first digit.
TEST(KVXML_Parser, MalformedDocumentsNameLineAndColumn) {
    const struct {
        const char *document;
        const char *message;
        int32_t line, column;
    } cases[] = {
        {"<a>\n<b>\n</a>",
         "The XML element type specified in an end tag, \"a\", does not match the type of the "
         "corresponding start tag, \"b\".",
         3, 3},
        {"<a>text", "Unexpected end of file", 1, 8},
        {"<a>\n  &#x4G;</a>", "A hexidecimal digit character was expected.", 2, 7},
        {"<a>&#;</a>", "A digit character '0'...'9' was expected.", 1, 6},
        // A character the code page cannot hold is refused, never cut to a byte.
        {"<a>&#321;</a>",
         "The character reference names the character U+0141, which this program's character set "
         "(Windows-1252) cannot hold.",
         1, 6},
        {"<a>&#x110000;</a>", "The character reference names the character U+110000", 1, 7},
        {"<a v='&#2147483648;'/>", "", 1, 9},
        {"<a>&b c</a>", "A semicolon character ';' denoting the end of an XML entity was expected.", 1, 6},
        {"<a x='1' x='2'/>", "The attribute \"x\" is defined more than once in the same XML element.", 1, 10},
        {"<a x=1/>", "A quote-delimited attribute value was expected.", 1, 6},
        {"<a>< b</a>", "The greater-than character '<' can only be used to denote the start of XML markup.",
         1, 5},
        {"<a><!x</a>", "Unexpected character 'x'.", 1, 6},
        {"<a><![CDATA[x</a>", "The text \"]]>\", marking the close of an XML CDATA section, was not found.",
         1, 4},
        {"<a><!-- x --->", "The closing \"-->\" on an XML comment was not found.", 1, 8},
        {"<a><?Xml x?></a>", "An XML Declaration can only appear at the start of an XML document.", 1, 6},
        {"  text", "Missing XML document root element", 1, 3},
        {"<a x='1'", "Unexpected end of file", 1, 9},
        {"<a b>", "The literal text \"=\" was expected.", 1, 5},
        {"<?xml version='1.0' standalone='maybe'?><a/>",
         "Standalone must have a value of either \"yes\" or \"no\".", 1, 32},
        {"<a>[-import 'x'-]</a>", "Unrecognized KV extension command \"import\".", 1, 6},
        {"<a>[-call nothing-]</a>", "The XML entity \"nothing\" is not defined.", 1, 11},
        {"<a>[-define v x</a>", "The closing \"-]\" on an XML command was not found.", 1, 6},
        {"<undefinedX/>", "ok", 0, 0},
    };
    for (const auto &c : cases) {
        const auto o = KVXML_TryParse(c.document);
        // Only as much of the message as the row holds is compared. The row with 2147483648, one
        // more than an int32_t can hold, has an empty text, which matches whatever is reported, so
        // that row checks the position alone.
        EXPECT_EQ(o.Message.substr(0, std::string(c.message).size()), c.message) << c.document;
        EXPECT_EQ(o.Line, c.line) << c.document;
        EXPECT_EQ(o.Column, c.column) << c.document;
    }
}

// Documents checked against one internal subset; the verdicts follow the DTD.
TEST(KVXML_Parser, ValidationAgreesWithTheDTD) {
    const std::string dtd = "<!DOCTYPE list [\n"
                            "<!ENTITY % item 'item'>\n"
                            "<!ELEMENT list (title?, (%item;)+)>\n"
                            "<!ELEMENT title (#PCDATA)>\n"
                            "<!ELEMENT item (#PCDATA | b)*>\n"
                            "<!ELEMENT b EMPTY>\n"
                            "<!ATTLIST list kind (short|long) 'short' key ID #IMPLIED>\n"
                            "<!ATTLIST item n NMTOKEN #REQUIRED>\n"
                            "<!ENTITY who 'world'>\n"
                            "]>\n";
    // The accepted row with n=' 2 ' shows that blanks around an NMTOKEN value are dropped before
    // the value is checked, while the blank inside 'a b' makes it invalid.
    const struct {
        const char *body;
        const char *message;
    } cases[] = {
        {"<list><item n='1'/></list>", "ok"},
        {"<list>\n  <title>T</title>\n  <item n='1'>x<b/>y</item>\n  <item n=' 2 '/>\n</list>", "ok"},
        {"<list kind='long' key='k1'><item n='1'>&who;</item></list>", "ok"},
        {"<list></list>", "Additional XML elements expected before the close of element \"list\"."},
        {"<list/>", "Additional XML elements expected before the close of element \"list\"."},
        {"<list><item n='1'/><title/></list>", "The XML element \"title\" cannot appear at this location."},
        {"<list>text<item n='1'/></list>",
         "The XML element \"list\" cannot contain any text other than whitespace"},
        {"<list><item/></list>", "Missing XML attribute.  The XML attribute \"n\" is required"},
        {"<list><item n='a b'/></list>", "The value of attribute \"n\" must be an XML Nmtoken."},
        {"<list kind='medium'><item n='1'/></list>", "Invalid XML attribute value."},
        {"<list><item n='1' m='2'/></list>",
         "\"m\" is not a recognized attribute name for the XML element \"item\"."},
        {"<list><item n='1'><c/></item></list>", "\"c\" is not a recognized XML element type."},
        {"<list><item n='1'><title/></item></list>",
         "The XML element \"title\" cannot appear in the content of the XML element \"item\"."},
        {"<list><item n='1'><b>x</b></item></list>", "The XML element \"b\" cannot contain any content."},
        {"<list><item n='1'>&nobody;</item></list>", "The XML entity \"&nobody;\" is not defined."},
        {"<item n='1'/>", "The XML document type definition name, \"list\", does not match the element type"},
    };
    for (const auto &c : cases) {
        const std::string document = dtd + c.body;
        const auto o = KVXML_TryParse(document.c_str());
        EXPECT_EQ(o.Message.substr(0, std::string(c.message).size()), c.message) << c.body;
        if (!o.Ok()) {
            EXPECT_GT(o.Line, 10) << c.body; // errors point into the document, not the subset
        }
    }
    // Defaulted attributes are reported after the written ones, and the ID is the element's.
    const auto o = KVXML_TryParse((dtd + "<list key='k'><item n='1'/></list>").c_str());
    // The id stands in the element's own event, ahead of the attribute events, so the attributes
    // have been read before the element is reported. The default of kind comes after key although
    // kind is declared first.
    EXPECT_NE(o.Log.find("<list id=k;@key=k;@kind=short;"), std::string::npos) << o.Log;
}

TEST(KVXML_Parser, MarkupDeclarationErrors) {
    // The two rows with %missing; differ only in place: the undefined reference is refused after
    // an element declaration but accepted before the first one.
    const struct {
        const char *document;
        const char *message;
    } cases[] = {
        {"<!DOCTYPE a [<!ELEMENT a (b | c , d)>]><a/>", "\"|\" expected."},
        {"<!DOCTYPE a [<!ELEMENT a (b , c | d)>]><a/>", "\",\" expected."},
        {"<!DOCTYPE a [<!ELEMENT a (b c)>]><a/>", "\",\" or \"|\" expected."},
        {"<!DOCTYPE a [<!ATTLIST x a CDATA #IMPLIED>]><a/>", "\"x\" is not a recognized XML element type."},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v CDATA #REQUIRED 'x'>]><a/>",
         "A default attribute value cannot be supplied"},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v ID 'x'>]><a/>",
         "ID attributes must be declared as either"},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v CDATA #OTHER>]><a/>", "Expected a attribute default"},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v FOO #IMPLIED>]><a/>",
         "Attribute type expected: either CDATA"},
        {"<!DOCTYPE a [<!ELEMENT a WHAT>]><a/>", "Expected an element content model"},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY> %missing;]><a/>",
         "The XML parameter entity \"%missing;\" is not defined."},
        {"<!DOCTYPE a [%missing; <!ELEMENT a EMPTY>]><a/>", "ok"},
        {"<!DOCTYPE a [<!ELEMENT a EMPTY>", "The closing square bracket \"]\""},
        {"<!DOCTYPE a [<!BOGUS>]><a/>", "Unrecognized DTD markup declaration found."},
        {"<!DOCTYPE a [<!ELEMENT a (#PCDATA | b | c)><!ELEMENT b EMPTY><!ELEMENT c EMPTY>]><a><b/>x<c/></a>",
         "ok"},
        {"<!DOCTYPE a [<!ENTITY % p '<!ELEMENT a EMPTY>'> %p;]><a/>", "ok"},
    };
    for (const auto &c : cases) {
        const auto o = KVXML_TryParse(c.document);
        EXPECT_EQ(o.Message.substr(0, std::string(c.message).size()), c.message) << c.document;
    }
    // An entity value keeps general references and replaces character references, also two in a
    // row and one next to a parameter entity.
    KVXML_DocumentTypeDefinitionParser p(
        KV_String("<!ENTITY % p 'P'><!ENTITY e 'a&#38;b&amp;c'><!ENTITY f '&#65;&#66;&#67;%p;'>"),
        KV_String());
    const KVXML_DocumentTypeDefinition dtd = p.Parse();
    // In e, &#38; turns into a bare ampersand at the declaration, while &amp; is left to be
    // resolved where the entity is used. In f the three references give A, B and C, and the
    // parameter entity adds its P.
    EXPECT_EQ(dtd.GetGeneralParsedEntity("e")->GetReplacementText(), KV_String("a&b&amp;c"));
    EXPECT_EQ(dtd.GetGeneralParsedEntity("f")->GetReplacementText(), KV_String("ABCP"));
}

TEST(KVXML_Parser, ExtensionCommandsDefineAndCall) {
    // A defdefine takes effect only where the name has no value yet: after define '12' it changes
    // nothing, whereas a later define replaces the '10' it set. The label inside item has no value
    // when item is defined, so it must be looked up at each call, which gives One and then Two.
    const struct {
        const char *document;
        const char *log;
    } cases[] = {
        {"<a>[-define greeting  Hello there  -]&greeting;</a>", "'Hello there'"},
        {"<a>[-define size '12'-][-defdefine size '10'-]&size;</a>", "'12'"},
        {"<a>[-defdefine size '10'-]&size;[-define size '12'-]&size;</a>", "'10';'12'"},
        {"<a>[-define item <li>&label;</li>-][-call item label='One'-][-call item label='Two'-]&label;</a>",
         "<li;>;'One';</li;<li;>;'Two';</li;"},
    };
    for (const auto &c : cases) {
        const auto o = KVXML_TryParse(c.document);
        EXPECT_TRUE(o.Ok()) << c.document << ": " << o.Message;
        EXPECT_NE(o.Log.find(c.log), std::string::npos) << c.document << " gave " << o.Log;
    }
    // With commands off they are reported as text, nested pairs kept.
    KVXML_RecordingParser p(KV_String("<a>[-include 'a.xml' -][-a [-b-] c-]</a>"), KV_String(), 0);
    const auto o = KVXML_TryParse(p, [](KVXML_Parser &q) { q.SetProcessExtensionCommands(false); });
    // The inner "-]" closes "[-b", so the outer command runs on to the second "-]" and its text
    // still holds the inner pair.
    EXPECT_NE(o.Log.find("[include 'a.xml' ];[a [-b-] c];"), std::string::npos) << o.Log;
}

TEST(KVXML_Parser, IncludesResolveInsideTheDocumentFolderOnly) {
    KVXML_ScratchFolder folder;
    // The file outside really exists, so a refusal comes from where it lies and not from its
    // absence.
    KVXML_ScratchFolder outside;
    outside.Write("secret.xml", "<secret/>");
    // Shows both things an included file can read: the argument given in the include command and
    // the address of the file being read.
    folder.Write("part.xml", "<p>&title;|&ContextURI;</p>");
    folder.Write("self.xml", "<a>[-include 'self.xml'-]</a>");
    const std::string main = folder.Write("main.xml", "<a>[-include 'part.xml' title='T'-]</a>");
    {
        KVXML_RecordingParser p(KV_FileName(main.c_str()), KV_String(), 0);
        const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
        ASSERT_TRUE(o.Ok()) << o.Message;
        // The context is the part's file URI, where a blank or a letter beyond ASCII of the
        // folder's path is escaped as its byte.
        std::string uri = "file:";
        // The unsigned type matters: as a signed char a byte above 0x7F would be negative, fail
        // the comparison below and print as more than two hex digits.
        for (const unsigned char c : folder.File("part.xml")) {
            // Room for the percent sign, two hex digits and the closing null, as in "%20" for a
            // blank.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += c == ' ' || c > 0x7F ? std::string(escaped) : std::string(1, char(c));
        }
        EXPECT_NE(o.Log.find("'T|" + uri + "'"), std::string::npos) << o.Log;
    }
    {
        // An external subset in the folder; the internal subset is read first and wins.
        folder.Write("a.dtd",
                     "<?xml encoding='UTF-8'?><!ELEMENT a (b)><!ELEMENT b EMPTY><!ENTITY e 'outer'>");
        // The body does not use the entity; this row only shows that both subsets together are
        // accepted.
        const std::string doc =
            folder.Write("ext.xml", "<!DOCTYPE a SYSTEM 'a.dtd' [<!ENTITY e 'inner'>]><a><b/></a>");
        KVXML_RecordingParser p(KV_FileName(doc.c_str()), KV_String(), 0);
        EXPECT_TRUE(KVXML_TryParse(p, [](KVXML_Parser &) {}).Ok());
        const std::string bad = folder.Write("ext2.xml", "<!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>");
        KVXML_RecordingParser q(KV_FileName(bad.c_str()), KV_String(), 0);
        // Without an internal subset, e comes from a.dtd and stands for the text "outer". Text is
        // not allowed in an element declared as (b), so this error proves that the external
        // declarations were read.
        EXPECT_EQ(KVXML_TryParse(q, [](KVXML_Parser &) {}).Message.substr(0, 31),
                  "The XML element \"a\" cannot cont");
    }
    {
        // A reference whose name differs from the file's in letter case names that file.
        const std::string upper = folder.Write("upper.xml", "<a>[-include 'PART.XML' title='U'-]</a>");
        KVXML_RecordingParser p(KV_FileName(upper.c_str()), KV_String(), 0);
        const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
        ASSERT_TRUE(o.Ok()) << o.Message;
        // Only the beginning of the address is compared, which leaves open the letter case in
        // which the file name is reported.
        EXPECT_NE(o.Log.find("'U|file:"), std::string::npos) << o.Log;
    }
    {
        // The same through a file URI, and a reference with an escaped space.
        folder.Write("my part.xml", "<q/>");
        const std::string spaced = folder.Write("spaced.xml", "<a>[-include 'my%20part.xml'-]</a>");
        KVXML_RecordingParser p(KV_AbsoluteURI(KV_FileName(spaced.c_str())), KV_String(), 0);
        const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
        EXPECT_NE(o.Log.find("<q;"), std::string::npos) << o.Message;
    }
    // The beginning of the message tells two outcomes apart: "The reference" means the place was
    // refused, "The file" that an allowed place held no such file. The ContextURI rows rely on
    // this. Their new value points into the other folder, where secret.xml exists, so resolving
    // against it would not end in "could not be found".
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {"<a>[-include 'missing.xml'-]</a>", "The file \"missing.xml\" could not be found."},
        {"<a>[-include \"" + outside.File("secret.xml") + "\"-]</a>", "The reference \""},
        {"<a>[-include '../" + outside.Path.filename().string() + "/secret.xml'-]</a>", "The reference \""},
        {"<a>[-include 'self.xml'-]</a>",
         "The XML text nests entities, variables or included files more than"},
        {"<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY e SYSTEM \"" + outside.File("secret.xml") + "\">]><a>&e;</a>",
         "The reference \""},
        {"<!DOCTYPE a SYSTEM '../" + outside.Path.filename().string() + "/secret.xml'><a/>",
         "The reference \"../"},
        {"<!DOCTYPE a SYSTEM 'nothing.dtd'><a/>", "nothing.dtd could not be found."},
        // Redefining the readable ContextURI moves no reference elsewhere.
        {"<a>[-define ContextURI \"file://" + outside.File("x.xml") + "\"-][-include 'secret.xml'-]</a>",
         "The file \"secret.xml\" could not be found."},
        {"<a>[-include 'nested.xml' ContextURI=\"file://" + outside.File("x.xml") + "\"-]</a>",
         "The file \"secret.xml\" could not be found."},
    };
    // The table above only names this file, so it is enough that it exists before the first round
    // of the loop. self.xml was written at the start of the test.
    folder.Write("nested.xml", "<p>[-include 'secret.xml'-]</p>");
    for (const auto &c : cases) {
        // The rows share one file name in the folder, since relative references are resolved from
        // the place of the document that holds them.
        const std::string file = folder.Write("case.xml", c.document);
        KVXML_RecordingParser p(KV_FileName(file.c_str()), KV_String(), 0);
        const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
        EXPECT_EQ(o.Message.substr(0, c.message.size()), c.message) << c.document << " gave " << o.Message;
    }
}

TEST(KVXML_Parser, SelfReferringAndExplodingEntitiesEnd) {
    // The entity contains itself, so each expansion opens another one until the limit on nesting
    // stops it.
    const auto self = KVXML_TryParse("<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY e '&e;'>]><a>&e;</a>");
    EXPECT_EQ(self.Message.substr(0, 30), "The XML text nests entities, v");
    // The innermost entity holds 400 characters and each of the eight levels above repeats the one
    // below ten times, so l8 would expand to 400 times 10 to the 8th, 40,000,000,000 characters.
    // The nesting is only nine deep, so a limit on depth alone would not stop it; the expected
    // message is a different one from that of the self-referring entity.
    std::string laughs = "<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY l0 '" + std::string(400, 'h') + "'>";
    for (int i = 1; i < 9; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " '" + std::string() + [&] {
            // Builds the ten references to the level below, for i = 1 "&l0;" ten times over.
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "'>";
    laughs += "]><a>&l8;</a>";
    const auto boom = KVXML_TryParse(laughs.c_str());
    EXPECT_EQ(boom.Message.substr(0, 48), "The XML entities and variables of this document ");
}

TEST(KVXML_Parser, SubsetAndMultipleDocumentElements) {
    KVXML_RecordingParser subset(KV_String("a<b/>c"), KV_String(), 0);
    auto o = KVXML_TryParse(subset, [](KVXML_Parser &q) { q.SetParseDocumentSubset(true); });
    // In a subset, text may stand outside any element, which an ordinary document refuses with an
    // error about its root element.
    EXPECT_EQ(o.Log, "start;nodtd;'a';<b;/>;</b;'c';");
    KVXML_RecordingParser one(KV_String("<a/><b/>"), KV_String(), 0);
    o = KVXML_TryParse(one, [](KVXML_Parser &) {});
    EXPECT_EQ(o.Log, "start;nodtd;<a;/>;</a;");
    KVXML_RecordingParser two(KV_String("<a/> <b/>"), KV_String(), 0);
    o = KVXML_TryParse(two, [](KVXML_Parser &q) { q.SetAllowMultipleDocumentElements(true); });
    // The blank between the two elements is not reported as text.
    EXPECT_EQ(o.Log, "start;nodtd;<a;/>;</a;<b;/>;</b;");
}

TEST(KVXML_Parser, EntityVariablesAndElementContentWhitespace) {
    KVXML_RecordingParser p(KV_String("<a>&v;&w;</a>"), KV_String(), 0);
    auto o = KVXML_TryParse(p, [](KVXML_Parser &q) {
        // A variable's value is parsed like document text: the first gives a text event, the
        // second the events of an element.
        q.DefineEntityVariable("v", "text");
        q.DefineEntityVariable("w", "<b/>");
    });
    EXPECT_EQ(o.Log, "start;nodtd;<a;>;'text';<b;/>;</b;</a;");
    // The model of a allows only b elements, so the blanks around b carry no content. They are
    // left out of the log by default and reported as text once the switch is on.
    const char *doc = "<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b EMPTY>]><a> <b/> </a>";
    EXPECT_EQ(KVXML_TryParse(doc).Log, "start;dtd;<a;>;<b;/>;</b;</a;");
    KVXML_RecordingParser q(KV_String(doc), KV_String(), 0);
    o = KVXML_TryParse(q, [](KVXML_Parser &r) { r.SetPassElementContentWhitespace(true); });
    EXPECT_EQ(o.Log, "start;dtd;<a;>;' ';<b;/>;</b;' ';</a;");
}

TEST(KVXML_Parser, DeepNestingIsAnErrorNotACrash) {
    // None of these elements is closed, so the limit on depth has to be met before the end of the
    // text is. Together with the accepted 1000 levels below, this places the limit between 1000
    // and 1999.
    std::string doc;
    for (int i = 0; i < 2000; ++i)
        doc += "<a>";
    const auto o = KVXML_TryParse(doc.c_str());
    EXPECT_EQ(o.Message.substr(0, 22), "XML elements nest more");
    std::string ok;
    for (int i = 0; i < 1000; ++i)
        ok += "<a>";
    for (int i = 0; i < 1000; ++i)
        ok += "</a>";
    EXPECT_TRUE(KVXML_TryParse(ok.c_str()).Ok());
}

TEST(KVXML_Parser, StandAloneDTD) {
    KVXML_DocumentTypeDefinitionParser p(
        KV_String("<?xml version='1.0' encoding='UTF-8'?><!ELEMENT a EMPTY>"), KV_String());
    const KVXML_DocumentTypeDefinition dtd = p.Parse();
    EXPECT_NE(dtd.GetElementDeclaration("a"), nullptr);
    // A declaration at the head of a DTD has to name its encoding, unlike the one at the head of a
    // document, where a version alone is enough. The DTD parser is called directly here, so the
    // test catches the exception itself.
    KVXML_DocumentTypeDefinitionParser bad(KV_String("<?xml version='1.0'?><!ELEMENT a EMPTY>"), KV_String());
    try {
        bad.Parse();
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(KVXML_FirstParagraph(e.GetDescription()).substr(0, 48),
                  "An XML Text Declaration must specify the charact");
    }
}

// The strings of the element records are reused from element to element: what a callback keeps
// must not change when the next elements are read, and nothing of one element may show in the next.
class KeepingParser : public KVXML_RecordingParser {
public:
    using KVXML_RecordingParser::KVXML_RecordingParser;
    // Holds the strings by value as the callbacks received them. If a copy still shared storage
    // that the parser overwrites, the change would show in KeptLine.
    std::vector<KV_String> Kept;
    std::string KeptLine() const {
        std::string line;
        for (const KV_String &k : Kept)
            line += S(k) + "|";
        return line;
    }
    // These overrides do not call the base class, so the events they receive go to Kept and not to
    // the log. Each element begin adds three entries, and each attribute three more.
    void NoteElementBegin(const ElementBeginInfoStruct &i) override {
        Kept.insert(Kept.end(), {i.Name, i.ExpandedName, "id=" + i.ID});
    }
    void NoteAttribute(const AttributeInfoStruct &i) override {
        // A declared default was not written, and so has no marks.
        Kept.insert(Kept.end(), {i.Name + (i.NameMark.IsNull() ? "*" : ""), i.ExpandedName, i.Value});
    }
    void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &i) override {
        Kept.push_back(i.IsEmptyElement ? "/>" : ">");
    }
    void NoteElementEnd(const ElementEndInfoStruct &i) override { Kept.push_back("/" + i.Name); }
};

TEST(KVXML_Parser, KeptNamesAndValuesOutliveTheNextElements) {
    // The value order is deliberate: a long first value followed by a short one would show
    // leftover characters, and an element with an ID followed by one without would show a leftover
    // ID. The second e also writes d itself, so its entry must lose the star that marks a default.
    // Neither undefinedA nor undefinedBB is declared, yet the document is expected to pass.
    const std::string document =
        "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT e EMPTY>"
        "<!ATTLIST e v CDATA #IMPLIED k ID #IMPLIED d CDATA 'dflt'>]>"
        "<r><e v='a first value, longer than the next' k='id1'/><e v='short' d='given'/>"
        "<undefinedA p:q='1' zz='a value of an undeclared name'/><undefinedBB zz='3'/><e v=''/></r>";
    KeepingParser p(KV_String(document.c_str()), KV_String(), 0);
    const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
    ASSERT_TRUE(o.Ok()) << o.Message;
    // The prefix in p:q is bound to no namespace, so the expanded name keeps the colon with
    // nothing before it. An empty value shows as two bars in a row.
    EXPECT_EQ(p.KeptLine(), "r|r|id=|>|"
                            "e|e|id=id1|v|v|a first value, longer than the next|k|k|id1|d*|d|dflt|/>|/e|"
                            "e|e|id=|v|v|short|d|d|given|/>|/e|"
                            "undefinedA|undefinedA|id=|p:q|:q|1|zz|zz|a value of an undeclared name|/>|"
                            "/undefinedA|"
                            "undefinedBB|undefinedBB|id=|zz|zz|3|/>|/undefinedBB|"
                            "e|e|id=|v|v||d*|d|dflt|/>|/e|/r|");
}

// A callback may keep a reference to each attribute record of an element until the element's
// begin closes: the records neither move nor change before then, however many attributes (more
// than any element before) or defaults the element has.
class AttributeReferenceParser : public KVXML_RecordingParser {
public:
    using KVXML_RecordingParser::KVXML_RecordingParser;
    // Addresses of the parser's own records, read only until the begin of the same element closes.
    // Copies holds the text seen at the callback, and both lists grow together, so equal indexes
    // mean the same attribute.
    std::vector<const AttributeInfoStruct *> Held;
    std::vector<std::string> Copies;
    // Not cleared per element, so one changed record anywhere in the document is still seen at the
    // end.
    std::string Mismatches;
    void NoteElementBegin(const ElementBeginInfoStruct &) override {
        // Must happen at each begin: addresses from the element before may no longer be valid, and
        // comparing them would read records that have moved on.
        Held.clear();
        Copies.clear();
    }
    void NoteAttribute(const AttributeInfoStruct &i) override {
        Held.push_back(&i);
        Copies.push_back(S(i.Name) + "=" + S(i.Value));
    }
    void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &i) override {
        for (size_t k = 0; k < Held.size(); ++k)
            if (S(Held[k]->Name) + "=" + S(Held[k]->Value) != Copies[k])
                Mismatches += S(i.Name) + ":" + Copies[k] + ";";
    }
};

TEST(KVXML_Parser, AttributeRecordsStayInPlaceUntilTheirElementsBeginCloses) {
    // The elements report 3, 40, 3, 41 and 2 attributes in turn, defaults included. The count thus
    // grows well past the earlier elements twice, once inside elements that are still open, which
    // is when storage for the records would have to be enlarged.
    std::string many, declared;
    for (int k = 0; k < 40; ++k) {
        many += " a" + std::to_string(k) + "='value number " + std::to_string(k) + "'";
        declared += " a" + std::to_string(k) + " CDATA #IMPLIED";
    }
    const std::string document = "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT e ANY><!ELEMENT u ANY>"
                                 "<!ATTLIST e v CDATA #IMPLIED d CDATA 'dflt' f CDATA 'other'>"
                                 "<!ATTLIST u x CDATA #IMPLIED" +
                                 declared +
                                 ">]>"
                                 "<r><e v='1'/><u" +
                                 many + "><e v='inner'><u x='y'" + many + "/></e></u><e/></r>";
    AttributeReferenceParser p(KV_String(document.c_str()), KV_String(), 0);
    const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
    ASSERT_TRUE(o.Ok()) << o.Message;
    EXPECT_EQ(p.Mismatches, "");
    // The lists are cleared at each begin, so what is left belongs to the last element, the bare
    // e, which has only its two defaults.
    EXPECT_EQ(p.Copies, (std::vector<std::string>{"d=dflt", "f=other"}));
}

// Attribute values are read in place up to the first reference that is not a character
// reference; references that an entity's end cuts in two, and malformed or cut-off ones, take the
// general way with the same results and the same error positions.
TEST(KVXML_Parser, CharacterReferencesInAttributeValues) {
    // Since &#38; is replaced at the declaration, the entities hold unfinished references: r6 is
    // "&#6", rh is "&#" and ra is a lone ampersand. In the value "&r6;0;" the pieces join to
    // "&#60;", which gives "<", and "&r6;2;" gives ">" in the same way. The entity xy holds a
    // complete reference.
    const std::string dtd = "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a v CDATA #IMPLIED>"
                            "<!ENTITY r6 \"&#38;#6\"><!ENTITY rh \"&#38;#\"><!ENTITY ra \"&#38;\">"
                            "<!ENTITY xy \"x&#38;#60;y\">]>";
    const struct {
        const char *value;
        const char *expected;
    } values[] = {
        {"plain", "plain"},
        {"&#60;", "<"},
        {"a&#60;b&#x3e;c&#x3E;", "a<b>c>"},
        {"x&#0065;&#x041;y", "xAAy"},
        {"&#000008364;&#x000201C;", "\x80\x93"}, // the longest runs read in place
        {"&#0000000065;", "A"},                  // one digit more goes the general way
        {"a & b &#38; c", "a & b & c"},
        {"&r6;0;", "<"}, // the reference runs on past the entity's end
        {"&rh;60;", "<"},
        {"&ra;#60;", "<"},
        {"&xy;", "x<y"},
        {"&#60;&r6;2;&#62;", "<>>"},
        {"&lt;&#60;", "<<"},
    };
    for (const auto &c : values) {
        const std::string document = dtd + "<a v='" + c.value + "'/>";
        const auto o = KVXML_TryParse(document.c_str());
        EXPECT_TRUE(o.Ok()) << c.value << ": " << o.Message;
        EXPECT_NE(o.Log.find(std::string("@v=") + c.expected + ";"), std::string::npos)
            << c.value << " gave " << o.Log;
    }
    // Columns follow from "<a v='x&#", which takes nine characters, so the first digit is column
    // 10. A capital X does not introduce hex digits and is itself the error there. In the row with
    // two references the first is accepted, and the error points at the 4 of the second, column
    // 18.
    const struct {
        const char *document;
        const char *message;
        int32_t column;
    } errors[] = {
        {"<a v='x&#6x;'/>", "A digit character '0'...'9' was expected.", 11},
        {"<a v='x&#;'/>", "A digit character '0'...'9' was expected.", 10},
        {"<a v='x&#X41;'/>", "A digit character '0'...'9' was expected.", 10},
        {"<a v='x&#x4g;'/>", "A hexidecimal digit character was expected.", 12},
        {"<a v='x&#60'/>", "A digit character '0'...'9' was expected.", 12},
        {"<a v='x&#6", "Unexpected end of file", 11},
        {"<a v='x&#", "Unexpected end of file", 10},
        {"<a v='x&#8212;&#x4E2D;'/>", "The character reference names the character U+4E2D", 18},
        {"<a v='x&", "Unexpected end of file", 9},
        {"<a v='x", "Unexpected end of file", 8},
    };
    for (const auto &c : errors) {
        const auto o = KVXML_TryParse(c.document);
        EXPECT_EQ(o.Message.substr(0, std::string(c.message).size()), c.message) << c.document;
        EXPECT_EQ(o.Line, 1) << c.document;
        EXPECT_EQ(o.Column, c.column) << c.document;
    }
}

// A start tag cut by the end of an entity's text at any place outside its quoted values reads as
// the whole tag does: names and the tag's end are read in place only up to a section's end.
TEST(KVXML_Parser, StartTagsCutByAnEntityEnd) {
    const std::string tag = "<e name='n1' v='x&#60;y'/>";
    // The text stops inside the entity's opening quote, so that each round can add its part of the
    // tag and close the value. The quote is a double one because the tag contains single ones.
    const std::string head = "<!DOCTYPE a [<!ELEMENT a (e)*><!ELEMENT e EMPTY>"
                             "<!ATTLIST e name NMTOKEN #IMPLIED v CDATA #IMPLIED>"
                             "<!ENTITY part \"";
    // The log to compare with. The entity is declared here too, but empty and unused, so the
    // documents differ only in where the tag's characters come from.
    const auto whole = KVXML_TryParse((head + "\">]><a>" + tag + "</a>").c_str());
    ASSERT_TRUE(whole.Ok()) << whole.Message;
    bool quoted = false;
    // A cut after k characters puts the first k into the entity and leaves the rest in the
    // document. Both parts hold at least one character.
    for (size_t k = 1; k < tag.size(); ++k) {
        // Looks at the last character before the cut. The first value opens at index 8 and closes
        // at index 11, so the cuts after 9, 10 and 11 characters are skipped and the one after 12
        // is tried again.
        if (tag[k - 1] == '\'')
            quoted = !quoted;
        if (quoted)
            continue;
        std::string inEntity;
        // The ampersand is escaped so that the declaration restores "&#60;" and does not resolve
        // it. Otherwise the entity would hold a bare "<" inside the attribute value, which is not
        // the tag being tested.
        for (const char c : tag.substr(0, k))
            inEntity += c == '&' ? std::string("&#38;") : std::string(1, c);
        const std::string document = head + inEntity + "\">]><a>&part;" + tag.substr(k) + "</a>";
        const auto o = KVXML_TryParse(document.c_str());
        EXPECT_TRUE(o.Ok()) << "cut after " << k << ": " << o.Message;
        EXPECT_EQ(o.Log, whole.Log) << "cut after " << k;
    }
}

// A step of a content model taken once is remembered for the same parent and state only.
TEST(KVXML_Parser, ContentModelStepsDependOnTheParentAndItsState) {
    // The two models use the same children in opposite order, so c is right as the first child of
    // p and wrong as the first child of q. A step remembered by child name alone would accept it
    // in both.
    const std::string dtd = "<!DOCTYPE r [<!ELEMENT r (p|q)*><!ELEMENT p (c, d)><!ELEMENT q (d, c)>"
                            "<!ELEMENT c EMPTY><!ELEMENT d EMPTY>]>";
    // Each row begins with a valid p, so the steps c and then d have been taken before the part
    // under test. The later rows repeat a child in the wrong state of the same parent, leave one
    // out, or use it under r.
    const struct {
        const char *body;
        const char *message;
    } cases[] = {
        {"<r><p><c/><d/></p><q><d/><c/></q><p><c/><d/></p><q><d/><c/></q></r>", "ok"},
        {"<r><p><c/><d/></p><q><c/><d/></q></r>", "The XML element \"c\" cannot appear at this location."},
        {"<r><p><c/><d/></p><p><c/><c/></p></r>", "The XML element \"c\" cannot appear at this location."},
        {"<r><p><c/><d/></p><p><d/></p></r>", "The XML element \"d\" cannot appear at this location."},
        {"<r><p><c/><d/></p><p><c/><d/><d/></p></r>",
         "The XML element \"d\" cannot appear at this location."},
        {"<r><p><c/><d/></p><p><c/></p></r>",
         "Additional XML elements expected before the close of element \"p\"."},
        {"<r><p><c/><d/></p><c/></r>", "The XML element \"c\" cannot appear at this location."},
    };
    for (const auto &c : cases) {
        const auto o = KVXML_TryParse((dtd + c.body).c_str());
        EXPECT_EQ(o.Message.substr(0, std::string(c.message).size()), c.message) << c.body;
    }
}

} // namespace

namespace {

// Keeps the mark of the first attribute value, and reads its text again at the last element.
class EarlyMarkParser : public KVXML_RecordingParser {
public:
    using KVXML_RecordingParser::KVXML_RecordingParser;
    // Counts the begins, so the test can tell that no element was lost in the long file.
    int32_t Elements = 0;
    MarkType First;
    std::string FirstTextAtEnd;
    void NoteElementBegin(const ElementBeginInfoStruct &) override { ++Elements; }
    void NoteAttribute(const AttributeInfoStruct &i) override {
        // A mark starts out null, so the first value is the one kept and later attributes leave it
        // alone.
        if (First.IsNull())
            First = i.ValueMark;
    }
    void NoteElementEnd(const ElementEndInfoStruct &i) override {
        if (S(i.Name) == "last") {
            MarkType end = First;
            // The mark stands on the opening quote, so 12 characters cover the quote and the 11 of
            // "first value".
            end += 12;
            FirstTextAtEnd = S(Util_GetText(First, end));
        }
    }
};

} // namespace

// A file much longer than the blocks in which the parser hands back the pages it has read: a mark
// near the start still reads its text at the end, and an error near the end names its line.
TEST(KVXML_Parser, LongFileKeepsEarlyMarksAndLinePositions) {
    KVXML_ScratchFolder folder;
    const std::string line = "<e v='first value 0123456789 0123456789'/>\n";
    // A line has 43 characters, so 26 MiB, 27,262,976 bytes, holds 634,022 whole lines.
    const int32_t lines = int32_t((26 << 20) / line.size());
    std::string body = "<r>\n";
    // Reserves the full size at once, with a little over for the opening tag, so that appending
    // the lines does not copy the growing text again and again.
    body.reserve(size_t(lines) * line.size() + 64);
    for (int32_t i = 0; i < lines; ++i)
        body += line;
    {
        EarlyMarkParser p(KV_FileName(folder.Write("long.xml", body + "<last/></r>\n").c_str()), KV_String(),
                          1);
        const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
        EXPECT_TRUE(o.Ok()) << o.Message;
        // The two more are the root element and the closing "last" element.
        EXPECT_EQ(p.Elements, lines + 2);
        EXPECT_EQ(p.FirstTextAtEnd, "'first value");
    }
    KVXML_RecordingParser p(KV_FileName(folder.Write("bad.xml", body + "<e>\n</r>\n").c_str()), KV_String(),
                            1);
    const auto o = KVXML_TryParse(p, [](KVXML_Parser &) {});
    EXPECT_EQ(o.Message.substr(0, 48), "The XML element type specified in an end tag, \"r");
    EXPECT_EQ(o.Line, lines + 3);
    EXPECT_EQ(o.Column, 3);
}
