#pragma once
// How a standard picture adaptor is framed when a picture control's picture is drawn elsewhere
// (an exported image, a printed map): the whole picture with a 5 mm margin or exactly the area the
// control shows now, at the adaptor's own fitting scale or at a given scale.

#include "KVPIC_Picture.h"

#include <cstdint>

class KVPICxKVF_PictureGlyph;

class KVPICxKVF_InitializeStandardPictureAdaptorOptions {
public:
    enum ScaleMethodType : int32_t {
        ScaleMethod_Default = 0,
        ScaleMethod_Manual = 1,
    };
    enum AreaOfInterestMethodType : int32_t {
        AreaOfInterest_WholePictureWithMargin = 0,
        AreaOfInterest_CurrentView = 1,
    };

    KVPICxKVF_InitializeStandardPictureAdaptorOptions() = default;
    virtual ~KVPICxKVF_InitializeStandardPictureAdaptorOptions();

    void SetToDefault() { *this = KVPICxKVF_InitializeStandardPictureAdaptorOptions(); }
    AreaOfInterestMethodType GetAreaOfInterestMethod() const { return AreaOfInterestMethod; }
    void SetAreaOfInterestMethod(AreaOfInterestMethodType method) { AreaOfInterestMethod = method; }
    ScaleMethodType GetScaleMethod() const { return ScaleMethod; }
    void SetScaleMethodToDefault() { ScaleMethod = ScaleMethod_Default; }
    void SetScaleMethodToManual(double userCoordUnitsPerMillimeter) {
        ScaleMethod = ScaleMethod_Manual;
        ManualScale = userCoordUnitsPerMillimeter;
    }
    double GetManualScale_UserCoordUnitsPerMillimeter() const { return ManualScale; }

private:
    ScaleMethodType ScaleMethod = ScaleMethod_Default;
    double ManualScale = 1.0;
    AreaOfInterestMethodType AreaOfInterestMethod = AreaOfInterest_WholePictureWithMargin;
};

// The model glyph may be null unless the options ask for its current view.
void KVPICxKVF_InitializeStandardPictureAdaptor(
    KVPIC_StandardPictureAdaptor &adaptor, const KVPICxKVF_PictureGlyph *modelGlyph,
    const KVPICxKVF_InitializeStandardPictureAdaptorOptions &options);
