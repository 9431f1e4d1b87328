#include "app/platform/QtSettingsStore.h"

#include <QStringList>

namespace merlux {
namespace {

// Key names compare without regard to case ("Logopath" is "LogoPath"), as they always did
// in the registry; QSettings on Linux is case-sensitive, so look the stored spelling up.
QString StoredKey(QSettings& s, const std::string& section, const std::string& key) {
    const QString wanted = QString::fromStdString(key);
    s.beginGroup(QString::fromStdString(section));
    const QStringList keys = s.childKeys();
    s.endGroup();
    for (const QString& k : keys) {
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) {
            return QString::fromStdString(section) + "/" + k;
        }
    }
    return QString::fromStdString(section) + "/" + wanted;
}

}  // namespace

QtSettingsStore::QtSettingsStore() : settings_("Merlux", "Merlux") {}

std::optional<std::string> QtSettingsStore::Value(const std::string& section,
                                                  const std::string& key) const {
    const QString k = StoredKey(settings_, section, key);
    if (!settings_.contains(k)) return std::nullopt;
    return settings_.value(k).toString().toStdString();
}

void QtSettingsStore::SetValue(const std::string& section, const std::string& key,
                               const std::string& value) {
    settings_.setValue(StoredKey(settings_, section, key), QString::fromStdString(value));
    settings_.sync();
}

}  // namespace merlux
