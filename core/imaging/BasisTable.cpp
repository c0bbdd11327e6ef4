/*
 * Fills the global B-spline basis table: Build computes every phase into a local vector and swaps
 * it in only on success, so a refused size or failed allocation keeps the old entries.
 */
#include "core/imaging/BasisTable.h"

#include <new>

BasisTable& BasisTable::Global() {
    static BasisTable table;
    return table;
}

bool BasisTable::Build(int size) {
    if (size < 1) return false;
    std::vector<float> weights;
    try {
        weights.resize(static_cast<std::size_t>(size) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < size; ++i) {
        // The phase t never reaches 1; size 4 gives t = 0, 0.25, 0.5, 0.75, and t = 0 gives
        // weights 1/6, 4/6, 1/6, 0.
        const double t = static_cast<double>(i) / size, t2 = t * t, t3 = t2 * t, u = 1.0 - t;
        float* w = weights.data() + static_cast<std::size_t>(i) * 4;
        w[0] = static_cast<float>(u * u * u / 6.0);
        w[1] = static_cast<float>((3.0 * t3 - 6.0 * t2 + 4.0) / 6.0);
        w[2] = static_cast<float>((-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0);
        w[3] = static_cast<float>(t3 / 6.0);
    }
    weights_.swap(weights);
    return true;
}
