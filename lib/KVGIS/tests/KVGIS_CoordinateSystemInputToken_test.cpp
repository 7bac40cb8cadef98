/*
 * Exercises the coordinate system input token through its stored forms: registry folders,
 * coordinate system files and exported projection text. One helper builds a UTM token that also
 * carries options its code does not select, so a field lost on the way shows up as an inequality.
 * The tests write that token, read it back and compare, and check what readers do with absent
 * folders and invalid files. Temporary paths are kept in the programs' text form and converted to
 * the system's form for the POSIX and stdio calls.
 */
#include "KVGIS_CoordinateSystemInputToken.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <cstdio>
#include <unistd.h>
#include <w32_kernel.h>

namespace {
// The registry DTD is a built-in resource, found through the program's instance handle.
const bool InstanceHandleSet = [] {
    // Runs while a namespace-scope constant is initialised, so the handle is in place before main
    // starts a test. The returned value serves just to give that constant something to hold.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

// Code 2 selects UTM, yet an orthographic centre is set as well. That unselected option tells the
// two save levels apart: saving current options drops it, saving all options keeps it.
KVGIS_CoordinateSystemInputToken UtmToken() {
    KVGIS_CoordinateSystemInputToken t;
    t.SetCoordinateSystemCode(2);
    t.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(33, 500000, 10000000));
    t.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_StandardType(81))));
    KVGIS_CoordinateSystemOptions_Orthographic o;
    o.SetCenterLongAndLat(KV_Point<double>(5, 6));
    t.SetOptions_Orthographic(o);
    return t;
}

// A free name in the temporary folder, in the programs' form.
std::string TempName(const char *suffix) {
    // mkstemp rewrites the six X in place and wants them at the end of the pattern, so the name
    // must be a mutable string and the suffix is joined on afterwards.
    std::string name = sondrel_test::TempPattern("kvgis_token_XXXXXX");
    int fd = mkstemp(name.data());
    close(fd);
    unlink(name.c_str());
    return sondrel_test::ProgramText(name) + suffix;
}
} // namespace

