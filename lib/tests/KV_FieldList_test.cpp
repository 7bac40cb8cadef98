// The field list on a small record: what it writes, reads and hashes is what the same record
// written by hand writes, reads and hashes (the order of the hash, texts with or without their
// length, the later save stages), defaults may read earlier fields, a stored number outside the
// limits is kept or refused as the field says, and every change through the list is noted.

#include "KV_FieldList.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Sample {
    enum Shape : int32_t { Shape_Round = 0, Shape_Square = 1 };
    int32_t Count = 0;
    double Width = 0.0;
    KV_String Name;
    KV_String Title;
    bool Visible = false;
    Shape Form = Shape_Round;
    KV_String Derived;
    int Changes = 0;

    static const KV_FieldList<Sample> &Fields();
};

[[noreturn]] void ThrowDamaged(const KV_String &key, const KV_String &value, const KV_String &expected) {
    throw KV_Exception("Damaged sample", KV_Format("{$1}={$2}: {$3}", key, value, expected));
}

const KV_FieldList<Sample> &Sample::Fields() {
    static const KV_FieldList<Sample> list(
        [](Sample &s) { ++s.Changes; }, ThrowDamaged,
        [](KV_FieldList<Sample> &l) {
            l.Add("Count", &Sample::Count, KV_FieldKind_Int32, 3, KV_FieldChecksum_UndoAndFull)
                .Label("Count")
                .Limits(0, 10)
                .RefuseOutOfRange("the count must be 0 to 10");
            l.Add("Width", &Sample::Width, KV_FieldKind_Double, 1.5, KV_FieldChecksum_All)
                .Limits(0, 100)
                .Units("mm");
            l.Add("Name", &Sample::Name, KV_FieldKind_Text, KV_String("n"), KV_FieldChecksum_All);
            l.Add("Title", &Sample::Title, KV_FieldKind_BareText, KV_String(), KV_FieldChecksum_Full)
                .SavedInStage(1);
            l.Add("Visible", &Sample::Visible, KV_FieldKind_Bool, true, KV_FieldChecksum_Undo);
            l.Add("Form", &Sample::Form, KV_FieldKind_Enum<Shape>(), Shape_Square,
                  KV_FieldChecksum_UndoAndFull);
            // Defaults to the name as loaded before it.
            l.Add(
                "Derived", &Sample::Derived, KV_FieldKind_Text,
                [](const Sample &s) {
                    KV_String d("of ");
                    d.Append(s.Name);
                    return d;
                },
                KV_FieldChecksum_None);
        });
    return list;
}

// A record whose every field enters the undo and the full checksum alike.
struct Twin {
    int32_t A = 4;
    double B = 0.5;
    static const KV_FieldList<Twin> &Fields() {
        static const KV_FieldList<Twin> list(
            [](Twin &) {}, ThrowDamaged,
            [](KV_FieldList<Twin> &l) {
                l.Add("A", &Twin::A, KV_FieldKind_Int32, 0, KV_FieldChecksum_UndoAndFull);
                l.Add("B", &Twin::B, KV_FieldKind_Double, 0.0, KV_FieldChecksum_All);
            });
        return list;
    }
};

Sample Filled() {
    Sample s;
    s.Count = 7;
    s.Width = 2.25;
    s.Name = "AB";
    s.Title = "C";
    s.Visible = true;
    s.Form = Sample::Shape_Square;
    s.Derived = "d";
    return s;
}

std::vector<std::string> KeysInOrder(const KV_RegistryFolder &f) {
    std::vector<std::string> keys;
    for (auto pairs = f.GetKeyItemPairs(); pairs.IsValid(); pairs.Increment())
        keys.push_back(pairs.Value().Key.GetCharPtr());
    return keys;
}
} // namespace

// The list writes the bytes and checksums a hand-written record of the same fields writes: the
// same keys in the same order (later stages last), and each checksum fed in list order, the text
// with its length where the kind says so, the bare text otherwise, a bool as one byte and an
// enumeration as its 32-bit number.
TEST(FieldList, WritesAndHashesWhatTheHandWrittenRecordDoes) {
    const Sample s = Filled();
    KV_RegistryFolder byList;
    Sample::Fields().Save(s, &byList);
    KV_RegistryFolder byHand;
    KV_SetInt32(&byHand, "Count", 7);
    KV_SetDouble(&byHand, "Width", 2.25);
    KV_SetString(&byHand, "Name", "AB");
    KV_SetBool(&byHand, "Visible", true);
    KV_SetInt32(&byHand, "Form", 1);
    KV_SetString(&byHand, "Derived", "d");
    KV_SetString(&byHand, "Title", "C");
    EXPECT_TRUE(byList.WriteToString() == byHand.WriteToString());
    EXPECT_EQ(KeysInOrder(byList), KeysInOrder(byHand));

    KV_Hasher undo, list, full;
    Sample::Fields().Hash(s, {&undo, &list, &full});
    KV_Hasher u, l, f;
    u << int32_t(7) << 2.25 << int32_t(2) << KV_String("AB") << uint8_t(1) << int32_t(1);
    l << 2.25 << int32_t(2) << KV_String("AB");
    f << int32_t(7) << 2.25 << int32_t(2) << KV_String("AB") << KV_String("C") << int32_t(1);
    EXPECT_EQ(undo.GetHash(), u.GetHash());
    EXPECT_EQ(list.GetHash(), l.GetHash());
    EXPECT_EQ(full.GetHash(), f.GetHash());
    EXPECT_EQ(Sample::Fields().GetChecksum(s, KV_FieldChecksum_List), l.GetHash());
}

