// The summer-time table: ten year records in the programming file, the built-in periods a
// new ten-year block is chosen from, and the one writer of the program that changes a
// programming file on disk (only those 60 bytes, in place, checked after writing).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace merlux {

constexpr uint32_t kSummerTableOffset = 12578;
constexpr uint32_t kSummerTableSize = 60;  // 10 records of 6 bytes
constexpr int kSummerYears = 10;
constexpr int kSummerDefaultsFirstYear = 2004;
constexpr int kSummerDefaultsLastYear = 2099;
// The chooser offers every first year for which ten built-in years exist.
constexpr int kSummerFirstYearMin = kSummerDefaultsFirstYear;
constexpr int kSummerFirstYearMax = kSummerDefaultsLastYear - kSummerYears + 1;

// One row of the window: start and end as text ("28.3.04" read from a file, "28.03.04"
// from a chosen block).
struct SummerRow {
    std::string start;
    std::string end;
};

// One year record as it lies in the file (byte order start day, end day, start month,
// end month, start year, end year).
struct SummerRecord {
    uint8_t startDay = 0;
    uint8_t endDay = 0;
    uint8_t startMonth = 0;
    uint8_t endMonth = 0;
    uint8_t startYear = 0;  // two digits
    uint8_t endYear = 0;
};

// The ten records of the file's table, and as the window shows them.
std::array<SummerRecord, kSummerYears> ReadSummerRecords(std::span<const uint8_t> image);
std::array<SummerRow, kSummerYears> ReadSummerTable(std::span<const uint8_t> image);

// One built-in period: summer time from the last Sunday of March to the last Sunday of
// October of `year`.
struct SummerPeriod {
    int year = 0;
    int startDay = 0;
    int startMonth = 3;
    int endDay = 0;
    int endMonth = 10;
    // The six two-digit texts of the built-in table: "28", "03", "04", "31", "10", "04".
    std::string StartDayText() const;
    std::string StartMonthText() const;
    std::string StartYearText() const;
    std::string EndDayText() const;
    std::string EndMonthText() const;
    std::string EndYearText() const;
};

// `SummerDefaults`: the years 2004 to 2099, built once.
const std::vector<SummerPeriod>& SummerDefaults();

// The first years the chooser offers (2004 to 2090).
std::vector<int> SummerFirstYears();

// `SummerBlock`: ten consecutive built-in years, as written into a file.
struct SummerBlock {
    int firstYear = 0;
    std::array<SummerRecord, kSummerYears> records{};
    std::array<SummerRow, kSummerYears> rows;  // "28.03.04" as the window shows a choice
};

// The block from `firstYear`; nothing when the built-in table lacks ten years from it.
std::optional<SummerBlock> ChooseSummerBlock(int firstYear);

// The 60 bytes of a block in file order.
std::array<uint8_t, kSummerTableSize> SummerTableBytes(const SummerBlock& block);

struct SummerWriteResult {
    std::filesystem::path path;
    bool ok = false;
    std::string message;  // the confirmation, or why nothing (or not all) was written
    // Refused only because the file is not exactly 250000 bytes: the caller may ask the
    // user and write again with `SummerWriteOptions::anySize`.
    bool wrongSize = false;
};

struct SummerWriteOptions {
    // Write into a file that the loader opens but that is not exactly 250000 bytes long.
    bool anySize = false;
};

// The backup the writer keeps beside `path` before it writes: NAME.bak (NAME.bak.bak for a
// file that is itself called NAME.bak).
std::filesystem::path SummerBackupPath(const std::filesystem::path& path);

// Writes the block into the file at `path`, touching only offsets 12578 to 12637. Refuses
// a missing or unreadable file, one that is not a regular file, one shorter than 12638
// bytes, one whose bytes 2 to 5 are all 0, one the loader does not open as a programming
// file, and (unless `options.anySize`) one that is not exactly 250000 bytes; never creates,
// extends or truncates it. Before writing, the previous content is copied to
// `SummerBackupPath`; without that copy nothing is written. After writing, the bytes are
// read back and compared; a mismatch is a failure.
SummerWriteResult WriteSummerTable(const std::filesystem::path& path, const SummerBlock& block,
                                   const SummerWriteOptions& options = {});
// The same with the block chosen from `firstYear`; a year outside the offered range is
// refused before the file is opened.
SummerWriteResult WriteSummerTable(const std::filesystem::path& path, int firstYear,
                                   const SummerWriteOptions& options = {});

// The programming files of a folder for the batch: every regular file whose extension is
// ".big" in any case, sorted by name (case ignored). Empty when the folder cannot be read;
// `error` then says why.
std::vector<std::filesystem::path> ListProgrammingFiles(const std::filesystem::path& folder,
                                                        std::string* error = nullptr);

struct SummerBatchResult {
    std::string error;  // the folder could not be read, or holds no programming file
    std::vector<SummerWriteResult> files;
    int Written() const;
    int Failed() const;
};

// Writes the block into every programming file of `folder`, one after the other; a file
// that fails does not stop the others. `progress` (optional) is told after each file.
SummerBatchResult WriteSummerTableBatch(
    const std::filesystem::path& folder, const SummerBlock& block,
    const std::function<void(const SummerWriteResult&, size_t done, size_t total)>& progress = {},
    const SummerWriteOptions& options = {});

}  // namespace merlux
