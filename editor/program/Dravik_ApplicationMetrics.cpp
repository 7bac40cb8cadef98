// Who the case editor is: the program's one metrics object, made by static initialisation before
// the start-up stages and read through the framework's global metrics instance (the about box, the
// configuration file's name, the main window's title and icon). Nothing else refers to the class.

#include "KVF_ApplicationMetrics.h"
#include "KV_StringStream.h"

// The organisation the program is built for, shown in the about box; set by the build.
#ifndef DRAVIK_ORGANISATION_NAME
#define DRAVIK_ORGANISATION_NAME "Sondrel Project / Noise Mapping"
#endif
#ifndef DRAVIK_ORGANISATION_PLACE
#define DRAVIK_ORGANISATION_PLACE "Dayton"
#endif
#ifndef DRAVIK_ORGANISATION_STATE
#define DRAVIK_ORGANISATION_STATE "Ohio"
#endif
#ifndef DRAVIK_ORGANISATION_HOME_PAGE
#define DRAVIK_ORGANISATION_HOME_PAGE "https://sondrel.example.org/"
#endif

namespace {

class DravikApplicationMetrics : public KVF_ApplicationMetrics {
public:
    float GetAppVersionNumber() const override { return 7.371f; }
    KV_String GetAppVersion() const override { return "7.371"; }
    int32_t GetAppBuildNumber() const override { return 1819; }
    KV_String GetAppName() const override { return "Dravik"; }
    KV_String GetAppShortDescription() const override {
        return "The data entry component for the Sondrel suite of aircraft noise models";
    }
    KV_String GetAppLongDescription() const override { return GetAppShortDescription(); }
    KV_String GetAppHomePageURL() const override { return KV_String(); }
    KV_String GetAppCopyright() const override { return KV_String(); }
    KV_String GetAppTrademarks() const override { return KV_String(); }
    KV_String GetCompanyName() const override { return DRAVIK_ORGANISATION_NAME; }
    KV_String GetCompanyLocation() const override {
        KV_StringStream s;
        s << DRAVIK_ORGANISATION_PLACE << ", " << DRAVIK_ORGANISATION_STATE;
        return KV_String(s);
    }
    KV_String GetCompanyEmailAddress() const override { return KV_String(); }
    KV_String GetCompanyHomePageURL() const override { return DRAVIK_ORGANISATION_HOME_PAGE; }
    KV_String GetMainIconResourceName() const override { return "aDravikMainIcon"; }
    KV_String Imp_GetMainBitmapResourceName() const override { return "Dravik_MainBitmap"; }
    KV_String Imp_GetCompanyLogoResourceName() const override { return KV_String(); }
};

DravikApplicationMetrics ApplicationMetricsInstance;

} // namespace
