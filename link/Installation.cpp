/*
 * FixedInstallation answers every Installation query from its own public fields. Texts and control
 * types fall back to a default when the index is absent. Group, control and alarm node keys are
 * built from the index, and the base where one applies, rather than looked up. Element keys come
 * only from elementNodes.
 */
#include "link/Installation.h"

#include "base/Text.h"

namespace merlux::link {
namespace {

std::string Lookup(const std::map<int, std::string>& m, int index) {
    auto it = m.find(index);
    return it == m.end() ? std::string() : it->second;
}

}  // namespace

std::string FixedInstallation::ControlText(int index) const { return Lookup(controlTexts, index); }
std::string FixedInstallation::AlarmText(int index) const { return Lookup(alarmTexts, index); }

int FixedInstallation::ControlType(int index) const {
    auto it = controlTypes.find(index);
    // A control index missing from controlTypes reports type 2.
    return it == controlTypes.end() ? 2 : it->second;
}

std::optional<std::string> FixedInstallation::GroupNodeKey(int groupIndex) const {
    // Only indices 1 to 255 have a group node: 7 gives "MG7", while 0 or 256 give nothing.
    if (groupIndex < 1 || groupIndex > 255) return std::nullopt;
    return "MG" + std::to_string(groupIndex);
}

std::optional<std::string> FixedInstallation::ElementNodeKey(int shownGroup, int element) const {
    auto it = elementNodes.find(AddressText(shownGroup, element));
    if (it == elementNodes.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FixedInstallation::ControlNodeKey(int index) const {
    return "S:" + Pad3(index + controlBase);
}

std::optional<std::string> FixedInstallation::AlarmNodeKey(int index) const {
    return "A:" + Pad3(index + alarmBase);
}

}  // namespace merlux::link
