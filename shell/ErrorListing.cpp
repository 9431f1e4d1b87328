/*
 * Holds the error-listing panel's fixed code rows and list entries, and turns one listing line's
 * fields into a tree node key. DecodeConnection turns the first special byte into a connection
 * number, and ErrorListingNodeKey joins that number with the line computer and the second byte.
 */
#include "shell/ErrorListing.h"

#include "base/Hex.h"

namespace merlux::shell {

const std::vector<ErrorListingCode>& ErrorListingCodes() {
    // A function-local static built on the first call, so the returned reference and the pointers
    // FindErrorListingCode hands out stay valid for the rest of the run.
    static const std::vector<ErrorListingCode> kRows = {
        {1, "00209", 1151, 1156, 1157, 1156, 1157}, {2, "00210", 1152, 1170, 1159, 1169, 1159},
        {3, "00211", 1153, 1156, 1157, 1156, 1157}, {4, "00219", 1154, 1158, 1165, 1166, 1167},
        {5, "00220", 1154, 1158, 1161, 1168, 1163}, {6, "00221", 1154, 1160, 1162, 1160, 1164},
        {7, "00222", 1155, 1158, 1161, 1158, 1163}, {8, "00223", 1155, 1160, 1162, 1160, 1164},
        {9, "00224", 1155, 1158, 1161, 1158, 1163}, {10, "00225", 1155, 1160, 1162, 1160, 1164},
    };
    return kRows;
}

const ErrorListingCode* FindErrorListingCode(int value) {
    // A linear scan over the ten rows; any value outside 1 to 10 gives nullptr.
    for (const auto& r : ErrorListingCodes()) {
        if (r.value == value) return &r;
    }
    return nullptr;
}

std::vector<std::string> LineComputerEntries() {
    std::vector<std::string> e;
    // Twelve entries, where list index k holds the value k+1.
    for (int v = 1; v <= 12; ++v) e.push_back(ByteToHex(static_cast<uint8_t>(v)) + "h");
    return e;
}

std::vector<std::string> SpezEntries() {
    std::vector<std::string> e;
    // 256 entries, where the list index equals the byte value.
    for (int v = 0; v <= 0xFF; ++v) e.push_back(ByteToHex(static_cast<uint8_t>(v)) + "h");
    return e;
}

int DecodeConnection(int errorCodeValue, int spec1) {
    if (errorCodeValue == 5) {  // 00220
        // Only code value 5 remaps the byte: 0x83 gives 3, while 0x85 falls through and gives 133.
        if (spec1 == 0x81 || spec1 == 0x82) return 1;
        if (spec1 == 0x83 || spec1 == 0x84) return 3;
    }
    // 00219's entries 01h..04h give 1..4: the byte's own value, as in every other case.
    return spec1;
}

// The numbers are decimal without padding, e.g. (3, 1, 17) gives "Platz3AS1EL17".
std::string ErrorListingNodeKey(int lineComputer, int connection, int spec2) {
    return "Platz" + std::to_string(lineComputer) + "AS" + std::to_string(connection) + "EL" +
           std::to_string(spec2);
}

}  // namespace merlux::shell
