#pragma once
// A kind of view that can show the documents of one type: the document manager asks it for new
// view glyphs, and it may add its own entries to the main menu once the application's components
// are linked.

class KVF_PLUGIN_AppMainMenu;
class KVF_PLUGIN_DocumentViewGlyph;

class KVF_PLUGIN_DocumentViewType {
public:
    KVF_PLUGIN_DocumentViewType() = default;
    KVF_PLUGIN_DocumentViewType(const KVF_PLUGIN_DocumentViewType &) = delete;
    KVF_PLUGIN_DocumentViewType &operator=(const KVF_PLUGIN_DocumentViewType &) = delete;
    virtual ~KVF_PLUGIN_DocumentViewType();

    virtual void Initialize() {}
    virtual void InitializeAppIntercomponentLinks();
    // A new, uninitialized view glyph of this kind, owned by the caller.
    virtual KVF_PLUGIN_DocumentViewGlyph *CreateNew() { return nullptr; }
    virtual void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *) {}
};
