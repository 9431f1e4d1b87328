/*
 * Builds and maintains the state tree. BuildSkeleton lays out the fixed categories in display
 * order, with an index from category key to position. Each category pairs a hash map from entry
 * key to its sort position (text plus arrival number) with an order-statistics tree that holds the
 * entries by that position, and Add and Remove keep the two in step. Before BuildSkeleton runs,
 * every category look-up fails, so Add and Remove return false.
 */
#include "link/StateTree.h"

#include "base/LangText.h"

namespace merlux::link {
namespace {

// One row of the fixed layout: category key, parent key (empty for a top node), caption text
// number and icon.
struct Skeleton {
    const char* key;
    const char* parent;
    int text;
    int icon;
};

// In the order the tree shows them.
constexpr Skeleton kSkeleton[] = {
    {category::kGroups, "", 585, 35},
    {category::kGroupDisablements, category::kGroups, 586, 36},
    {category::kGroupInspections, category::kGroups, 587, 41},
    {category::kElements, "", 588, 43},
    {category::kElementDisablements, category::kElements, 589, 36},
    {category::kElementFaults, category::kElements, 590, 44},
    {category::kElementInspections, category::kElements, 591, 41},
    {category::kInspectionAlarms, category::kElements, 592, 41},
    {category::kFires, category::kElements, 593, 42},
    {category::kControls, "", 594, 36},
    {category::kControlDisablements, category::kControls, 595, 36},
    {category::kControlActivations, category::kControls, 596, 42},
    {category::kAlarms, "", 597, 36},
    {category::kAlarmDisablements, category::kAlarms, 598, 36},
    {category::kAlarmActivations, category::kAlarms, 599, 42},
    {category::kOther, "", 600, 25},
    {category::kOtherDisablements, category::kOther, 601, 36},
    {category::kOtherFaults, category::kOther, 602, 44},
};

}  // namespace

void StateTree::BuildSkeleton() {
    categories_.clear();
    categoryIndex_.clear();
    orderByKey_.clear();
    for (const Skeleton& s : kSkeleton) {
        StateCategory c;
        c.key = s.key;
        c.parentKey = s.parent;
        c.icon = s.icon;
        c.captionText = s.text;
        // Leaf categories show their count from the start; top nodes only their name.
        c.text = c.parentKey.empty() ? LangText(s.text) : LangText(s.text) + "(0)";
        categoryIndex_.emplace(c.key, categories_.size());
        categories_.push_back(std::move(c));
    }
    // The per-key maps are sized after the loop so that each index c addresses both categories_
    // and orderByKey_.
    orderByKey_.resize(categories_.size());
}

int StateTree::CategoryIndex(const std::string& category) const {
    const auto it = categoryIndex_.find(category);
    return it == categoryIndex_.end() ? -1 : static_cast<int>(it->second);
}

std::optional<size_t> StateTree::Locate(size_t c, const std::string& key) const {
    const auto known = orderByKey_[c].find(key);
    if (known == orderByKey_[c].end()) return std::nullopt;
    // order_of_key counts the entries sorting before the stored position, which is the row. With
    // texts "A" and "B" present, "B" gives 1.
    return categories_[c].entries.tree_.order_of_key(known->second);
}

const StateCategory* StateTree::Find(const std::string& category) const {
    const int c = CategoryIndex(category);
    return c < 0 ? nullptr : &categories_[static_cast<size_t>(c)];
}

bool StateTree::Add(const std::string& category, const std::string& key, const std::string& text,
                    int icon) {
    const int c = CategoryIndex(category);
    if (c < 0) return false;
    const auto ci = static_cast<size_t>(c);
    // try_emplace inserts only for a new key, so a duplicate leaves both the map and the tree
    // untouched. Two entries with text "X" arriving as 4 and 5 keep that order.
    const auto [at, added] = orderByKey_[ci].try_emplace(key, StateEntryOrder{text, arrivals_});
    if (!added) return false;
    // Advanced only on success, so rejected adds consume no arrival number.
    ++arrivals_;
    categories_[ci].entries.tree_.insert({at->second, StateEntry{key, text, icon}});
    return true;
}

bool StateTree::Remove(const std::string& category, const std::string& key) {
    const int c = CategoryIndex(category);
    if (c < 0) return false;
    const auto ci = static_cast<size_t>(c);
    const auto known = orderByKey_[ci].find(key);
    if (known == orderByKey_[ci].end()) return false;
    // The tree entry is erased by the stored position first, because that position lives in the
    // map entry erased next.
    categories_[ci].entries.tree_.erase(known->second);
    orderByKey_[ci].erase(known);
    return true;
}

bool StateTree::SetCaption(const std::string& category, const std::string& text) {
    const int c = CategoryIndex(category);
    // An unknown category and an unchanged text both return false without writing anything.
    if (c < 0 || categories_[static_cast<size_t>(c)].text == text) return false;
    categories_[static_cast<size_t>(c)].text = text;
    return true;
}

size_t StateTree::Count(const std::string& category) const {
    const StateCategory* c = Find(category);
    return c ? c->entries.size() : 0;
}

bool StateTree::Contains(const std::string& category, const std::string& key) const {
    const int c = CategoryIndex(category);
    // Answers from the key map alone, without touching the tree.
    return c >= 0 && orderByKey_[static_cast<size_t>(c)].contains(key);
}

std::optional<size_t> StateTree::IndexOf(const std::string& category,
                                         const std::string& key) const {
    const int c = CategoryIndex(category);
    // An unknown category and an unknown key both yield nullopt.
    return c < 0 ? std::nullopt : Locate(static_cast<size_t>(c), key);
}

}  // namespace merlux::link
