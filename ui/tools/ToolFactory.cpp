#include "ui/tools/ToolFactory.h"

#include <atomic>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/ExceptionInfo.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ashl_AutoShoulderTool.h"
#include "ui/tools/dflr_DeflareTool.h"
#include "ui/tools/expo_ExposureTool.h"
#include "ui/tools/fill_FillLightTool.h"
#include "ui/tools/lift_PerceptualLiftTool.h"
#include "ui/tools/shfl_ShadowFillTool.h"
#include "ui/tools/shol_ShoulderTool.h"

namespace {
constexpr ToolId kPalette[] = {'expo', 'blby', 'nbby', 'diff', 'dif2', 'cont', 'ccon', 'fltr', 'tele', 'pola', 'mono', 'vign',
                               'grad', 'anam', 'flex', 'crev', 'strk', 'lift', 'dflr', 'satu', 'lggn', 'oggn', 'shol', 'ashl',
                               '3wcc', '2stp', '3stp', 'chab', 'dsat', 'wmcl', 'fgrn', 'star', 'fill', 'curv', 'edgs', 'spex',
                               'grex', 'spfi', 'film', 'ssfl', 'shfl', 'mask', 'rhsl', 'huer', 'keyr', 'intr', 'msk2', 'test'};

const std::vector<ToolId> kCategoryTables[5] = {
    {'expo', 'spex', 'grex', 'cont', 'ccon', 'lift', 'satu', 'dsat', 'lggn', 'oggn', '3wcc', 'chab', 'wmcl', 'shfl', 'ssfl', 'curv'},
    {'expo', 'spex', 'grex', 'diff', 'fltr', 'pola', 'grad', 'flex', 'wmcl', 'star'},
    {'expo', 'spex', 'grex', 'vign', 'anam', 'dflr', 'chab', 'edgs', 'film'},
    {'expo', 'spex', 'grex', 'nbby', 'cont', 'ccon', 'strk', 'lift', 'crev', 'mono', 'satu', 'dsat', 'shol', '2stp', '3stp', 'wmcl',
     'fgrn', 'curv'},
    {'expo', 'spex', 'grex', 'cont', 'ccon', 'blby', 'tele', 'lift', 'satu', 'dsat', 'lggn', 'oggn', '3wcc', 'chab', 'wmcl', 'fgrn',
     'curv', 'ashl'},
};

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

bool IsPaletteId(ToolId id) {
    for (ToolId p : kPalette)
        if (p == id) return true;
    return false;
}
}  // namespace

void FillCategoryList(int category) {
    if (category < 0 || category > 4) return;
    CategoryList(category) = kCategoryTables[category];
}

int CategoryToolCount(int category) {
    if (category < 0 || category > 4) return 0;
    if (CategoryList(category).empty()) FillCategoryList(category);
    return static_cast<int>(CategoryList(category).size());
}

ToolId CategoryToolId(int category, int index) {
    if (index < 0 || index >= CategoryToolCount(category)) return 0;
    return CategoryList(category)[static_cast<size_t>(index)];
}

int PaletteToolCount() { return static_cast<int>(std::size(kPalette)); }
ToolId PaletteToolId(int index) { return index >= 0 && index < PaletteToolCount() ? kPalette[index] : 0; }

ToolControl* CreateToolControl(ControlPane* parent, const Rect& rect, ToolId id) {
    switch (id) {
    case 'expo': return new (std::nothrow) ExposureTool(parent, rect);
    case 'shol': return new (std::nothrow) ShoulderTool(parent, rect);
    case 'ashl': return new (std::nothrow) AutoShoulderTool(parent, rect);
    case 'lift': return new (std::nothrow) PerceptualLiftTool(parent, rect);
    case 'dflr': return new (std::nothrow) DeflareTool(parent, rect);
    case 'fill': return new (std::nothrow) FillLightTool(parent, rect);
    case 'shfl': return new (std::nothrow) ShadowFillTool(parent, rect);
    default: break;
    }
    // The other palette kinds get their panels with their own work; until then they keep their values.
    if (!IsPaletteId(id)) return nullptr;
    return new (std::nothrow) PanelLessTool(parent, rect, id);
}

ToolControl* CreateChainToolControl(ControlPane* parent, const Rect& rect, ToolId id) {
    if (ToolControl* control = CreateToolControl(parent, rect, id)) return control;
    if (!FindToolKind(id)) return nullptr;
    return new (std::nothrow) PanelLessTool(parent, rect, id);
}

void BuildToolPrototypes() {
    PrototypeMap& prototypes = Prototypes();
    for (ToolId id : kPalette) {
        std::unique_ptr<ToolControl> control(CreateToolControl(nullptr, {0, 0, 100, 100}, id));
        if (!control) throw App::ExceptionInfo{14, {}};
        control->DeclareParameters();
        control->RenderFace(nullptr);
        prototypes.map[id] = std::move(control);
    }
    prototypes.ready.store(true, std::memory_order_release);
}

void DestroyToolPrototypes() {
    PrototypeMap& prototypes = Prototypes();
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
