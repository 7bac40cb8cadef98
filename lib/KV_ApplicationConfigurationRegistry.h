#pragma once
// Three small process-wide services. The application configuration registry is the one registry
// folder that holds the program's persistent settings, created at initialization stage 1 and
// deleted at stage 13, usable for ordinary reading and writing from the end of stage 2 until stage
// 12 begins; options of one topic live in a folder under "NamedTopics". The application metrics
// answer the program's identity and the names of its files: a program constructs a static object
// of its own subclass, and the last one constructed is current. Service mode tells whether the
// program was started with the option "RunningAsService".

#include "KV_FileName.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

bool KV_ApplicationConfigurationRegistryUsable();
KV_RegistryFolder *KV_GetApplicationConfigurationRegistry();
// May also be read during the shut-down stages until stage 13 deletes the folder.
const KV_RegistryFolder *KV_GetApplicationConfigurationRegistry_ReadingOnly();
// For loading or saving the folder as a whole: while stage 2 or 12 executes, or for an incremental save.
KV_RegistryFolder *KV_AccessApplicationConfigurationRegistryForIO(bool performingIncrementalSave);
KV_RegistryFolder *KV_AppConfigRegistry_GetNamedTopicConfigFolder(const KV_String &topicName);
// The folder of one dialog's persistent settings under "DialogBoxConfiguration", made (with
// "DialogBoxConfiguration") when missing; an item of that name that is no folder is replaced by an
// empty folder. Null while the registry is not usable. Options a dialog asks for live here too, so
// that a program without windows reads the same values.
KV_RegistryFolder *KV_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName);

class KV_ApplicationMetrics {
public:
    // Makes this object the current metrics.
    KV_ApplicationMetrics();
    KV_ApplicationMetrics(const KV_ApplicationMetrics &) = delete;
    KV_ApplicationMetrics &operator=(const KV_ApplicationMetrics &) = delete;
    virtual ~KV_ApplicationMetrics();

    virtual float GetAppVersionNumber() const { return 1.0f; }
    virtual KV_String GetAppVersion() const { return "1.0"; }
    virtual int32_t GetAppBuildNumber() const { return 1; }
    virtual KV_String GetAppName() const { return "Generic Application"; }
    // The name's ASCII letters and digits, in lower case.
    virtual KV_String GetAppWebName() const;
    virtual KV_String GetAppShortDescription() const { return "Generic Application"; }
    virtual KV_String GetAppLongDescription() const { return "Generic Application"; }
    virtual KV_String GetAppHomePageURL() const { return KV_String(); }
    virtual KV_String GetAppCopyright() const { return KV_String(); }
    virtual KV_String GetAppTrademarks() const { return KV_String(); }
    virtual KV_String GetCompanyName() const { return KV_String(); }
    virtual KV_String GetCompanyLocation() const { return KV_String(); }
    virtual KV_String GetCompanyPhoneNumber() const { return KV_String(); }
    virtual KV_String GetCompanyStreetAddress() const { return KV_String(); }
    virtual KV_String GetCompanyCity() const { return KV_String(); }
    virtual KV_String GetCompanyStateAbbreviation() const { return KV_String(); }
    virtual KV_String GetCompanyState() const { return KV_String(); }
    virtual KV_String GetCompanyZipCode() const { return KV_String(); }
    virtual KV_String GetCompanyCountry() const { return KV_String(); }
    virtual KV_String GetCompanyEmailAddress() const { return KV_String(); }
    virtual KV_String GetCompanyHomePageURL() const { return KV_String(); }
    virtual KV_String GetCompanyFacebookURL() const { return KV_String(); }
    virtual KV_String GetReadMeFileName() const { return "ReadMe_" + GetAppName() + ".txt"; }
    virtual KV_String GetVersionHistoryFileName() const { return GetAppName() + "_VersionHistory.txt"; }
    virtual KV_String GetHelpFileName() const { return GetAppName() + "_Help.txt"; }

    KV_FileName GetProgramFileName() const { return KV_GetContainingExecutableFileName(); }
    KV_String GetHomeDirectory() const { return GetProgramFileName().GetPath(); }
};

// The current metrics, never null.
const KV_ApplicationMetrics *KV_GetApplicationMetrics();

bool KV_GetAreInServiceMode();
