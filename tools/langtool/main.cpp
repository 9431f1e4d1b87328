// langtool: turns a UTF-8 text-table source into a resource-only language library.
//   langtool [--sparse] [--language ID] SOURCE.txt OUT.dll
// A source that the loader could not read back exactly is refused (exit 2) and no file
// is written; the library is written to a temporary file and renamed into place.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/CodePage.h"
#include "base/Files.h"
#include "base/LangSource.h"
#include "base/LangText.h"
#include "tools/langtool/PeStringLibrary.h"

using namespace merlux;
using namespace merlux::langtool;

namespace {

// Refusals and usage errors exit with 2, so no file was written; 1 is kept for a failed write of
// the finished library.
constexpr int kExitRefused = 2;
constexpr int kExitIo = 1;

// Returns the refusal code, so every caller can simply return it.
int Usage() {
    std::fprintf(stderr,
                 "usage: langtool [--sparse] [--language ID] SOURCE.txt OUT.dll\n"
                 "  --sparse       allow gaps and empty texts (libraries read by string id)\n"
                 "  --language ID  language of the resources (default 1031, German)\n");
    return kExitRefused;
}

// Nothing is written because every caller returns this value from main before WriteFileAtomically
// is reached.
int Refuse(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "langtool: %s: %s (nothing written)\n", where.c_str(), message.c_str());
    return kExitRefused;
}

// Each unit keeps only its low byte, which goes through Cp1252ToUnicode and is appended as UTF-8.
// The read-back check compares against this form.
std::string Utf8(const std::u16string& units) {
    std::string out;
    for (char16_t u : units) AppendUtf8(out, Cp1252ToUnicode(uint8_t(u)));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool sparse = false;
    // Kept as long so the range check below runs before the value is narrowed to uint16_t.
    long language = kLanguageGerman;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--sparse") {
            sparse = true;
        } else if (arg == "--language" && i + 1 < argc) {
            char* end = nullptr;
            // The whole argument must be digits, so "1031x" is refused. An empty argument parses
            // to 0 and fails the lower bound.
            language = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || language <= 0 || language > 0xFFFF) return Usage();
        } else if (arg.starts_with("-")) {
            return Usage();
        } else {
            files.emplace_back(arg);
        }
    }
    // Exactly one source and one target are required.
    if (files.size() != 2) return Usage();
    const std::string& source = files[0];
    const std::string& target = files[1];

    const auto bytes = ReadWholeFile(source);
    if (!bytes) return Refuse(source, "cannot be read");
    const SourceTable table = ParseLangSource(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), sparse);
    // The parser's error reads "where: message". It is split at the first ": " so the output
    // becomes "SOURCE:where: message".
    if (!table.error.empty()) {
        const size_t colon = table.error.find(": ");
        return Refuse(source + ":" + table.error.substr(0, colon), table.error.substr(colon + 2));
    }

    std::map<int, std::u16string> strings;
    for (const auto& [number, entry] : table.entries) strings[number] = entry.text;
    const LibraryResult library = BuildStringLibrary(strings, static_cast<uint16_t>(language));
    // An empty result means failure. The message names the source line of errorId when that id is
    // one of the parsed entries; otherwise it names only the source.
    if (library.bytes.empty()) {
        std::string where = source;
        if (const auto it = table.entries.find(library.errorId); it != table.entries.end())
            where += ":" + std::to_string(it->second.line);
        return Refuse(where, library.error);
    }

    // A sparse library is not read back in order, so only dense tables are checked this way. Each
    // entry must come back at the index equal to its number, with the same text. If parsing fails,
    // the first entry is refused.
    if (!sparse) {
        // Read the library back as the program will, text for text.
        const auto texts = ParseLanguageTable(library.bytes, kLangTextCount - 1);
        const size_t expected = std::min<size_t>(table.entries.size(), kLangTextCount);
        for (const auto& [number, entry] : table.entries) {
            const bool same = texts && static_cast<size_t>(number) < texts->size() &&
                              (*texts)[static_cast<size_t>(number)] == Utf8(entry.text);
            if (!same)
                return Refuse(source + ":" + std::to_string(entry.line),
                              "text " + std::to_string(number) + " would not read back as written");
        }
        // Every entry already matched, so a different count means the parser read texts past the
        // last one.
        if (!texts || texts->size() != expected)
            return Refuse(source, "the table would not end after its last text");
    }

    // An empty string means the write succeeded.
    const std::string error = WriteFileAtomically(
        target, std::string_view(reinterpret_cast<const char*>(library.bytes.data()),
                                 library.bytes.size()));
    if (!error.empty()) {
        std::fprintf(stderr, "langtool: %s\n", error.c_str());
        return kExitIo;
    }
    return 0;
}
