// Carrying out a print plan: each job as a document of its own, on a system printer
// (through CUPS on Linux) or as one PDF file per job in a folder. A job that fails is
// reported and the next one still prints.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "doc/PrintContext.h"
#include "doc/PrintPlan.h"

namespace merlux {

struct PrintTarget {
    enum class Kind { Printer, PdfFolder };
    Kind kind = Kind::Printer;
    QString printerName;  // Printer: the system printer's name
    QString folder;       // PdfFolder: where the files go
    bool monochrome = false;
};

struct JobOutcome {
    QString title;
    bool ok = false;
    QString error;  // why it failed
    QString file;   // PdfFolder: the file written
    int pages = 0;
};

// Called before each job with the jobs done so far, the total and the job's title;
// returning false cancels the jobs that have not started.
using PrintProgress = std::function<bool(int done, int total, const QString& title)>;

std::vector<JobOutcome> RunPrintPlan(const std::vector<doc::PrintJob>& plan,
                                     const doc::PrintContext& context, const PrintTarget& target,
                                     const PrintProgress& progress = {});

// One job as a PDF file at `path` (written beside it first, then moved into place).
JobOutcome PrintJobToPdf(const doc::PrintJob& job, const doc::PrintContext& context,
                         const QString& path, bool monochrome);

// The message for a failed job: text 1235, the job's title, text 1236 and the reason.
QString FailureMessage(const JobOutcome& outcome);

// The system printers in the system's order and the default one.
std::vector<QString> SystemPrinters();
QString DefaultPrinter();

}  // namespace merlux
