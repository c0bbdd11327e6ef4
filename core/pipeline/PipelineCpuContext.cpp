// The seam to the processor renderer: the one place that makes and deletes the Pipeline's CpuContext.
#include "core/pipeline/Pipeline.h"

// The processor renderer is not part of this build yet: no context can be made, which the render
// paths report as the resource failure it is.
CpuContext* Pipeline::GetCpuContext() {
    if (!cpuContext_) throw App::ExceptionInfo{App::ExceptionInfo::kResource, "Can't create cpu context"};
    return cpuContext_.get();
}

// Never reached while no context can be made.
void Pipeline::CpuContextDeleter::operator()(CpuContext*) const {}
