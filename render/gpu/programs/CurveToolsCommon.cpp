// Steps the curve tools' graphics-card programs share.
#include "render/gpu/programs/CurveToolsCommon.h"

#include <memory>
#include <new>

#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CurveToolCommon.h"
#include "render/gpu/OGLContext.h"

namespace CurveToolProgram {

// Builds the lookup and allocates the card table once (n entries of four floats). The table is
// repacked when cardTableCurrent is false and uploaded on every call.
void UploadCurveTable(Pipeline& pipeline, CurveTableCache& cache, const double* values) {
    constexpr int32_t n = CurveTableCache::kEntries;
    try {
        cache.BuildCurveLut(values);
        if (!cache.cardTable) {
            cache.cardTable = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(n) * 4);
            // The fresh allocation is uninitialised, so it is marked stale and filled below.
            cache.cardTableCurrent = false;
        }
    } catch (const std::bad_alloc&) {
        // On a failed allocation the whole cache is released before the error is raised, so no
        // half-built table is kept.
        cache.Release();
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "curve table: no memory for 262144 entries");
    }
    if (!cache.cardTableCurrent) {
        float* t = cache.cardTable.get();
        for (int32_t i = 0; i < n; ++i) {
            t[4 * i] = cache.tables[0][i];
            t[4 * i + 1] = cache.tables[1][i];
            t[4 * i + 2] = cache.tables[2][i];
            // The fourth channel holds the entry's own position in 0..1, so entry 0 gives 0 and
            // entry n - 1 gives 1.
            t[4 * i + 3] = static_cast<float>(i) / static_cast<float>(n - 1);
        }
        cache.cardTableCurrent = true;
    }
    pipeline.GraphicsContext()->UploadTable(cache.cardTable.get(), n, kTableUnit, kTableSlot);
}

void StartFillLookup(Pipeline& pipeline, CurveTableCache& cache, double fill, double red, double green, double blue) {
    double curve[CurveTableCache::kSourceValueCount];
    CurveTool::FillCurveValues(fill, red, green, blue, curve);
    // The pass so far is flushed before the table upload, which puts the fill lookup in a pass of
    // its own.
    pipeline.FlushPass(true);
    UploadCurveTable(pipeline, cache, curve);
}

}  // namespace CurveToolProgram
