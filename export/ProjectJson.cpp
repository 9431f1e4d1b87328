// The project model as JSON for merlux-cli and scripts. Object keys keep a fixed order so
// that outputs can be compared as text.
#include <cstdio>
#include <string>

#include "base/CodePage.h"
#include "base/Text.h"
#include "export/ProjectFile.h"

namespace merlux {

namespace {

// Every text value in the output goes through this wrapper around JsonString.
std::string Str(const std::string& utf8) { return JsonString(utf8); }

template <typename T>
std::string Numbers(const T& values) {
    // Comma-joined numbers in brackets with no spaces: the values 1, 2, 3 give "[1,2,3]", and an
    // empty container gives "[]".
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

// Two uppercase hex digits per byte, high nibble first, with no separator: the bytes 0x0A, 0xFF
// give "0AFF".
std::string HexBytes(const std::vector<uint8_t>& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

// Joins `items` as a JSON array, one item a line at the given indent.
template <typename T, typename F>
std::string Array(const std::vector<T>& items, const std::string& indent, F one) {
    // An empty list stays on the key's line as "[]". Otherwise each item is indented two spaces
    // past indent and followed by a comma, except the last, and the closing bracket sits at
    // indent.
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i) {
        out += indent + "  " + one(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    }
    return out + indent + "]";
}

}  // namespace

std::string ProjectModelToJson(const ProjectModel& m) {
    std::string o = "{\n";
    // Each field ends with a comma and a line break, except the one passed with last = true, which
    // only the final key, elements, uses.
    auto field = [&o](const std::string& key, const std::string& value, bool last = false) {
        o += "  \"" + key + "\": " + value + (last ? "\n" : ",\n");
    };
    field("formatVersion", std::to_string(m.formatVersion));
    field("revision", std::to_string(m.revision));
    field("panelCount", std::to_string(m.panelCount));
    field("projectName", Str(m.projectName));
    field("created", Str(m.createdText));
    field("template", Str(m.templateName));
    field("history", Array(m.history, "  ", [](const PjdHistoryEntry& e) {
              return "{\"number\": " + std::to_string(e.number) +
                     ", \"description\": " + Str(e.description) + ", \"author\": " + Str(e.author) +
                     ", \"time\": " + Str(e.timeText) + ", \"version\": " + Str(e.version) + "}";
          }));
    // User keys come in the order flag, name, number, unlike the other records.
    field("users", Array(m.users, "  ", [](const PjdUser& u) {
              return "{\"flag\": " + std::to_string(u.flag) + ", \"name\": " + Str(u.name) +
                     ", \"number\": " + std::to_string(u.number) + "}";
          }));
    field("networkKind", std::to_string(m.networkKind));
    field("panels", Array(m.panels, "  ", [](const PjdPanel& p) {
              // Groups with empty names are left out; the rest keep their numbers from 1 to 241,
              // so gaps show which ones were skipped.
              std::vector<PjdGroup> named;
              for (const auto& g : p.groups) {
                  if (!g.name.empty()) named.push_back(g);
              }
              return "{\"number\": " + std::to_string(p.number) + ", \"name\": " + Str(p.name) +
                     ", \"fields\": " + Numbers(p.fields) +
                     ", \"groupCount\": " + std::to_string(p.groupCount) +
                     ", \"com1\": " + Str(p.com1Text) + ", \"groups\": " +
                     Array(named, "    ",
                           [](const PjdGroup& g) {
                               return "{\"number\": " + std::to_string(g.number) +
                                      ", \"name\": " + Str(g.name) +
                                      ", \"values\": " + Numbers(g.values) + "}";
                           }) +
                     "}";
          }));
    field("areas", Array(m.areas, "  ", [](const PjdArea& a) {
              return "{\"number\": " + std::to_string(a.number) + ", \"name\": " + Str(a.name) +
                     ", \"values\": " + Numbers(a.values) + "}";
          }));
    field("processNodes", Array(m.processNodes, "  ", [](const PjdProcessNode& n) {
              return "{\"number\": " + std::to_string(n.number) +
                     ", \"type\": " + std::to_string(n.type) + ", \"name\": " + Str(n.name) + "}";
          }));
    field("elementRecordLength", std::to_string(m.elementRecordLength));
    // Element records are written as their file offset and their raw bytes in hex, since their
    // fields are not interpreted.
    field("elements",
          Array(m.elements, "  ",
                [](const PjdElementRecord& e) {
                    return "{\"offset\": " + std::to_string(e.offset) + ", \"bytes\": \"" +
                           HexBytes(e.bytes) + "\"}";
                }),
          true);
    // The document ends with a line break after the closing brace.
    return o + "}\n";
}

}  // namespace merlux
