#pragma once
// The limit that every console model applies to the size of the grid its input asks for: one
// upper bound on a receiver grid or terrain node count, checked before anything is allocated.
// It lives beside the models' run-time because every model links it.

namespace fortrt {

// The largest receiver grid or terrain node grid a model accepts (5000 x 5000 nodes). Larger
// grids would take hours and many gigabytes; input asking for one is refused with a message.
inline constexpr long long max_grid_nodes = 25'000'000;

// True when an nx by ny grid has at least one node in each direction and at most max_grid_nodes
// nodes. The product is formed in double precision, so no count read from input can overflow it
// (NaN fails every comparison and is refused too).
constexpr bool grid_nodes_fit(double nx, double ny) {
    return nx >= 1 && ny >= 1 && nx * ny <= static_cast<double>(max_grid_nodes);
}

} // namespace fortrt
