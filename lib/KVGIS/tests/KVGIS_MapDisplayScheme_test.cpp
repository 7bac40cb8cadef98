// Map display schemes: first-match rules, copy on write and the cached hash, the registry form
// (key names, defaults, damaged counts), the XML and older binary files, and the one loaded scheme
// per file name that the document service hands out.

#include "KVGISShapefileTestSupport.h"
#include "KVGIS_ExternalTools.h"
#include "KVGIS_MapDisplayScheme.h"

#include "KV_BinaryStreamFormatter.h"
#include "KV_DebugLog.h"
#include "KV_FileStreamSink.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <fstream>
#include <iterator>

namespace {

using namespace KVGISShapefileTest;

using PointRule = KVGIS_MapDisplaySchemePointRule;
using LineRule = KVGIS_MapDisplaySchemeLineRule;
using AreaRule = KVGIS_MapDisplaySchemeAreaRule;

// Builds the code list of one feature. The order given is kept, which matters to "then"
// conditions, and Codes({}) gives a list of length zero, which stands for a feature without codes.
KVGIS_MapDisplayScheme_DLGAttributeCodeList
Codes(std::initializer_list<KVGIS_MapDisplayScheme_DLGAttributeCode> c) {
    // The list gets its full length here, so the indexed writes below stay within it.
    KVGIS_MapDisplayScheme_DLGAttributeCodeList list(static_cast<int32_t>(c.size()));
    int32_t i = 0;
    for (const auto &code : c)
        list[i++] = code;
    return list;
}

// Array order is precedence in a scheme: the first rule whose condition matches decides, so
// callers list the rules from strongest to weakest.
template <class Rule> KV_Array<Rule> Rules(std::initializer_list<Rule> rules) {
    KV_Array<Rule> list(static_cast<int32_t>(rules.size()));
    int32_t i = 0;
    for (const Rule &r : rules)
        list[i++] = r;
    return list;
}

// Scale, show flag and dash pattern stay at their defaults. Tests that need another value set it
// on the returned rule, as SampleScheme does for its dashed trail.
LineRule Road(const char *name, const char *condition, KVR_Color color, double width) {
    LineRule r;
    r.SetName(name);
    r.SetDLGCondition(condition);
    r.SetColor(color);
    r.SetWidthInMillimeters(width);
    return r;
}

// A scheme that sets every field of every kind away from its default.
KVGIS_MapDisplayScheme SampleScheme() {
    PointRule spot;
    spot.SetName("Spot heights");
    spot.SetScale(24000);
    spot.SetDLGCondition("200 0300");
    spot.SetSymbol(KVPIC_Symbol(3, 9, KVR_Red, KVR_White, 1, 0));
    spot.SetColor(KVR_Red);
    // The name, scale, symbol and color of this rule stay at their defaults, so the sample also
    // covers a rule that differs from the default in two fields.
    PointRule hidden;
    hidden.SetDLGCondition("200 0301");
    hidden.SetShow(false);

    LineRule dashed = Road("Trail", "170 0210 then 170 0211", KVR_Blue, 0.5);
    dashed.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    dashed.SetShow(false);

    // Fill is off and outline is on in a default area rule, so turning the first on and the second
    // off makes both flags differ from what a load would supply by itself.
    AreaRule lake;
    lake.SetName("Lake");
    lake.SetScale(100000);
    lake.SetDLGCondition("050 0421");
    lake.SetFill(true);
    lake.SetFillColor(KVR_Cyan);
    lake.SetFillOpacity(40);
    lake.SetOutline(false);
    lake.SetOutlineColor(KVR_Navy);
    lake.SetWidthInMillimeters(0.7);
    lake.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));

    // The tests below count on two point rules, two line rules and one area rule, and on the trail
    // being line rule 1. The stored sample file and its digest text also depend on these values,
    // so a change here means renewing both.
    KVGIS_MapDisplayScheme s;
    s.SetPointRules(Rules({spot, hidden}));
    s.SetLineRules(Rules({Road("Primary", "170 0201..0205", KVR_Red, 0.8), dashed}));
    s.SetAreaRules(Rules({lake}));
    return s;
}

