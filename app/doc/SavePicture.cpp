// Picture files of the drawn windows.
#include "app/doc/SavePicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <string_view>

namespace merlux {
namespace {

// Written through a save file: the picture appears whole or not at all.
bool Write(const QString& path, const QImage& picture, const char* format, int quality) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, while
    // cancelWriting discards what was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, format);
    // A quality of 0 or below keeps the writer's default, and SavePicture passes -1 for PNG and
    // BMP.
    if (quality > 0) writer.setQuality(quality);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

SaveResult SaveJpeg(const QString& fileName, const QImage& picture, int quality, bool overwrite,
                    const AskOverwrite& ask, QString* written) {
    // ".jpg" is appended unconditionally, so "a.jpg" becomes "a.jpg.jpg". The chosen name is
    // reported even when the result is Declined or Failed.
    const QString path = fileName + ".jpg";
    if (written) *written = path;
    if (QFileInfo::exists(path) && !overwrite) {
        const QString question =
            "Datei " + path + " bereits vorhanden! Wollen sie die Datei überschreiben" + QChar(10) +
            "(Sie können in den Makro Datei Optionen auch eine automatische Nummerierung "
            "einstellen)";
        // Without a question callback, an existing file is never replaced.
        if (!ask || !ask(question, "Datei überschreiben?")) return SaveResult::Declined;
    }
    // The picture is converted to 24-bit RGB, which drops any alpha. Quality is clamped, so 0
    // becomes 1 and 150 becomes 100.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return Write(path, rgb, "jpeg", std::clamp(quality, 1, 100)) ? SaveResult::Saved
                                                                 : SaveResult::Failed;
}

SaveResult SavePicture(const QString& fileName, const QImage& picture, QString* written) {
    QString path = fileName;
    // The suffix is compared in lower case, so "A.JPG" is written as JPEG, while "a.gif" becomes
    // "a.gif.png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = "png";
    if (suffix == "jpg" || suffix == "jpeg") {
        format = "jpeg";
    } else if (suffix == "bmp") {
        format = "bmp";
    } else if (suffix != "png") {
        path += ".png";
    }
    if (written) *written = path;
    // PNG keeps the picture's own format, and JPEG and BMP are converted to 24-bit RGB.
    const QImage out = std::string_view(format) == "png"
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    return Write(path, out, format, std::string_view(format) == "jpeg" ? 100 : -1)
               ? SaveResult::Saved
               : SaveResult::Failed;
}

}  // namespace merlux
