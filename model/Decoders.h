// The region decoders the loader runs in order, and the value tables behind their texts.
// Each fills its part of an Installation from the image; the loader calls them and the
// tests call them one at a time.
#pragma once

#include <string>

#include "model/Installation.h"
#include "model/ProgImage.h"

namespace merlux {

// Header: version, bases, panel type (keeping `previousPanelType` for other bytes),
// installation name, XML language index.
HeaderValues DecodeHeader(const ProgImage& image, const std::string& previousPanelType);

// Places and lines of the places the panel type reads.
void DecodePlacesAndLines(const ProgImage& image, Installation& m);
// Total element records the line counts ask for.
int RequestedElements(const Installation& m);
// Elements, type counters, element total, ungrouped count. Call only when
// RequestedElements(m) <= kMaxElements and every line count is at most 128.
void DecodeElements(const ProgImage& image, Installation& m);
void DecodeGroups(const ProgImage& image, Installation& m);
void ReadControlLinks(const ProgImage& image, Installation& m);
void ReadOutputs(const ProgImage& image, Installation& m);
// Needs the outputs read.
void ReadControlTexts(const ProgImage& image, Installation& m);
void ReadManualAlarms(const ProgImage& image, Installation& m);
void ReadInfoTexts(const ProgImage& image, Installation& m);
void ReadTimeProgram(const ProgImage& image, Installation& m);
// `BuildDetectorList`: fills m.detectorList from the elements and the group table.
void BuildDetectorList(Installation& m);

// Value tables.
std::string DelayText(int index);         // 0 -> "0 sec." ... 57 -> "60 min."; "" from 58
std::string GroupFlagText(int value);     // group columns 3 and 7
std::string WeekdayText(int code);        // "Mo" ... "Mo-Fr"; "" beyond 8
std::string PulsePatternText(int value);  // "0,5/0,5" ... ; "" beyond 3
// Output name (V33) from R1 and R2.
std::string OutputName(int r1, int r2);

// Element-output connection of R3 on place p's lines: connection name ("AS 1", "AS 1-2",
// ...) and position text, as the output view shows them.
struct OutputConnection {
    std::string name;
    std::string position;
};
OutputConnection ElementOutputConnection(const Installation& m, int place, int r3);

}  // namespace merlux
