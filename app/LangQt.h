// Language texts for the windows: entry n of the table as a QString.
#pragma once

#include <QString>

#include "base/LangText.h"

namespace merlux {

inline QString Text(int n) { return QString::fromStdString(LangText(n)); }

}  // namespace merlux
