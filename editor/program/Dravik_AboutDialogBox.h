#pragma once
// The case editor's about box: the framework's, filled from the program's metrics (name, version,
// build, descriptions, the organisation's texts), with nothing added to its body. The personality
// registers its plug-in; the "&About" item of the Help menu opens it.

#include "KVF_PLUGIN_AboutDialogBox.h"

class Dravik_AboutDialogBox : public KVF_PLUGIN_AboutDialogBox {
public:
    void AddAdditionalInfoToBodyText(KVF_ColumnGlyph *) override {}
};

class Dravik_AboutDialogBoxPlugin : public KVF_PLUGIN_AboutDialogBoxPlugin {
public:
    KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> CreateAboutDialogBox() override;
};
