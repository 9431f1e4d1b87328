// The loader: reads a programming file and runs the decoders in the panel's fixed order.
// A rejected file yields a LoadFailure naming the tables the load had reset by then.
#include "model/ProgrammingFile.h"

#include "base/LangText.h"
#include "model/Decoders.h"

namespace merlux {

std::string LoadFailure::Message() const { return LangText(textNumber); }

namespace {

// Every failure carries kFileErrorText whatever its stage; stage and reason tell the cases apart.
// The installation is left unset.
LoadResult Fail(LoadStage stage, std::string reason, uint32_t reset, bool lastFileSet) {
    LoadResult r;
    r.failure = LoadFailure{kFileErrorText, stage, std::move(reason), reset, lastFileSet};
    return r;
}

// Reset before anything is read: the build-up record, outputs, controls, alarm devices
// and control links.
constexpr uint32_t kResetOnOpen = kResetBuildUp | kResetOutputs | kResetControls | kResetLinks;
// Reset once the file is accepted, before the regions are decoded.
constexpr uint32_t kResetOnDecode =
    kResetOnOpen | kResetElements | kResetGroups | kResetInstallationTree | kResetDetectorList;

}  // namespace

namespace {

// Everything decodes into a local Installation, so a rejected file never yields a partly filled
// one; the caller applies the failure's reset bits through ApplyFailedLoad. A version byte of 0 is
// refused before any decoding, with only kResetOnOpen. The two size checks come after places and
// lines are decoded, since they need the line counts, and use kResetOnDecode with lastFileSet
// true.
LoadResult DecodeImage(std::shared_ptr<ProgImage> image, const LoadContext& context,
                       const std::filesystem::path& path) {
    if (image->Byte(offsets::kFileVersion) == 0) {
        return Fail(LoadStage::Version, "Dateiversion (Byte an Offset 2) ist 0", kResetOnOpen,
                    false);
    }
    Installation m = Installation::Empty();
    m.path = path;
    m.header = DecodeHeader(*image, context.previousPanelType);
    ReadManualAlarms(*image, m);

    DecodePlacesAndLines(*image, m);
    // The first line over kMaxLineCount is the one reported.
    for (const Line& line : m.lines) {
        if (line.count > kMaxLineCount) {
            return Fail(LoadStage::Decode,
                        "Linie " + std::to_string(line.line) + " verlangt " +
                            std::to_string(line.count) + " Elemente (höchstens 128)",
                        kResetOnDecode, true);
        }
    }
    if (const int requested = RequestedElements(m); requested > kMaxElements) {
        return Fail(LoadStage::Decode,
                    "die Linien verlangen " + std::to_string(requested) +
                        " Elemente, die Elementbereiche fassen " + std::to_string(kMaxElements),
                    kResetOnDecode, true);
    }
    ReadControlLinks(*image, m);
    ReadOutputs(*image, m);
    DecodeElements(*image, m);
    DecodeGroups(*image, m);
    ReadControlTexts(*image, m);
    ReadInfoTexts(*image, m);
    ReadTimeProgram(*image, m);
    BuildDetectorList(m);
    // The shared image is stored only after all decoders have run; until then they read it through
    // *image.
    m.image = std::move(image);

    LoadResult r;
    r.installation = std::move(m);
    return r;
}

}  // namespace

// Copies the caller's bytes into a new image.
LoadResult OpenProgrammingImage(std::span<const uint8_t> bytes, const LoadContext& context,
                                const std::filesystem::path& path) {
    return DecodeImage(std::make_shared<ProgImage>(ProgImage::FromBytes(bytes)), context, path);
}

LoadResult OpenProgrammingFile(const std::filesystem::path& path, const LoadContext& context) {
    std::string error;
    auto bytes = ReadProgrammingFileBytes(path, &error);
    // A file that cannot be read resets only the kResetOnOpen tables and leaves lastFileSet false.
    if (!bytes) return Fail(LoadStage::Read, error, kResetOnOpen, false);
    // The bytes read become the image: no second copy of a quarter megabyte.
    return DecodeImage(std::make_shared<ProgImage>(ProgImage::FromBytes(std::move(*bytes))),
                       context, path);
}

// Works on a copy of previous and resets only the tables whose bits the tests below find set.
// Controls, alarms, lines, lineStart and groups are restored to Installation::Empty's values
// rather than cleared, so they keep the form an empty installation has.
Installation ApplyFailedLoad(const Installation& previous, const LoadFailure& failure) {
    Installation m = previous;
    const Installation empty = Installation::Empty();
    if (failure.reset & kResetOutputs) {
        m.outputs.clear();
        m.elementOutputs.clear();
    }
    if (failure.reset & kResetControls) {
        m.controls = empty.controls;
        m.alarms = empty.alarms;
    }
    if (failure.reset & kResetLinks) {
        m.links.clear();
        m.linkCount = 0;
    }
    if (failure.reset & kResetElements) {
        m.places.clear();
        m.lines = empty.lines;
        m.elements.clear();
        m.lineStart = empty.lineStart;
        m.typeCounts.fill(0);
        m.elementTotal = 0;
        m.ungrouped = 0;
    }
    if (failure.reset & kResetGroups) {
        m.groups = empty.groups;
        m.freeGroups.clear();
        m.usedGroups = 0;
    }
    if (failure.reset & kResetDetectorList) m.detectorList.clear();
    return m;
}

}  // namespace merlux
