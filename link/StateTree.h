// The state overview tree: five top nodes with their fixed leaf categories, and keyed
// entries under the categories, kept sorted by text. A key is unique within its category;
// the same key may stand in two categories (a disabled and an activated alarm device).
// Every look-up, insertion and removal goes through an index in logarithmic time (no entry
// ever shifts), so a storm of live events costs the same per event with 100 entries
// standing as with 3000.
#pragma once

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace merlux::link {

struct StateEntry {
    std::string key;
    std::string text;
    int icon = 0;
};

// Where an entry stands: by text, equal texts in the order they came.
struct StateEntryOrder {
    std::string text;
    uint64_t arrival = 0;
    auto operator<=>(const StateEntryOrder&) const = default;
};

// A category's entries in the order the tree shows them, as an order-statistics tree: an
// entry's row and the entry at a row are found in logarithmic time.
class StateEntries {
    using Tree =
        __gnu_pbds::tree<StateEntryOrder, StateEntry, std::less<StateEntryOrder>,
                         __gnu_pbds::rb_tree_tag, __gnu_pbds::tree_order_statistics_node_update>;

  public:
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StateEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const StateEntry*;
        using reference = const StateEntry&;
        const_iterator() = default;
        reference operator*() const { return at_->second; }
        pointer operator->() const { return &at_->second; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

      private:
        friend class StateEntries;
        explicit const_iterator(Tree::const_iterator at) : at_(at) {}
        Tree::const_iterator at_;
    };

    size_t size() const { return tree_.size(); }
    bool empty() const { return tree_.empty(); }
    const_iterator begin() const { return const_iterator(tree_.begin()); }
    const_iterator end() const { return const_iterator(tree_.end()); }
    // The entry at a row (row < size()).
    const StateEntry& operator[](size_t row) const { return tree_.find_by_order(row)->second; }

  private:
    friend class StateTree;
    Tree tree_;
};

struct StateCategory {
    std::string key;
    std::string parentKey;  // empty for a top node
    std::string text;       // caption
    int icon = 0;
    int captionText = 0;  // LangText of the skeleton caption
    StateEntries entries;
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
    // Per category (parallel to categories_): where an entry stands, by its key.
    std::vector<std::unordered_map<std::string, StateEntryOrder>> orderByKey_;
    // Counts additions, so equal texts keep the order they came in.
    uint64_t arrivals_ = 0;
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