// The record's fields follow whatever the hashers were fed before, alike or not, up to a block
// and beyond: each checksum is the one its own hasher fed alone gives.
TEST(FieldList, HashesContinueWhatEachHasherWasFedBefore) {
    const Sample s = Filled();
    struct Case {
        std::string UndoBefore, FullBefore;
    } const cases[] = {{"", ""},
                       {"same", "same"},
                       {std::string(70, 'x'), std::string(70, 'x')},
                       {"undo", "full"},
                       {"ab", "abc"}};
    for (const Case &c : cases) {
        KV_Hasher undo, list, full;
        undo.Update(c.UndoBefore.data(), int32_t(c.UndoBefore.size()));
        full.Update(c.FullBefore.data(), int32_t(c.FullBefore.size()));
        Sample::Fields().Hash(s, {&undo, &list, &full});
        KV_Hasher u, f;
        u.Update(c.UndoBefore.data(), int32_t(c.UndoBefore.size()));
        f.Update(c.FullBefore.data(), int32_t(c.FullBefore.size()));
        u << int32_t(7) << 2.25 << int32_t(2) << KV_String("AB") << uint8_t(1) << int32_t(1);
        f << int32_t(7) << 2.25 << int32_t(2) << KV_String("AB") << KV_String("C") << int32_t(1);
        EXPECT_EQ(undo.GetHash(), u.GetHash()) << c.UndoBefore << " / " << c.FullBefore;
        EXPECT_EQ(full.GetHash(), f.GetHash()) << c.UndoBefore << " / " << c.FullBefore;

        KV_Hasher twinUndo, twinFull;
        twinUndo.Update(c.UndoBefore.data(), int32_t(c.UndoBefore.size()));
        twinFull.Update(c.FullBefore.data(), int32_t(c.FullBefore.size()));
        Twin::Fields().Hash(Twin(), {&twinUndo, nullptr, &twinFull});
        KV_Hasher tu, tf;
        tu.Update(c.UndoBefore.data(), int32_t(c.UndoBefore.size()));
        tf.Update(c.FullBefore.data(), int32_t(c.FullBefore.size()));
        tu << int32_t(4) << 0.5;
        tf << int32_t(4) << 0.5;
        EXPECT_EQ(twinUndo.GetHash(), tu.GetHash()) << c.UndoBefore << " / " << c.FullBefore;
        EXPECT_EQ(twinFull.GetHash(), tf.GetHash()) << c.UndoBefore << " / " << c.FullBefore;
    }
}

// One hasher may serve two checksums: it is then fed each field once for each.
TEST(FieldList, AHasherServingTwoChecksumsIsFedForBoth) {
    const Sample s = Filled();
    KV_Hasher undoAndList, full;
    Sample::Fields().Hash(s, {&undoAndList, &undoAndList, &full});
    KV_Hasher ul, f;
    ul << int32_t(7) << 2.25 << 2.25 << int32_t(2) << KV_String("AB") << int32_t(2) << KV_String("AB")
       << uint8_t(1) << int32_t(1);
    f << int32_t(7) << 2.25 << int32_t(2) << KV_String("AB") << KV_String("C") << int32_t(1);
    EXPECT_EQ(undoAndList.GetHash(), ul.GetHash());
    EXPECT_EQ(full.GetHash(), f.GetHash());
}

TEST(FieldList, LoadingGivesEachMissingKeyItsDefaultAfterTheFieldsBeforeIt) {
    KV_RegistryFolder folder;
    KV_SetString(&folder, "Name", "stored");
    Sample s = Filled();
    s.Changes = 0;
    Sample::Fields().Load(s, &folder);
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Width, 1.5);
    EXPECT_TRUE(s.Name == "stored");
    EXPECT_TRUE(s.Derived == "of stored");
    EXPECT_EQ(s.Form, Sample::Shape_Square);
    EXPECT_GT(s.Changes, 0);

    Sample d = Filled();
    Sample::Fields().SetToDefaults(d);
    EXPECT_TRUE(d.Name == "n" && d.Derived == "of n" && d.Visible && d.Count == 3);
}

namespace {
// A record whose texts default to a text made from the record, counting how often one is made.
int DefaultsMade = 0;

struct Made {
    KV_String Text;
    KV_String Bare;
    static const KV_FieldList<Made> &Fields() {
        static const KV_FieldList<Made> list(nullptr, ThrowDamaged, [](KV_FieldList<Made> &l) {
            auto made = [](const Made &) {
                ++DefaultsMade;
                return KV_String("made");
            };
            l.Add("Text", &Made::Text, KV_FieldKind_Text, made, KV_FieldChecksum_All);
            l.Add("Bare", &Made::Bare, KV_FieldKind_BareText, made, KV_FieldChecksum_All);
        });
        return list;
    }
};
} // namespace

