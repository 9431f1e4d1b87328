// merlux-cli pdf FILE.big -o OUT.pdf [--logo IMAGE]: the PDF documentation of an
// installation. A failure prints text 1135 with the reason and leaves no file behind.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "base/Files.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "doc/PdfDocumentation.h"
#include "model/ProgrammingFile.h"
#include "pdf/clsPDFCreator.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "pdf FILE.big -o OUT.pdf [--logo IMAGE]";
constexpr int kPdfFailedText = 1135;

int Usage(const std::string& why) { return UsageError("pdf", kUsage, why); }

int Failed(const std::string& why) {
    return RefusedError("pdf", LangText(kPdfFailedText) + " (" + why + ")");
}

int Run(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"-o", "--logo"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    const std::optional<std::string> input = parsed.file, output = parsed.Value("-o"),
                                     logo = parsed.Value("--logo");
    if (!output || output->empty()) return Usage("-o OUT.pdf is missing");

    const LoadResult loaded = OpenForCommand(*input);
    if (!loaded.Ok()) return Failed(loaded.failure->reason);

    doc::PdfDocumentationOptions options;
    options.VersionText = VersionText();
    options.DateText = TodayText();
    // A logo (JPEG, BMP or GIF) that cannot be read is left out, as the program does with
    // an unreadable logo.
    if (logo) {
        options.LogoBmp = LogoAsBmp(*logo);
        if (options.LogoBmp.empty()) {
            std::cerr << "merlux-cli pdf: Logo " << *logo
                      << " ist nicht lesbar und wird weggelassen\n";
        }
    }

    pdf::clsPDFCreator writer;
    if (!doc::WritePdfDocumentation(writer, *loaded.installation, *output, options)) {
        return Failed(writer.LastError());
    }
    std::cout << *output << ": " << writer.Pages() << " Seiten\n";
    return kExitOk;
}

Register reg{{"pdf", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
