// The options the event-text layout tests write with: a fixed version and date.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "doc/EventTextPdf.h"

namespace merlux::doc::test {

inline EventTextPdfOptions Options(std::vector<uint8_t> logo = {}) {
    EventTextPdfOptions o;
    o.VersionText = "4.0.4";
    o.DateText = "02.01.2026";
    o.LogoBmp = std::move(logo);
    return o;
}

}  // namespace merlux::doc::test