// A new hasher for each call makes the result depend on the scheme alone, so digests from separate
// calls can be compared.
KV_UID HashOf(const KVGIS_MapDisplayScheme &s) {
    KV_Hasher h;
    s.Hash(h);
    return h.GetHash();
}

TEST(MapDisplayScheme, FirstMatchingRuleWinsAndNoMatchShowsNothing) {
    // With no rules at all, the getters still return a usable rule, one that draws nothing. An
    // area rule has no single show flag, so both its fill and its outline must be off.
    KVGIS_MapDisplayScheme empty;
    EXPECT_FALSE(empty.GetMatchingPointRule(Codes({})).GetShow());
    EXPECT_FALSE(empty.GetMatchingLineRule(Codes({{170, 201}})).GetShow());
    EXPECT_FALSE(empty.GetMatchingAreaRule(Codes({})).GetFill());
    EXPECT_FALSE(empty.GetMatchingAreaRule(Codes({})).GetOutline());

    // Code 170 0201 fits this rule and also the range 0201..0209 of the next one, so the two
    // overlap on purpose.
    LineRule hiddenRoad = Road("hidden", "170 0201", KVR_Red, 1);
    hiddenRoad.SetShow(false);
    KVGIS_MapDisplayScheme s;
    s.SetLineRules(
        Rules({hiddenRoad, Road("roads", "170 0201..0209", KVR_Blue, 2), Road("bare", "", KVR_Green, 3)}));
    // An earlier hidden rule hides the feature although a later one would show it.
    EXPECT_FALSE(s.GetMatchingLineRule(Codes({{170, 201}})).GetShow());
    // Minor code 202 misses the exact condition "170 0201" and falls through to the range 201 to
    // 209, which gives blue.
    EXPECT_TRUE(s.GetMatchingLineRule(Codes({{170, 202}})).GetColor() == KVR_Blue);
    // The empty condition takes only features without codes.
    EXPECT_TRUE(s.GetMatchingLineRule(Codes({})).GetColor() == KVR_Green);
    // 50 0001 fits neither road condition. The last rule does not act as a catch-all either,
    // because its empty condition rejects a feature that has a code.
    EXPECT_FALSE(s.GetMatchingLineRule(Codes({{50, 1}})).GetShow());
}

TEST(MapDisplayScheme, RulesAndSchemesCopyOnWriteAndKeepTheHashWhileUnchanged) {
    LineRule a = Road("a", "1 2", KVR_Red, 1);
    // The copy shares its body with the original until a setter stores a different value; after
    // that split, a must still be red while b is blue.
    LineRule b = a;
    b.SetColor(KVR_Red); // the value held: the body stays shared
    EXPECT_TRUE(a.SharesBodyWith(b));
    b.SetColor(KVR_Blue);
    EXPECT_FALSE(a.SharesBodyWith(b));
    EXPECT_TRUE(a.GetColor() == KVR_Red);

    KVGIS_MapDisplayScheme s = SampleScheme();
    KVGIS_MapDisplayScheme copy = s;
    // The digest is taken while both schemes share one body, so a cached value exists before the
    // copy changes. The checks below then show that the copy does not keep that value once its
    // rules differ.
    const KV_UID before = HashOf(s);
    // Setting the rules the scheme already holds counts as no change: the body stays shared and
    // the digest stays the same.
    copy.SetPointRules(s.GetPointRules());
    EXPECT_TRUE(copy.SharesBodyWith(s));
    EXPECT_TRUE(HashOf(copy) == before);

    copy.SetLineRules(Rules({Road("other", "1 1", KVR_Black, 0.2)}));
    EXPECT_FALSE(copy.SharesBodyWith(s));
    EXPECT_TRUE(HashOf(s) == before);
    EXPECT_FALSE(HashOf(copy) == before);
    EXPECT_EQ(s.GetLineRules().GetLength(), 2);

    // Equal content in separate bodies hashes alike; one changed field changes the digest.
    KVGIS_MapDisplayScheme again = SampleScheme();
    EXPECT_TRUE(again == s);
    EXPECT_TRUE(HashOf(again) == before);
    // The edit is made on an array taken from the scheme and handed back through SetAreaRules.
    // Opacity goes from 40 to 41, so a single step in one field of one rule must show in both
    // equality and digest.
    KV_Array<AreaRule> areas = again.GetAreaRules();
    areas[0].SetFillOpacity(41);
    again.SetAreaRules(areas);
    EXPECT_TRUE(again != s);
    EXPECT_FALSE(HashOf(again) == before);
}

