#pragma once
// The help panel of the profile pages: a small read-only document with the sign conventions of
// the angle fields that the chosen aircraft's profile segments carry and the table of power
// settings that the noise database offers for the chosen aircraft, engine, noise suppressor and
// power units. The page rebuilds it whole in an update bracket: BeginUpdate, any number of the two
// add operations, EndUpdate, which shows the new document. Every text from the database or the
// page is encoded for the markup and keeps its words on one line.

#include "Dravik_Noisefile.h"

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>

class KVFO_DocumentStream;

class Dravik_ViewHelpDisplayGlyph : public KVFOxKVF_DocumentDisplayGlyph {
public:
    explicit Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavorType flavor);
    ~Dravik_ViewHelpDisplayGlyph() override;

    void BeginUpdate();
    // Nothing added gives one blank paragraph.
    void EndUpdate();
    // The angles of the aircraft's profile segments and which way each is positive; nothing when
    // its segments carry none.
    void AddAngleSignConventions(const KV_String &aircraft, bool staticProfile);
    // The database's power settings for the aircraft, engine and suppressor (static records only)
    // in the power units; nothing when the database has no such records or units.
    void AddAvailablePowerSettings(Dravik_Noisefile_RecordTypeType recordType, const KV_String &aircraft,
                                   const KV_String &engine, const KV_String &noiseSuppressor,
                                   const KV_String &powerUnits);

    // The markup of the document under construction (empty outside an update), for the tests.
    KV_String GetPendingMarkup() const;
    // The markup of the last document shown.
    const KV_String &GetShownMarkup() const { return ShownMarkup; }

private:
    const Dravik_NoisefileFlavorType NoisefileFlavor;
    std::unique_ptr<KVFO_DocumentStream> DSP;
    int32_t EmptyBodyLength = 0;
    KV_String ShownMarkup;
};
