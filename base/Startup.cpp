/*
 * Finds the program's folders, loads the start-up language with a fallback to the German texts
 * built into the program, lists the language libraries, and builds, writes and checks the desktop
 * file association in the user's data folder. ExecutableFolder feeds InstalledDataFolderFor and
 * FindLangFolder, and the folder found is the one the language functions read from.
 * MakeFileAssociation builds the association once, as target paths with their final contents, and
 * WriteFileAssociation and FileAssociationOutdated both work from that same value, so the content
 * compared is exactly the content written.
 */
#include "Startup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Files.h"
#include "LangSource.h"

namespace merlux {
namespace {

// Desktop entry values: a path with blanks or reserved characters is quoted, and inside
// quotes the characters the Exec key reserves are escaped.
std::string ExecQuote(const std::string& path) {
    // Every path is quoted, not only those that need it. A backslash, double quote, backtick or
    // dollar gets a backslash in front, and a percent sign is doubled so that the launcher does
    // not read it as a field code; for example, /opt/a$b becomes "/opt/a\$b".
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out.push_back(c);
    }
    return out + "\"";
}

// The desktop entry with its Exec line naming `program` by its full path.
std::string WithExec(const std::string& entry, const std::filesystem::path& program) {
    std::string out;
    size_t at = 0;
    while (at < entry.size()) {
        size_t end = entry.find('\n', at);
        // Each line keeps its own newline; a last line without one runs to the end of the text.
        end = end == std::string::npos ? entry.size() : end + 1;
        const std::string line = entry.substr(at, end - at);
        // Only lines that begin with Exec= are replaced, so TryExec= and the other keys pass
        // through unchanged. The new line always ends in a newline and appends %f, so that the
        // launcher hands over one file.
        out += line.rfind("Exec=", 0) == 0 ? "Exec=" + ExecQuote(program.string()) + " %f\n" : line;
        at = end;
    }
    return out;
}

// A file an older version registered: a desktop entry for the programming-file type. Another
// program's file of the same name is left alone.
bool OldRegistration(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    const std::string text(bytes->begin(), bytes->end());
    return text.find("application/x-merlux-big") != std::string::npos;
}

}  // namespace

std::string VersionText() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    // Reads the Linux /proc link to the running binary. Any error gives the empty path instead of
    // an exception.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledDataFolderFor(const std::filesystem::path& programFolder,
                                             const std::filesystem::path& builtFor) {
    std::error_code ec;
    // lexically_normal folds the ".." without touching the disk; for example, /opt/m/bin gives
    // /opt/m/share/merlux.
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
    // Falling back to a folder that may not exist keeps the later messages about the lang folder
    // pointing at the executable's place.
    return beside;
}

std::string LoadStartupLanguage(AppSettings& settings, const std::filesystem::path& langFolder,
                                LangTable& table) {
    const std::string setting = settings.LanguageFile();
    const std::string file = setting.empty() ? kDefaultLanguageFile : setting;
    const auto path = langFolder / file;
    // Existence is checked apart from loading, so that the message can say either "not found" or
    // "cannot be read".
    const bool exists = FileExists(path);
    if (exists && LoadLanguageFile(langFolder, file, table)) return {};
    // After a named file the next start tries German; after German itself the setting
    // stays empty so that a repaired installation is found again.
    settings.SetLanguageFile(setting.empty() ? std::string() : kDefaultLanguageFile);
    // The whole table is replaced, so nothing a failed load left in it remains.
    table = BuiltinGermanTexts();
    std::error_code ec;
    std::string missing;
    if (exists) {
        missing = "Sprachdatei " + path.string() + " kann nicht gelesen werden!";
    } else {
        missing = "Sprachdatei " + path.string() + " nicht gefunden!";
        if (!std::filesystem::is_directory(langFolder, ec)) {
            missing += " Der Ordner " + langFolder.string() + " fehlt.";
        }
    }
    return missing + " Merlux zeigt die eingebauten deutschen Texte.";
}

bool LoadGermanTexts(const std::filesystem::path& langFolder, LangTable& table) {
    if (LoadLanguageFile(langFolder, kDefaultLanguageFile, table)) return true;
    table = BuiltinGermanTexts();
    return false;
}

std::vector<LanguageLibrary> ListLanguageLibraries(const std::filesystem::path& langFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error-code overload, a missing or unreadable folder gives no entries and no
    // exception, so the list is then empty.
    for (const auto& entry : std::filesystem::directory_iterator(langFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string lower;
        for (char c : entry.path().filename().string()) {
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        // The match is made on the lower-cased name, so LANG_German.DLL matches, but the name kept
        // is the original spelling.
        if (lower.find("lang") != std::string::npos && lower.size() >= 4 &&
            lower.compare(lower.size() - 4, 4, ".dll") == 0) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<LanguageLibrary> rows;
    for (const auto& name : names) {
        // A library whose text 1 is not Merlux is left out; each library that passes is opened
        // four times in all.
        if (ReadLanguageText(1, langFolder, name) != "Merlux") continue;
        rows.push_back({name, ReadLanguageText(0, langFolder, name),
                        ReadLanguageText(2, langFolder, name),
                        ReadLanguageText(3, langFolder, name)});
    }
    return rows;
}

FileAssociationFiles MakeFileAssociation(const std::filesystem::path& sourceFolder,
                                         const std::filesystem::path& program,
                                         const std::filesystem::path& userDataFolder) {
    namespace fs = std::filesystem;
    FileAssociationFiles f;
    std::error_code ec;
    std::vector<fs::path> sources;
    // On a read error the walk stops and keeps what it has found so far; an unreadable start
    // folder gives no files.
    for (fs::recursive_directory_iterator it(sourceFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) sources.push_back(it->path());
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        const fs::path relative = source.lexically_relative(sourceFolder);
        // The AppStream description is for software centres, which read only the system's.
        if (*relative.begin() == "metainfo") continue;
        const auto bytes = ReadWholeFile(source);
        if (!bytes) continue;
        std::string content(bytes->begin(), bytes->end());
        if (source.extension() == ".desktop") content = WithExec(content, program);
        f.files.emplace_back(userDataFolder / relative, std::move(content));
    }
    // Before the desktop entry carried the program's id, it was merlux.desktop.
    f.obsolete.push_back(userDataFolder / "applications" / "merlux.desktop");
    return f;
}

std::string WriteFileAssociation(const FileAssociationFiles& files) {
    for (const auto& [path, text] : files.files) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // The first failure stops the whole write: files already written stay in place, and no
        // obsolete file is removed.
        if (ec) return path.parent_path().string() + ": " + ec.message();
        if (auto err = WriteFileAtomically(path, text); !err.empty()) return err;
    }
    for (const auto& path : files.obsolete) {
        if (!OldRegistration(path)) continue;
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) return path.string() + ": " + ec.message();
    }
    return {};
}

bool FileAssociationOutdated(const FileAssociationFiles& files) {
    for (const auto& path : files.obsolete) {
        if (OldRegistration(path)) return true;
    }
    for (const auto& [path, text] : files.files) {
        const auto bytes = ReadWholeFile(path);
        // A missing or unreadable file gives no bytes and is passed over. Only a present file
        // whose content differs byte for byte from the built content counts.
        if (bytes && std::string(bytes->begin(), bytes->end()) != text) return true;
    }
    return false;
}

std::filesystem::path UserDataFolder() {
    // A variable that is set but empty counts as unset. When neither variable is usable, the
    // result is the empty path, and callers must handle that.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return {};
}

}  // namespace merlux
