#pragma once
// A plain modal dialog that shows one formatted document in a document display, with Print,
// Print Preview and Export buttons before OK, or OK alone. The caller runs it and destroys it.

#include "KVFO_Document.h"
#include "KVF_StandardDialogBox.h"

#include <cstdint>

class KVFOxKVF_DocumentDisplayGlyph;

class KVFOxKVF_SimpleDocumentDialogBox : public KVF_SimpleDialogBox {
public:
    // Flag bit 0: no Print, Print Preview and Export buttons.
    static constexpr uint32_t Flag_OKButtonOnly = 0x1;

    KVFOxKVF_SimpleDocumentDialogBox(const KVFO_Document &document, uint32_t flags);
    ~KVFOxKVF_SimpleDocumentDialogBox() override;

    // Takes effect when the client controls are built.
    void SetDesiredWidthAsFractionOfScreenWidth(double fraction) { DesiredWidthFraction = fraction; }

    void RespondToPrintButtonPress();
    void RespondToPrintPreviewButtonPress();
    void RespondToExportButtonPress();

    KVFOxKVF_DocumentDisplayGlyph *GetDocumentDisplayGlyph() const { return DisplayGlyph; }

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void Init_AddButtons() override;

private:
    KVFO_Document Document;
    uint32_t Flags;
    KVFOxKVF_DocumentDisplayGlyph *DisplayGlyph = nullptr;
    double DesiredWidthFraction = -1.0;
};
