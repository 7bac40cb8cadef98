// The GUI application metrics: the defaults a program without its own metrics gets, and the logo
// that is looked for once.

#include "KVFTestSupport.h"

#include "KVF_ApplicationMetrics.h"

#include <gtest/gtest.h>

namespace {

// Counts the lookups of the logo resource, which this program does not have.
class CountingMetrics : public KVF_ApplicationMetrics {
public:
    // The help file name is built from this name: "Probe" gives "Documentation/Probe Users
    // Guide.rxl", which the second test expects.
    KV_String GetAppName() const override { return "Probe"; }
    // The base class asks for this name when it looks for the logo, so each call counts as one
    // lookup.
    KV_String Imp_GetCompanyLogoResourceName() const override {
        ++Lookups;
        return "NoSuchLogoResource";
    }
    // Mutable because the counting override is const.
    mutable int Lookups = 0;
};

TEST(KVF_ApplicationMetrics, DefaultsNameTheFrameworkResourcesAndTheUsersGuide) {
    EXPECT_EXIT(([] {
                    const KVF_ApplicationMetrics *m = KVF_GetApplicationMetrics();
                    // The four names are joined with pipes, which the expected text escapes
                    // because it is a regular expression.
                    Note(std::string(m->GetMainIconResourceName().GetCharPtr()) + "|" +
                         m->Imp_GetMainBitmapResourceName().GetCharPtr() + "|" +
                         m->Imp_GetCompanyLogoResourceName().GetCharPtr() + "|" +
                         m->GetHelpFileName().GetCharPtr());
                    // Callers may keep the pointer, so a second call has to return the same
                    // object.
                    Note(KVF_GetApplicationMetrics() == m ? "same-object" : "another-object");
                    std::fprintf(stderr, "TRACE:%s\n", ProgramTrace().c_str());
                    _exit(0);
                })(),
                ::testing::ExitedWithCode(0),
                "TRACE:KVF_DefaultMainIcon\\|KVF_DefaultMainBitmap\\|KVF_DefaultLogo\\|Documentation/Generic "
                "Application Users Guide.rxl;same-object;");
}

TEST(KVF_ApplicationMetrics, MissingLogoIsLookedForOnceAndIsNoError) {
    EXPECT_EXIT(([] {
                    // Nothing here registers the object explicitly; constructing it is enough for
                    // KVF_GetApplicationMetrics to return it.
                    static CountingMetrics metrics;
                    Note(KVF_GetApplicationMetrics() == &metrics ? "registered" : "not-registered");
                    Note(metrics.IsCompanyLogoAvailable() ? "logo" : "no-logo");
                    // The second answer has to come from the remembered failure, so the count
                    // stays at 1.
                    Note(metrics.IsCompanyLogoAvailable() ? "logo" : "no-logo");
                    Note("lookups=" + std::to_string(metrics.Lookups));
                    Note(std::string("help=") + metrics.GetHelpFileName().GetCharPtr());
                    std::fprintf(stderr, "TRACE:%s\n", ProgramTrace().c_str());
                    // _exit ends the child at once, without running static destructors.
                    _exit(0);
                })(),
                ::testing::ExitedWithCode(0),
                "TRACE:registered;no-logo;no-logo;lookups=1;help=Documentation/Probe Users Guide.rxl;");
}

} // namespace