// Loading makes a field's default only where the key holds no value the kind reads: a stored text
// (even an empty one) is taken as it is, and a missing key or a value of another kind gets the
// default, as the kind's own Load answers.
TEST(FieldList, ADefaultMadeFromTheRecordIsMadeOnlyForAKeyWithoutAValueOfTheKind) {
    struct Case {
        const char *Name;
        void (*Store)(KV_RegistryFolder *, const KV_String &);
        const char *Loaded;
        int Made;
    };
    const Case cases[] = {
        {"a text", [](KV_RegistryFolder *f, const KV_String &k) { KV_SetString(f, k, "stored"); }, "stored",
         0},
        {"an empty text", [](KV_RegistryFolder *f, const KV_String &k) { KV_SetString(f, k, ""); }, "", 0},
        {"a number", [](KV_RegistryFolder *f, const KV_String &k) { KV_SetInt32(f, k, 5); }, "made", 1},
        {"a folder", [](KV_RegistryFolder *f, const KV_String &k) { f->GetFolder(k); }, "made", 1},
        {"nothing", [](KV_RegistryFolder *, const KV_String &) {}, "made", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        KV_RegistryFolder folder;
        c.Store(&folder, "Text");
        c.Store(&folder, "Bare");
        Made m;
        DefaultsMade = 0;
        Made::Fields().Load(m, &folder);
        EXPECT_EQ(std::string(m.Text.GetCharPtr()), c.Loaded);
        EXPECT_EQ(std::string(m.Bare.GetCharPtr()), c.Loaded);
        EXPECT_EQ(DefaultsMade, 2 * c.Made);
        EXPECT_EQ(std::string(KV_FieldKind_Text.Load(&folder, "Text", "made").GetCharPtr()), c.Loaded);
    }
}

// A field whose stored value it cannot take refuses the file; a field whose limits are what a form
// row accepts keeps the stored value as it is.
TEST(FieldList, AStoredNumberOutsideTheLimitsIsRefusedOrKeptAsTheFieldSays) {
    struct Case {
        const char *What;
        int32_t Count;
        double Width;
        const char *Error;
    };
    const Case cases[] = {
        {"both inside", 10, 100, nullptr},
        {"a width beyond its limits is kept", 0, 250, nullptr},
        {"a count beyond its limits is damage", 11, 1, "Count=11: the count must be 0 to 10"},
        {"a count below its limits is damage", -1, 1, "Count=-1: the count must be 0 to 10"},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, "Count", c.Count);
        KV_SetDouble(&folder, "Width", c.Width);
        Sample s;
        try {
            Sample::Fields().Load(s, &folder);
            EXPECT_EQ(c.Error, nullptr) << c.What;
            EXPECT_EQ(s.Width, c.Width) << c.What;
        } catch (const KV_Exception &e) {
            ASSERT_NE(c.Error, nullptr) << c.What;
            EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()), c.Error) << c.What;
        }
    }
}

// Every field's other value differs, stays inside the field's limits, is noted as a change and
// changes exactly the checksums the field enters; equality and copying see it.
TEST(FieldList, EachFieldsChangeReachesEqualityCopyingAndItsOwnChecksums) {
    const KV_FieldList<Sample> &fields = Sample::Fields();
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_Field<Sample> &field = fields.GetField(i);
        const char *key = field.GetKey().GetCharPtr();
        Sample base = Filled();
        base.Width = 99.5;
        Sample changed = base;
        changed.Changes = 0;
        ASSERT_TRUE(field.ChangeToOther(changed)) << key;
        EXPECT_EQ(changed.Changes, 1) << key;
        EXPECT_FALSE(fields.Equal(base, changed)) << key;
        EXPECT_LE(changed.Width, 100.0) << key;
        for (KV_FieldChecksum checksum :
             {KV_FieldChecksum_Undo, KV_FieldChecksum_List, KV_FieldChecksum_Full})
            EXPECT_EQ(fields.GetChecksum(base, checksum) != fields.GetChecksum(changed, checksum),
                      field.GetInfo().Enters(checksum))
                << key << " checksum " << int(checksum);
        Sample copy;
        fields.Copy(copy, changed);
        EXPECT_TRUE(fields.Equal(copy, changed)) << key;
    }
}

TEST(FieldList, FormRowsReachATypedFieldByKeyWithItsDescriptor) {
    const auto *width = Sample::Fields().FindTypedField<double>("Width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(Sample::Fields().FindTypedField<int32_t>("Width"), nullptr);
    EXPECT_EQ(Sample::Fields().FindField("Missing"), nullptr);
    EXPECT_TRUE(width->GetInfo().Units == "mm");
    EXPECT_TRUE(width->GetInfo().Bounded && width->GetInfo().Highest == 100.0);
    Sample s;
    width->Set(s, 4.0);
    EXPECT_EQ(width->Get(s), 4.0);
    EXPECT_EQ(s.Changes, 1);
}
