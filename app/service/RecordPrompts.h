// What the record windows ask of the user: messages, yes/no questions and the save dialog.
// The defaults are Qt's boxes and file dialog; widget tests put answers in their place.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace merlux {

struct RecordPrompts {
    static std::function<void(QWidget*, const QString& text)> message;
    static std::function<bool(QWidget*, const QString& title, const QString& text)> question;
    // Returns the chosen path ("" when cancelled); `filter` in Qt's form, the chosen filter
    // goes to `selectedFilter`.
    static std::function<QString(QWidget*, const QString& title, const QString& proposed,
                                 const QString& filter, QString* selectedFilter)>
        saveFileName;
};

// The save of an event text, capture or log: asks for a file (RTF, or RTF and PDF), adds
// the extension the chosen type needs, writes it and reports a failure. Returns whether a
// file was written.
struct RecordSave {
    QString title;     // dialog title
    QString proposed;  // proposed path
    bool offerPdf = true;
    bool monospace = false;         // RTF in a fixed-width face
    bool splitAtLineFeeds = false;  // PDF lines end at LF (the expert capture)
};
bool SaveRecordText(QWidget* parent, const RecordSave& how, const std::string& rtfText,
                    const std::string& pdfText);

// The standard path of the settings, for proposed file names.
QString RecordStandardFolder();

}  // namespace merlux
