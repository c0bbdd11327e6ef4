// 'pola' Polarizer: model.
#include "core/tools/pola_Polarizer.h"

namespace Algorithm {

Polarizer::Polarizer() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Polarizer::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
