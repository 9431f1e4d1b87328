#include "export/ByteSink.h"

#include <system_error>

#include "base/Files.h"

namespace merlux {

std::string CommitFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty()) return "no target file given";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path.string() + ": is a folder";
    return WriteFileAtomically(path, bytes);
}

std::string FileSink::Commit() { return CommitFile(path_, Bytes()); }

}  // namespace merlux
