/*
 * Holds the ribbon's layout as one static table and answers command lookups and precondition
 * checks from it. RibbonLayout builds the five tabs once. FindCommand searches that table and
 * returns a pointer into it. CheckCommand compares the found command's Precondition with the
 * caller's ShellState and returns whether to run, show a message or show the notice.
 */
#include "shell/Ribbon.h"

namespace merlux::shell {

const std::vector<RibbonTab>& RibbonLayout() {
    using P = Precondition;
    // Each command entry is {id, caption text, precondition}, and a group caption of 0 means an
    // unnamed group. The order of tabs, groups and commands is the order the ribbon shows.
    static const std::vector<RibbonTab> kTabs = {
        {4,
         {{0,
           {{3, 8, P::None},
            {4, 9, P::FileLoaded},
            {5, 10, P::FileLoaded},
            {6, 11, P::FileLoaded},
            {35, 12, P::FileLoaded},
            {40, 1243, P::FileLoaded},  // the file comparison, beside the exports
            {2, 13, P::None},
            {28, 0, P::LastFileKnown}}}}},
        {5,
         {{14,
           {{7, 16, P::FileLoaded},
            {8, 17, P::FileLoaded},
            {9, 18, P::FileLoaded},
            {10, 19, P::FileLoaded},
            {11, 20, P::FileLoaded},
            {12, 21, P::FileLoaded},
            {13, 22, P::FileLoaded},
            {14, 23, P::FileLoaded},
            {15, 24, P::FileLoaded}}},
          {15,
           {{16, 25, P::Online},
            {22, 26, P::Online},
            {23, 28, P::Online},
            {24, 29, P::Online},
            {25, 30, P::None},
            {39, 1292, P::None},  // the error-code catalogue, beside the identifiers
            {26, 31, P::Online}}}}},
        {719, {{0, {{27, 27, P::PortClosed}, {37, 718, P::None}, {38, 1199, P::PortClosed}}}}},
        {6, {{0, {{21, 32, P::None}}}}},
        {7, {{0, {{30, 33, P::None}, {31, 34, P::None}, {33, 35, P::None}}}}},
    };
    return kTabs;
}

const RibbonCommand* FindCommand(int id) {
    // Searches tab by tab, then group by group, and returns the first command with that id.
    for (const auto& tab : RibbonLayout()) {
        for (const auto& group : tab.groups) {
            for (const auto& c : group.commands) {
                if (c.id == id) return &c;
            }
        }
    }
    return nullptr;
}

GateResult CheckCommand(int id, const ShellState& state) {
    const RibbonCommand* c = FindCommand(id);
    // An id that is not in the layout is never held back; it runs unconditionally.
    if (!c) return {Gate::Run};
    switch (c->precondition) {
        case Precondition::None:
            return {Gate::Run};
        case Precondition::FileLoaded:
            return state.fileLoaded ? GateResult{Gate::Run} : GateResult{Gate::Message, 82};
        case Precondition::Online:
            return state.panelOnline ? GateResult{Gate::Run} : GateResult{Gate::Message, 116};
        case Precondition::LastFileKnown:
            // Not offered without a last file; a stray call opens nothing.
            return state.lastFileKnown ? GateResult{Gate::Run} : GateResult{Gate::Message, 82};
        case Precondition::PortClosed:
            // This case is the reverse of the others: an open port blocks the command and shows
            // the notice, and a closed port lets it run.
            return state.portOpen ? GateResult{Gate::Notice} : GateResult{Gate::Run};
    }
    // Reached only if precondition holds a value outside the listed enumerators.
    return {Gate::Run};
}

}  // namespace merlux::shell
