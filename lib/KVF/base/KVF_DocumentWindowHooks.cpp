#include "KVF_DocumentWindowHooks.h"

namespace {

KVF_DocumentWindowHooks &Hooks() {
    // Filled by a static initializer of the layer above: a function-local object is ready whatever
    // the order of the static initializers.
    static KVF_DocumentWindowHooks hooks;
    return hooks;
}

} // namespace

void KVF_SetDocumentWindowHooks(const KVF_DocumentWindowHooks &hooks) {
    Hooks() = hooks;
}

const KVF_DocumentWindowHooks &KVF_GetDocumentWindowHooks() {
    return Hooks();
}
