// Summer-time table: reading, the built-in periods, block choice, and the in-place writer.
#include "model/SummerTime.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Text.h"
#include "model/ProgImage.h"
#include "model/ProgrammingFile.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
// Defined only where unistd.h exists. SyncFile then calls fsync; elsewhere it reports success
// without syncing.
#define MERLUX_HAVE_FSYNC 1
#endif

namespace merlux {

namespace fs = std::filesystem;

namespace {

// 0 = Sunday ... 6 = Saturday (Gregorian calendar).
int Weekday(int year, int month, int day) {
    // Worked example: 31 March 2024 gives 2024 + 506 − 20 + 5 + 2 + 31 = 2548, a multiple of 7, so
    // Sunday. 31 October 2024 uses offset 6 instead and gives 2552, remainder 4, which is
    // Thursday.
    static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count toward the previous year, so the leap day counted by year / 4
    // only shifts March onward.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

// Both months of the rule have 31 days.
int LastSundayOf31DayMonth(int year, int month) { return 31 - Weekday(year, month, 31); }

// Builds one period per year from kSummerDefaultsFirstYear to kSummerDefaultsLastYear, ascending
// with no gaps, which ChooseSummerBlock relies on. With the example above, 2024 gets start day 31
// and end day 31 − 4 = 27.
std::vector<SummerPeriod> BuildSummerDefaults() {
    std::vector<SummerPeriod> periods;
    for (int year = kSummerDefaultsFirstYear; year <= kSummerDefaultsLastYear; ++year) {
        SummerPeriod p;
        p.year = year;
        p.startDay = LastSundayOf31DayMonth(year, 3);
        p.endDay = LastSundayOf31DayMonth(year, 10);
        periods.push_back(p);
    }
    return periods;
}

// This is the first byte after the table. A file shorter than this cannot hold the whole table and
// is refused before any table byte is read.
constexpr uint32_t kTableEnd = kSummerTableOffset + kSummerTableSize;  // 12638

// Closes the file when its FilePtr goes out of scope, so every early return through fail closes
// it. A null pointer is skipped.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string ErrnoText(int err) { return std::strerror(err); }

// Succeeds only when the seek works and all n bytes arrive, so a short read at the end of the file
// counts as a failure.
bool ReadAt(std::FILE* f, long offset, uint8_t* into, size_t n) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(into, 1, n, f) == n;
}

// Flushing inside the write makes buffered write errors show up here rather than at close.
bool WriteAt(std::FILE* f, long offset, const uint8_t* from, size_t n) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(from, 1, n, f) == n &&
           std::fflush(f) == 0;
}

// Leaves the position at the end. ReadAt and WriteAt seek before each use, so callers need not
// restore it. ftell's −1 on failure is passed on.
long FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    return std::ftell(f);
}

// Pushes the written bytes to the disk where the platform can, so "written" means stored.
bool SyncFile(std::FILE* f) {
#ifdef MERLUX_HAVE_FSYNC
    // Works on the descriptor behind the stream. The fflush in WriteAt has already handed the
    // bytes over, so fsync covers them.
    return ::fsync(::fileno(f)) == 0;
#else
    (void)f;
    return true;
#endif
}

}  // namespace

// The year texts show only the last two digits, so 2024 gives 24.
std::string SummerPeriod::StartDayText() const { return Pad2(startDay); }
std::string SummerPeriod::StartMonthText() const { return Pad2(startMonth); }
std::string SummerPeriod::StartYearText() const { return Pad2(year % 100); }
std::string SummerPeriod::EndDayText() const { return Pad2(endDay); }
std::string SummerPeriod::EndMonthText() const { return Pad2(endMonth); }
std::string SummerPeriod::EndYearText() const { return Pad2(year % 100); }

// Record y sits at kSummerTableOffset + 6 × y, so record 2 starts 12 bytes in. Bytes beyond the
// image read as 0, so a short image yields zero records instead of failing.
std::array<SummerRecord, kSummerYears> ReadSummerRecords(std::span<const uint8_t> image) {
    std::array<SummerRecord, kSummerYears> records{};
    auto at = [&](uint32_t offset) -> uint8_t { return offset < image.size() ? image[offset] : 0; };
    for (int y = 0; y < kSummerYears; ++y) {
        const uint32_t base = kSummerTableOffset + 6 * y;
        records[y] = {at(base),     at(base + 1), at(base + 2),
                      at(base + 3), at(base + 4), at(base + 5)};
    }
    return records;
}

