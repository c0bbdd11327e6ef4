/*
 * Registers one Pipeline per process in an atomic pointer, builds and replaces its input, output
 * and preview tools, and keeps a lock-guarded copy of their state for readers that cannot wait for
 * a render. Every I/O tool change ends in PublishIOState, which copies the tools before taking
 * ioStateLock_, so that lock is held only for the moves. Edits of I/O tools go into the change
 * ring through PushIOChange and are noted in that copy at once.
 */
#include "core/pipeline/Pipeline.h"

#include <new>

#include "core/pipeline/RenderRequest.h"
#include "core/tools/ToolCatalogue.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace {

// The registered Pipeline of the process. Constant-initialised, so a Pipeline that is itself a static
// object of the program can register during static initialisation in any order.
constinit std::atomic<Pipeline*> registered{nullptr};

}  // namespace

// The unique_ptr owns the tool until the cast succeeds; a tool that is no IOBase is deleted on
// return and the caller gets null.
std::unique_ptr<PipelineScope::IOBase> Pipeline::MakeIOTool(ToolId id) {
    std::unique_ptr<ToolBase> tool(CreateTool(id));
    auto* io = dynamic_cast<IOBase*>(tool.get());
    if (io) tool.release();
    return std::unique_ptr<IOBase>(io);
}

Pipeline::Pipeline() : glContext_(std::make_unique<OGLContext>()), shader_(std::make_unique<LowLevelShader>()) {
    // Emitters that need room (the output transfer) reach this Pipeline's pass flush.
    shader_->SetRoomReserver([this](int32_t units) { ReserveInstructions(units); });
    changeQueue_.SetCapacity(kChangeQueueCapacity);
    changeReader_ = MessageQueue<ParamChangeEvent>::Reader(&changeQueue_);
    {
        // Create* and PublishIOState expect renderLock held, as for any other caller.
        CriticalSectionLock lock(renderLock);
        CreateInputTool('vidi');
        CreateOutputTool('vido');
        if (auto tool = MakeIOTool('vidp')) preview_ = std::move(tool);
        PublishIOState();
    }
    // Registration comes after the tools exist, so Instance never returns a half-built Pipeline;
    // the exchange keeps an already registered Pipeline in place.
    Pipeline* none = nullptr;
    registered.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

Pipeline::~Pipeline() {
    Pipeline* self = this;
    // Clears the registration only when it still points at this object.
    registered.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    chain_.Clear();
    changeReader_.SkipAll();
    topLevelMask.reset();
    input_.reset();
    output_.reset();
    preview_.reset();
    cpuContext_.reset();
}

Pipeline& Pipeline::Instance() {
    Pipeline* pipeline = registered.load(std::memory_order_acquire);
    // The integer -1 is what callers catch while no Pipeline is registered.
    if (!pipeline) throw -1;
    return *pipeline;
}

bool Pipeline::Exists() { return registered.load(std::memory_order_acquire) != nullptr; }

Pipeline* Pipeline::Current() { return registered.load(std::memory_order_acquire); }

void Pipeline::ClearTools() {
    DropChainRecords();
    chain_.Clear();
}

void Pipeline::AppendTool(ToolBase* tool) {
    try {
        chain_.push_back(tool);
    } catch (...) {
        // Deleting before rethrowing keeps the rule that the chain owns the tool even when the
        // append fails.
        delete tool;
        throw;
    }
}

void Pipeline::CreateInputTool(ToolId id) {
    if (auto tool = MakeIOTool(id)) input_ = std::move(tool);
    PublishIOState();
}

void Pipeline::CreateOutputTool(ToolId id) {
    if (auto tool = MakeIOTool(id)) output_ = std::move(tool);
    PublishIOState();
}

void Pipeline::SetInputTool(IOBase* tool) {
    // Skipping the installed pointer matters: reset with the same pointer would delete the tool
    // still in use.
    if (tool && tool != input_.get()) input_.reset(tool);
    PublishIOState();
}

void Pipeline::SetOutputTool(IOBase* tool) {
    if (tool && tool != output_.get()) output_.reset(tool);
    PublishIOState();
}

void Pipeline::SetPreviewTool(IOBase* tool) {
    if (tool && tool != preview_.get()) preview_.reset(tool);
    PublishIOState();
}

Pipeline::IOToolState Pipeline::StateOf(const IOBase* tool) {
    Pipeline::IOToolState state;
    if (!tool) return state;
    state.toolId = tool->toolId;
    state.values = tool->values;
    for (const auto& link : tool->links)
        if (link) state.links.push_back(*link);
    state.linkSwitchIndex = tool->LinkSwitchIndex();
    return state;
}

void Pipeline::PublishIOState() {
    IOToolState states[3] = {StateOf(input_.get()), StateOf(output_.get()), StateOf(preview_.get())};
    std::lock_guard<std::mutex> hold(ioStateLock_);
    // A record with hand-overs published but not installed keeps that published state; the current
    // tool is about to be replaced.
    for (int i = 0; i < 3; ++i)
        if (ioHanded_[i] == 0) ioState_[i] = std::move(states[i]);
}

Pipeline::IOToolState Pipeline::IOState(int32_t record) const {
    std::lock_guard<std::mutex> hold(ioStateLock_);
    // Any other record gets an empty state: toolId 0, no values, linkSwitchIndex -1.
    return record >= kInputTool && record <= kPreviewTool ? ioState_[record - kInputTool] : IOToolState{};
}

void Pipeline::PushIOChange(int32_t record, ToolId id, int32_t param, double value, bool unlessLinked) {
    ParamChangeEvent change{record, param, value};
    change.toolId = id;
    change.unlessLinked = unlessLinked;
    changeQueue_.Push(change);
    // A value a link may take from upstream is left to the render to decide, so it is not noted.
    if (!unlessLinked) NoteIOValue(record, id, param, value);
}

void Pipeline::QueuePixelAspect(double aspect) {
    // The record carries the input kind as published, so NoteIOValue and the render match it to
    // the current input tool.
    PushIOChange(kInputTool, IOState(kInputTool).toolId, kSetPixelAspect, aspect);
    RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
}

void Pipeline::NoteIOValue(int32_t record, ToolId id, int index, double value) {
    if (record < kInputTool || record > kPreviewTool || index < 0) return;
    std::lock_guard<std::mutex> hold(ioStateLock_);
    IOToolState& state = ioState_[record - kInputTool];
    // A record for a tool since replaced by another kind, or an index past its values, changes
    // nothing.
    if (state.toolId == id && static_cast<size_t>(index) < state.values.size()) state.values[static_cast<size_t>(index)] = value;
}

void Pipeline::SetRenderMethod(int32_t method, bool notify) {
    // Setting the method it already has returns before any change bit or render request.
    if (renderMethod_.load(std::memory_order_acquire) == method) return;
    renderMethod_.store(method, std::memory_order_release);
    if (!notify) return;
    SetChangeBits(1u << kChangeGeometry);
    rebuildContexts.store(true, std::memory_order_release);
    RequestRender(RenderRequest::kChain, RenderRequest::kInteractive);
}

bool Pipeline::TestAndClearChange(int32_t bit, bool clear) {
    // Bits outside 0..31 would make the shift undefined. For bit 1 with clear, fetch_and removes
    // mask 2 and returns the old mask, so the result is true only if bit 1 was set.
    if (bit < 0 || bit > 31) return false;
    const uint32_t mask = 1u << bit;
    if (clear) return (changeMask_.fetch_and(~mask, std::memory_order_acq_rel) & mask) != 0;
    return (changeMask_.load(std::memory_order_acquire) & mask) != 0;
}
