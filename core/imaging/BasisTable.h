#pragma once
#include <cstddef>
#include <vector>

// The uniform cubic B-spline basis at evenly spaced phases: entry i holds the weights of the four
// taps at -1, 0, +1 and +2 for the phase i / size. One global table, empty until it is built, kept
// until the process ends. No lock: it is built by the one thread that renders.
class BasisTable {
public:
    static BasisTable& Global();

    // Replaces the entries with `size` phases (at least 1); false, the table unchanged, when the
    // size is below 1 or its memory cannot be had.
    bool Build(int size);
    bool Empty() const { return weights_.empty(); }
    int Size() const { return static_cast<int>(weights_.size() / 4); }
    // The four weights of entry i (0 <= i < Size()).
    const float* Weights(int i) const { return weights_.data() + static_cast<std::size_t>(i) * 4; }

private:
    std::vector<float> weights_;
};
