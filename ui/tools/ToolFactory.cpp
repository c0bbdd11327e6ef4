/*
 * Maps tool ids to control classes and keeps the five category lists and the map of prototype
 * controls. Creation first checks the row-panel specs, then the switch of classes with their own
 * panels, and the chain variant falls back to PanelLessTool for any known grading kind. Prototypes
 * are built once, one for each palette id, each with its parameters declared and its face
 * rendered, and they are published through a release store of the ready flag. FindToolPrototype
 * returns null until that flag is set, and DestroyToolPrototypes clears the flag before it empties
 * the map. PanelToolMaker creates panes that post to the pipeline of their host editor.
 */
#include "ui/tools/ToolFactory.h"

#include <atomic>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/ExceptionInfo.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditorServices.h"
#include "ui/tools/IOTool.h"
#include "ui/tools/RowPanels.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolTray.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/tools/expo_ExposureTool.h"
#include "ui/tools/wmcl_WarmCoolTool.h"
#include "ui/tools/rhsl_RangedHSLTool.h"
#include "ui/tools/fltr_ColorFilterTool.h"
#include "ui/tools/anam_AnamorphicTool.h"
#include "ui/tools/star_StarFilterTool.h"
#include "ui/tools/curv_CustomCurveTool.h"

namespace {
// The palette order, 48 ids, as PaletteToolId indexes them. BuildToolPrototypes throws if any of
// these has no control class.
constexpr ToolId kPalette[] = {'expo', 'blby', 'nbby', 'diff', 'dif2', 'cont', 'ccon', 'fltr', 'tele', 'pola', 'mono', 'vign',
                               'grad', 'anam', 'flex', 'crev', 'strk', 'lift', 'dflr', 'satu', 'lggn', 'oggn', 'shol', 'ashl',
                               '3wcc', '2stp', '3stp', 'chab', 'dsat', 'wmcl', 'fgrn', 'star', 'fill', 'curv', 'edgs', 'spex',
                               'grex', 'spfi', 'film', 'ssfl', 'shfl', 'mask', 'rhsl', 'huer', 'keyr', 'intr', 'msk2', 'test'};

// The default content of each category list, indexed by the category number 0 to 4. Every list
// begins with the same three ids.
const std::vector<ToolId> kCategoryTables[5] = {
    {'expo', 'spex', 'grex', 'cont', 'ccon', 'lift', 'satu', 'dsat', 'lggn', 'oggn', '3wcc', 'chab', 'wmcl', 'shfl', 'ssfl', 'curv'},
    {'expo', 'spex', 'grex', 'diff', 'fltr', 'pola', 'grad', 'flex', 'wmcl', 'star'},
    {'expo', 'spex', 'grex', 'vign', 'anam', 'dflr', 'chab', 'edgs', 'film'},
    {'expo', 'spex', 'grex', 'nbby', 'cont', 'ccon', 'strk', 'lift', 'crev', 'mono', 'satu', 'dsat', 'shol', '2stp', '3stp', 'wmcl',
     'fgrn', 'curv'},
    {'expo', 'spex', 'grex', 'cont', 'ccon', 'blby', 'tele', 'lift', 'satu', 'dsat', 'lggn', 'oggn', '3wcc', 'chab', 'wmcl', 'fgrn',
     'curv', 'ashl'},
};

// The panels that are nothing but a table of rows.
#define RZ_TABLE_PANEL_ADDRESS(name) &k##name##Panel,
// Holds the address of every table-only panel spec. These are searched before the switch, so an id
// listed here always becomes a RowPanel.
const RowPanelSpec* const kRowPanels[] = {RZ_TABLE_PANELS(RZ_TABLE_PANEL_ADDRESS)};
#undef RZ_TABLE_PANEL_ADDRESS

// The working lists start empty and are filled on first use. The category is not checked here, so
// callers must keep it within 0 to 4.
std::vector<ToolId>& CategoryList(int category) {
    static std::vector<ToolId> lists[5];
    return lists[category];
}

struct PrototypeMap {
    std::map<ToolId, std::unique_ptr<ToolControl>> map;
    // Set (release) only once every prototype is in the map; readers check it (acquire) first.
    std::atomic<bool> ready{false};
};

PrototypeMap& Prototypes() {
    static PrototypeMap prototypes;
    return prototypes;
}
}  // namespace

void FillCategoryList(int category) {
    if (category < 0 || category > 4) return;
    // Refilling replaces the list with a fresh copy of its default table.
    CategoryList(category) = kCategoryTables[category];
}

int CategoryToolCount(int category) {
    if (category < 0 || category > 4) return 0;
    // An empty list is filled before it is counted. Category 2, for example, gives 9.
    if (CategoryList(category).empty()) FillCategoryList(category);
    return static_cast<int>(CategoryList(category).size());
}

