#pragma once
// The point tools the grading benchmarks render, at settings away from their defaults.
#include <vector>

#include "core/tools/ToolId.h"

struct GradingTool {
    ToolId id;
    std::vector<double> values;
};

inline const GradingTool kGradingTools[] = {
    {'expo', {0.5}},
    {'cont', {0.3, 0.18, 0.2}},
    {'satu', {80, 0, 0.3086, 0.6094, 0.082}},
    {'blby', {40, 0}},
    {'fltr', {1, 0.9, 0.8, 0}},
    {'vign', {0, 0, 0.8, 0.4, 0.5, 60, 0, 0, 0, 0}},
    {'grad', {0, -50, 0, 10, 0.5, 50, 0, 0.6, 0.7, 1}},
    {'wmcl', {0.2, -0.1, 0}},
    {'spex', {0.5, 10, 10, 0.4, 0.5, 0.5, 80, 1, 1, 1}},
    {'grex', {-0.5, 0, -50, 0, 20, 0.5, 100, 1, 1, 1}},
};
