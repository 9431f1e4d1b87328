// The example-file builder: writes a programming file from a readable JSON description.
// The examples are built with it, and the tests build their small fixtures with it: a
// baseline description plus the patches a case needs.
//
// Description (every key optional; numbers are the stored values unless noted):
//   "version": byte 2 (default 1)           "panelType": byte 245898 (default 1)
//   "groupBase": first group number         "controlBase", "alarmBase": `ControlBase`
//   "installationName": text (UTF-8)        and `AlarmBase` (stored word = value + 1)
//   "places": [{"place": p, "type": t, "lines": [{"kind": k, "count": n (overrides),
//       "elements": [{"type", "text", "group" (stored index), "number", "paramA", "paramB"}],
//       "generate": {"count", "types": [..cycled..], "text": "Raum {pos}", "firstGroup",
//                    "perGroup"}}]}]
//     (an element without "number" gets the next number of its group)
//   "groups": [{"index": record, "group": byte 0 (default index), "elements" (default: the
//       elements naming it), "flags", "kind", "value4", "value5", "flags2", "option",
//       "value8", "text"}],  "generateGroups": {"count", "text"}
//   "controls", "alarms": [{"index", "text"}]
//   "links": [{"number", "kind", "detail", "delay", "delay2", "source", "source2",
//       "targetKind", "target", "mode", "extra"}]   "generateLinks": {"count"}
//   "outputs": [{"type", "number", "r3", "sourceKind", "source", "mode", "pulse",
//       "option8", "option9", "r11", "r13", "option14", "option15"}]
//       (written in order from record 1)        "generateOutputs": {"count"}
//   "manualAlarms": [{"index", "number", "text" (Windows-1252)}]
//   "infoTexts": [8 texts]   "timeProgram": [{"hour", "minute", "day"}] (255 ends it)
//   "summerTime": {"firstYear": y}   (ten years, last Sunday of March to October)
//   "patches": [{"offset", "bytes": [...], "note"}]   (applied last)
// Texts are UTF-8, written in code page 850 and padded with blanks to their field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace merlux::bigbuilder {

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The 250000 bytes described. Throws BuildError on a description that cannot be written
// (a value out of its byte, more elements than the regions hold, bad JSON).
std::vector<uint8_t> BuildImage(const nlohmann::json& description);
std::vector<uint8_t> BuildImageFromText(std::string_view jsonText);
std::vector<uint8_t> BuildImageFromFile(const std::string& path);

// Fixture helpers over a built image.
void Patch(std::vector<uint8_t>& image, size_t offset, std::initializer_list<uint8_t> bytes);
void PatchWord(std::vector<uint8_t>& image, size_t offset, uint16_t value);  // big-endian
// `utf8` in code page 850, padded with `pad` to `length` bytes (cut when longer).
void PatchOemText(std::vector<uint8_t>& image, size_t offset, std::string_view utf8, size_t length,
                  char pad = ' ');

// Summer-table bytes (ten records of six bytes) from `firstYear`.
std::vector<uint8_t> SummerBytes(int firstYear);

}  // namespace merlux::bigbuilder