ToolId CategoryToolId(int category, int index) {
    // A bad category counts 0, so every index into it returns 0.
    if (index < 0 || index >= CategoryToolCount(category)) return 0;
    return CategoryList(category)[static_cast<size_t>(index)];
}

int PaletteToolCount() { return static_cast<int>(std::size(kPalette)); }
ToolId PaletteToolId(int index) { return index >= 0 && index < PaletteToolCount() ? kPalette[index] : 0; }

namespace {
// A failed nothrow allocation returns null, just as an unknown id does.
ToolControl* NewToolControl(ControlPane* parent, const Rect& rect, ToolId id) {
    for (const RowPanelSpec* spec : kRowPanels)
        if (spec->id == id) return new (std::nothrow) RowPanel(parent, rect, *spec);
    switch (id) {
    case 'expo': return new (std::nothrow) ExposureTool(parent, rect);
    case 'wmcl': return new (std::nothrow) WarmCoolTool(parent, rect);
    case 'rhsl': return new (std::nothrow) RangedHSLTool(parent, rect);
    case 'fltr': return new (std::nothrow) ColorFilterTool(parent, rect);
    case 'anam': return new (std::nothrow) AnamorphicTool(parent, rect);
    case 'star': return new (std::nothrow) StarFilterTool(parent, rect);
    case 'curv': return new (std::nothrow) CustomCurveTool(parent, rect);
    default: return nullptr;
    }
}

ToolControl* WithPipeline(ToolControl* control, Pipeline* pipeline) {
    if (control) control->SetPipeline(pipeline);
    return control;
}
}  // namespace

ToolControl* CreateToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline) {
    return WithPipeline(NewToolControl(parent, rect, id), pipeline);
}

ToolControl* CreateChainToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline) {
    if (ToolControl* control = CreateToolControl(parent, rect, id, pipeline)) return control;
    // Only an id that FindToolKind recognises gets a PanelLessTool.
    if (!FindToolKind(id)) return nullptr;
    return WithPipeline(new (std::nothrow) PanelLessTool(parent, rect, id), pipeline);
}

void BuildToolPrototypes(Pipeline* pipeline) {
    PrototypeMap& prototypes = Prototypes();
    for (ToolId id : kPalette) {
        // Prototypes have no parent and a 100 by 100 rectangle.
        std::unique_ptr<ToolControl> control(CreateToolControl(nullptr, {0, 0, 100, 100}, id, pipeline));
        // Prototypes placed in the map before the failure stay there, but ready stays false, so
        // none of them can be found.
        if (!control) throw App::ExceptionInfo{14, {}};
        control->DeclareParameters();
        control->RenderFace(nullptr);
        prototypes.map[id] = std::move(control);
    }
    // The release store publishes the finished map to readers that check ready with an acquire
    // load.
    prototypes.ready.store(true, std::memory_order_release);
}

void DestroyToolPrototypes() {
    PrototypeMap& prototypes = Prototypes();
    // Clearing ready first makes FindToolPrototype return null before the map is emptied.
    prototypes.ready.store(false, std::memory_order_release);
    prototypes.map.clear();
}

bool ToolPrototypesReady() { return Prototypes().ready.load(std::memory_order_acquire); }

ToolControl* FindToolPrototype(ToolId id) {
    if (!ToolPrototypesReady()) return nullptr;
    const auto& map = Prototypes().map;
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

namespace {
Pipeline* PipelineOf(const EditorServices* host) { return host ? host->GetPipeline() : nullptr; }

ToolPane* ForHost(ToolControl* control, EditorServices* host) {
    if (control) control->SetHost(host);
    return control;
}
}  // namespace

ToolChainView* PanelToolMaker::NewChainView(EditorServices* host, ControlPane* parent, const Rect& rect) const {
    return NewPane<ToolChain>(parent, rect, host, PipelineOf(host));
}

PaletteTray* PanelToolMaker::NewToolTray(EditorServices* host, ControlPane* parent, const Rect& rect, const char* title,
                                         ParameterOwner* params) const {
    return NewPane<ToolTray>(parent, rect, title, params, host, PipelineOf(host));
}

ToolPane* PanelToolMaker::NewTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const {
    return ForHost(CreateToolControl(parent, rect, id, PipelineOf(host)), host);
}

ToolPane* PanelToolMaker::NewIOTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const {
    return ForHost(CreateIOToolControl(parent, rect, id, PipelineOf(host)), host);
}

const ImageBuffer* PanelToolMaker::IOToolIcon(ToolId id) const { return ::IOToolIcon(id); }

ImageBuffer* PanelToolMaker::IOLinkPicture(bool large) const { return ::IOLinkPicture(large); }
