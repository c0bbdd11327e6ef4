#pragma once

// The tool types are named Pipeline::ToolBase, Pipeline::IOBase, Pipeline::ToolList and
// Pipeline::Handover. They are declared in this base of the Pipeline class so that a tool's header
// needs no more of the Pipeline than its name.
struct PipelineScope {
    class ToolBase;
    class IOBase;
    class ToolList;
    struct Handover;
};

class Pipeline;
class CpuContext;
