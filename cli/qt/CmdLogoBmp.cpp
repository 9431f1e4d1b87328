// merlux-cli-qt logo-bmp IMAGE: the picture (JPEG, BMP or GIF) as a 24-bit Windows bitmap
// on stdout, for merlux-cli pdf --logo. Exit 2 and nothing on stdout when it is unreadable.
#include <cstdio>

#include "app/platform/ImageConvert.h"
#include "cli/Command.h"

namespace merlux::cli {
namespace {

int Run(const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError("logo-bmp", "logo-bmp IMAGE", "one picture is needed");
    const std::vector<uint8_t> bmp = ImageAsBmp(QString::fromStdString(args[0]));
    if (bmp.empty()) return kExitFailed;
    return std::fwrite(bmp.data(), 1, bmp.size(), stdout) == bmp.size() ? kExitOk : kExitFailed;
}

Register reg{{"logo-bmp", "logo-bmp IMAGE    a picture as a Windows bitmap on stdout", Run}};

}  // namespace
}  // namespace merlux::cli
