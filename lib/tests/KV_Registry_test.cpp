#include "KV_Registry.h"

#include "KVTestSupport.h"
#include "KV_DateAndTime.h"
#include "KV_MD4.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

KV_String Stream(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String out;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        write(f);
    }
    return out;
}

// A folder stream holding one entry: the key, then the item's class id and payload.
KV_String OneEntryFolder(const char *key, const std::function<void(KV_BinaryStreamFormatter &)> &item) {
    return Stream([&](KV_BinaryStreamFormatter &f) {
        f << int32_t(311415863) << int32_t(1) << KV_String(key);
        item(f);
    });
}

KV_RegistryFolder SampleTree() {
    KV_RegistryFolder root;
    KV_SetInt32(&root, "count", -5);
    KV_SetUInt32(&root, "mask", 0xdeadbeef);
    KV_SetInt64(&root, "big", -1234567890123);
    KV_SetUInt64(&root, "ubig", 18000000000000000000ull);
    KV_SetDouble(&root, "ratio", 0.125);
    KV_SetBool(&root, "flag", true);
    KV_SetString(&root, "name", KV_String("with\0nul", 8));
    KV_RegistryFolder *sub = root.GetFolder("sub");
    KV_SetString(sub, "inner", "x");
    KV_RegistryItemSequence *seq = root.AddSequence("list");
    seq->AddItem(new KV_RegInt32(1));
    seq->AddItem(new KV_RegString("two"));
    auto bytes = root.OpenBinaryDataForWriting("blob");
    bytes << int32_t(77) << KV_String("payload");
    return root;
}

void ExpectSampleTree(const KV_RegistryFolder &f) {
    EXPECT_EQ(KV_GetInt32(&f, "count", 0), -5);
    EXPECT_EQ(KV_GetUInt32(&f, "mask", 0), 0xdeadbeef);
    EXPECT_EQ(KV_GetInt64(&f, "big", 0), -1234567890123);
    EXPECT_EQ(KV_GetUInt64(&f, "ubig", 0), 18000000000000000000ull);
    EXPECT_EQ(KV_GetDouble(&f, "ratio", 0), 0.125);
    EXPECT_TRUE(KV_GetBool(&f, "flag", false));
    EXPECT_EQ(Str(KV_GetString(&f, "name", "")), std::string("with\0nul", 8));
    EXPECT_EQ(Str(KV_GetString(f.GetFolder("sub"), "inner", "")), "x");
    const KV_RegistryItemSequence *seq = f.GetSequence("list");
    ASSERT_EQ(seq->GetNumItems(), 2);
    EXPECT_EQ(dynamic_cast<KV_RegInt32 *>(seq->GetItem(0))->Value, 1);
    EXPECT_EQ(Str(dynamic_cast<KV_RegString *>(seq->GetItem(1))->Value), "two");
    KV_BinaryStreamParser p = f.OpenBinaryDataForReading("blob");
    EXPECT_EQ(p.GetInt32(), 77);
    EXPECT_EQ(Str(p.GetString()), "payload");
    EXPECT_FALSE(p.IsDataAvailable());
}

} // namespace

TEST(KV_Registry, TypedHelpersReplaceOtherKindsAndDefaultOnMismatch) {
    KV_RegistryFolder f;
    KV_SetString(&f, "k", "text");
    KV_SetInt32(&f, "k", 3);
    EXPECT_EQ(Str(KV_GetString(&f, "k", "default")), "default");
    EXPECT_EQ(KV_GetInt32(&f, "k", 0), 3);
    EXPECT_TRUE(KV_GetBool(&f, "k", true));
    EXPECT_EQ(KV_GetUInt32(&f, "k", 9), 9u);
    EXPECT_EQ(KV_GetDouble(&f, "missing", 2.5), 2.5);
    KV_SetInt32(&f, "k", 4);
    EXPECT_EQ(f.GetNumItems(), 1);
    f.GetFolder("k");
    EXPECT_TRUE(f.IsFolder("k"));
    KV_SetBool(&f, "k", false);
    EXPECT_FALSE(f.IsFolder("k"));
}

