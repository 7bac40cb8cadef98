/*
 * Keeps one metrics object reachable through a file-level pointer that its constructor sets and
 * its destructor clears, and loads its pictures from resources on demand. Virtual methods supply
 * the resource names, so a subclass can change a picture and keep the caching. The image
 * references handed out last no longer than the object.
 */
#include "KVF_ApplicationMetrics.h"

#include "KVIMGIO_ImageFile.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ApplicationMetrics";

KVF_ApplicationMetrics *KVF_ApplicationMetricsInstance = nullptr;

KVIMG_Image LoadImageResource(const KV_String &name) {
    return KVIMGIO_LoadFromResource(name, 0, KVIMGIO_ImageFormatBestGuess_None);
}
} // namespace

KVF_ApplicationMetrics::KVF_ApplicationMetrics() {
    KV_AssertText(KVF_ApplicationMetricsInstance == nullptr, "KVF_ApplicationMetricsInstance == nullptr",
                  SourceFile);
    KVF_ApplicationMetricsInstance = this;
}

KVF_ApplicationMetrics::~KVF_ApplicationMetrics() {
    // An object that is not the registered one leaves the other's registration alone.
    if (KVF_ApplicationMetricsInstance == this)
        KVF_ApplicationMetricsInstance = nullptr;
}

const KVIMG_Image &KVF_ApplicationMetrics::GetMainBitmap() const {
    if (!MainBitmap)
        MainBitmap = std::make_unique<KVIMG_Image>(LoadImageResource(Imp_GetMainBitmapResourceName()));
    return *MainBitmap;
}

bool KVF_ApplicationMetrics::IsCompanyLogoAvailable() const {
    if (!LogoLookedUp) {
        // Set before the load, so a failure also counts as looked up and later calls answer false
        // without another try.
        LogoLookedUp = true;
        KV_AssertText(CompanyLogo == nullptr, "CompanyLogo == nullptr", SourceFile);
        try {
            CompanyLogo = std::make_unique<KVIMG_Image>(LoadImageResource(Imp_GetCompanyLogoResourceName()));
        } catch (const KV_Exception &) {
            CompanyLogo.reset();
        }
    }
    return CompanyLogo != nullptr;
}

const KVIMG_Image &KVF_ApplicationMetrics::GetCompanyLogo() const {
    // This call also does the loading, so callers need not ask for availability first.
    const bool available = IsCompanyLogoAvailable();
    KV_AssertText(available, "IsCompanyLogoAvailable()", SourceFile);
    if (!available)
        throw KV_Exception("No Company Logo", "The program has no company logo.");
    return *CompanyLogo;
}

KVF_ApplicationMetrics *KVF_GetApplicationMetrics() {
    if (!KVF_ApplicationMetricsInstance) {
        // Its constructor sets the pointer tested above, so defining it is enough.
        static KVF_ApplicationMetrics DefaultInstance;
        (void)DefaultInstance;
    }
    KV_AssertText(KVF_ApplicationMetricsInstance, "KVF_ApplicationMetricsInstance", SourceFile);
    return KVF_ApplicationMetricsInstance;
}
