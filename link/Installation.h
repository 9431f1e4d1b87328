// What the link needs to know about the loaded installation: the number bases, the loaded
// file, the texts of controls and alarm devices, and the keys of the overview-tree nodes
// that the live state colours. The programs hand in an adapter over the installation
// model; tests and the simulated panel use FixedInstallation.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace merlux::link {

class Installation {
  public:
    virtual ~Installation() = default;
    virtual int GroupBase() const = 0;
    virtual int ControlBase() const = 0;
    virtual int AlarmBase() const = 0;
    // Full path of the loaded programming file; empty when none is loaded.
    virtual std::string LoadedFilePath() const = 0;
    // Texts of a control or alarm device by stored index; empty when it has none.
    virtual std::string ControlText(int index) const = 0;
    virtual std::string AlarmText(int index) const = 0;
    // Type of a control by stored index (2, 6, 7, 9, 10); 0 when unknown.
    virtual int ControlType(int index) const = 0;
    // Keys of the tree nodes the live state colours; nothing when the tree has no such node.
    // Group tree: the node whose text begins with the shown group number.
    virtual std::optional<std::string> GroupNodeKey(int groupIndex) const = 0;
    // Installation tree: the element node above the address node "GGG/EEE".
    virtual std::optional<std::string> ElementNodeKey(int shownGroup, int element) const = 0;
    // Control and alarm-device trees, by stored index.
    virtual std::optional<std::string> ControlNodeKey(int index) const = 0;
    virtual std::optional<std::string> AlarmNodeKey(int index) const = 0;
};

// An installation given by its values: every group, control and alarm device is taken to
// have a node keyed as the overview trees key them ("MG" + index, "S:" and "A:" + the
// shown number); element nodes only where `elementNodes` names them ("GGG/EEE" -> key).
class FixedInstallation : public Installation {
  public:
    int groupBase = 1;
    int controlBase = 0;
    int alarmBase = 0;
    std::string filePath;
    std::map<int, std::string> controlTexts;
    std::map<int, std::string> alarmTexts;
    std::map<int, int> controlTypes;
    std::map<std::string, std::string> elementNodes;

    int GroupBase() const override { return groupBase; }
    int ControlBase() const override { return controlBase; }
    int AlarmBase() const override { return alarmBase; }
    std::string LoadedFilePath() const override { return filePath; }
    std::string ControlText(int index) const override;
    std::string AlarmText(int index) const override;
    int ControlType(int index) const override;
    std::optional<std::string> GroupNodeKey(int groupIndex) const override;
    std::optional<std::string> ElementNodeKey(int shownGroup, int element) const override;
    std::optional<std::string> ControlNodeKey(int index) const override;
    std::optional<std::string> AlarmNodeKey(int index) const override;
};

}  // namespace merlux::link
