// mkbig: writes a programming file from its JSON description.
//   mkbig DESCRIPTION.json OUTPUT.big
#include <iostream>

#include "base/Files.h"
#include "tools/mkbig/BigBuilder.h"

int main(int argc, char* argv[]) {
    // Exactly two arguments are accepted; any other count prints the usage and exits with 1, which
    // keeps it apart from the 2 used for build and write failures.
    if (argc != 3) {
        std::cerr << "usage: mkbig DESCRIPTION.json OUTPUT.big\n";
        return 1;
    }
    // Only BuildError is caught here; the write reports its failure as a non-empty returned string
    // instead, and both paths end in exit code 2.
    try {
        const auto bytes = merlux::bigbuilder::BuildImageFromFile(argv[1]);
        const std::string error = merlux::WriteFileAtomically(
            argv[2], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!error.empty()) {
            std::cerr << "mkbig: " << error << "\n";
            return 2;
        }
    } catch (const merlux::bigbuilder::BuildError& e) {
        std::cerr << "mkbig: " << argv[1] << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}
