#pragma once
// Who the case editor is: its name, version, build, descriptions and organisation, as the about
// box, the configuration file's name, the model programs' inputs and the reports name it. Defined
// once over either metrics base: the editor's window program adds its icon and pictures
// (program/Dravik_ApplicationMetrics.cpp), a batch driver makes one over the framework's base.
// Making a metrics object makes it the program's current metrics.

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_String.h"
#include "KV_StringStream.h"

#include <cstdint>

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

template <class Base> class Dravik_ApplicationIdentity : public Base {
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
};

// The metrics of a program without windows, such as the batch driver of runs.
using Dravik_BatchApplicationMetrics = Dravik_ApplicationIdentity<KV_ApplicationMetrics>;
