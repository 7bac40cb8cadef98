// The case editor program's one metrics object, made by static initialisation before the start-up
// stages and read through the framework's global metrics instance (the about box, the configuration
// file's name, the main window's title and icon): the editor's identity with the window program's
// icon and pictures. Nothing else refers to the class.

#include "Dravik_ApplicationIdentity.h"

#include "KVF_ApplicationMetrics.h"

namespace {

class DravikApplicationMetrics : public Dravik_ApplicationIdentity<KVF_ApplicationMetrics> {
public:
    KV_String GetMainIconResourceName() const override { return "aDravikMainIcon"; }
    KV_String Imp_GetMainBitmapResourceName() const override { return "Dravik_MainBitmap"; }
    KV_String Imp_GetCompanyLogoResourceName() const override { return KV_String(); }
};

DravikApplicationMetrics ApplicationMetricsInstance;

} // namespace
