/*
 * Filesystem helpers over std::filesystem and C stdio. FileExists never throws. ReadWholeFile
 * reads a file with one or more fread calls. WriteFileAtomically writes a temporary sibling file
 * and renames it over the target, reporting any failure as text.
 */
#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace merlux {

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && !ec;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    // One read of the size the file reports. A file that reports none (a pipe, a /proc
    // file) or grows meanwhile is read on in steps to its end; a folder fails the read.
    constexpr size_t kStep = 64 * 1024;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // Asking for one byte more than the size lets a single short read prove the end: a 10-byte
    // file asks for 11, gets 10 and stops.
    size_t want = ec ? kStep : static_cast<size_t>(size) + 1;
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t have = bytes.size();
        bytes.resize(have + want);
        const size_t got = std::fread(bytes.data() + have, 1, want, f);
        bytes.resize(have + got);
        if (got < want) break;
        want = kStep;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::random_device rd;
    std::filesystem::path tmp = path;
    // The temporary file gets a random suffix of up to six digits and lies beside the target, so
    // the rename replaces the target in one step.
    tmp += ".tmp" + std::to_string(rd() % 1000000);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return tmp.parent_path().string() + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is saved before fclose can change it; the message uses fclose's errno only when the
    // write itself succeeded.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return path.string() + ": " + std::strerror(written ? errno : writeErrno);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace merlux
