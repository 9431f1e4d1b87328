// Saving the records: the event memory, the captures, the filter result and the logs as
// RTF, the event memory and the expert capture also as PDF in the event-text layout.
// Each writer builds the whole file in memory and one place writes it, so a failed save
// leaves no half-written file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace merlux::service {

struct RecordPdfOptions {
    std::string versionText;        // major.minor.revision
    std::string dateText;           // today
    std::vector<uint8_t> logoBmp;   // the configured logo as a bitmap; empty: none
    bool splitAtLineFeeds = false;  // the expert capture's lines
};

// Empty on success, otherwise a readable reason.
std::string SaveRecordRtf(const std::string& path, const std::string& utf8Text,
                          bool monospace = false);
std::string SaveRecordPdf(const std::string& path, const std::string& utf8Text,
                          const RecordPdfOptions& options);

}  // namespace merlux::service
