#pragma once
// KVF_EdgeContainerGlyph arranges glyphs along the four edges of a client glyph, as a main
// window puts a toolbar at the top, a status bar at the bottom and panels at its sides. Each edge
// child takes its natural thickness from the outside of the room left by the children before it
// (the first added is outermost); the client, always the last child, gets what is left.

#include "KVF_Glyph.h"
#include "KV_Map.h"

#include <cstdint>

class KVF_EdgeContainerGlyph : public KVF_OrganizationalGlyph {
public:
    enum EdgeType : int32_t {
        Edge_Top = 0,
        Edge_Bottom = 1,
        Edge_Right = 2,
        Edge_Left = 3,
    };

    explicit KVF_EdgeContainerGlyph(KVF_Glyph *client);
    ~KVF_EdgeContainerGlyph() override;

    // Puts the glyph inside the edge children added before it and repaints; a container already
    // laid out shows it after the caller's Resize.
    void AddEdgeChild(KVF_Glyph *glyph, EdgeType edge);
    KVF_Glyph *GetClientGlyph() const { return GetLastChild(); }

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

private:
    // The edge of an edge child; a glyph the map does not know has none of the four.
    EdgeType GetEdge(KVF_Glyph *child) const;

    KV_Map<KVF_Glyph *, EdgeType> Edges;
};
