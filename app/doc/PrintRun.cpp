// Print jobs through QPrinter and QPdfWriter, both drawn by QtCanvas.
#include "app/doc/PrintRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/widgets/LangQt.h"
#include "app/widgets/QtCanvas.h"
#include "draw/Canvas.h"

namespace merlux {
namespace {

// Every orientation other than Landscape prints portrait.
QPageLayout::Orientation OrientationOf(const doc::PrintJob& job) {
    return job.orientation == doc::Orientation::Landscape ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait;
}

// Counts the pages a job starts, so the outcome can say how many it printed.
class CountingCanvas : public QtCanvas {
  public:
    using QtCanvas::QtCanvas;
    void NewPage() override {
        QtCanvas::NewPage();
        ++pages;
    }
    // The count starts at 1 because the first page exists once painting begins, and NewPage only
    // adds pages after it. A job calling NewPage twice therefore reports 3.
    int pages = 1;
};

// The job prints as its own document on the exactly named printer. An empty name fails at once
// with text 1237 and no name appended, and so does a name QPrinter cannot select.
JobOutcome PrintJobToPrinter(const doc::PrintJob& job, const doc::PrintContext& context,
                             const PrintTarget& target) {
    JobOutcome out;
    out.title = QString::fromStdString(job.title);
    QPrinter printer(QPrinter::HighResolution);
    if (!target.printerName.isEmpty()) printer.setPrinterName(target.printerName);
    // A name the system does not know leaves QPrinter on another printer: the job would
    // come out where nobody asked for it.
    if (target.printerName.isEmpty() || !printer.isValid() ||
        printer.printerName() != target.printerName) {
        out.error = Text(1237);
        if (!target.printerName.isEmpty()) out.error += " (" + target.printerName + ")";
        return out;
    }
    printer.setDocName(out.title);
    // Colour mode, A4 and orientation are all set before painter.begin, because they shape the
    // document that begin starts.
    printer.setColorMode(target.monochrome ? QPrinter::GrayScale : QPrinter::Color);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(OrientationOf(job));
    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = Text(1240);
        return out;
    }
    CountingCanvas canvas(painter, printer);
    canvas.SetMonochrome(target.monochrome);
    job.draw(canvas, context);
    // The page count is taken before ending the painter, and the outcome records it even when the
    // job then fails.
    out.pages = canvas.pages;
    const bool ended = painter.end();
    // Success needs both a clean end and a printer state that is neither Error nor Aborted. Any
    // failure after begin is reported as text 1240.
    out.ok = ended && printer.printerState() != QPrinter::Error &&
             printer.printerState() != QPrinter::Aborted;
    if (!out.ok) out.error = Text(1240);
    return out;
}

}  // namespace

// The page is A4 with 5 mm margins at 600 dpi.
JobOutcome PrintJobToPdf(const doc::PrintJob& job, const doc::PrintContext& context,
                         const QString& path, bool monochrome) {
    JobOutcome out;
    out.title = QString::fromStdString(job.title);
    out.file = path;
    // Written under a name of its own first: a file that fails half-way never stands
    // under the job's name, and an older file of that name stays until the new one is whole.
    const QString part = path + ".part";
    QFile::remove(part);
    {
        QPdfWriter writer(part);
        writer.setTitle(out.title);
        writer.setCreator("Merlux");
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationOf(job),
                                         QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            out.error = Text(1240) + " " + QDir::toNativeSeparators(path);
            return out;
        }
        CountingCanvas canvas(painter, writer);
        canvas.SetMonochrome(monochrome);
        job.draw(canvas, context);
        out.pages = canvas.pages;
        painter.end();
    }
    // A part file that is missing or empty counts as failed; QFileInfo reports size 0 for a
    // missing file.
    if (QFileInfo(part).size() <= 0) {
        QFile::remove(part);
        out.error = Text(1240) + " " + QDir::toNativeSeparators(path);
        return out;
    }
    // QFile::rename does not replace an existing file, so the older file is removed just before
    // the rename.
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        out.error = Text(1240) + " " + QDir::toNativeSeparators(path);
        return out;
    }
    out.ok = true;
    return out;
}

// Jobs run in plan order and a failed job does not stop the loop. A progress call returning false
// stops before job i, so outcomes hold only the jobs that started.
std::vector<JobOutcome> RunPrintPlan(const std::vector<doc::PrintJob>& plan,
                                     const doc::PrintContext& context, const PrintTarget& target,
                                     const PrintProgress& progress) {
    std::vector<JobOutcome> outcomes;
    const int total = static_cast<int>(plan.size());
    for (int i = 0; i < total; ++i) {
        const doc::PrintJob& job = plan[static_cast<size_t>(i)];
        if (progress && !progress(i, total, QString::fromStdString(job.title))) break;
        if (target.kind == PrintTarget::Kind::PdfFolder) {
            const QString file =
                QDir(target.folder).filePath(QString::fromStdString(doc::JobFileName(job, i)));
            outcomes.push_back(PrintJobToPdf(job, context, file, target.monochrome));
        } else {
            outcomes.push_back(PrintJobToPrinter(job, context, target));
        }
    }
    // A final progress call reports the number of jobs that ran with an empty title, and its
    // return value is ignored.
    if (progress) progress(static_cast<int>(outcomes.size()), total, QString());
    return outcomes;
}

// For a job titled A, the message is text 1235, then "A" in quotes, text 1236 and the error, all
// separated by spaces.
QString FailureMessage(const JobOutcome& outcome) {
    return Text(1235) + " \"" + outcome.title + "\" " + Text(1236) + " " + outcome.error;
}

std::vector<QString> SystemPrinters() {
    std::vector<QString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name);
    return names;
}

QString DefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

}  // namespace merlux
