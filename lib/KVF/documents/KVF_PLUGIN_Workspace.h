#pragma once
// The workspace that fills a framework program's main window: a workspace holds panes, and a pane
// holds items, each a glyph inside a window-like border with a title bar, a label and a picture.
// Every item keeps a small registry folder of its own in which its pane stores the item's layout.
// These are the abstract classes with the behaviour all workspaces share (closing, focusing,
// finding and iterating over items); concrete panes and workspaces say how items are arranged.

#include "KVF_ButtonImage.h"
#include "KVF_NullContainerGlyph.h"
#include "KV_Functor.h"
#include "KV_Iterator.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

class KVF_WindowBorderGlyph;
class KVF_WindowBorderGlyphOptionsSet;
class KVF_PLUGIN_WorkspaceGlyph;
class KVF_PLUGIN_WorkspacePaneGlyph;

enum KVF_PLUGIN_WorkspaceOrderType : int32_t {
    // Stacking order, the top-most item first.
    Order_TopToBottom = 0,
    // The order of adding, changed only by MakeFirstItem and MakeLastItem.
    Order_ItemList = 1,
};

class KVF_PLUGIN_WorkspaceItemGlyph : public KVF_NullContainerGlyph {
public:
    KVF_PLUGIN_WorkspaceItemGlyph();
    ~KVF_PLUGIN_WorkspaceItemGlyph() override;

    // Builds the client and its border, and numbers the item among all items of the process.
    void InitializeSelf() override;
    bool MakeChildVisible(KVF_Glyph *child) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;

    // A test glyph until a subclass shows something of its own.
    virtual KVF_Glyph *Init_CreateClient();
    virtual KVF_WindowBorderGlyph *Init_CreateBorder(KVF_Glyph *client);
    virtual bool CanBeClosed() { return true; }
    // The item's own say on its border: its label and picture.
    virtual void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) const;
    virtual bool GetShowLabel() const { return true; }
    virtual bool GetShowBitmap() const { return true; }
    // "Workspace Item " and the item's number.
    virtual KV_String GetLabel() const;
    virtual KVF_ButtonImage GetBitmap() const;
    virtual uint32_t GetInitialRequestedPosition() const { return 0; }
    // Whether a click inside the client focuses the item.
    virtual bool AutoFocus() const { return true; }

    KVF_Glyph *GetItemClient() const { return ItemClient; }
    KVF_WindowBorderGlyph *GetItemClientBorder() const { return ItemClientBorder; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetContainingPane() const;
    void SetContainingPane(KVF_PLUGIN_WorkspacePaneGlyph *pane);
    KVF_PLUGIN_WorkspaceGlyph *GetContainingWorkspace() const;
    KV_RegistryFolder &GetLocalRegistryFolder() { return LocalRegistryFolder; }
    const KV_RegistryFolder &GetLocalRegistryFolder() const { return LocalRegistryFolder; }

    void UpdateBorderTitle();
    void UpdateBorderBitmap();
    // The border options as the workspace, the pane and then the item itself set them.
    KVF_WindowBorderGlyphOptionsSet *CreateNewItemBorderOptionsSet() const;
    void UpdateItemBorderOptions();

private:
    // Closes the item once the message that asked for it has left the item's glyphs.
    void QueueConditionalDelete();

    KV_RegistryFolder LocalRegistryFolder;
    KVF_PLUGIN_WorkspacePaneGlyph *ContainingPane = nullptr;
    KVF_Glyph *ItemClient = nullptr;
    KVF_WindowBorderGlyph *ItemClientBorder = nullptr;
};

using KVF_PLUGIN_WorkspaceItemIterator = KV_Iterator<KVF_PLUGIN_WorkspaceItemGlyph *>;
using KVF_PLUGIN_WorkspacePaneIterator = KV_Iterator<KVF_PLUGIN_WorkspacePaneGlyph *>;

class KVF_PLUGIN_WorkspacePaneGlyph : public KVF_Glyph {
public:
    using OrderType = KVF_PLUGIN_WorkspaceOrderType;

    KVF_PLUGIN_WorkspacePaneGlyph();
    ~KVF_PLUGIN_WorkspacePaneGlyph() override;

