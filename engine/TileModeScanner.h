#pragma once
#include "engine/LookDataParser.h"

// Decides whether every tool of a look can be rendered piece by piece. Set tileable to true, Parse
// the look, read tileable. Bypassed tools count too, and the input, output and preview tools are not
// looked at.
class TileModeScanner : public LookDataParser {
public:
    ~TileModeScanner() override;
    void OnTool(ToolId id, uint8_t flags, const char* customName, int valueCount, const std::vector<double>& values) override;

    bool tileable = false;
};