// Day and month are printed as plain decimals and only the year goes through Pad2. The rows
// ChooseSummerBlock builds pass every part through Pad2 instead.
std::array<SummerRow, kSummerYears> ReadSummerTable(std::span<const uint8_t> image) {
    std::array<SummerRow, kSummerYears> rows;
    const auto records = ReadSummerRecords(image);
    for (int y = 0; y < kSummerYears; ++y) {
        const SummerRecord& r = records[y];
        rows[y].start = std::to_string(r.startDay) + "." + std::to_string(r.startMonth) + "." +
                        Pad2(r.startYear);
        rows[y].end =
            std::to_string(r.endDay) + "." + std::to_string(r.endMonth) + "." + Pad2(r.endYear);
    }
    return rows;
}

const std::vector<SummerPeriod>& SummerDefaults() {
    // Built on the first call and kept; a function-local static is initialised once, even with
    // concurrent callers.
    static const std::vector<SummerPeriod> periods = BuildSummerDefaults();
    return periods;
}

std::vector<int> SummerFirstYears() {
    std::vector<int> years;
    // The inclusive range of years a block may start with.
    for (int y = kSummerFirstYearMin; y <= kSummerFirstYearMax; ++y) years.push_back(y);
    return years;
}

std::optional<SummerBlock> ChooseSummerBlock(int firstYear) {
    const auto& periods = SummerDefaults();
    auto it = std::find_if(periods.begin(), periods.end(),
                           [firstYear](const SummerPeriod& p) { return p.year == firstYear; });
    // Because periods run year by year without gaps, it[y] is year firstYear + y. A year missing
    // from the defaults, or one too close to the last year to leave kSummerYears periods, gives no
    // block.
    if (it == periods.end() || periods.end() - it < kSummerYears) return std::nullopt;
    SummerBlock block;
    block.firstYear = firstYear;
    for (int y = 0; y < kSummerYears; ++y) {
        const SummerPeriod& p = it[y];
        // Start and end share the same two-digit year byte.
        const auto yy = static_cast<uint8_t>(p.year % 100);
        block.records[y] = {static_cast<uint8_t>(p.startDay),
                            static_cast<uint8_t>(p.endDay),
                            static_cast<uint8_t>(p.startMonth),
                            static_cast<uint8_t>(p.endMonth),
                            yy,
                            yy};
        block.rows[y].start = p.StartDayText() + "." + p.StartMonthText() + "." + p.StartYearText();
        block.rows[y].end = p.EndDayText() + "." + p.EndMonthText() + "." + p.EndYearText();
    }
    return block;
}

// Writes six bytes per year in record order. Any table bytes past the last record stay 0.
std::array<uint8_t, kSummerTableSize> SummerTableBytes(const SummerBlock& block) {
    std::array<uint8_t, kSummerTableSize> bytes{};
    for (int y = 0; y < kSummerYears; ++y) {
        const SummerRecord& r = block.records[y];
        uint8_t* out = bytes.data() + 6 * y;
        out[0] = r.startDay;
        out[1] = r.endDay;
        out[2] = r.startMonth;
        out[3] = r.endMonth;
        out[4] = r.startYear;
        out[5] = r.endYear;
    }
    return bytes;
}

// Replaces the extension, so "a.big" becomes "a.bak". For a file already named "x.bak" that would
// be the file itself, so ".bak" is appended instead, giving "x.bak.bak".
fs::path SummerBackupPath(const fs::path& path) {
    fs::path bak = path;
    bak.replace_extension(".bak");
    if (bak == path) bak += ".bak";
    return bak;
}

