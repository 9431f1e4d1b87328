// The data windows (over the loaded programming file) in the window registry; their host
// (DataWindows) builds them and passes their requests on to the main window.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/data/DataWindows.h"
#include "shell/Ribbon.h"

namespace merlux {

void RegisterDataWindows(WindowRegistry& r) {
    namespace cmd = shell::cmd;
    struct Window {
        int command;
        const char* helpTopic;
        bool fileData;  // false: the reference tables and the batch over a folder
    };
    static constexpr Window kWindows[] = {
        {cmd::kStartValues, "", true},  {cmd::kControlLinks, "", true},
        {cmd::kOutputs, "", true},      {cmd::kManualAlarms, "", true},
        {cmd::kTimeProgram, "", true},  {cmd::kSummerTime, "", true},
        {cmd::kInfoTexts, "", true},    {cmd::kTexts, "", true},
        {cmd::kIdentifiers, "", false}, {cmd::kErrorCodes, "", false},
        {cmd::kSummerBatch, "", false}, {cmd::kCompare, "Dateivergleich.html", true},
        {win::kGroupTable, "", true},   {win::kDetectorOverview, "", true},
    };
    for (const Window& w : kWindows) {
        const int id = w.command;
        r.Register({.command = id,
                    .helpTopic = w.helpTopic,
                    .make = [id](const WindowContext& c) { return c.hosts.data->Make(id, c); },
                    .fileData = w.fileData});
    }
}

}  // namespace merlux
