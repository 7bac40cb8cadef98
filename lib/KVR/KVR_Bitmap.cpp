/*
 * Draws and combines GDI bitmaps through counted handles that share a body until one of them is
 * changed. A drawing call first makes its handle the sole owner, then asks the body for a context,
 * draws, and gives the context back through the same body, since a memory context is deleted but a
 * window's context is released. Masks and colour replacement go through KVR_Bitmap::BitBlt and
 * rest on two GDI rules: from colour to monochrome, the source context's background colour becomes
 * 1 and other colours 0; from monochrome to colour, 0 becomes the destination context's text
 * colour and 1 its background colour.
 */
#include "KVR_Bitmap.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_ReferenceCounting.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVR_Bitmap.cpp";

// Keeps the destination where the source is black and turns it black where the source is white.
constexpr uint32_t DestinationAndNotSource = 0x220326;

// A display context for the life of a scope.
class ScreenDC {
public:
    ScreenDC() : DC(KVLOW_WINGDI::CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {}
    ~ScreenDC() { KVLOW_WINGDI::DeleteDC(DC); }
    ScreenDC(const ScreenDC &) = delete;
    ScreenDC &operator=(const ScreenDC &) = delete;
    HDC DC;
};

} // namespace

// ---- Bodies ----

KVR_BitmapReference::~KVR_BitmapReference() {
    // A body may be destroyed only after its last handle has given up its share.
    KV_Assert(ReferenceCount == 0, SourceFile);
}