// Runs every check before touching the file, and writes only after a backup exists. Each failure
// returns through fail, which marks the result not ok and puts the path in front of the message.
SummerWriteResult WriteSummerTable(const fs::path& path, const SummerBlock& block,
                                   const SummerWriteOptions& options) {
    SummerWriteResult result;
    result.path = path;
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.message = path.string() + ": " + why;
        return result;
    };

    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // An error while reading the status is treated like a missing file.
    if (ec || !fs::exists(st)) return fail("Datei nicht gefunden");
    if (!fs::is_regular_file(st)) return fail("keine Programmierdatei");
    // A file marked read-only stays untouched even when the program may override the mark.
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Only the permission bits are checked: with no write bit set for anyone, the file is refused
    // even if opening it for writing would succeed.
    if ((st.permissions() & kAnyWrite) == fs::perms::none) {
        return fail("Datei ist schreibgeschützt, nicht geändert");
    }

    // "r+b" neither creates nor truncates the file.
    FilePtr file(std::fopen(path.c_str(), "r+b"));
    // errno from fopen tells why the file could not be opened for writing.
    if (!file)
        return fail("Datei kann nicht zum Schreiben geöffnet werden (" + ErrnoText(errno) + ")");
    std::FILE* f = file.get();

    const long size = FileSize(f);
    if (size < 0) return fail("Dateigröße nicht lesbar (" + ErrnoText(errno) + ")");
    // A file too short to contain the table is refused with its size and the minimum in the
    // message.
    if (size < static_cast<long>(kTableEnd)) {
        return fail("Datei beschädigt oder falsches Format! (" + std::to_string(size) +
                    " Bytes, die Sommerzeittabelle braucht mindestens " +
                    std::to_string(kTableEnd) + ")");
    }

    uint8_t header[4];
    if (!ReadAt(f, 2, header, sizeof header)) return fail("Datei nicht lesbar");
    // Four zero bytes from offset 2 on are refused before the file is decoded.
    if (header[0] == 0 && header[1] == 0 && header[2] == 0 && header[3] == 0) {
        return fail("Datei beschädigt oder falsches Format!");
    }

    // A file the program itself would not open is no programming file, whatever its name:
    // writing 60 bytes into a readme or random data only damages it further.
    if (!OpenProgrammingFile(path).Ok()) {
        // Loads the whole file with the normal loader; only a file that loader accepts is changed.
        return fail(
            "Datei beschädigt oder falsches Format! (keine Programmierdatei, nicht "
            "geändert)");
    }
    // A loadable file of another size is refused unless options.anySize is set. wrongSize lets the
    // caller tell this refusal from the others.
    if (size != static_cast<long>(kImageSize) && !options.anySize) {
        result.wrongSize = true;
        return fail("Datei ist " + std::to_string(size) + " Bytes groß, eine Programmierdatei " +
                    std::to_string(kImageSize) + "; nicht geändert");
    }

    std::array<uint8_t, kSummerTableSize> before{};
    // The old table is kept so it can be written back if the new write fails.
    if (!ReadAt(f, kSummerTableOffset, before.data(), before.size())) {
        return fail("Datei nicht lesbar");
    }

    const fs::path backup = SummerBackupPath(path);
    std::error_code copyEc;
    // An existing backup is overwritten. If the copy fails, the file has not been changed yet.
    fs::copy_file(path, backup, fs::copy_options::overwrite_existing, copyEc);
    if (copyEc) {
        return fail("Sicherungskopie " + backup.filename().string() + " nicht geschrieben (" +
                    copyEc.message() + "), Datei nicht geändert");
    }

    const auto bytes = SummerTableBytes(block);
    if (!WriteAt(f, kSummerTableOffset, bytes.data(), bytes.size()) || !SyncFile(f)) {
        // errno is saved before clearerr and the restoring write can change it.
        const int err = errno;
        // Put the old table back so a failed write does not leave half a table behind.
        std::clearerr(f);
        // The restore also flushes. Its result only chooses the message, which says whether the
        // old table is back.
        const bool restored = WriteAt(f, kSummerTableOffset, before.data(), before.size());
        return fail(std::string("Schreiben fehlgeschlagen (") + ErrnoText(err) + "), " +
                    (restored ? "Datei unverändert"
                              : "Sommerzeittabelle der Datei möglicherweise unvollständig!"));
    }
    // The pointer is released from the FilePtr so the file is closed once and the close result
    // checked; a failed close can still mean lost data.
    const int closeResult = std::fclose(file.release());
    if (closeResult != 0) return fail("Schließen fehlgeschlagen (" + ErrnoText(errno) + ")");

    // Read the file back by its path: the table must hold the new bytes and the size must
    // be unchanged, otherwise the write did not reach this file as intended.
    FilePtr check(std::fopen(path.c_str(), "rb"));
    if (!check) return fail("Prüfung nach dem Schreiben fehlgeschlagen: Datei nicht mehr lesbar");
    std::array<uint8_t, kSummerTableSize> after{};
    // A changed size or any differing table byte means the write did not land as intended; the
    // backup remains in place.
    if (FileSize(check.get()) != size ||
        !ReadAt(check.get(), kSummerTableOffset, after.data(), after.size()) || after != bytes) {
        return fail("Prüfung nach dem Schreiben fehlgeschlagen: Inhalt weicht ab");
    }

    result.ok = true;
    result.message = "Sommerzeiten in Datei: " + path.string() + " aktualisiert!";
    return result;
}