template <class Rule> KV_UID RuleHash(const Rule &r) {
    KV_Hasher h;
    r.Hash(h);
    return h.GetHash();
}

// One field of a rule set away from its default.
template <class Rule> struct FieldChange {
    // Names the field in failure messages, since all the changes run through the same loop.
    const char *Field;
    // A plain function pointer accepts only lambdas without captures. A value they share must
    // therefore live at namespace scope, as DotPattern does.
    void (*Change)(Rule &);
};

// Every field takes part in equality, in the digest and in the registry form: a change to any one
// of them alone tells the rule from the default one, and survives a save and load.
template <class Rule> void ExpectEachFieldCounts(std::initializer_list<FieldChange<Rule>> changes) {
    const Rule plain;
    for (const FieldChange<Rule> &c : changes) {
        // Each round starts again from the default rule, so exactly one field differs and a
        // failure points to that field.
        Rule changed = plain;
        c.Change(changed);
        EXPECT_TRUE(changed != plain) << c.Field;
        EXPECT_FALSE(RuleHash(changed) == RuleHash(plain)) << c.Field;
        // The folder is new in each round, so nothing saved for an earlier field can hide one that
        // is missing now.
        KV_RegistryFolder folder;
        changed.SaveTo(&folder);
        // Loading into a default rule makes a lost field visible: if the save or the load skipped
        // it, the rule would still hold the default and differ from the changed one.
        Rule back;
        back.LoadFrom(&folder);
        EXPECT_TRUE(back == changed) << c.Field;
        EXPECT_TRUE(RuleHash(back) == RuleHash(changed)) << c.Field;
    }
}

const KVPIC_DashLinePattern DotPattern(KVPIC_DashLinePattern::StockDashPattern_Dot);

