// desktopfiles OUTDIR PROGRAM: writes the shared-mime-info package and the desktop entry
// that the program registers for a user at its first start, for the installed program at
// PROGRAM, into OUTDIR/mime/packages and OUTDIR/applications. The package installs these
// files, so the desktop sees the same registration either way.
#include <iostream>

#include "base/Startup.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: desktopfiles OUTDIR PROGRAM\n";
        return 1;
    }
    const auto files = merlux::MakeFileAssociation("BIG", "BIG Datei", "Volmar Programmierdatei",
                                                   argv[2], argv[1]);
    if (const std::string err = merlux::WriteFileAssociation(files); !err.empty()) {
        std::cerr << "desktopfiles: " << err << "\n";
        return 2;
    }
    return 0;
}
