// The seam to the processor renderer: the one place that makes and deletes the Pipeline's CpuContext.
#include <mutex>
#include <new>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/CpuContext.h"

// Made on first use. A context that cannot be made (no memory, or its constructor's own resource
// failure) is reported as one failure; the next call tries again. Callers on different threads (an
// engine's query beside a render, the editor's threads) find the pointer under its own lock, so the
// first two make one context between them.
CpuContext* Pipeline::GetCpuContext() {
    std::lock_guard<std::mutex> hold(cpuContextLock_);
    if (!cpuContext_) {
        try {
            cpuContext_.reset(new CpuContext());
        } catch (...) {
            throw App::ExceptionInfo{App::ExceptionInfo::kResource, "Can't create cpu context"};
        }
    }
    return cpuContext_.get();
}

void Pipeline::CpuContextDeleter::operator()(CpuContext* context) const { delete context; }

void Pipeline::ReleaseCpuContext() {
    CriticalSectionLock lock(renderLock);
    ForgetGraded();
    std::lock_guard<std::mutex> hold(cpuContextLock_);
    cpuContext_.reset();
}