TEST(MapDisplayScheme, EveryFieldOfEveryRuleKindChangesEqualityAndTheDigest) {
    // Each value must differ from the field's default, or the first check fails. A field added to
    // a rule kind needs its own row here, because the loop tests just what is listed.
    ExpectEachFieldCounts<PointRule>({
        {"Name", [](PointRule &r) { r.SetName("Wells"); }},
        {"Scale", [](PointRule &r) { r.SetScale(24000); }},
        {"Condition", [](PointRule &r) { r.SetDLGCondition("200 0300"); }},
        {"Show", [](PointRule &r) { r.SetShow(false); }},
        {"Symbol", [](PointRule &r) { r.SetSymbol(KVPIC_Symbol(3, 9, KVR_Red, KVR_White, 1, 0)); }},
        {"Color", [](PointRule &r) { r.SetColor(KVR_Red); }},
    });
    ExpectEachFieldCounts<LineRule>({
        {"Name", [](LineRule &r) { r.SetName("Roads"); }},
        {"Scale", [](LineRule &r) { r.SetScale(24000); }},
        {"Condition", [](LineRule &r) { r.SetDLGCondition("170 0201"); }},
        {"Show", [](LineRule &r) { r.SetShow(false); }},
        {"Color", [](LineRule &r) { r.SetColor(KVR_Blue); }},
        {"Width", [](LineRule &r) { r.SetWidthInMillimeters(0.5); }},
        {"DashLinePattern", [](LineRule &r) { r.SetDashLinePattern(DotPattern); }},
    });
    ExpectEachFieldCounts<AreaRule>({
        {"Name", [](AreaRule &r) { r.SetName("Lakes"); }},
        {"Scale", [](AreaRule &r) { r.SetScale(24000); }},
        {"Condition", [](AreaRule &r) { r.SetDLGCondition("050 0421"); }},
        {"Fill", [](AreaRule &r) { r.SetFill(true); }},
        {"FillColor", [](AreaRule &r) { r.SetFillColor(KVR_Cyan); }},
        {"FillOpacity", [](AreaRule &r) { r.SetFillOpacity(40); }},
        {"Outline", [](AreaRule &r) { r.SetOutline(false); }},
        {"OutlineColor", [](AreaRule &r) { r.SetOutlineColor(KVR_Navy); }},
        {"Width", [](AreaRule &r) { r.SetWidthInMillimeters(0.7); }},
        {"DashLinePattern", [](AreaRule &r) { r.SetDashLinePattern(DotPattern); }},
    });
}

TEST(MapDisplayScheme, RegistryFormUsesEachKindsKeyNames) {
    KV_RegistryFolder root;
    SampleScheme().SaveTo(&root);
    // The fallback of -1 tells a missing count from a stored zero.
    EXPECT_EQ(KV_GetInt32(&root, "NumPointRules", -1), 2);
    EXPECT_EQ(KV_GetInt32(&root, "NumLineRules", -1), 2);
    EXPECT_EQ(KV_GetInt32(&root, "NumAreaRules", -1), 1);
    // Rule folders are numbered from zero, so this is the second line rule of the sample, the
    // dashed trail.
    const KV_RegistryFolder *line = root.GetFolderIfExists("LineRule_1");
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(KV_GetDouble(line, "Width", 0), 0.5);
    // Two layouts are accepted for the dash pattern: a subfolder of its own, or a place among
    // seven items held directly in the rule's folder, one for each field of a line rule.
    EXPECT_TRUE(line->GetFolderIfExists("Pattern") != nullptr || line->GetNumItems() == 7);
    EXPECT_TRUE(KV_GetString(line, "AttributeCodes", "") == "170 0210 then 170 0211");
    const KV_RegistryFolder *area = root.GetFolderIfExists("AreaRule_0");
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(KV_GetDouble(area, "WidthInMillimeters", 0), 0.7);
    // Line rules store their width under "Width" and area rules under "WidthInMillimeters".
    // Getting the fallback -1 back shows that the area folder does not carry the line rule's key.
    EXPECT_DOUBLE_EQ(KV_GetDouble(area, "Width", -1), -1);
    EXPECT_EQ(root.GetFolderIfExists("AreaRule_1"), nullptr);

    KVGIS_MapDisplayScheme back;
    back.LoadFrom(&root);
    EXPECT_TRUE(back == SampleScheme());
    EXPECT_TRUE(HashOf(back) == HashOf(SampleScheme()));
}

