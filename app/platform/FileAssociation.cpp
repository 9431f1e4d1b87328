#include "app/platform/FileAssociation.h"

#include <QProcess>
#include <QStandardPaths>

#include "base/Startup.h"

namespace merlux {
namespace {

// The update tools are optional on a desktop without them; their arguments are fixed
// folders of ours, never a text from outside, and no shell is involved.
void RunIfPresent(const QString& program, const std::filesystem::path& folder) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return;
    QProcess::execute(exe, {QString::fromStdString(folder.string())});
}

}  // namespace

std::string RegisterFileAssociation(const std::string& extension, const std::string& typeName,
                                    const std::string& description,
                                    const std::filesystem::path& program,
                                    std::filesystem::path userDataFolder) {
    if (userDataFolder.empty()) userDataFolder = UserDataFolder();
    if (userDataFolder.empty()) return "no user data folder";
    const auto files =
        MakeFileAssociation(extension, typeName, description, program, userDataFolder);
    if (auto err = WriteFileAssociation(files); !err.empty()) return err;
    RunIfPresent("update-mime-database", userDataFolder / "mime");
    RunIfPresent("update-desktop-database", userDataFolder / "applications");
    return {};
}

}  // namespace merlux
