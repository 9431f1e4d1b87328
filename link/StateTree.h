// The state overview tree: five top nodes with their fixed leaf categories, and keyed
// entries under the categories, kept sorted by text. A key is unique within its category;
// the same key may stand in two categories (a disabled and an activated alarm device).
// Every look-up by category or key goes through an index and a binary search, so a storm
// of live events costs the same per event with 100 entries as with 3000.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace merlux::link {

struct StateEntry {
    std::string key;
    std::string text;
    int icon = 0;
};

struct StateCategory {
    std::string key;
    std::string parentKey;  // empty for a top node
    std::string text;       // caption
    int icon = 0;
    int captionText = 0;              // LangText of the skeleton caption
    std::vector<StateEntry> entries;  // sorted by text
};

class StateTree {
  public:
    // All nodes removed, then the fixed categories with their captions LangText n + "(0)".
    void BuildSkeleton();

    // Adds under `category`; false (and nothing changes) when the key is there already or
    // the category does not exist.
    bool Add(const std::string& category, const std::string& key, const std::string& text,
             int icon);
    // Removes by key; false when there is none.
    bool Remove(const std::string& category, const std::string& key);
    // Sets a caption; returns false when unchanged.
    bool SetCaption(const std::string& category, const std::string& text);

    const StateCategory* Find(const std::string& category) const;
    size_t Count(const std::string& category) const;
    bool Contains(const std::string& category, const std::string& key) const;
    // The entry's position among its category's entries (its row under the category).
    std::optional<size_t> IndexOf(const std::string& category, const std::string& key) const;
    const std::vector<StateCategory>& Categories() const { return categories_; }

  private:
    // A category's position in categories_, or -1.
    int CategoryIndex(const std::string& category) const;
    // Where `key` stands in category `c`'s entries, or nullopt.
    std::optional<size_t> Locate(size_t c, const std::string& key) const;

    std::vector<StateCategory> categories_;
    std::unordered_map<std::string, size_t> categoryIndex_;
    // Per category (parallel to categories_): an entry's text by its key.
    std::vector<std::unordered_map<std::string, std::string>> textByKey_;
};

// Category keys.
namespace category {
inline constexpr const char* kGroups = "Meldergruppen";
inline constexpr const char* kGroupDisablements = "Abschaltungen";
inline constexpr const char* kGroupInspections = "Inspektion";
inline constexpr const char* kElements = "Elemente";
inline constexpr const char* kElementDisablements = "AbschaltungenE";
inline constexpr const char* kElementFaults = "StörungenE";
inline constexpr const char* kElementInspections = "InspektionES";
inline constexpr const char* kInspectionAlarms = "InspektionEA";
inline constexpr const char* kFires = "FeuerE";
inline constexpr const char* kControls = "Steuerungen";
inline constexpr const char* kControlDisablements = "AbschaltungenS";
inline constexpr const char* kControlActivations = "AuslösungenS";
inline constexpr const char* kAlarms = "Alarmierungen";
inline constexpr const char* kAlarmDisablements = "AbschaltungenA";
inline constexpr const char* kAlarmActivations = "AuslösungenA";
inline constexpr const char* kOther = "Sonstige";
inline constexpr const char* kOtherDisablements = "AbschaltungenSonst";
inline constexpr const char* kOtherFaults = "StörungenSonst";
}  // namespace category

}  // namespace merlux::link
