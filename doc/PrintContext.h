// What every printed section reads besides the model: the project title as the print
// selection shows it, the logo, today's date and the program version, so sections are
// pure functions of their inputs and tests fix the date.
#pragma once

#include <string>

#include "draw/Canvas.h"
#include "model/Installation.h"
#include "model/PanelBuildUp.h"

namespace merlux::doc {

struct PrintContext {
    const Installation* model = nullptr;
    std::string installationName;  // `InstallationName`, as edited in the print selection
    draw::Image logo;              // empty: no logo set
    std::string dateText;          // today's date as printed
    std::string versionText;       // "major.minor.revision"
    PanelBuildUp buildUp;          // the record the build-up page draws

    const Installation& Model() const { return *model; }
    bool HasLogo() const { return !logo.Empty(); }
};

// A context for `m` with its installation name, its build-up record, today's date and
// the program's version; the logo is the caller's.
PrintContext MakePrintContext(const Installation& m, std::string versionText);

}  // namespace merlux::doc
