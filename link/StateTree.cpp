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
    for (const Skeleton& s : kSkeleton) {
        StateCategory c;
        c.key = s.key;
        c.parentKey = s.parent;
        c.icon = s.icon;
        c.captionText = s.text;
        // Leaf categories show their count from the start; top nodes only their name.
        c.text = c.parentKey.empty() ? LangText(s.text) : LangText(s.text) + "(0)";
        categories_.push_back(std::move(c));
    }
}

StateCategory* StateTree::Get(const std::string& category) {
    for (auto& c : categories_) {
        if (c.key == category) return &c;
    }
    return nullptr;
}

const StateCategory* StateTree::Find(const std::string& category) const {
    for (const auto& c : categories_) {
        if (c.key == category) return &c;
    }
    return nullptr;
}

bool StateTree::Add(const std::string& category, const std::string& key, const std::string& text,
                    int icon) {
    StateCategory* c = Get(category);
    if (!c) return false;
    auto& e = c->entries;
    if (std::any_of(e.begin(), e.end(), [&](const StateEntry& x) { return x.key == key; })) {
        return false;
    }
    auto at =
        std::upper_bound(e.begin(), e.end(), text,
                         [](const std::string& t, const StateEntry& x) { return t < x.text; });
    e.insert(at, StateEntry{key, text, icon});
    return true;
}

bool StateTree::Remove(const std::string& category, const std::string& key) {
    StateCategory* c = Get(category);
    if (!c) return false;
    return std::erase_if(c->entries, [&](const StateEntry& x) { return x.key == key; }) > 0;
}

bool StateTree::SetCaption(const std::string& category, const std::string& text) {
    StateCategory* c = Get(category);
    if (!c || c->text == text) return false;
    c->text = text;
    return true;
}

size_t StateTree::Count(const std::string& category) const {
    const StateCategory* c = Find(category);
    return c ? c->entries.size() : 0;
}

bool StateTree::Contains(const std::string& category, const std::string& key) const {
    const StateCategory* c = Find(category);
    return c && std::any_of(c->entries.begin(), c->entries.end(),
                            [&](const StateEntry& x) { return x.key == key; });
}

}  // namespace merlux::link