// A client-area body does not override this, as it has no bitmap behind it, so asking such a
// handle for an HBITMAP asserts.
HBITMAP KVR_BitmapReference::GetBitmapHandle() const {
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

HDC KVR_BitmapReference::CreateCompatiableDC(HDC) {
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// If either extent is 0, the bitmap's own size is used: for a 32 by 16 picture, (0, 0) and (0, 50)
// both copy 32 by 16 unscaled, while (64, 32) stretches. A monochrome picture takes its two
// colours from hDestDC, so the caller must set them there first.
void KVR_BitmapReference::Draw(HDC hDestDC, KV_Point<int32_t> position, KV_Point<int32_t> size,
                               uint32_t rop) {
    const KV_Point<int32_t> bitmapSize = GetSize();
    if (size.x == 0 || size.y == 0)
        size = bitmapSize;
    HDC source = CreateCompatiableDC(hDestDC);
    if (size == bitmapSize)
        KVLOW_WINGDI::BitBlt(hDestDC, position.x, position.y, size.x, size.y, source, 0, 0, rop);
    else
        KVLOW_WINGDI::StretchBlt(hDestDC, position.x, position.y, size.x, size.y, source, 0, 0, bitmapSize.x,
                                 bitmapSize.y, rop);
    KVLOW_WINGDI::DeleteDC(source);
}

KVR_RegularBitmapReference::KVR_RegularBitmapReference(HBITMAP bitmap) : Bitmap(bitmap) {}

// No initial bits are passed, so the pixels are undefined until something is drawn.
KVR_RegularBitmapReference::KVR_RegularBitmapReference(int32_t width, int32_t height, int32_t planes,
                                                       int32_t bitsPerPixel)
    : Bitmap(KVLOW_WINGDI::CreateBitmap(width, height, UINT(planes), UINT(bitsPerPixel), nullptr)) {}

KVR_RegularBitmapReference::~KVR_RegularBitmapReference() {
    if (Bitmap)
        KVLOW_WINGDI::DeleteObject(Bitmap);
}

BITMAP KVR_RegularBitmapReference::GetBitmapInformation() const {
    BITMAP info{};
    KVLOW_WINGDI::GetObjectA(Bitmap, sizeof info, &info);
    return info;
}

// The copy has the same size and depth and starts with a count of 0, so the caller must add its
// own share. GDI lets a bitmap be selected into one memory context at a time, so the original must
// not be selected elsewhere during the call.
KVR_BitmapReference *KVR_RegularBitmapReference::Clone(HDC hDC) const {
    const BITMAP info = GetBitmapInformation();
    auto *copy = new KVR_RegularBitmapReference(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel);
    HDC to = KVLOW_WINGDI::CreateCompatibleDC(hDC);
    HDC from = KVLOW_WINGDI::CreateCompatibleDC(hDC);
    HGDIOBJ oldTo = KVLOW_WINGDI::SelectObject(to, copy->Bitmap);
    HGDIOBJ oldFrom = KVLOW_WINGDI::SelectObject(from, Bitmap);
    KVLOW_WINGDI::BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // The old objects go back in first, so neither bitmap is still selected when the contexts are
    // deleted.
    KVLOW_WINGDI::SelectObject(to, oldTo);
    KVLOW_WINGDI::SelectObject(from, oldFrom);
    KVLOW_WINGDI::DeleteDC(to);
    KVLOW_WINGDI::DeleteDC(from);
    return copy;
}

KV_Point<int32_t> KVR_RegularBitmapReference::GetSize() const {
    const BITMAP info = GetBitmapInformation();
    return {info.bmWidth, info.bmHeight};
}

bool KVR_RegularBitmapReference::IsMonochrome() const {
    const BITMAP info = GetBitmapInformation();
    return info.bmPlanes == 1 && info.bmBitsPixel == 1;
}

// One plane of 24 bits is colour, one plane of 1 bit is not. A zeroed BITMAP counts as neither
// colour nor monochrome.
bool KVR_RegularBitmapReference::IsColor() const {
    const BITMAP info = GetBitmapInformation();
    return !(info.bmPlanes <= 1 && info.bmBitsPixel <= 1);
}

int32_t KVR_RegularBitmapReference::GetNumColorPlanes() const {
    return GetBitmapInformation().bmPlanes;
}

int32_t KVR_RegularBitmapReference::GetBitsPerPixel() const {
    return GetBitmapInformation().bmBitsPixel;
}

HDC KVR_RegularBitmapReference::CreateCompatiableDC(HDC hModelDC) {
    HDC dc = KVLOW_WINGDI::CreateCompatibleDC(hModelDC);
    // If the selection throws, the new context has no other owner, so it is deleted here before
    // the exception goes on.
    try {
        KVLOW_WINGDI::SelectObject(dc, Bitmap);
    } catch (...) {
        KVLOW_WINGDI::DeleteDC(dc);
        throw;
    }
    return dc;
}

void KVR_RegularBitmapReference::DeleteDC(HDC hDC) {
    KVLOW_WINGDI::DeleteDC(hDC);
}

// The clone wraps the same window, so drawing after a copy on write still lands on that window and
// not on a private picture.
KVR_BitmapReference *KVR_ClientAreaBitmapReference::Clone(HDC) const {
    return new KVR_ClientAreaBitmapReference(Window);
}

KV_Point<int32_t> KVR_ClientAreaBitmapReference::GetSize() const {
    KV_AssertFailed("false", SourceFile);
    return {0, 0};
}

bool KVR_ClientAreaBitmapReference::IsMonochrome() const {
    KV_AssertFailed("false", SourceFile);
    return false;
}

bool KVR_ClientAreaBitmapReference::IsColor() const {
    KV_AssertFailed("false", SourceFile);
    return false;
}

int32_t KVR_ClientAreaBitmapReference::GetNumColorPlanes() const {
    KV_AssertFailed("false", SourceFile);
    return 0;
}

int32_t KVR_ClientAreaBitmapReference::GetBitsPerPixel() const {
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// This is the window's own context, not a memory context, so output goes straight to the client
// area. No model context can be given; callers drawing on a window must pass a null HDC.
HDC KVR_ClientAreaBitmapReference::CreateCompatiableDC(HDC hModelDC) {
    KV_Assert(hModelDC == nullptr, SourceFile);
    return KVLOW_WINUSER::GetDC(Window);
}

// A context obtained with GetDC must be released, not deleted, which is why bodies have their own
// DeleteDC.
void KVR_ClientAreaBitmapReference::DeleteDC(HDC hDC) {
    KVLOW_WINUSER::ReleaseDC(Window, hDC);
}

// ---- Handles ----

KVR_Bitmap::KVR_Bitmap() : KVR_Bitmap(new KVR_RegularBitmapReference(1, 1, 1, 1)) {}

KVR_Bitmap::KVR_Bitmap(const KV_String &resourceName)
    : KVR_Bitmap(new KVR_RegularBitmapReference(
          KVLOW_WINUSER::LoadBitmapA(KVLOW_WIN_GetInstanceHandle(), resourceName.GetCharPtr()))) {}

// Takes one share of the body; a new body goes from 0 to 1 here.
KVR_Bitmap::KVR_Bitmap(KVR_BitmapReference *reference) : Ref(reference) {
    ++Ref->ReferenceCount;
}

// The new body takes ownership of the handle and deletes it with itself, so the caller must not
// delete it too.
KVR_Bitmap::KVR_Bitmap(HBITMAP bitmap) : KVR_Bitmap(new KVR_RegularBitmapReference(bitmap)) {}

KVR_Bitmap::KVR_Bitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel)
    : KVR_Bitmap(new KVR_RegularBitmapReference(width, height, planes, bitsPerPixel)) {}

KVR_Bitmap::KVR_Bitmap(const KVR_Bitmap &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_Bitmap &KVR_Bitmap::operator=(const KVR_Bitmap &other) {
    KVR_AssignBody(Ref, other.Ref);
    return *this;
}

KVR_Bitmap::~KVR_Bitmap() {
    if (Ref)
        Release();
}

void KVR_Bitmap::Release() {
    KVR_ReleaseBody(Ref);
}

// Follows the body's address, in line with operator==: copies hash alike, but a handle's hash can
// change once copy on write gives it a new body.
uint32_t KV_Quick32BitHash(const KVR_Bitmap &bitmap) {
    return bitmap.GetQuick32BitHash();
}

void KVR_Bitmap::Draw(HDC hDestDC, PointType position, PointType size, ROPType rop) const {
    Ref->Draw(hDestDC, position, size, rop);
}

// Must run before any change to the pixels, or the change would show in every handle sharing the
// body.
void KVR_Bitmap::MakeDistinct(HDC hDC) {
    if (Ref->GetReferenceCount() >= 2) {
        // The clone is made and counted before the old share is dropped, so a Clone that throws
        // leaves this handle as it was.
        KVR_BitmapReference *copy = Ref->Clone(hDC);
        ++copy->ReferenceCount;
        Release();
        Ref = copy;
    }
    KV_Assert(Ref->GetReferenceCount() == 1, SourceFile);
}

void KVR_Bitmap::BitBlt(const KVR_Bitmap &source, uint32_t rop, KVR_Color textColor,
                        KVR_Color backgroundColor, const KVR_Brush &brush, PointType destPosition,
                        PointType destSize, PointType sourcePosition, PointType sourceSize, HDC hDC) {
    MakeDistinct(hDC);
    // After the copy on write, only this very handle still shares the body.
    const bool sameBody = source.Ref == Ref;
    if (destSize.x == -1)
        destSize = GetSize();
    // The default is the destination's size, not the source's own, so a caller that wants to scale
    // must pass the source size explicitly.
    if (sourceSize.x == -1)
        sourceSize = destSize;
    HDC destDC = Ref->CreateCompatiableDC(hDC);
    // One bitmap cannot be selected into two memory contexts at once, so a blit within a single
    // body uses one context for both sides.
    HDC sourceDC = sameBody ? destDC : source.Ref->CreateCompatiableDC(hDC);
    // New memory contexts start with black text on a white background, so only other colours need
    // setting. Both contexts get them because conversion to monochrome reads the source's
    // background and conversion to colour reads the destination's colours.
    if (textColor != KVR_Black) {
        KVLOW_WINGDI::SetTextColor(destDC, textColor.GetPackedValue());
        KVLOW_WINGDI::SetTextColor(sourceDC, textColor.GetPackedValue());
    }
    if (backgroundColor != KVR_White) {
        KVLOW_WINGDI::SetBkColor(destDC, backgroundColor.GetPackedValue());
        KVLOW_WINGDI::SetBkColor(sourceDC, backgroundColor.GetPackedValue());
    }
    KVLOW_WINGDI::SelectObject(destDC, brush.GetBrushHandle());
    if (!(destSize == sourceSize))
        KVLOW_WINGDI::StretchBlt(destDC, destPosition.x, destPosition.y, destSize.x, destSize.y, sourceDC,
                                 sourcePosition.x, sourcePosition.y, sourceSize.x, sourceSize.y, rop);
    else
        KVLOW_WINGDI::BitBlt(destDC, destPosition.x, destPosition.y, destSize.x, destSize.y, sourceDC,
                             sourcePosition.x, sourcePosition.y, rop);
    if (!sameBody)
        source.Ref->DeleteDC(sourceDC);
    Ref->DeleteDC(destDC);
}

// A size with x of -1 covers the whole bitmap. The text and background colours are left at the
// context's defaults, which is what a monochrome pattern brush is painted with.
void KVR_Bitmap::PatBlt(uint32_t rop, const KVR_Brush &brush, PointType position, PointType size, HDC hDC) {
    MakeDistinct(hDC);
    HDC dc = Ref->CreateCompatiableDC(hDC);
    if (size.x == -1)
        size = GetSize();
    KVLOW_WINGDI::SelectObject(dc, brush.GetBrushHandle());
    KVLOW_WINGDI::PatBlt(dc, position.x, position.y, size.x, size.y, rop);
    Ref->DeleteDC(dc);
}

void KVR_Bitmap::ReplaceColor(KVR_Color oldColor, KVR_Color newColor, HDC hDC) {
    MakeDistinct(hDC);
    // The mask is 1 where the picture has oldColor. It must be taken before the first blit, which
    // wipes that colour out.
    const KVR_Bitmap mask = CreateMonochrome(oldColor, hDC);
    const PointType whole(-1, -1), origin(0, 0);
    // Turns the oldColor pixels black and leaves the others alone.
    BitBlt(mask, DestinationAndNotSource, KVR_Black, KVR_White, KVR_Brush(), origin, whole, origin, whole,
           hDC);
    // The mask now expands to newColor where it is 1 and black elsewhere. ORing it fills the
    // blackened pixels with exactly newColor and changes nothing else.
    BitBlt(mask, SRCPAINT, KVR_Black, newColor, KVR_Brush(), origin, whole, origin, whole, hDC);
}

KVR_Bitmap KVR_Bitmap::CreateMonochrome(KVR_Color color, HDC hDC) const {
    KVR_Bitmap mask = CreateMonochromeBitmap(GetSize());
    const PointType whole(-1, -1), origin(0, 0);
    // With the colour as the source's background, matching pixels become 1 and the others 0.
    mask.BitBlt(*this, SRCCOPY, KVR_Black, color, KVR_Brush(), origin, whole, origin, whole, hDC);
    return mask;
}

// The reverse of CreateMonochrome: 0 is drawn as the text colour and 1 as the background colour,
// which works only from a monochrome picture.
KVR_Bitmap KVR_Bitmap::CreateColor(KVR_Color zeroColor, KVR_Color oneColor, HDC hDC) const {
    KV_Assert(IsMonochrome(), SourceFile);
    KVR_Bitmap result = CreateCompatiableBitmap(hDC, GetSize());
    const PointType whole(-1, -1), origin(0, 0);
    result.BitBlt(*this, SRCCOPY, zeroColor, oneColor, KVR_Brush(), origin, whole, origin, whole, hDC);
    return result;
}

// If the size already matches, the result shares this handle's body and no pixels are copied.
KVR_Bitmap KVR_Bitmap::CreateResized(PointType size, ResizeMethodType, HDC hDC) const {
    if (size == GetSize())
        return *this;
    // Both methods stretch the whole picture; the destination context's stretch mode applies.
    KVR_Bitmap result = CreateCompatiableBitmap(hDC, size);
    const PointType whole(-1, -1), origin(0, 0);
    result.BitBlt(*this, SRCCOPY, KVR_Black, KVR_White, KVR_Brush(), origin, whole, origin, GetSize(), hDC);
    return result;
}

KVR_Bitmap KVR_Bitmap::CreateMonochromeBitmap(PointType size) {
    return KVR_Bitmap(size.x, size.y, 1, 1);
}

// The result takes the depth of what is selected in hDC; a new memory context holds a monochrome
// bitmap and so yields a monochrome result.
KVR_Bitmap KVR_Bitmap::CreateCompatiableBitmap(HDC hDC, PointType size) {
    if (!hDC)
        return CreateScreenCompatiableBitmap(size);
    return KVR_Bitmap(KVLOW_WINGDI::CreateCompatibleBitmap(hDC, size.x, size.y));
}

KVR_Bitmap KVR_Bitmap::CreateScreenCompatiableBitmap(PointType size) {
    ScreenDC display;
    return KVR_Bitmap(KVLOW_WINGDI::CreateCompatibleBitmap(display.DC, size.x, size.y));
}

KVR_Bitmap KVR_Bitmap::CreateScreenCompatiableBitmap(PointType size, KVR_Color color) {
    KVR_Bitmap result = CreateScreenCompatiableBitmap(size);
    const KVR_Bitmap mask = CreateMonochromeBitmap(size);
    const PointType whole(-1, -1), origin(0, 0);
    // The mask's pixels were never set, but both its values map to the same colour, so the result
    // is filled evenly.
    result.BitBlt(mask, SRCCOPY, color, color, KVR_Brush(), origin, whole, origin, whole, nullptr);
    return result;
}

KVR_Bitmap KVR_Bitmap::CreateClientAreaBitmap(HWND window) {
    return KVR_Bitmap(new KVR_ClientAreaBitmapReference(window));
}

// On failure the result is the 1 by 1 default bitmap. IsNull would also report a real 1 by 1
// resource, so found is the reliable answer.
KVR_Bitmap KVR_Bitmap::LoadBitmapFromResource(const KV_String &resourceName, bool &found) {
    HBITMAP bitmap = KVLOW_WINUSER::LoadBitmap_DoNotThrowException(KVLOW_WIN_GetInstanceHandle(),
                                                                   resourceName.GetCharPtr());
    found = bitmap != nullptr;
    return found ? KVR_Bitmap(bitmap) : KVR_Bitmap();
}

// ---- Transparent bitmaps ----

KVR_TransparentBitmap::KVR_TransparentBitmap(const KVR_Bitmap &bitmap, KVR_Color transparentColor, HDC hDC)
    : Primary(bitmap) {
    Build(transparentColor, hDC);
}

KVR_TransparentBitmap::KVR_TransparentBitmap(const KV_String &resourceName, KVR_Color transparentColor,
                                             HDC hDC)
    : Primary(resourceName) {
    Build(transparentColor, hDC);
}

void KVR_TransparentBitmap::Build(KVR_Color transparentColor, HDC hDC) {
    // The mask must come first, because the next step removes the colour it is made from.
    // ReplaceColor copies a shared body, so the caller's bitmap keeps its pixels.
    Mask = Primary.CreateMonochrome(transparentColor, hDC);
    Primary.ReplaceColor(transparentColor, KVR_Black, hDC);
}

void KVR_TransparentBitmap::Draw(HDC hDC, KVR_Bitmap::PointType position, KVR_Bitmap::PointType size) const {
    const COLORREF background = KVLOW_WINGDI::GetBkColor(hDC);
    const COLORREF text = KVLOW_WINGDI::GetTextColor(hDC);
    // The monochrome mask is expanded with hDC's colours, so they must be exactly white for 1 and
    // black for 0; the caller's colours are put back at the end.
    KVLOW_WINGDI::SetBkColor(hDC, KVR_White.GetPackedValue());
    KVLOW_WINGDI::SetTextColor(hDC, KVR_Black.GetPackedValue());
    // The mask keeps the background where it is white and blackens it under the picture. The
    // picture, black in its transparent parts, can then be ORed in without mixing colours.
    Mask.Draw(hDC, position, size, SRCAND);
    Primary.Draw(hDC, position, size, SRCPAINT);
    KVLOW_WINGDI::SetBkColor(hDC, background);
    KVLOW_WINGDI::SetTextColor(hDC, text);
}