TEST(MapDisplayScheme, DamagedRegistryFormsLoadWithDefaults) {
    struct Case {
        const char *What;
        int32_t PointCount;
        bool WithRuleFolder;
        // An upper bound, not an exact count. Together with the lower bound of 1 for positive
        // counts it allows 1 to 4 rules for the huge count, exactly 1 for the missing folder and
        // exactly 0 for the negative count.
        int32_t ExpectedPoints;
    };
    const Case cases[] = {
        {"negative count", -5, true, 0},
        {"count far beyond the folders present", 2000000000, true, 4},
        {"counted rule without its folder", 1, false, 1},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder root;
        KV_SetInt32(&root, "NumPointRules", c.PointCount);
        // Asking the empty root for this folder creates it, so the stored form holds one rule
        // folder whatever the count says.
        if (c.WithRuleFolder)
            KV_SetString(root.GetFolder("PointRule_0"), "Name", "stored");
        KV_SetInt32(&root, "NumAreaRules", 1);
        // An area rule carrying the line rule's key for its width keeps the default width.
        KV_SetDouble(root.GetFolder("AreaRule_0"), "Width", 3.0);
        KVGIS_MapDisplayScheme s;
        s.LoadFrom(&root);
        EXPECT_LE(s.GetPointRules().GetLength(), c.ExpectedPoints) << c.What;
        if (c.PointCount > 0) {
            EXPECT_GE(s.GetPointRules().GetLength(), 1) << c.What;
        }
        for (int32_t i = 0; i < s.GetPointRules().GetLength(); ++i) {
            const PointRule &r = s.GetPointRules()[i];
            EXPECT_DOUBLE_EQ(r.GetScale(), 9999999.0) << c.What;
            EXPECT_TRUE(r.GetShow()) << c.What;
            // Only rule 0 can have a stored name. A rule that is counted but has no folder takes
            // the default name, as it takes the default scale and show flag above.
            EXPECT_TRUE(r.GetName() == (i == 0 && c.WithRuleFolder ? "stored" : "Unnamed")) << c.What;
        }
        ASSERT_EQ(s.GetAreaRules().GetLength(), 1);
        // The stored 3.0 sits under a key that area rules do not read, so the width remains 0.2.
        EXPECT_DOUBLE_EQ(s.GetAreaRules()[0].GetWidthInMillimeters(), 0.2);
        EXPECT_TRUE(s.GetAreaRules()[0].GetFillColor() == KVR_Lime);
        EXPECT_TRUE(s.GetAreaRules()[0].GetOutline());
        // No line count was stored, and a missing count loads as no rules.
        EXPECT_EQ(s.GetLineRules().GetLength(), 0);
    }
}

TEST(MapDisplayScheme, AConditionThatDoesNotParseLoadsAndIsLogged) {
    KV_RegistryFolder root;
    KV_SetInt32(&root, "NumLineRules", 1);
    KV_SetString(root.GetFolder("LineRule_0"), "Name", "Broken roads");
    // The major code 170 has no minor code after it, so the text does not parse and the condition
    // ends up without terms.
    KV_SetString(root.GetFolder("LineRule_0"), "AttributeCodes", "170 and");
    KVGIS_MapDisplayScheme s;
    s.LoadFrom(&root);
    ASSERT_EQ(s.GetLineRules().GetLength(), 1);
    EXPECT_TRUE(s.GetLineRules()[0].Matches(Codes({})));
    // Code 170 0000 would match if the missing minor code were read as zero; it must not.
    EXPECT_FALSE(s.GetLineRules()[0].Matches(Codes({{170, 0}})));
    const std::string log = StdString(KV_GetDebugStreamContents());
    // The log has to quote both the rule's name and its condition text, so that a user can find
    // the rule in the scheme.
    EXPECT_NE(log.find("'Broken roads'"), std::string::npos);
    EXPECT_NE(log.find("'170 and'"), std::string::npos);
}

class MapDisplaySchemeFileTest : public ShapefileTest {};

