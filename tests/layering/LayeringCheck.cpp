// Fails when a core folder includes a Qt header or a header of a program's
// Qt shell: layering_check <source root>.

#include <iostream>

#include "tests/layering/LayeringScan.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: layering_check <source root>\n";
        return 2;
    }
    const auto breaches = quovis::layering::scanCores(argv[1]);
    for (const auto& breach : breaches) {
        if (breach.header.empty())
            std::cerr << breach.file << ": core folder missing or without sources\n";
        else
            std::cerr << breach.file << ":" << breach.line << ": a core includes " << breach.header
                      << "\n";
    }
    if (!breaches.empty()) return 1;
    std::cout << "no core folder includes Qt or a program's windows\n";
    return 0;
}
