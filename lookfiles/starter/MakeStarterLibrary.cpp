// Build step: writes the starter library described in StarterLooks.txt as look files.
#include <cstdio>
#include <fstream>

#include "lookfiles/starter/StarterLooks.h"

// Exit status 2 means wrong arguments, 1 means an unreadable, unparsable or unwritable library,
// and 0 means success; each failure prints the description's path and the message.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <looks description> <library folder> <stamp file>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<StarterLook> looks;
    std::string error;
    if (!in) error = "cannot read the description";
    // The conditions short-circuit, so nothing is written unless the whole description parses, and
    // the stamp file, holding the count of looks, is written only once every look file is.
    if (error.empty() && ParseStarterLooks(in, looks, error) && WriteStarterLooks(looks, argv[2], error)) {
        std::ofstream(argv[3]) << looks.size() << " looks\n";
        return 0;
    }
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
}
