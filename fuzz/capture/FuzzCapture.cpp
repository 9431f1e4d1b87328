// Link captures come from other machines and other tools: the reader must stay inside the
// data whatever the blocks claim, and what it reads must replay without harm.
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/CaptureFile.h"
#include "link/Installation.h"
#include "link/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = merlux::link::ReadCapture(std::span<const uint8_t>(data, size));
    if (result.records.empty() || result.records.size() > 2000) return 0;
    static merlux::link::FixedInstallation facts;
    merlux::link::Replayer replayer(facts);
    replayer.Run(result.records);
    return 0;
}
