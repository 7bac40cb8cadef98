#pragma once
// The GUI layer of the application metrics: beside the program's names, version and files it
// names the main icon, the main picture and the logo of the about box, and places the help file
// in a documentation folder. A program supplies its own values with one static object of a
// subclass; without one, a default object is made on first demand.

#include "KVIMG_Image.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_String.h"

#include <memory>

class KVF_ApplicationMetrics : public KV_ApplicationMetrics {
public:
    // Registers this object; a second one fails an assertion.
    KVF_ApplicationMetrics();
    ~KVF_ApplicationMetrics() override;

    // Relative to the program's folder.
    KV_String GetHelpFileName() const override {
        return "Documentation/" + GetAppName() + " Users Guide.rxl";
    }
    virtual KV_String GetMainIconResourceName() const { return "KVF_DefaultMainIcon"; }
    // Loaded on the first call; a failed load passes its exception on and is tried again next time.
    virtual const KVIMG_Image &GetMainBitmap() const;
    // Looked for once; a missing logo is no error.
    virtual bool IsCompanyLogoAvailable() const;
    virtual const KVIMG_Image &GetCompanyLogo() const;
    virtual KV_String Imp_GetMainBitmapResourceName() const { return "KVF_DefaultMainBitmap"; }
    virtual KV_String Imp_GetCompanyLogoResourceName() const { return "KVF_DefaultLogo"; }

private:
    mutable std::unique_ptr<KVIMG_Image> MainBitmap;
    mutable std::unique_ptr<KVIMG_Image> CompanyLogo;
    mutable bool LogoLookedUp = false;
};

// The registered GUI metrics, made with the defaults when the program registered none.
KVF_ApplicationMetrics *KVF_GetApplicationMetrics();
