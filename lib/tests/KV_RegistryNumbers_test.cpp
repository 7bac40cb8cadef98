#include "KV_RegistryNumbers.h"

#include "KVRegistryStreamTestSupport.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A folder's binary form: it holds a number directly, in a folder and in a sequence's folder, so
// that the walk and the watch are asked about every place a number can be.
KV_String FolderStreamWith(double direct, double inFolder, double inSequence) {
    const std::string bytes = BytesWritten([&](KV_BinaryStreamFormatter &f) {
        KV_RegistryFolder folder;
        KV_SetDouble(&folder, "Direct", direct);
        KV_SetDouble(folder.GetFolder("Location"), "X", inFolder);
        auto *sequence = new KV_RegistryItemSequence;
        for (double value : {1.0, inSequence}) {
            auto *element = new KV_RegistryFolder;
            KV_SetDouble(element, "Z", value);
            sequence->AddItem(element);
        }
        folder.AssumeOwnership("Points", sequence);
        KV_SaveRegistryFolderToBinaryStream(f, folder);
    });
    return KV_String(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void ReadFolder(const KV_String &bytes, KV_RegistryFolder &folder) {
    KV_BinaryStreamParser parser(KV_CreateStringStreamSource(bytes));
    KV_LoadRegistryFolderFromBinaryStream(parser, folder);
}

// Reads the stream under a watch: the watch and the walk must agree on whether the tree holds an
// infinite or NaN number, and the walk must name where it lies (null for none).
void ExpectSeenAndFoundAt(const KV_String &bytes, const char *path) {
    KV_RegistryFolder folder;
    const KV_NonFiniteNumberWatch watch;
    ReadFolder(bytes, folder);
    EXPECT_EQ(watch.AnyRead(), path != nullptr);
    const std::optional<KV_NonFiniteRegistryNumber> found = KV_FindNonFiniteNumber(folder);
    ASSERT_EQ(found.has_value(), path != nullptr);
    if (found) {
        EXPECT_EQ(Str(found->Path), path);
    }
}

} // namespace

// The readers skip the walk over a tree whose reading met no infinite or NaN number, so the watch
// must see every one the walk would find, wherever it lies.
TEST(KV_NonFiniteNumberWatch, SeesEveryNumberTheWalkFinds) {
    const struct {
        double Direct, InFolder, InSequence;
        const char *Path;
    } cases[] = {
        {1.5, -2.0, 3.0, nullptr},
        {Infinity, 0.0, 0.0, "Direct"},
        {0.0, -Infinity, 0.0, "Location/X"},
        {0.0, 0.0, NaN, "Points/2/Z"},
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -0.0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path ? c.Path : "none");
        ExpectSeenAndFoundAt(FolderStreamWith(c.Direct, c.InFolder, c.InSequence), c.Path);
    }
}

// An older file's single-precision number is read as one and then stored again as a double.
TEST(KV_NonFiniteNumberWatch, SeesAnOlderFilesSinglePrecisionInfinity) {
    for (float value :
         {2.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        ExpectSeenAndFoundAt(
            FolderStreamWithOneItem("Height", [&](KV_BinaryStreamFormatter &f) { f << int32_t(5) << value; }),
            std::isfinite(value) ? nullptr : "Height");
    }
}

// An older file's item is read in its own class and then stored again in today's form; an
// infinity inside it becomes a double item of the tree that no reading of a double counted.
TEST(KV_NonFiniteNumberWatch, SeesNumbersAnOlderItemBecomes) {
    const struct {
        double Width;
        const char *Path;
    } cases[] = {{4.0, nullptr}, {Infinity, "Extent/ExtentX"}, {NaN, "Extent/ExtentX"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Width);
        // The single-item rectangle of doubles: its class id, then origin and extent.
        ExpectSeenAndFoundAt(FolderStreamWithOneItem("Extent",
                                                     [&](KV_BinaryStreamFormatter &f) {
                                                         f << int32_t(40) << 1.0 << 2.0 << c.Width << 3.0;
                                                     }),
                             c.Path);
    }
}

// A watch counts only what is read while it lives, on its own thread.
TEST(KV_NonFiniteNumberWatch, CountsOnlyWhileItLives) {
    const KV_String withInfinity = FolderStreamWith(Infinity, 0, 0);
    {
        KV_RegistryFolder folder;
        ReadFolder(withInfinity, folder);
    }
    const KV_NonFiniteNumberWatch watch;
    KV_RegistryFolder finite;
    ReadFolder(FolderStreamWith(1, 2, 3), finite);
    EXPECT_FALSE(watch.AnyRead());
}

// The walk reads the tree as a check, not as a reader of its values: the parts it passes are no
// more consulted than before, so they are still told apart as unknown to the reader.
TEST(KV_FindNonFiniteNumber, MarksNoItemConsulted) {
    KV_RegistryFolder folder;
    ReadFolder(FolderStreamWith(1, 2, 3), folder);
    EXPECT_FALSE(KV_FindNonFiniteNumber(folder).has_value());
    const KV_RegistryItemSequence *points = folder.GetSequenceIfExists("Points");
    ASSERT_NE(points, nullptr);
    for (int32_t i = 0; i < points->GetNumItems(); ++i)
        EXPECT_FALSE(points->PeekItem(i)->WasConsulted()) << i;
}
