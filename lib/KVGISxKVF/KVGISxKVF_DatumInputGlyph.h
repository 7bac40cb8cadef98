#pragma once
// The datum input: one of the standard datums shown as a line of read-only text with a popup
// button. The button opens the datum chooser, a list of every standard datum sorted by continent
// section and name (regional variants of one datum grouped between empty rows) beside a pane with
// the chosen datum's ellipsoid and its conversion to WGS 84. Ctrl+C or Ctrl+Insert copies the
// datum to the clipboard as a small registry document, Ctrl+V or Shift+Insert pastes one.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVGIS_Datum.h"
#include "KV_UID.h"

class KVFO_Document;

class KVGISxKVF_DatumInputGlyph : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    KVGISxKVF_DatumInputGlyph();
    ~KVGISxKVF_DatumInputGlyph() override;

    const KVGIS_Datum &GetValue() const { return Datum; }
    // Shows the datum's expanded name; sends no notification.
    void SetValue(const KVGIS_Datum &datum);

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to change datum"; }

    void Copy();
    void Paste();

    // The clipboard document's type and the key of the datum in it.
    static const char *const ClipboardDocumentType;
    static const KV_UID &GetClipboardDocumentUID();
    static const char *const ClipboardKey;

    // The chooser's sections: the title of a continent's datums and the section's place.
    struct ContinentSection {
        KV_String Title;
        int32_t Order;
    };
    static ContinentSection GetContinentSection(const KV_String &continent);
    // The chooser's details of a datum, as a formatted document.
    static KVFO_Document GetDatumInfoDoc(const KVGIS_Datum &datum);

private:
    KVGIS_Datum Datum;
};
