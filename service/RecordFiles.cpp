// The record files; the PDF takes the event-text page layout of doc/.
#include "service/RecordFiles.h"

#include "base/Rtf.h"
#include "doc/EventTextPdf.h"
#include "export/ByteSink.h"

namespace merlux::service {

std::string SaveRecordRtf(const std::string& path, const std::string& utf8Text, bool monospace) {
    RtfOptions o;
    // The printer capture lines its columns up with spaces: a fixed-width face keeps them.
    if (monospace) o.fontName = "Courier New";
    return CommitFile(path, RtfDocument(utf8Text, o));
}

std::string SaveRecordPdf(const std::string& path, const std::string& utf8Text,
                          const RecordPdfOptions& options) {
    pdf::clsPDFCreator pdf;
    doc::EventTextPdfOptions o;
    o.VersionText = options.versionText;
    o.DateText = options.dateText;
    o.LogoBmp = options.logoBmp;
    o.SplitAtLineFeeds = options.splitAtLineFeeds;
    if (!doc::WriteEventTextPdf(pdf, "", utf8Text, o)) return pdf.LastError();
    return CommitFile(path, pdf.Output());
}

}  // namespace merlux::service