TEST(KV_Registry, ReadOnlyLookupsAddNothing) {
    KV_RegistryFolder f;
    KV_SetDouble(&f, "d", 1.0);
    const KV_RegistryFolder &cf = f;
    EXPECT_EQ(cf.GetFolder("missing")->GetNumItems(), 0);
    EXPECT_EQ(cf.GetFolder("d")->GetNumItems(), 0);
    EXPECT_EQ(cf.GetSequence("missing")->GetNumItems(), 0);
    EXPECT_FALSE(cf.OpenBinaryDataForReading("missing").IsDataAvailable());
    EXPECT_EQ(f.GetNumItems(), 1);
    f.GetFolder("d");
    EXPECT_TRUE(f.IsFolder("d"));
}

TEST(KV_Registry, BadKeysAreRepairedAndReportedOnce) {
    KV_RegistryFolder f;
    DebugLogCapture log;
    KV_SetInt32(&f, "a key\xe9", 1);
    KV_SetInt32(&f, "a key\xe9", 2);
    EXPECT_EQ(KV_GetInt32(&f, "akey", 0), 2);
    const std::string text = log.Text();
    const std::string line = "Bad RegistryFolder Key \"a key\xe9\".  Is not a XML NMTOKEN.\n";
    EXPECT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line), text.rfind(line));

    // Read-only look-ups repair the key too, and report nothing for a token that is missing.
    const KV_RegistryFolder &cf = f;
    EXPECT_EQ(KV_GetInt32(&cf, "a-k\xe9y", 0), 0);
    EXPECT_EQ(KV_GetInt32(&cf, " a k e y ", 0), 2);
    EXPECT_NE(cf.FindItem("\takey"), nullptr);
    const std::string before = log.Text();
    EXPECT_EQ(cf.FindItem("a-key"), nullptr);
    EXPECT_EQ(log.Text(), before);
}

TEST(KV_Registry, OwnershipMovesInAndOut) {
    KV_RegistryFolder f;
    f.AddNewItem("x", new KV_RegInt32(5));
    KV_RegistryItem *item = f.ReleaseOwnership("x");
    EXPECT_FALSE(f.DoesExist("x"));
    f.AssumeOwnership("y", item);
    EXPECT_EQ(KV_GetInt32(&f, "y", 0), 5);
    f.AddFolder("sub");
    KV_RegistryFolder *sub = f.ReleaseFolderOwnership("sub");
    ASSERT_NE(sub, nullptr);
    delete sub;
    f.Delete("y");
    EXPECT_EQ(f.GetNumItems(), 0);
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_NE(DescribeFailure([&] { f.Delete("nothing"); }).find("DoesExist (Key)"), std::string::npos);
}

// A taken key, also one that is the same once repaired, leaves the folder as it was and the
// item with the caller, who may still use and free it.
TEST(KV_Registry, AddingUnderATakenKeyLeavesTheItemWithTheCaller) {
    KV_RegistryFolder f;
    EXPECT_TRUE(f.AddNewItemIfAbsent("k", new KV_RegInt32(1)));
    for (const char *key : {"k", "k\xe9"}) {
        auto *second = new KV_RegInt32(2);
        EXPECT_FALSE(f.AddNewItemIfAbsent(key, second)) << key;
        EXPECT_EQ(second->Value, 2);
        delete second;
    }
    EXPECT_EQ(f.GetNumItems(), 1);
    EXPECT_EQ(KV_GetInt32(&f, "k", 0), 1);
}

// A reader that drops each item of a sequence once read takes it out by its index: the others keep
// theirs, the caller frees the item, and the sequence frees only what it still holds.
TEST(KV_Registry, ASequenceHandsAnItemOverAndKeepsItsPlace) {
    auto sequence = std::make_unique<KV_RegistryItemSequence>();
    for (int32_t v : {10, 20, 30})
        sequence->AddItem(new KV_RegInt32(v));
    const KV_RegistryItem *first = sequence->GetItem(0);
    std::unique_ptr<KV_RegistryItem> taken(sequence->ReleaseItem(0));
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(sequence->GetItem(0), nullptr);
    EXPECT_EQ(sequence->ReleaseItem(0), nullptr);
    ASSERT_EQ(sequence->GetNumItems(), 3);
    EXPECT_EQ(static_cast<const KV_RegInt32 *>(sequence->GetItem(1))->Value, 20);
    std::unique_ptr<KV_RegistryItem> last(sequence->ReleaseItem(2));
    EXPECT_EQ(static_cast<const KV_RegInt32 *>(last.get())->Value, 30);
    sequence.reset();
    EXPECT_EQ(static_cast<const KV_RegInt32 *>(taken.get())->Value, 10);
}

