/*
 * Writes finished export bytes to disk in one step, and turns each refusal or failure into a
 * message that names the path. FileSink::Commit hands its buffered bytes to CommitFile.
 */
#include "export/ByteSink.h"

#include <system_error>

#include "base/Files.h"

namespace merlux {

std::string CommitFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty()) return "no target file given";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return "cannot write " + path.string() + ": it is a folder";
    const std::string reason = WriteFileAtomically(path, bytes);
    // On success the empty reason is returned as it is.
    return reason.empty() ? reason : "cannot write " + path.string() + " (" + reason + ")";
}

std::string FileSink::Commit() { return CommitFile(path_, Bytes()); }

}  // namespace merlux
