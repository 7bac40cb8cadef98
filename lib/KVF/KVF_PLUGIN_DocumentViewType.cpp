/*
 * Holds the out-of-line destructor and an intercomponent link step that does nothing.
 */
#include "KVF_PLUGIN_DocumentViewType.h"

KVF_PLUGIN_DocumentViewType::~KVF_PLUGIN_DocumentViewType() = default;

void KVF_PLUGIN_DocumentViewType::InitializeAppIntercomponentLinks() {}