TEST(KV_Registry, CopiesAndStreamsKeepEveryValue) {
    const KV_RegistryFolder root = SampleTree();
    ExpectSampleTree(root);
    const KV_RegistryFolder copy(root);
    ExpectSampleTree(copy);
    KV_RegistryFolder loaded;
    KV_SetInt32(&loaded, "stale", 1);
    loaded.ReadFromString(root.WriteToString());
    EXPECT_FALSE(loaded.DoesExist("stale"));
    ExpectSampleTree(loaded);
    EXPECT_EQ(loaded.WriteToString().GetLength(), root.WriteToString().GetLength());
}

TEST(KV_RegistryBinaryStream, ByteFormsOfFoldersAndItems) {
    KV_RegistryFolder empty;
    EXPECT_EQ(Str(empty.WriteToString()), std::string("\x37\xd4\x8f\x12\0\0\0\0", 8));
    KV_RegistryFolder one;
    KV_SetInt32(&one, "key", 5);
    EXPECT_EQ(Str(one.WriteToString()),
              std::string("\x37\xd4\x8f\x12\x01\0\0\0\x03\0\0\0key\x03\0\0\0\x05\0\0\0", 23));
}

TEST(KV_RegistryBinaryStream, OlderIdsAndLegacyItemsAreConvertedWhenRead) {
    struct Case {
        const char *what;
        std::function<void(KV_BinaryStreamFormatter &)> item;
        std::function<void(const KV_RegistryFolder &)> check;
        int32_t writtenId;
    };
    const std::vector<Case> cases = {
        {"alias 8", [](auto &f) { f << int32_t(8) << int32_t(-9); },
         [](const auto &r) { EXPECT_EQ(KV_GetInt32(&r, "v", 0), -9); }, 3},
        {"int16", [](auto &f) { f << int32_t(11) << int16_t(-2); },
         [](const auto &r) { EXPECT_EQ(KV_GetInt32(&r, "v", 0), -2); }, 3},
        {"uint16", [](auto &f) { f << int32_t(16) << uint16_t(65535); },
         [](const auto &r) { EXPECT_EQ(KV_GetUInt32(&r, "v", 0), 65535u); }, 17},
        {"float", [](auto &f) { f << int32_t(5) << 0.5f; },
         [](const auto &r) { EXPECT_EQ(KV_GetDouble(&r, "v", 0), 0.5); }, 6},
        {"alias 21", [](auto &f) { f << int32_t(21) << 2.0; },
         [](const auto &r) { EXPECT_EQ(KV_GetDouble(&r, "v", 0), 2.0); }, 6},
        {"alias 38", [](auto &f) { f << int32_t(38) << uint32_t(7); },
         [](const auto &r) { EXPECT_EQ(KV_GetUInt32(&r, "v", 0), 7u); }, 17},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder r;
        r.ReadFromString(OneEntryFolder("v", c.item));
        c.check(r);
        const KV_String back = r.WriteToString();
        int32_t id = 0;
        std::memcpy(&id, back.GetCharPtr() + 13, 4);
        EXPECT_EQ(id, c.writtenId) << c.what;
    }
}

// A walk over a whole tree tells folders, sequences and doubles from every other item by the
// item's kind, whichever class id the stream gave it, in the item read and in its copy.
TEST(KV_RegistryBinaryStream, ItemsReadAndCopiedTellTheirKind) {
    const struct {
        const char *What;
        std::function<void(KV_BinaryStreamFormatter &)> Item;
        KV_RegistryItemKind Kind;
    } cases[] = {
        {"double", [](auto &f) { f << int32_t(6) << 2.0; }, KV_RegistryItemKind::Double},
        {"double alias 21", [](auto &f) { f << int32_t(21) << 2.0; }, KV_RegistryItemKind::Double},
        {"float", [](auto &f) { f << int32_t(5) << 0.5f; }, KV_RegistryItemKind::Double},
        {"int32", [](auto &f) { f << int32_t(3) << int32_t(1); }, KV_RegistryItemKind::OtherValue},
        {"int64", [](auto &f) { f << int32_t(44) << int64_t(1); }, KV_RegistryItemKind::OtherValue},
        {"string", [](auto &f) { f << int32_t(7) << KV_String("1.5"); }, KV_RegistryItemKind::OtherValue},
        {"bytes", [](auto &f) { f << int32_t(2) << KV_String("ab"); }, KV_RegistryItemKind::OtherValue},
        {"folder", [](auto &f) { f << int32_t(311415863) << int32_t(0); }, KV_RegistryItemKind::Folder},
        {"sequence", [](auto &f) { f << int32_t(1000) << int32_t(1) << int32_t(6) << 1.0; },
         KV_RegistryItemKind::Sequence},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder r;
        r.ReadFromString(OneEntryFolder("v", c.Item));
        const KV_RegistryItem *item = r.FindItem("v");
        ASSERT_NE(item, nullptr) << c.What;
        EXPECT_EQ(item->GetKind(), c.Kind) << c.What;
        const std::unique_ptr<KV_RegistryItem> copy(item->Clone());
        EXPECT_EQ(copy->GetKind(), c.Kind) << c.What;
    }
}

