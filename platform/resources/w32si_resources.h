#pragma once
// The resource table of a program: named blobs (bitmaps, cursors, icons, texts such as DTDs and
// plot templates) compiled into the executable by the resource compiler (platform/tools/rc) from a manifest
// of name, type and file. The kernel's FindResource/LoadResource family looks them up here.
// Names and types are compared ignoring ASCII case. A numeric identifier is written "#N", as in
// a Windows resource script; the predefined types go by their names ("BITMAP", "CURSOR", "ICON",
// "STRING", "RCDATA", "GROUP_CURSOR", "GROUP_ICON", ...).

#include <cstddef>

struct W32SI_ResourceEntry {
    const char *name;
    const char *type;
    const unsigned char *data;
    std::size_t size;
};

// Adds a block of entries to the process-wide table. Called from the static initializers of
// the compiler's generated sources; the block must outlive the process (it is static data).
void W32SI_RegisterResources(const W32SI_ResourceEntry *entries, std::size_t count);

// The entry with this name and type, or nullptr. Later registrations of the same name and type
// take precedence, so a program can override a library's resource.
const W32SI_ResourceEntry *W32SI_FindResource(const char *name, const char *type);

// Calls fn for every registered entry of the type (any type when type is nullptr), in
// registration order; stops early when fn returns false.
void W32SI_EnumResources(const char *type, bool (*fn)(const W32SI_ResourceEntry &entry, void *context),
                         void *context);
