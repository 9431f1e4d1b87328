#include "link/StateTree.h"

#include <algorithm>

#include "base/LangText.h"

namespace merlux::link {
namespace {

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
    textByKey_.clear();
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
    textByKey_.resize(categories_.size());
}

int StateTree::CategoryIndex(const std::string& category) const {
    const auto it = categoryIndex_.find(category);
    return it == categoryIndex_.end() ? -1 : static_cast<int>(it->second);
}

std::optional<size_t> StateTree::Locate(size_t c, const std::string& key) const {
    const auto known = textByKey_[c].find(key);
    if (known == textByKey_[c].end()) return std::nullopt;
    // Entries are sorted by text: only the run of equal texts needs a look at the keys.
    const auto& e = categories_[c].entries;
    auto at =
        std::lower_bound(e.begin(), e.end(), known->second,
                         [](const StateEntry& x, const std::string& t) { return x.text < t; });
    for (; at != e.end() && at->text == known->second; ++at) {
        if (at->key == key) return static_cast<size_t>(at - e.begin());
    }
    return std::nullopt;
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
    if (!textByKey_[ci].emplace(key, text).second) return false;
    auto& e = categories_[ci].entries;
    auto at =
        std::upper_bound(e.begin(), e.end(), text,
                         [](const std::string& t, const StateEntry& x) { return t < x.text; });
    e.insert(at, StateEntry{key, text, icon});
    return true;
}

bool StateTree::Remove(const std::string& category, const std::string& key) {
    const int c = CategoryIndex(category);
    if (c < 0) return false;
    const auto ci = static_cast<size_t>(c);
    const std::optional<size_t> at = Locate(ci, key);
    if (!at) return false;
    auto& e = categories_[ci].entries;
    e.erase(e.begin() + static_cast<std::ptrdiff_t>(*at));
    textByKey_[ci].erase(key);
    return true;
}

bool StateTree::SetCaption(const std::string& category, const std::string& text) {
    const int c = CategoryIndex(category);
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
    return c >= 0 && textByKey_[static_cast<size_t>(c)].contains(key);
}

std::optional<size_t> StateTree::IndexOf(const std::string& category,
                                         const std::string& key) const {
    const int c = CategoryIndex(category);
    return c < 0 ? std::nullopt : Locate(static_cast<size_t>(c), key);
}

}  // namespace merlux::link
