/*
 * Turns the ray table of one firing point into a compact mesh of ground arrivals that can be
 * searched cell by cell. FIREGEOM turns away a firing point that is too near, lets BOOMRAYS fill a
 * table, and copies the usable rows and the columns they share into the mesh. CELLBOXES then
 * derives the cell centres and boxes from those nodes, so it has to run after the node arrays and
 * N1 and N2 are set.
 */
#include "Boom_Geometry.h"

#include "Gunnery_Types.h"

#include <fortrt.h>

#include <algorithm>

namespace gunnery {

void CELLBOXES(ArrivalMesh &mesh) {
    // Each factor is clamped on its own: an empty mesh with N1 = N2 = 0 would otherwise give (-1)
    // * (-1) = 1 cell.
    const int cells = std::max(mesh.N1 - 1, 0) * std::max(mesh.N2 - 1, 0);
    mesh.allXmin = mesh.allYmin = 0.0f;
    // A maximum below its minimum is an empty box, so with no cells FINDCELL rejects any point at
    // its first test.
    mesh.allXmax = mesh.allYmax = -1.0f;
    for (std::vector<float> *v : {&mesh.Xc, &mesh.Yc, &mesh.Xmin, &mesh.Ymin, &mesh.Xmax, &mesh.Ymax}) {
        v->assign(static_cast<size_t>(cells), 0.0f);
    }
    for (int k = 1; k < mesh.N1; ++k) {
        for (int l = 1; l < mesh.N2; ++l) {
            const size_t corners[4] = {mesh.node(k, l), mesh.node(k + 1, l), mesh.node(k + 1, l + 1),
                                       mesh.node(k, l + 1)};
            float sx = 0.0f, sy = 0.0f;
            float xmin = mesh.X[corners[0]], xmax = xmin;
            float ymin = mesh.Y[corners[0]], ymax = ymin;
            for (size_t c : corners) {
                sx += mesh.X[c];
                sy += mesh.Y[c];
                xmin = std::min(xmin, mesh.X[c]);
                xmax = std::max(xmax, mesh.X[c]);
                ymin = std::min(ymin, mesh.Y[c]);
                ymax = std::max(ymax, mesh.Y[c]);
            }
            const size_t at = mesh.cell(k, l);
            mesh.Xc[at] = sx / 4.0f;
            mesh.Yc[at] = sy / 4.0f;
            mesh.Xmin[at] = xmin;
            mesh.Xmax[at] = xmax;
            mesh.Ymin[at] = ymin;
            mesh.Ymax[at] = ymax;
            // The first cell visited has index 0 and replaces the empty box; taking min and max
            // against 0 and -1 would pull those placeholders into the bounds.
            if (at == 0) {
                mesh.allXmin = xmin;
                mesh.allXmax = xmax;
                mesh.allYmin = ymin;
                mesh.allYmax = ymax;
            } else {
                mesh.allXmin = std::min(mesh.allXmin, xmin);
                mesh.allXmax = std::max(mesh.allXmax, xmax);
                mesh.allYmin = std::min(mesh.allYmin, ymin);
                mesh.allYmax = std::max(mesh.allYmax, ymax);
            }
        }
    }
}

void FIREGEOM(float xf, float z, float hA, const ProjectileData &projectile, ArrivalMesh &mesh) {
    // xf is negative on the firing side, so -150 passes while -149 and any positive value stop the
    // run.
    if (xf > -kMinimumFiringDistance) {
        fortrt::write_list(fortrt::star, "ERROR: FIRE POINT IS DEFINED AS (X,Y,Z) = (-x,0,z)");
        fortrt::write_list(fortrt::star, "WHERE THE TARGET POINT (X,Y,Z) = (0,0,0)");
        fortrt::write_list(fortrt::star, "X FIRE POINT MUST BE NEGATIVE AND GREATER THAN");
        fortrt::write_list(fortrt::star, "150.0m");
        throw RunStop("", 1);
    }
    RayTable table;
    BOOMRAYS(xf, z, hA, projectile.Ks, projectile.length, projectile.mach.data(), projectile.distance.data(),
             static_cast<int>(projectile.mach.size()), table);
    mesh.D = table.D;
    mesh.subsonic = table.subsonic;
    // Both ends are included: first = 3 and last = 10 keep 8 rows. first = 0 means that no row has
    // a ray, and the mesh stays empty.
    mesh.N1 = table.first > 0 ? table.last - table.first + 1 : 0;
    mesh.N2 = table.first > 0 ? table.N2 : 0;
    const size_t nodes = static_cast<size_t>(mesh.N1) * static_cast<size_t>(mesh.N2);
    mesh.X.assign(nodes, 0.0f);
    mesh.Y.assign(nodes, 0.0f);
    mesh.DP.assign(nodes, 0.0f);
    for (int r = 1; r <= mesh.N1; ++r) {
        for (int c = 1; c <= mesh.N2; ++c) {
            // Mesh row 1 is table row `first`. N2 is the shortest row's ray count, so only entries
            // that BOOMRAYS filled are read.
            const size_t from = static_cast<size_t>(RayTable::index(table.first + r - 1, c));
            mesh.X[mesh.node(r, c)] = table.X[from];
            mesh.Y[mesh.node(r, c)] = table.Y[from];
            mesh.DP[mesh.node(r, c)] = table.DP[from];
        }
    }
    CELLBOXES(mesh);
}

} // namespace gunnery
