// merlux-cli summertime: writes the ten-year summer-time block from a chosen first year
// into programming files, listed or found in a folder, and tells per file what happened.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "model/SummerTime.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "summertime --year Y [--force] [--folder DIR] [FILE...]";

// This is a local one-argument form for this command. It prints the reason and the usage to stderr
// and returns kExitUsage.
int UsageError(const std::string& why) {
    std::cerr << "merlux-cli summertime: " << why << "\nUsage: merlux-cli " << kUsage << "\n";
    return kExitUsage;
}

// Only one to four plain digits are accepted, with no sign. "2026" gives 2026, while "02026" (five
// characters) and "-1" are refused. The caller checks the range.
std::optional<int> ParseYear(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int year = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        year = 10 * year + (c - '0');
    }
    return year;
}

// Options are parsed by hand. After "--", every argument is taken as a file, even one starting
// with "-".
int Run(const std::vector<std::string>& args) {
    std::optional<std::string> yearText;
    std::optional<std::string> folder;
    std::vector<std::string> files;
    SummerWriteOptions options;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--force") {
            options.anySize = true;
        } else if (!optionsEnded && (a == "--year" || a == "--folder")) {
            // The next argument is taken as the value even if it starts with "-".
            if (i + 1 >= args.size()) return UsageError(a + " needs a value");
            (a == "--year" ? yearText : folder) = args[++i];
        } else if (!optionsEnded && a.rfind("--year=", 0) == 0) {
            // "--year=2030" gives "2030". "--year=" gives an empty text, which ParseYear refuses.
            yearText = a.substr(7);
        } else if (!optionsEnded && a.rfind("--folder=", 0) == 0) {
            folder = a.substr(9);
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return UsageError("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // The command line takes --force off for every command; here it also means any size.
    if (ForceOpen()) options.anySize = true;
    if (!yearText) return UsageError("--year is missing");
    const std::optional<int> year = ParseYear(*yearText);
    if (!year || *year < kSummerFirstYearMin || *year > kSummerFirstYearMax) {
        return UsageError("year " + *yearText + " is not offered (" +
                          std::to_string(kSummerFirstYearMin) + " to " +
                          std::to_string(kSummerFirstYearMax) + ")");
    }
    // At least one file or a folder is needed.
    if (files.empty() && !folder) return UsageError("no programming file given");
    const std::optional<SummerBlock> block = ChooseSummerBlock(*year);
    // A year inside the offered range can still be refused here when no block is chosen for it.
    if (!block) return UsageError("year " + *yearText + " is not offered");

    std::cout << "Jahr Sommerzeit 1: " << *year << "\n";
    for (int y = 0; y < kSummerYears; ++y) {
        // Rows 1 to 9 get a leading space, so the numbers line up with row 10 and beyond.
        std::cout << (y < 9 ? " " : "") << (y + 1) << ". " << block->rows[y].start << " - "
                  << block->rows[y].end << "\n";
    }
    // The flush makes the table appear before the per-file messages, some of which go to stderr.
    std::cout << std::flush;

    int attempted = 0;
    int written = 0;
    bool failed = false;
    // Every file is counted as an attempt. A failure sets failed but does not stop the loop. A
    // wrong-size failure adds a hint about --force.
    auto report = [&](const SummerWriteResult& r) {
        ++attempted;
        if (r.ok) {
            ++written;
            std::cout << r.message << std::endl;
        } else {
            failed = true;
            std::cerr << "Fehler: " << r.message
                      << (r.wrongSize ? " (--force schreibt trotzdem)" : "") << std::endl;
        }
    };
    // Files named on the command line are written first, then the files found in the folder.
    for (const std::string& file : files) report(WriteSummerTable(file, *block, options));
    if (folder) {
        // The callback ignores the two progress counts and reports each result like a named file.
        const SummerBatchResult batch = WriteSummerTableBatch(
            *folder, *block, [&](const SummerWriteResult& r, size_t, size_t) { report(r); },
            options);
        // An error from the batch itself also makes the exit code a failure. Results already
        // reported keep their counts.
        if (!batch.error.empty()) {
            failed = true;
            std::cerr << "Fehler: " << batch.error << std::endl;
        }
    }
    std::cout << written << " von " << attempted << " Dateien aktualisiert." << std::endl;
    // One failed file makes the exit code a failure even when others were written.
    return failed ? kExitFailed : kExitOk;
}

Register reg{{"summertime", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
