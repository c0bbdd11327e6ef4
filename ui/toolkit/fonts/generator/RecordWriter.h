/*
 * Prints a font record's numbers as C++ initializer text. WriteRecord prints the opening values,
 * then the starts, side bearings, ink tops, ink bottoms and pixel strip in that fixed order, each
 * list through WriteNumbers.
 */
#pragma once
// Writes a compiled font record as C++ source; shared by the two font generators.
#include <cstdio>
#include <string>
#include <vector>

struct RecordNumbers {
    std::vector<int> starts, sideBearing, inkTop, inkBottom, strip;
};

// Comma-separated, wrapped before 100 columns.
inline void WriteNumbers(FILE* f, const std::vector<int>& values, const char* indent) {
    std::string line = indent;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string item = std::to_string(values[i]) + (i + 1 < values.size() ? "," : "");
        // The +1 allows for the separating space. An item that would pass 100 columns flushes the
        // line first and starts a fresh one holding only the indent, so the item follows with no
        // leading space.
        if (line.size() + item.size() + 1 > 100) {
            std::fprintf(f, "%s\n", line.c_str());
            line = indent;
        } else if (line.size() > std::string(indent).size()) {
            line += ' ';
        }
        line += item;
    }
    std::fprintf(f, "%s\n", line.c_str());
}

// "const BitmapFontRecord<height, stripWidth> kFont<name> = {...};"
inline void WriteRecord(FILE* f, const char* name, int size, int height, int stripWidth, const RecordNumbers& n) {
    std::fprintf(f, "const BitmapFontRecord<%d, %d> kFont%s = {\n    {0, %d, %d, %d,\n     {\n", height, stripWidth, name,
                 size, height, stripWidth);
    WriteNumbers(f, n.starts, "      ");
    std::fprintf(f, "     },\n     {\n");
    WriteNumbers(f, n.sideBearing, "      ");
    std::fprintf(f, "     },\n     {\n");
    WriteNumbers(f, n.inkTop, "      ");
    std::fprintf(f, "     },\n     {\n");
    WriteNumbers(f, n.inkBottom, "      ");
    std::fprintf(f, "     }},\n    {\n");
    WriteNumbers(f, n.strip, "     ");
    std::fprintf(f, "    }};\n");
}
