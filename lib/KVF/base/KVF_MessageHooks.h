#pragma once
// Program-wide hooks: standard message hooks see every dispatched message before it is routed and
// may handle it; raw hooks see every Windows message reaching a framework window and may ask that
// it be swallowed; glyph destruction hooks hear of every glyph being destroyed. Hooks may remove
// hooks, themselves included, while they are being called.

#include "KV_Functor.h"
#include <w32_user.h>

#include <cstdint>

class KVF_Glyph;
class KVF_Message;

using KVF_StandardMessageHookFunctor = KV_Functor<void, KVF_Message &>;
using KVF_StandardMessageHookID = const void *;
using KVF_RawHookFunctor = KV_Functor<void, tagMSG &, bool &>;
using KVF_RawHookID = const void *;

// The most processing loops of one kind that may run nested.
inline constexpr int32_t MaxNumActiveHookCursors = 8;

// Installs a hook in front of the others; without an owner the hook's own ID is returned.
KVF_StandardMessageHookID KVF_InstallStandardMessageHook(KVF_StandardMessageHookFunctor hook,
                                                         KVF_StandardMessageHookID id = nullptr);
void KVF_UninstallStandardMessageHooks(KVF_StandardMessageHookID id);
// Newest first, until one handles the message.
void KVF_ProcessStandardMessageHooks(KVF_Message &message);

KVF_RawHookID KVF_InstallRawHook(KVF_RawHookFunctor hook, KVF_RawHookID id = nullptr);
void KVF_UninstallRawHooks(KVF_RawHookID id);
bool KVF_AnyRawHooksInstalled();
// Every hook, newest first, sharing one consume flag; true when any call left it set.
bool KVF_ProcessRawHooks(tagMSG &msg);

void KVF_InstallGlyphDestructionHook(KV_Functor<void, KVF_Glyph *> hook);
// Called as a glyph's destruction begins, while its subtree is whole.
void KVF_ProcessGlyphDestructionHook(KVF_Glyph *glyph);