TEST(KVGIS_InputToken, SaveLevelsAndReading) {
    KVGIS_CoordinateSystemInputToken t = UtmToken();
    KV_RegistryFolder folder;
    KVGIS_SetCoordinateSystemInputToken(&folder, "Current", t,
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
    // Pins the stored layout: 3 items for the current options here, 14 for all options below.
    // Storing a further item at either level means changing these counts.
    EXPECT_EQ(folder.GetFolder("Current")->GetNumItems(), 3);
    KVGIS_CoordinateSystemInputToken fallback = t;
    KVGIS_CoordinateSystemInputToken read = KVGIS_GetCoordinateSystemInputToken(&folder, "Current", fallback);
    EXPECT_EQ(read.GetOptions_UTM(), t.GetOptions_UTM());
    // The fallback holds centre (5, 6), but the default comes back: once the folder exists,
    // options absent from it do not come from the fallback.
    EXPECT_EQ(read.GetOptions_Orthographic(), KVGIS_CoordinateSystemOptions_Orthographic());
    EXPECT_EQ(read.GetCorrespondingCoordinateSystem(), t.GetCorrespondingCoordinateSystem());

    KVGIS_SetCoordinateSystemInputToken(&folder, "All", t, KVGIS_CoordinateSystemInputToken_SaveAllOptions);
    EXPECT_EQ(folder.GetFolder("All")->GetNumItems(), 14);
    // The fallback is a default token here, so equality with t has to come from the stored items.
    EXPECT_EQ(KVGIS_GetCoordinateSystemInputToken(&folder, "All", KVGIS_CoordinateSystemInputToken()), t);
    // With no folder at all the whole fallback is returned.
    EXPECT_EQ(KVGIS_GetCoordinateSystemInputToken(&folder, "Missing", t), t);

    // Older folders hold the X-Y options under "Options_Orthographic" only.
    KVGIS_CoordinateSystemOptions_XY xy;
    xy.SetName("Old site");
    KVGIS_SetCoordinateSystemOptions_XY(folder.GetFolder("Old"), "Options_Orthographic", xy);
    EXPECT_EQ(KVGIS_GetCoordinateSystemInputToken(&folder, "Old", t).GetOptions_XY().GetName(), "Old site");
}

TEST(KVGIS_InputToken, UnknownCodeGivesLongLat) {
    KVGIS_CoordinateSystemInputToken t;
    t.SetCoordinateSystemCode(12);
    KV_BadAssertActionType previous = KV_GetBadAssertAction();
    // Code 12 has no system behind it and trips an assertion, so assertions are ignored to let the
    // call reach its long-lat result. The earlier action is put back because the setting outlasts
    // the test.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_TRUE(t.GetCorrespondingCoordinateSystem().IsLongLat());
    KV_SetBadAssertAction(previous);
}

TEST(KVGIS_InputToken, FilesRoundTripAndBadFilesAreReported) {
    KVGIS_CoordinateSystemInputToken t = UtmToken();
    std::string xml = TempName(".coordsys");
    t.SaveToFile(xml.c_str());
    KVGIS_CoordinateSystemInputToken loaded;
    loaded.LoadFromFile(xml.c_str());
    EXPECT_EQ(loaded, t);
    unlink(sondrel_test::SystemText(xml).c_str());

    // The older binary form: the header, then a registry folder.
    std::string bin = TempName(".coordsys");
    {
        // The inner scope destroys the formatter and its sink before the file is opened for
        // reading.
        KV_RegistryFolder root;
        KVGIS_SetCoordinateSystemInputToken(&root, "CoordinateSystem", t,
                                            KVGIS_CoordinateSystemInputToken_SaveAllOptions);
        KV_BinaryStreamFormatter f(KV_CreateFileStreamSink(bin.c_str(), 0));
        // Written character by character and without the terminating null, so the file begins with
        // the bare header text.
        for (const char *c = "Geographic Coordinate System 1.0 - "; *c; ++c)
            f << *c;
        KV_SaveRegistryFolderToBinaryStream(f, root);
    }
    KVGIS_CoordinateSystemInputToken fromBinary;
    fromBinary.LoadFromFile(bin.c_str());
    EXPECT_EQ(fromBinary, t);
    unlink(sondrel_test::SystemText(bin).c_str());

    std::string bad = TempName(".coordsys");
    // Differs from the accepted header in its version, 0.9 instead of 1.0, so the header check has
    // to refuse it.
    KV_SaveStringAsFile("Geographic Coordinate System 0.9 - garbage", bad.c_str());
    KVGIS_CoordinateSystemInputToken unchanged = t;
    try {
        unchanged.LoadFromFile(bad.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Invalid Coordinate System File");
        EXPECT_EQ(e.GetDescription(),
                  KV_String("The file \"") + bad.c_str() + "\" is not a valid coordinate system file.");
    }
    // A failed load must leave the token as it was before the call.
    EXPECT_EQ(unchanged, t);
    unlink(sondrel_test::SystemText(bad).c_str());
    EXPECT_THROW(unchanged.LoadFromFile("/nonexistent/x.coordsys"), KV_Exception);

    std::string prj = TempName(".prj");
    t.SaveToPrjFile(prj.c_str());
    FILE *file = std::fopen(sondrel_test::SystemText(prj).c_str(), "rb");
    ASSERT_TRUE(file);
    char text[64] = {};
    ASSERT_GT(std::fread(text, 1, 20, file), 0u);
    std::fclose(file);
    // The expected text is exactly 20 characters long. A shorter read leaves zeros from the
    // cleared buffer in the comparison, which then fails.
    EXPECT_EQ(std::string(text, 20), "PROJCS[\"UTM zone 33\"");
    unlink(sondrel_test::SystemText(prj).c_str());
}

TEST(KVGIS_InputToken, DefaultProjectionIsCentredOnThePoint) {
    KVGIS_CoordinateSystem utm = UtmToken().GetCorrespondingCoordinateSystem();
    // Easting 500000 equals the false easting, so the point lies on zone 33's central meridian, 33
    // * 6 - 183 = 15 degrees. The latitude of the centre is covered by the point mapping to (0,
    // 0).
    KVGIS_CoordinateSystem laea =
        KVGIS_GetDefaultProjectionCoordinateSystem(KVGIS_Point(500000, 5000000), utm);
    ASSERT_TRUE(KVGIS_CoordinateSystem_IsLambertAzimuthalEqualArea(laea));
    EXPECT_EQ(laea.GetDatum(), utm.GetDatum());
    KV_Point<double> c =
        KVGIS_CoordinateSystem_GetLocalOptions_LambertAzimuthalEqualArea(laea).GetCenterLongAndLat();
    EXPECT_NEAR(c.x, 15, 1e-9);
    KVGIS_Point origin = KVGIS_Transform(KVGIS_Point(500000, 5000000), utm, laea);
    EXPECT_NEAR(origin.x, 0, 1e-6);
    EXPECT_NEAR(origin.y, 0, 1e-6);
}
