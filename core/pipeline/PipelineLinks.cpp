// The output tool following the input tool's linked values, and the preview tool the output's.
#include <cstring>
#include <memory>
#include <vector>

#include "core/pipeline/IOFollowing.h"
#include "core/pipeline/Pipeline.h"

namespace {

using IOBase = PipelineScope::IOBase;

bool SwitchOn(const IOBase& tool, int index) {
    return index >= 0 && index < tool.ValueCount() && tool.values[static_cast<size_t>(index)] != 0.0;
}

bool LinkAllOn(const IOBase& tool) { return SwitchOn(tool, tool.LinkSwitchIndex()); }

// Whether the downstream tool has a link of that name (null: any link) that the upstream tool also has.
bool SharesLink(const IOBase* downstream, const IOBase* upstream, const char* name) {
    if (!downstream || !upstream) return false;
    if (name) return downstream->FindLink(name) && upstream->FindLink(name);
    for (const auto& link : downstream->links)
        if (link && upstream->FindLink(link->name)) return true;
    return false;
}

// Calls visit(link, from) for every link of the downstream tool in force towards the upstream one,
// with the upstream tool's link of the same name, in the downstream tool's order.
template <class Visit>
void ForEachLinkInForce(const IOBase& downstream, const IOBase* upstream, Visit visit) {
    if (!SharesLink(&downstream, upstream, nullptr)) return;
    const bool linkAll = LinkAllOn(downstream);
    for (const auto& link : downstream.links) {
        if (!link || !(linkAll || SwitchOn(downstream, link->switchParameter))) continue;
        const ParamLink* from = upstream->FindLink(link->name);
        // A count beyond the index array would read past it: such a link is malformed, not in force.
        if (!from || from->indexCount != link->indexCount || link->indexCount <= 0 ||
            link->indexCount > ParamLink::kMaxIndices)
            continue;
        visit(*link, *from);
    }
}

// Effective values := own values, then the links in force overlay the upstream tool's values (its
// effective ones when it follows a tool itself).
void Sync(IOBase* downstream, const IOBase* upstream, bool upstreamEffective) {
    if (!downstream) return;
    std::vector<double>& effective = downstream->effectiveValues;
    for (size_t i = 0; i < effective.size() && i < downstream->values.size(); ++i) effective[i] = downstream->values[i];
    ForEachLinkInForce(*downstream, upstream, [&](const ParamLink& link, const ParamLink& from) {
        const std::vector<double>& source = upstreamEffective ? upstream->effectiveValues : upstream->values;
        for (int c = 0; c < link.indexCount; ++c) {
            const int s = from.indices[c], d = link.indices[c];
            const double v = s >= 0 && static_cast<size_t>(s) < source.size() ? source[static_cast<size_t>(s)] : 0.0;
            if (d >= 0 && static_cast<size_t>(d) < effective.size()) effective[static_cast<size_t>(d)] = v;
        }
    });
}

double EffectiveValue(const IOBase* tool, int index) { return tool ? tool->Effective(index) : 0.0; }

std::unique_ptr<IOBase> CopyOf(const IOBase* tool) {
    return std::unique_ptr<IOBase>(tool ? dynamic_cast<IOBase*>(tool->Clone()) : nullptr);
}

}  // namespace

std::unique_ptr<IOBase> FollowingCopy(const Pipeline& pipeline, int32_t record) {
    if (record == Pipeline::kInputTool) return CopyOf(pipeline.InputTool());
    std::unique_ptr<IOBase> output = CopyOf(pipeline.OutputTool());
    Sync(output.get(), pipeline.InputTool(), false);
    if (record == Pipeline::kOutputTool) return output;
    if (record != Pipeline::kPreviewTool) return nullptr;
    std::unique_ptr<IOBase> preview = CopyOf(pipeline.PreviewTool());
    Sync(preview.get(), output.get(), true);
    return preview;
}

bool Pipeline::FollowsUpstream(const IOBase* downstream, const IOBase* upstream, int index) {
    bool follows = false;
    if (downstream)
        ForEachLinkInForce(*downstream, upstream, [&](const ParamLink& link, const ParamLink&) {
            for (int c = 0; c < link.indexCount; ++c) follows = follows || link.indices[c] == index;
        });
    return follows;
}

void Pipeline::SyncOutputFromInput() {
    Sync(OutputTool(), InputTool(), false);
}

void Pipeline::SyncPreviewFromOutput() {
    Sync(PreviewTool(), OutputTool(), true);
}

bool Pipeline::InputOutputLinked(const char* name) const { return SharesLink(OutputTool(), InputTool(), name); }

bool Pipeline::PreviewOutputLinked(const char* name) const { return SharesLink(PreviewTool(), OutputTool(), name); }

bool Pipeline::IsOutputLinked() const { return OutputTool() && LinkAllOn(*OutputTool()); }

bool Pipeline::IsPreviewLinked() const { return PreviewTool() && LinkAllOn(*PreviewTool()); }

double Pipeline::OutputEffectiveValue(int index) const { return EffectiveValue(OutputTool(), index); }

double Pipeline::PreviewEffectiveValue(int index) const { return EffectiveValue(PreviewTool(), index); }