TEST(KV_RegistryBinaryStream, KeysReadFromAStreamAreRepaired) {
    KV_RegistryFolder r;
    r.ReadFromString(OneEntryFolder("a b", [](auto &f) { f << int32_t(3) << int32_t(1); }));
    EXPECT_EQ(KV_GetInt32(&r, "ab", 0), 1);
}

TEST(KV_RegistryBinaryStream, AStreamThatIsNotAFolderLeavesTheFolderUnchanged) {
    KV_RegistryFolder r;
    KV_SetInt32(&r, "keep", 1);
    const std::string failure =
        DescribeFailure([&] { r.ReadFromString(Stream([](auto &f) { f << int32_t(1000) << int32_t(0); })); });
    EXPECT_EQ(failure, "Error reading binary stream|An error occurred while reading a registry folder from a "
                       "binary stream.");
    EXPECT_EQ(KV_GetInt32(&r, "keep", 0), 1);
}

TEST(KV_RegistryBinaryStream, DamagedStreamsAreRefusedWithoutAHalfReadFolder) {
    const KV_String good = SampleTree().WriteToString();
    // Every cut of a valid stream ends early somewhere inside it.
    for (int32_t n = 0; n < good.GetLength(); ++n) {
        KV_RegistryFolder r;
        const std::string failure = DescribeFailure([&] { r.ReadFromString(good.Left(n)); });
        ASSERT_EQ(failure.rfind("Error reading binary stream|", 0), 0u) << n << " " << failure;
        EXPECT_EQ(r.GetNumItems(), 0) << n;
    }
    KV_String nested = Stream([](auto &f) { f << int32_t(311415863); });
    for (int i = 0; i < 1000; ++i)
        nested += Stream([](auto &f) { f << int32_t(1) << KV_String("k") << int32_t(311415863); });
    nested += Stream([](auto &f) { f << int32_t(0); });
    const std::vector<std::pair<const char *, KV_String>> cases = {
        {"unknown class id", OneEntryFolder("v", [](auto &f) { f << int32_t(30) << int32_t(1); })},
        {"huge count", Stream([](auto &f) { f << int32_t(311415863) << int32_t(0x7fffffff); })},
        {"huge key length",
         Stream([](auto &f) { f << int32_t(311415863) << int32_t(1) << int32_t(0x7ffffff0); })},
        {"negative string length",
         OneEntryFolder("v", [](auto &f) { f << int32_t(7) << int32_t(-5) << KV_String("abc"); })},
        {"huge sequence", OneEntryFolder("v", [](auto &f) { f << int32_t(1000) << int32_t(0x7fffffff); })},
        // Legacy items are updated under their key, so a sequence cannot hold one.
        {"legacy item in a sequence",
         OneEntryFolder("v", [](auto &f) { f << int32_t(1000) << int32_t(1) << int32_t(11) << int16_t(2); })},
        {"elapsed time whose days and milliseconds disagree in sign",
         OneEntryFolder("v", [](auto &f) { f << int32_t(12) << int32_t(1) << int32_t(-5); })},
        {"elapsed time with more than a day of milliseconds",
         OneEntryFolder("v", [](auto &f) { f << int32_t(12) << int32_t(0) << int32_t(86400000); })},
        {"nesting without end", nested},
        {"key twice", Stream([](auto &f) {
             f << int32_t(311415863) << int32_t(2) << KV_String("a") << int32_t(3) << int32_t(1)
               << KV_String("a") << int32_t(3) << int32_t(2);
         })},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder r;
        const std::string failure = DescribeFailure([&] { r.ReadFromString(c.second); });
        EXPECT_EQ(failure.rfind("Error reading binary stream|", 0), 0u) << c.first << " " << failure;
        EXPECT_EQ(r.GetNumItems(), 0) << c.first;
    }
}

