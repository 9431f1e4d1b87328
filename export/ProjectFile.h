// ReadProjectFile: the successor configuration tool's project file (".pjd") read into a
// project model for the project view. The reader is bounded everywhere: it stops quietly
// at the end of the bytes, and a section it cannot find stays empty.
//
// Layout relied on: little-endian numbers; texts stored as UTF-16LE of which every
// non-zero byte is kept as one character (in history, panel, group and area texts 255
// is dropped too), so only Latin characters read correctly. Section markers are the
// byte pair at offsets 5 and 6 wherever it occurs, the header's own occurrence being
// marker 0.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace merlux {

struct PjdHistoryEntry {
    int number = 0;           // 1-based
    std::string description;  // line breaks become blanks
    std::string author;
    uint32_t storedTime = 0;  // seconds since 1 January 1970
    std::string timeText;     // shown in Central European time: dd.mm.yyyy hh:mm:ss
    std::string version;      // "major.minor"
};

struct PjdUser {
    uint32_t number = 0;  // 24-bit
    int flag = 0;         // byte +4
    std::string name;
};

struct PjdGroup {
    int number = 0;  // 1 to 241 within its panel
    std::string name;
    std::array<int, 5> values{};
};

struct PjdPanel {
    int number = 0;               // field 1
    std::array<int, 5> fields{};  // fields 1 to 5
    std::string name;
    int groupCount = -1;           // from the panel's group block head; -1 = not found
    std::vector<PjdGroup> groups;  // the block's 241 records, when found
    std::string com1Text;
};

struct PjdArea {
    int number = 0;  // 1-based
    std::string name;
    std::array<int, 3> values{};
};

// A process node: a record of the section between markers 6 and 7 (after the panels in
// the file's reading order), from the first 254, 255 pair on; every such pair starts a
// record: node number (+7), node type (+8), name length n (+12), name (+13, 2n bytes).
struct PjdProcessNode {
    int number = 0;
    int type = 0;
    std::string name;
};

struct PjdElementRecord {
    size_t offset = 0;           // in the file
    std::vector<uint8_t> bytes;  // one whole record; its fields are not interpreted
};

struct ProjectModel {
    bool hasHeader = false;  // the file held the header's fixed part
    int formatVersion = 0;
    int revision = 0;
    int panelCount = 0;  // stored count minus 1
    std::string projectName;
    uint32_t createdSeconds = 0;  // seconds since 1 January 1992
    std::string createdText;      // dd.mm.yyyy hh:mm:ss
    std::vector<PjdHistoryEntry> history;
    std::string templateName;
    std::vector<size_t> markers;  // P(0), P(1), ...
    std::vector<PjdUser> users;
    int networkKind = 0;  // 2 QX-Linkra, 1 QM-Netzwerk, else none
    std::vector<PjdPanel> panels;
    std::vector<PjdArea> areas;
    std::vector<PjdProcessNode> processNodes;
    int elementRecordLength = 0;  // 0 when the version has no element records
    std::vector<PjdElementRecord> elements;
};

// Seconds since 1970 shown in Central European time: +2 hours from the last Sunday of
// March 03:00 up to (not including) the last Sunday of October 02:00, else +1 hour.
std::string CentralEuropeanTimeText(uint32_t secondsSince1970);

ProjectModel ReadProjectFile(std::span<const uint8_t> bytes);

struct ProjectFileResult {
    std::optional<ProjectModel> model;
    std::string error;  // when the file cannot be read
};
ProjectFileResult ReadProjectFile(const std::filesystem::path& path);

// The project model as JSON (UTF-8); the keys are listed in README.md ("Exports").
std::string ProjectModelToJson(const ProjectModel& model);

}  // namespace merlux
