#pragma once
#include <cstdint>
#include <memory>

// The curve tables of a curve tool and the values they were built from. Never copied: a cloned tool
// starts with an empty cache and builds its tables on its first render.
struct CurveTableCache {
    static constexpr int kSourceValueCount = 36;
    static constexpr int kLookupParamCount = 8;
    static constexpr int32_t kEntries = 262144;

    int32_t entryCount = 0;  // entries per table: 0 while none are built
    std::unique_ptr<float[]> tables[3];  // red, green, blue; entry i is the curve at input i / (kEntries - 1)
    double sourceValues[kSourceValueCount] = {};
    // 0..3: the curve's value at input 1 (red, green, blue, unused); 4..7: its slope above input 1.
    float lookupParams[kLookupParamCount] = {};
    // The tables interleaved for the graphics card (red, green, blue, input), made from the tables
    // when they change; empty until a card render asks.
    std::unique_ptr<float[]> cardTable;
    bool cardTableCurrent = false;

    CurveTableCache() = default;
    CurveTableCache(const CurveTableCache&) = delete;
    CurveTableCache& operator=(const CurveTableCache&) = delete;
    ~CurveTableCache() { Release(); }

    // Brings the tables up to date with the 36 curve values (master, red, green, blue; nine each:
    // contrast, shadows, midtones, highlights, five point offsets). Nothing is written when the tables
    // exist and every value equals the cached one exactly (a NaN never does). Throws std::bad_alloc
    // when the tables cannot be had; the cache is then left empty.
    void BuildCurveLut(const double* values);
    bool Usable() const { return entryCount == kEntries && tables[0] && tables[1] && tables[2]; }
    const float* EndValues() const { return lookupParams; }
    const float* EndSlopes() const { return lookupParams + 4; }

    void Release() {
        for (auto& t : tables) t.reset();
        cardTable.reset();
        cardTableCurrent = false;
        entryCount = 0;
        for (double& v : sourceValues) v = 0.0;
    }
};
