// The settings store of the programs: QSettings, organisation and application "Merlux"
// (on Windows the per-user registry branch, on Linux ~/.config/Merlux/Merlux.conf).
#pragma once

#include <QSettings>

#include "base/Settings.h"

namespace merlux {

class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override;
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& value) override;

  private:
    mutable QSettings settings_;
};

}  // namespace merlux