TEST_F(MapDisplaySchemeFileTest, SavedSchemeValidatesAndReadsBackEqual) {
    const std::string file = Path("Roads.MapFormattingScheme");
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(file.c_str()), SampleScheme(), 0);
    EXPECT_TRUE(KVGIS_MapDisplayScheme_ContainsScheme(KV_FileName(file.c_str())));
    EXPECT_NE(ReadFile("Roads.MapFormattingScheme").find("0012-fcc8-0000-cd5f-04d1-c90f-f796-1035"),
              std::string::npos);
    {
        // The block drops the handle as soon as the comparison is done. The scheme read back must
        // equal a newly built sample in content and in digest.
        KVGIS_MapDisplaySchemeHandle h = KVGIS_MapDisplayScheme_GetSchemeHandle(KV_FileName(file.c_str()), 3);
        ASSERT_TRUE(h.IsNotNull());
        EXPECT_TRUE(h.AccessData_ReadOnly() == SampleScheme());
        EXPECT_TRUE(HashOf(h.AccessData_ReadOnly()) == HashOf(SampleScheme()));
    }
    // The checks above have already run at this point, so a machine without the tool loses just
    // the validation against the DTD.
    if (!KVGIS_TestToolAvailable("xmllint")) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    const std::string dtd = std::string(SONDREL_SOURCE_DIR) + "/lib/KVXREG/KVXREG_RegistryDTD.dtd";
    const sondrel_test::ProgramResult result =
        sondrel_test::XmllintCheck(System("Roads.MapFormattingScheme"), dtd);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
}

// The saved file of the sample scheme, byte for byte: key names, their order and the number
// formats are what other readers of scheme files meet.
TEST_F(MapDisplaySchemeFileTest, SavedSchemeKeepsItsBytes) {
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(Path("Sample.MapFormattingScheme").c_str()),
                                                SampleScheme(), 0);
    // Binary mode keeps line ends as they are stored, which a comparison byte for byte needs.
    std::ifstream pinned(std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/Sample.MapFormattingScheme",
                         std::ios::binary);
    ASSERT_TRUE(pinned.good());
    // The extra parentheses around the first iterator make this a variable definition; without
    // them it could be read as a function declaration.
    const std::string expected((std::istreambuf_iterator<char>(pinned)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ReadFile("Sample.MapFormattingScheme"), expected);
    EXPECT_EQ(StdString(HashOf(SampleScheme()).GetTextRepresentation()),
              "fd77-c3b2-79ed-f98a-9187-4d86-b136-58f2");
}

TEST_F(MapDisplaySchemeFileTest, OlderBinaryFormIsDetectedAndRead) {
    KV_RegistryFolder root;
    SampleScheme().SaveTo(&root);
    {
        // The formatter lives in its own block so that it is destroyed, and the file finished,
        // before the bytes are read back below.
        KV_BinaryStreamFormatter f(KV_CreateFileStreamSink(KV_String(Path("old.scheme").c_str()), 0));
        // The order is fixed: magic number, a text, then the registry folder. The text can be
        // anything, as the reader takes the scheme from the folder alone.
        f.PutInt32(static_cast<int32_t>(KVGIS_MapDisplaySchemeBinaryMagic));
        f.PutString("any text");
        KV_SaveRegistryFolderToBinaryStream(f, root);
    }
    const std::string bytes = ReadFile("old.scheme");
    ASSERT_GE(bytes.size(), 4u);
    // The number is stored low byte first, so these bytes are 0xE340A51B. That is above the
    // largest int32_t, hence the cast where it is written.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x1B\xA5\x40\xE3", 4));

    const KV_FileName name(Path("old.scheme").c_str());
    EXPECT_TRUE(KVGIS_MapDisplaySchemeCache.FileContainsDataOfThisType(name));
    KVGIS_MapDisplaySchemeHandle h = KVGIS_MapDisplayScheme_GetSchemeHandle(name, 3);
    EXPECT_TRUE(h.AccessData_ReadOnly() == SampleScheme());

    // The first file ends after two of the four magic bytes and the second differs in the last
    // one, 0xE4 for 0xE3. Detection must answer false for both, and for a file that does not
    // exist, without throwing.
    WriteFile("short", "\x1B\xA5");
    WriteFile("other", "\x1B\xA5\x40\xE4 and more");
    EXPECT_FALSE(KVGIS_MapDisplaySchemeCache.FileContainsDataOfThisType(KV_FileName(Path("short").c_str())));
    EXPECT_FALSE(KVGIS_MapDisplaySchemeCache.FileContainsDataOfThisType(KV_FileName(Path("other").c_str())));
    EXPECT_FALSE(
        KVGIS_MapDisplaySchemeCache.FileContainsDataOfThisType(KV_FileName(Path("missing").c_str())));
}

