// Saving drawn pages as pictures: `SaveJpeg` with its ".jpg" rule and overwrite question,
// and plain saving by the name's extension (PNG, JPEG, BMP).
#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace merlux {

enum class SaveResult { Saved, Declined, Failed };

// Asked before an existing file is replaced: the question text and its title; true = yes.
using AskOverwrite = std::function<bool(const QString& question, const QString& title)>;

// `SaveJpeg`: ".jpg" is appended to fileName; an existing file is replaced when overwrite
// is set, else only after the question was answered yes. The picture is written as a
// 24-bit baseline JPEG of the given quality (1 to 100). `written` gets the name used.
SaveResult SaveJpeg(const QString& fileName, const QImage& picture, int quality, bool overwrite,
                    const AskOverwrite& ask, QString* written = nullptr);

// The picture in the format its name's extension says (png, jpg, jpeg, bmp; PNG when the
// name has none of these, with ".png" appended).
SaveResult SavePicture(const QString& fileName, const QImage& picture, QString* written = nullptr);

}  // namespace merlux
