// The export windows in the window registry; both show the open file's data.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/export/ExportWindows.h"
#include "shell/Ribbon.h"

namespace merlux {

void RegisterExportWindows(WindowRegistry& r) {
    for (const int id : {shell::cmd::kExport, shell::cmd::kXmlExport}) {
        r.Register({.command = id,
                    .helpTopic = "",
                    .make = [id](const WindowContext& c) { return c.hosts.exports->Make(id, c); },
                    .fileData = true});
    }
}

}  // namespace merlux
