// The link's view of a loaded installation model and its overview trees: number bases,
// loaded file, control and alarm-device texts, and the tree nodes the live state colours.
#pragma once

#include <map>
#include <string>

#include "link/Installation.h"
#include "model/Installation.h"
#include "model/OverviewTrees.h"

namespace merlux::link {

class ModelInstallation : public Installation {
  public:
    // Both must outlive this view; build a new view after loading another file.
    ModelInstallation(const merlux::Installation& model, const OverviewTrees& trees);

    int GroupBase() const override { return static_cast<int>(model_.header.groupBase); }
    int ControlBase() const override { return static_cast<int>(model_.header.controlBase); }
    int AlarmBase() const override { return static_cast<int>(model_.header.alarmBase); }
    std::string LoadedFilePath() const override;
    std::string ControlText(int index) const override;
    std::string AlarmText(int index) const override;
    int ControlType(int index) const override;
    std::optional<std::string> GroupNodeKey(int groupIndex) const override;
    std::optional<std::string> ElementNodeKey(int shownGroup, int element) const override;
    std::optional<std::string> ControlNodeKey(int index) const override;
    std::optional<std::string> AlarmNodeKey(int index) const override;

  private:
    const merlux::Installation& model_;
    // First node, in tree order, by the three-digit number its text begins with (group,
    // control and alarm-device trees) or by the address its address node's key begins with.
    std::map<std::string, std::string> groupNodes_, controlNodes_, alarmNodes_, elementNodes_;
};

}  // namespace merlux::link