// This year-based form picks the block first. When there is no block it reports the selectable
// start years without opening the file.
SummerWriteResult WriteSummerTable(const fs::path& path, int firstYear,
                                   const SummerWriteOptions& options) {
    const auto block = ChooseSummerBlock(firstYear);
    if (!block) {
        SummerWriteResult result;
        result.path = path;
        result.message = path.string() + ": kein Sommerzeitblock für das Jahr " +
                         std::to_string(firstYear) + " (wählbar " +
                         std::to_string(kSummerFirstYearMin) + " bis " +
                         std::to_string(kSummerFirstYearMax) + ")";
        return result;
    }
    return WriteSummerTable(path, *block, options);
}

// Lists regular files whose extension is .big in any letter case, such as "A.BIG". error is
// optional and is set only when the folder or its iteration fails, and then the list comes back
// empty.
std::vector<fs::path> ListProgrammingFiles(const fs::path& folder, std::string* error) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (error) *error = folder.string() + ": Verzeichnis nicht lesbar (" + ec.message() + ")";
        return files;
    }
    // The error_code form of increment does not throw; an error ends the loop and is reported
    // below.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code typeEc;
        // If the entry's type cannot be read, is_regular_file returns false and the entry is
        // skipped.
        if (ext == ".big" && it->is_regular_file(typeEc)) files.push_back(it->path());
    }
    if (ec) {
        if (error) *error = folder.string() + ": Verzeichnis nicht lesbar (" + ec.message() + ")";
        return {};
    }
    // By name as a technician reads a folder listing: letters compared without case.
    auto key = [](const fs::path& p) {
        std::string name = p.filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Names equal apart from case are ordered by the original name, so "A.big" and "a.big"
        // always sort the same way.
        return std::make_pair(name, p.filename().string());
    };
    std::sort(files.begin(), files.end(),
              [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
    return files;
}

int SummerBatchResult::Written() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const auto& r) { return r.ok; }));
}

// Every entry that is not ok counts as failed.
int SummerBatchResult::Failed() const { return static_cast<int>(files.size()) - Written(); }

// A listing error or an empty folder returns with error set and no file touched. Otherwise every
// file is written in sorted order, and one failure does not stop the rest.
SummerBatchResult WriteSummerTableBatch(
    const fs::path& folder, const SummerBlock& block,
    const std::function<void(const SummerWriteResult&, size_t, size_t)>& progress,
    const SummerWriteOptions& options) {
    SummerBatchResult batch;
    const auto files = ListProgrammingFiles(folder, &batch.error);
    if (!batch.error.empty()) return batch;
    if (files.empty()) {
        batch.error = folder.string() + ": keine Programmierdateien (*.big) im Verzeichnis";
        return batch;
    }
    for (const fs::path& file : files) {
        batch.files.push_back(WriteSummerTable(file, block, options));
        // progress receives the result, the number of files done so far starting at 1, and the
        // total.
        if (progress) progress(batch.files.back(), batch.files.size(), files.size());
    }
    return batch;
}

}  // namespace merlux
