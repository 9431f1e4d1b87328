// Language texts for the windows: entry n of the table as a QString.
#pragma once

#include <QString>

#include "base/LangText.h"

namespace merlux {

inline QString Text(int n) { return QString::fromStdString(LangText(n)); }

// Text n, or `german` when the table has none (n 0, a library without it, the filler "-"):
// captions numbered beyond the classic table keep their German wording with older libraries.
inline QString TextOr(int n, const QString& german) {
    if (n <= 0) return german;
    const QString t = Text(n);
    return t.isEmpty() || t == "-" ? german : t;
}

}  // namespace merlux
