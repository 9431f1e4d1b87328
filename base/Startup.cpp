#include "Startup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Files.h"

namespace merlux {
namespace {

std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Desktop entry values: a path with blanks or reserved characters is quoted, and inside
// quotes the characters the Exec key reserves are escaped.
std::string ExecQuote(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

std::string VersionText() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledDataFolderFor(const std::filesystem::path& programFolder,
                                             const std::filesystem::path& builtFor) {
    std::error_code ec;
    const auto relative = (programFolder / ".." / "share" / "merlux").lexically_normal();
    if (std::filesystem::is_directory(relative, ec)) return relative;
    return builtFor;
}

std::filesystem::path FindLangFolder(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& installedDataFolder) {
    std::error_code ec;
    const auto beside = programFolder / "lang";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    if (!installedDataFolder.empty()) {
        const auto installed = installedDataFolder / "lang";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return beside;
}

std::string LoadStartupLanguage(AppSettings& settings, const std::filesystem::path& langFolder,
                                LangTable& table) {
    const std::string setting = settings.LanguageFile();
    const std::string file = setting.empty() ? kDefaultLanguageFile : setting;
    const auto path = langFolder / file;
    if (FileExists(path) && LoadLanguageFile(langFolder, file, table)) return {};
    // After a named file the next start tries German; after German itself the setting
    // stays empty so that a repaired installation is found again.
    settings.SetLanguageFile(setting.empty() ? std::string() : kDefaultLanguageFile);
    table.Clear();
    return "Sprachdatei " + path.string() + " nicht gefunden!";
}

std::vector<LanguageLibrary> ListLanguageLibraries(const std::filesystem::path& langFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(langFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string lower;
        for (char c : entry.path().filename().string()) {
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        if (lower.find("lang") != std::string::npos && lower.size() >= 4 &&
            lower.compare(lower.size() - 4, 4, ".dll") == 0) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<LanguageLibrary> rows;
    for (const auto& name : names) {
        if (ReadLanguageText(1, langFolder, name) != "Merlux") continue;
        rows.push_back({name, ReadLanguageText(0, langFolder, name),
                        ReadLanguageText(2, langFolder, name),
                        ReadLanguageText(3, langFolder, name)});
    }
    return rows;
}

FileAssociationFiles MakeFileAssociation(const std::string& extension,
                                         const std::string& typeName,
                                         const std::string& description,
                                         const std::filesystem::path& program,
                                         const std::filesystem::path& userDataFolder) {
    std::string ext = extension;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    std::string lower;
    for (char c : ext) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const std::string mime = "application/x-merlux-" + lower;

    FileAssociationFiles f;
    f.mimePackage = userDataFolder / "mime" / "packages" / ("merlux-" + lower + ".xml");
    f.mimeXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + mime + "\">\n"
        "    <comment>" + XmlEscape(description) + "</comment>\n"
        "    <comment xml:lang=\"de\">" + XmlEscape(description) + "</comment>\n"
        "    <acronym>" + XmlEscape(typeName) + "</acronym>\n"
        "    <glob pattern=\"*." + lower + "\"/>\n"
        "    <glob pattern=\"*.bak\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    f.desktopEntry = userDataFolder / "applications" / "merlux.desktop";
    f.desktopText =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Merlux\n"
        "Comment=" + description + "\n"
        "Exec=" + ExecQuote(program.string()) + " %f\n"
        "MimeType=" + mime + ";\n"
        "Terminal=false\n"
        "Categories=Utility;\n";
    return f;
}

std::string WriteFileAssociation(const FileAssociationFiles& files) {
    for (const auto& [path, text] : {std::pair{files.mimePackage, files.mimeXml},
                                     std::pair{files.desktopEntry, files.desktopText}}) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return path.parent_path().string() + ": " + ec.message();
        if (auto err = WriteFileAtomically(path, text); !err.empty()) return err;
    }
    return {};
}

std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return {};
}

}  // namespace merlux
