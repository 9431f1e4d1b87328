// Where the export writers put their bytes. Writers never open files themselves: they
// write to a sink, and the one file sink commits the whole output with a temporary file
// and a rename, so a failed export leaves no half-written file and tests compare bytes
// without touching a disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace merlux {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Collects everything in memory; what the tests and the file sink build on.
class StringSink : public ByteSink {
  public:
    void Write(std::string_view bytes) override { bytes_.append(bytes); }
    const std::string& Bytes() const { return bytes_; }
    void Clear() { bytes_.clear(); }

  private:
    std::string bytes_;
};

// Collects the output and writes it to `path` in one go on Commit(). Until then the
// target (and any older file of that name) stays as it was.
class FileSink : public StringSink {
  public:
    explicit FileSink(std::filesystem::path path) : path_(std::move(path)) {}
    // Empty text on success, otherwise a readable reason (path and system message).
    std::string Commit();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `bytes` to `path` atomically; empty text on success, else the reason. Refuses
// an empty path and a path that names a folder.
std::string CommitFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace merlux