TEST(KV_RegistryBinaryStream, HashFeedOfAStringItemIsItsIdAndCharacters) {
    KV_RegString item("abc");
    KV_Hasher fed;
    item.Hash(fed);
    KV_Hasher expected;
    expected.Update("\x07\0\0\0abc", 7);
    EXPECT_EQ(fed.GetHash(), expected.GetHash());
}

TEST(KV_Registry, ChecksumFollowsContent) {
    const KV_RegistryFolder a = SampleTree();
    KV_RegistryFolder b;
    b.ReadFromString(a.WriteToString());
    EXPECT_EQ(a.GetChecksum(), a.GetChecksum());
    KV_SetInt32(&b, "count", -6);
    EXPECT_NE(a.GetChecksum(), b.GetChecksum());
    EXPECT_FALSE(a.GetChecksum().IsNull());
}

TEST(KV_Registry, KeysAreASnapshotThatSurvivesChanges) {
    KV_RegistryFolder f;
    for (const char *key : {"a", "b", "c"})
        KV_SetInt32(&f, key, 1);
    std::string seen;
    for (auto keys = f.GetKeys(); keys.IsValid(); keys.Increment()) {
        seen += Str(keys.Value());
        f.Delete(keys.Value());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(f.GetNumItems(), 0);
    EXPECT_FALSE(f.GetKeys().IsValid());
}

namespace {
// What a copy through the binary form makes of the folder: the item read back from its bytes.
KV_String BytesOfCopyThroughBinaryForm(const KV_RegistryFolder &folder) {
    KV_RegistryFolder copy;
    copy.ReadFromString(folder.WriteToString());
    return copy.WriteToString();
}

// Enough keys that the table grows while the copy is filled, beside nested folders, a sequence of
// folders and an item kind without a copy of its own.
KV_RegistryFolder ManyKeyTree() {
    KV_RegistryFolder root = SampleTree();
    for (int32_t i = 0; i < 40; ++i)
        KV_SetDouble(&root, KV_String("k") + KV_String(char('A' + i % 26)) + KV_String(char('a' + i / 26)),
                     i);
    KV_RegistryItemSequence *seq = root.AddSequence("folders");
    for (int32_t i = 0; i < 3; ++i) {
        auto *item = new KV_RegistryFolder;
        for (const char *key : {"Distance", "Altitude", "Power", "Notes", "Airspeed", "LabelLocation"})
            KV_SetDouble(item, key, i);
        seq->AddItem(item);
    }
    KV_SetDate(root.GetFolder("sub"), "when", KV_Date(25, 10, 2002));
    return root;
}
} // namespace

// A copy is written back key for key as a copy read from the binary form would be, however often
// it is copied again: stored files written back from copies keep their bytes.
TEST(KV_Registry, CopiesListTheirKeysAsACopyThroughTheBinaryFormWould) {
    const KV_RegistryFolder root = ManyKeyTree();
    const KV_String expected = BytesOfCopyThroughBinaryForm(root);
    // The premise: reading the bytes back lists the keys in another order than the original.
    ASSERT_FALSE(root.WriteToString() == expected);
    const KV_RegistryFolder copy(root);
    EXPECT_TRUE(copy.WriteToString() == expected);
    const std::unique_ptr<KV_RegistryItem> cloned(root.Clone());
    EXPECT_TRUE(static_cast<const KV_RegistryFolder &>(*cloned).WriteToString() == expected);
    const KV_RegistryFolder twice(copy);
    EXPECT_TRUE(twice.WriteToString() == BytesOfCopyThroughBinaryForm(copy));
    KV_RegistryFolder throughBytes;
    throughBytes.ReadFromString(root.WriteToString());
    EXPECT_EQ(copy.GetChecksum(), throughBytes.GetChecksum());

    // Copying a folder's own sub-folder over it keeps the sub-folder's items.
    KV_RegistryFolder outer;
    *outer.GetFolder("inner") = root;
    const KV_String innerBytes = BytesOfCopyThroughBinaryForm(*outer.GetFolder("inner"));
    outer = *outer.GetFolder("inner");
    EXPECT_TRUE(outer.WriteToString() == innerBytes);
    ExpectSampleTree(outer);
}

namespace {
// A sequence of items of every shape a list holds: folders with values, a nested list, bare values.
KV_RegistryFolder FolderWithList(int32_t length) {
    KV_RegistryFolder root;
    KV_RegistryItemSequence *list = root.AddSequence("list");
    for (int32_t i = 0; i < length; ++i) {
        if (i % 3 == 0) {
            list->AddItem(new KV_RegInt32(i));
            continue;
        }
        auto *element = new KV_RegistryFolder;
        KV_SetString(element, "Name", ("element " + std::to_string(i)).c_str());
        KV_SetDouble(element, "Value", i * 0.5);
        if (i % 3 == 2)
            element->AddSequence("Inner")->AddItem(new KV_RegString("inner"));
        list->AddItem(element);
    }
    KV_RegistryItemSequence *brief = root.AddSequence("brief");
    brief->AddItem(new KV_RegInt32(1));
    return root;
}
} // namespace

// A list read while a packing scope lives keeps its items as their binary form once it holds more
// than the scope's most: its binary form, its hash and its copies are those of the list read as
// objects, items added after it follow it, and an item asked for by its place makes them objects
// again in their places. A list within the most, and a read after the scope, keep objects.
TEST(KV_Registry, ALongSequenceReadWhilePackingKeepsItsItemsAsTheirBytes) {
    // The binary form and the hash of the folder's list alone: a folder lists its keys in the order
    // a read adds them, which differs from read to read.
    const auto listBytes = [](const KV_RegistryFolder &folder) {
        return Str(Stream([&](KV_BinaryStreamFormatter &f) { folder.GetSequence("list")->Write(f); }));
    };
    const auto listHash = [](const KV_RegistryFolder &folder) {
        KV_Hasher hasher;
        folder.GetSequence("list")->Hash(hasher);
        return hasher.GetHash();
    };
    const KV_RegistryFolder plain = FolderWithList(8);
    const KV_String bytes = plain.WriteToString();
    KV_RegistryFolder packed;
    {
        const KV_RegistrySequencePacking packing(5);
        packed.ReadFromString(bytes);
    }
    KV_RegistryItemSequence *list = packed.GetSequence("list");
    ASSERT_EQ(list->GetNumItems(), 8);
    EXPECT_EQ(list->GetNumPackedItems(), 8);
    EXPECT_EQ(packed.GetSequence("brief")->GetNumPackedItems(), 0);
    EXPECT_EQ(listBytes(packed), listBytes(plain));
    EXPECT_TRUE(listHash(packed) == listHash(plain));
    const KV_RegistryFolder copy(packed);
    EXPECT_EQ(copy.GetSequence("list")->GetNumPackedItems(), 8);
    EXPECT_EQ(listBytes(copy), listBytes(plain));

    // Each item is visited as it was stored, without the list making objects of them.
    std::vector<std::string> visited;
    list->ForEachItem([&](const KV_RegistryItem &item) {
        if (const auto *number = dynamic_cast<const KV_RegInt32 *>(&item))
            visited.push_back(std::to_string(number->Value));
        else
            visited.push_back(Str(KV_GetString(dynamic_cast<const KV_RegistryFolder *>(&item), "Name", "")));
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"0", "element 1", "element 2", "3", "element 4", "element 5",
                                                 "6", "element 7"}));
    EXPECT_EQ(list->GetNumPackedItems(), 8);

    // Added after the packed items, an item is written after them, as in a list of objects.
    list->AddItem(new KV_RegString("added"));
    KV_RegistryFolder expected = FolderWithList(8);
    expected.GetSequence("list")->AddItem(new KV_RegString("added"));
    EXPECT_EQ(listBytes(packed), listBytes(expected));
    EXPECT_TRUE(listHash(packed) == listHash(expected));
    ASSERT_EQ(list->GetNumItems(), 9);
    EXPECT_EQ(Str(KV_GetString(static_cast<KV_RegistryFolder *>(list->GetItem(4)), "Name", "")), "element 4");
    EXPECT_EQ(list->GetNumPackedItems(), 0);
    EXPECT_EQ(Str(static_cast<KV_RegString *>(list->GetItem(8))->Value), "added");
    EXPECT_EQ(listBytes(packed), listBytes(expected));

    // Packed by its owner, a list of objects writes the same bytes.
    KV_RegistryFolder owned = FolderWithList(8);
    owned.GetSequence("list")->Pack();
    EXPECT_EQ(owned.GetSequence("list")->GetNumPackedItems(), 8);
    EXPECT_EQ(listBytes(owned), listBytes(plain));

    KV_RegistryFolder after;
    after.ReadFromString(bytes);
    EXPECT_EQ(after.GetSequence("list")->GetNumPackedItems(), 0);
}
