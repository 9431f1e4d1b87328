// The export windows in the window registry; both show the open file's data.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/export/ExportWindows.h"
#include "shell/Ribbon.h"

namespace merlux {

void RegisterExportWindows(WindowRegistry& r) {
    struct Window {
        int command;
        const char* helpTopic;
    };
    static constexpr Window kWindows[] = {{shell::cmd::kExport, "export.html"},
                                          {shell::cmd::kXmlExport, "xmlexport.html"}};
    for (const Window& w : kWindows) {
        const int id = w.command;
        r.Register({.command = id,
                    .helpTopic = w.helpTopic,
                    .make = [id](const WindowContext& c) { return c.hosts.exports->Make(id, c); },
                    .fileData = true});
    }
}

}  // namespace merlux
