// `OpenProgrammingFile`: reads a programming file and decodes it, region by region, into a
// new Installation. A rejected file yields no model but says which of the caller's tables
// the load had already reset, so the caller can leave its previous model as a real load
// would have left it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "model/Installation.h"

namespace merlux {

constexpr int kFileErrorText = 85;  // LangText: the programming file could not be read

// The tables a load resets before it can fail; a failed load leaves them reset.
enum ResetTable : uint32_t {
    kResetBuildUp = 1u << 0,   // `PanelBuildUp` (owned by the service layer)
    kResetOutputs = 1u << 1,   // outputs and element outputs
    kResetControls = 1u << 2,  // control and alarm device tables
    kResetLinks = 1u << 3,     // control links
    kResetElements = 1u << 4,  // places, lines, elements, type counters
    kResetGroups = 1u << 5,    // group tables and the group tree
    kResetInstallationTree = 1u << 6,
    kResetDetectorList = 1u << 7,
};

enum class LoadStage {
    Read,     // the file could not be opened or read
    Version,  // byte 2 is 0: no valid programming
    Decode,   // a value out of range while decoding (line counts beyond the element regions)
};

struct LoadFailure {
    int textNumber = kFileErrorText;
    LoadStage stage = LoadStage::Read;
    std::string reason;  // what was wrong, for the command line and the tests (German)
    uint32_t reset = 0;  // ResetTable bits
    // The loader had already written `LastFile` (failures while decoding come after it).
    bool lastFileSet = false;
    std::string Message() const;  // LangText(textNumber)
};

struct LoadResult {
    std::optional<Installation> installation;  // set on success
    std::optional<LoadFailure> failure;        // set on failure
    bool Ok() const { return installation.has_value(); }
};

struct LoadContext {
    // `PanelType` of the previous file: a panel type byte other than 0 and 1 keeps it
    // ("" before the first file).
    std::string previousPanelType;
};

// Reads the file (at most its first 250000 bytes) and decodes it.
LoadResult OpenProgrammingFile(const std::filesystem::path& path, const LoadContext& context = {});
// Decodes bytes already in memory (the fuzzer and the tests); `path` is only recorded.
LoadResult OpenProgrammingImage(std::span<const uint8_t> bytes, const LoadContext& context = {},
                                const std::filesystem::path& path = {});

// What the caller's model looks like after a failed load: `previous` with the tables the
// load reset emptied (headers, manual alarms and the rest keep the previous file's values).
Installation ApplyFailedLoad(const Installation& previous, const LoadFailure& failure);

}  // namespace merlux
