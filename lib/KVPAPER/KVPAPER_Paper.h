#pragma once
// Paper for printed and exported layouts: KVPAPER_PaperSize is a named sheet size with default
// margins, from a fixed list of 33 standard sizes; KVPAPER_Paper is a size with an orientation and
// four margins. All lengths are millimetres, whatever units a size was defined in. Both store
// themselves in registry folders.

#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

class KVPAPER_PaperSize {
public:
    enum UnitsType : int32_t { Units_Millimeters = 0, Units_Inches = 1 };

    // The first standard size, Letter.
    KVPAPER_PaperSize();
    // The size and margins are given in the units and kept in millimetres.
    KVPAPER_PaperSize(const KV_String &name, const KV_Point<double> &size,
                      const KV_Point<double> &defaultMargins, UnitsType units);

    const KV_String &GetName() const { return Name; }
    // Width (x) and height (y) of the upright sheet.
    const KV_Point<double> &GetSize() const { return Size; }
    // x: the left and right margins, y: the top and bottom margins.
    const KV_Point<double> &GetDefaultMargins() const { return DefaultMargins; }
    UnitsType GetUnits() const { return Units; }

    bool operator==(const KVPAPER_PaperSize &other) const;
    bool operator!=(const KVPAPER_PaperSize &other) const { return !(*this == other); }

private:
    friend KVPAPER_PaperSize KVPAPER_GetPaperSize(const KV_RegistryFolder *, const KV_String &,
                                                  const KVPAPER_PaperSize &);
    KV_String Name;
    KV_Point<double> Size;
    KV_Point<double> DefaultMargins;
    UnitsType Units;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVPAPER_PaperSize &size);

// The 33 standard sizes in their fixed order.
KV_ReadOnlyIterator<KVPAPER_PaperSize> KVPAPER_GetStandardPaperSizes();
// The standard size at the position, 0 to 32.
const KVPAPER_PaperSize &GetStandardPaperSizeByIndex(int32_t index);

class KVPAPER_Paper {
public:
    enum OrientationType : int32_t { Orientation_Portrait = 0, Orientation_Landscape = 1 };

    // Letter, portrait, with its default margins.
    KVPAPER_Paper();
    KVPAPER_Paper(const KVPAPER_PaperSize &size, OrientationType orientation, double leftMargin,
                  double rightMargin, double topMargin, double bottomMargin);

    const KVPAPER_PaperSize &GetPaperSize() const { return PaperSize; }
    OrientationType GetOrientation() const { return Orientation; }
    double GetLeftMargin() const { return LeftMargin; }
    double GetRightMargin() const { return RightMargin; }
    double GetTopMargin() const { return TopMargin; }
    double GetBottomMargin() const { return BottomMargin; }
    // The sheet as laid out: width and height swapped for landscape. Margins are never swapped.
    double GetPaperLayoutWidth() const;
    double GetPaperLayoutHeight() const;

    bool operator==(const KVPAPER_Paper &other) const;
    bool operator!=(const KVPAPER_Paper &other) const { return !(*this == other); }

private:
    KVPAPER_PaperSize PaperSize;
    OrientationType Orientation;
    double LeftMargin;
    double RightMargin;
    double TopMargin;
    double BottomMargin;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVPAPER_Paper &paper);

// A sub-folder under the key holding "Name", "Size", "DefaultMargins" and "Units".
void KVPAPER_SetPaperSize(KV_RegistryFolder *folder, const KV_String &key, const KVPAPER_PaperSize &size);
// The default when the sub-folder is missing; an item missing from it takes the default's value.
KVPAPER_PaperSize KVPAPER_GetPaperSize(const KV_RegistryFolder *folder, const KV_String &key,
                                       const KVPAPER_PaperSize &defaultSize);
// A sub-folder under the key holding the size under "Size", "Orientation" and the four margins.
void KVPAPER_SetPaper(KV_RegistryFolder *folder, const KV_String &key, const KVPAPER_Paper &paper);
KVPAPER_Paper KVPAPER_GetPaper(const KV_RegistryFolder *folder, const KV_String &key,
                               const KVPAPER_Paper &defaultPaper);