TEST_F(MapDisplaySchemeFileTest, OneLoadedSchemePerFileNameEvenAfterTheFileChanges) {
    const KV_FileName name(Path("Shared.MapFormattingScheme").c_str());
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(name, SampleScheme(), 0);
    KVGIS_MapDisplaySchemeHandle first = KVGIS_MapDisplayScheme_GetSchemeHandle(name, 3);
    // The file now holds an empty scheme while the first handle is still alive. If the next
    // request read the file again, it would return no rules, so equality with the sample shows
    // that the loaded scheme was handed out.
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(name, KVGIS_MapDisplayScheme(), 0);
    KVGIS_MapDisplaySchemeHandle second = KVGIS_MapDisplayScheme_GetSchemeHandle(name, 3);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(second.AccessData_ReadOnly() == SampleScheme());
    EXPECT_TRUE(KVGIS_MapDisplayScheme_ContainsScheme(name));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MapDisplaySchemeFileTest, MissingAndDamagedFilesAreReportedOrThrown) {
    const KV_FileName missing(Path("Roads.MapFormattingScheme").c_str());
    {
        // With flags 3 a missing file is reported and an empty scheme comes back; with flags 2 the
        // same failure is thrown. The block ends this handle's life first, so that the throwing
        // request below does not find a scheme already loaded under that name.
        KVGIS_MapDisplaySchemeHandle h = KVGIS_MapDisplayScheme_GetSchemeHandle(missing, 3);
        EXPECT_EQ(h.AccessData_ReadOnly().GetLineRules().GetLength(), 0);
        ASSERT_EQ(ReportedErrors().size(), 1u);
        EXPECT_EQ(ReportedErrors()[0], "Error reading file|The file '" +
                                           StdString(missing.GetAbsolutePathName()) + "' cannot be found.");
    }
    EXPECT_THROW(KVGIS_MapDisplayScheme_GetSchemeHandle(missing, 2), KV_Exception);
    {
        // Without the must-exist flag, and for untitled names, a missing file is a new empty scheme.
        KVGIS_MapDisplaySchemeHandle quiet = KVGIS_MapDisplayScheme_GetSchemeHandle(missing, 1);
        KVGIS_MapDisplaySchemeHandle untitled = KVGIS_MapDisplayScheme_GetSchemeHandle(
            KV_FileName(Path("UNNAMED 2.MapFormattingScheme").c_str()), 3);
        EXPECT_TRUE(untitled.IsNotNull());
        // The count is still the one from the first request, so neither of these two requests
        // reported anything.
        EXPECT_EQ(ReportedErrors().size(), 1u);
    }

    // The magic number is right, so the file is taken for the older binary form, and the read then
    // fails on the four bytes that follow.
    WriteFile("Bad.MapFormattingScheme", std::string("\x1B\xA5\x40\xE3\xff\xff\xff\x7f", 8));
    const KV_FileName bad(Path("Bad.MapFormattingScheme").c_str());
    EXPECT_THROW(KVGIS_MapDisplayScheme_GetSchemeHandle(bad, 2), KV_Exception);
    KVGIS_MapDisplaySchemeHandle reported = KVGIS_MapDisplayScheme_GetSchemeHandle(bad, 3);
    EXPECT_EQ(reported.AccessData_ReadOnly().GetAreaRules().GetLength(), 0);
    // One report came from the missing file and one from the damaged file with flags 3. The two
    // requests that threw added none.
    EXPECT_EQ(ReportedErrors().size(), 2u);
}

} // namespace