    KVF_PLUGIN_WorkspaceGlyph *GetContainingWorkspace() const;
    void SetContainingWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace);

    virtual void Add(KVF_PLUGIN_WorkspaceItemGlyph *item) = 0;
    virtual void Remove(KVF_PLUGIN_WorkspaceItemGlyph *item) = 0;
    virtual int32_t CountNumberItems() = 0;
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetFocusItem() = 0;
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetNextItem() = 0;
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetPreviousItem() = 0;
    virtual void MakeFirstItem(KVF_PLUGIN_WorkspaceItemGlyph *item) = 0;
    virtual void MakeLastItem(KVF_PLUGIN_WorkspaceItemGlyph *item) = 0;
    virtual void SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item);
    virtual void SetFocusToNextItem();
    virtual void SetFocusToPreviousItem();
    virtual KVF_PLUGIN_WorkspaceItemIterator GetItemIterator(OrderType order) = 0;
    virtual void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &) {}

    bool MakeChildVisible(KVF_Glyph *child) override;

private:
    KVF_PLUGIN_WorkspaceGlyph *ContainingWorkspace = nullptr;
};

class KVF_PLUGIN_WorkspaceGlyph : public KVF_NullContainerGlyph {
public:
    using OrderType = KVF_PLUGIN_WorkspaceOrderType;
    // Called with an item and a flag that starts false; setting the flag picks the item.
    using FindViewFunctor = KV_Functor<void, KVF_PLUGIN_WorkspaceItemGlyph *, bool &>;

    KVF_PLUGIN_WorkspaceGlyph();
    ~KVF_PLUGIN_WorkspaceGlyph() override;

    bool IsResizeAnchor() const override { return true; }

    virtual void InitializeAppIntercomponentLinks() {}
    virtual void Deinitialize() {}
    virtual void Add(KVF_PLUGIN_WorkspaceItemGlyph *item) = 0;
    virtual void Remove(KVF_PLUGIN_WorkspaceItemGlyph *item);
    // Closes the item when it agrees to be closed.
    virtual void DeleteConditionally(KVF_PLUGIN_WorkspaceItemGlyph *item);
    virtual void DeleteUnconditionally(KVF_PLUGIN_WorkspaceItemGlyph *item);
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetFocusItem();
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetNextItem();
    virtual KVF_PLUGIN_WorkspaceItemGlyph *GetPreviousItem();
    virtual void SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item);
    virtual void SetFocusToNextItem();
    virtual void SetFocusToPreviousItem();
    virtual KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() = 0;
    virtual KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() = 0;
    virtual KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() = 0;
    virtual void SetFocusPane(KVF_PLUGIN_WorkspacePaneGlyph *pane);
    virtual void SetFocusToNextPane();
    virtual void SetFocusToPreviousPane();
    virtual KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType order) = 0;
    // Every item of every pane: panes in the pane order, each pane's items in the given order.
    virtual KVF_PLUGIN_WorkspaceItemIterator GetItemIterator(OrderType order);
    virtual void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &) {}

    // The first item, in the given order, for which the functor sets its flag; null when none.
    KVF_PLUGIN_WorkspaceItemGlyph *FindView(const FindViewFunctor &functor, OrderType order);
};

// Walks all items of all panes of a workspace, skipping panes without items.
class KVF_PLUGIN_WorkspaceItemIteratorReference
    : public KV_IteratorReference<KVF_PLUGIN_WorkspaceItemGlyph *> {
public:
    KVF_PLUGIN_WorkspaceItemIteratorReference(KVF_PLUGIN_WorkspacePaneIterator paneIterator,
                                              KVF_PLUGIN_WorkspaceOrderType order);
    bool Increment() override;
    bool IsValid() const override;
    void Reset() override;
    KVF_PLUGIN_WorkspaceItemGlyph *&Value() override;
    KVF_PLUGIN_WorkspaceItemIteratorReference *Clone() const override {
        return new KVF_PLUGIN_WorkspaceItemIteratorReference(*this);
    }

private:
    // Takes the current pane's items and moves on while they are empty and panes remain.
    void SettleOnPaneWithItems();

    KVF_PLUGIN_WorkspacePaneIterator PaneIter;
    KVF_PLUGIN_WorkspaceItemIterator PaneItemIter;
    KVF_PLUGIN_WorkspaceOrderType Order;
};
