#pragma once
#include <cstdint>
#include <memory>

// The curve tables of a curve tool and the values they were built from. Never copied: a cloned tool
// starts with an empty cache and builds its tables on its first render.
struct CurveTableCache {
    static constexpr int kSourceValueCount = 36;
    static constexpr int kLookupParamCount = 8;

    int32_t entryCount = 0;  // entries per table: 0 while none are built
    std::unique_ptr<float[]> tables[3];  // red, green, blue
    double sourceValues[kSourceValueCount] = {};
    float lookupParams[kLookupParamCount] = {};

    CurveTableCache() = default;
    CurveTableCache(const CurveTableCache&) = delete;
    CurveTableCache& operator=(const CurveTableCache&) = delete;
    ~CurveTableCache() { Release(); }

    void Release() {
        for (auto& t : tables) t.reset();
        entryCount = 0;
        for (double& v : sourceValues) v = 0.0;
    }
};
