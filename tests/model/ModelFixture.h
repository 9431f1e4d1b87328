// Shared helpers of the model tests: a language table whose text n reads "[n]" (so a test
// sees which numbered text a decoder chose), and images built from small descriptions.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/LangText.h"
#include "model/ProgrammingFile.h"
#include "tests/support/LangTextsGuard.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux::testing {

inline void UseNumberedTexts() {
    for (int n = 0; n < kLangTextCount; ++n) LangTexts().Set(n, "[" + std::to_string(n) + "]");
    // The relay-board and element-output texts must read as the panel's names do.
    for (int j = 1; j <= 7; ++j) LangTexts().Set(883 + j, "Relaispl. " + std::to_string(j) + " ");
    LangTexts().Set(882, "Ausgang Platz");
    for (int k = 1; k <= 12; ++k) LangTexts().Set(891 + k, "Ausgang Platz " + std::to_string(k));
}

// A Volmar 3000 baseline with the keys of `extra` added or replaced.
inline nlohmann::json Describe(const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json d = {{"version", 1}, {"panelType", 1}, {"groupBase", 1}};
    for (const auto& [k, v] : extra.items()) d[k] = v;
    return d;
}

inline std::vector<uint8_t> Build(const nlohmann::json& extra = nlohmann::json::object()) {
    return bigbuilder::BuildImage(Describe(extra));
}

inline Installation Load(const std::vector<uint8_t>& bytes, std::string previousPanelType = "") {
    LoadResult r = OpenProgrammingImage(bytes, LoadContext{std::move(previousPanelType)});
    if (!r.Ok()) throw std::runtime_error("load failed: " + r.failure->reason);
    return std::move(*r.installation);
}

inline Installation LoadDescribed(const nlohmann::json& extra) { return Load(Build(extra)); }

}  // namespace merlux::testing
