// The programming file in memory: a fixed 250000-byte image of the panel's configuration
// memory, with the readers every decoder uses and the offsets of its regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace merlux {

constexpr size_t kImageSize = 250000;

// Region offsets (0-based). Multi-byte numbers are big-endian.
namespace offsets {
constexpr size_t kFileVersion = 2;
constexpr size_t kPlaces = 4;  // 12 records of 9 bytes
constexpr size_t kPlaceRecordSize = 9;
constexpr size_t kElementTypes = 115;  // 4 bytes per element
constexpr size_t kElementTypeSize = 4;
constexpr size_t kTimeProgram = 12304;  // 3 bytes per entry, up to 128
constexpr size_t kSummerTable = 12578;
constexpr size_t kInfoTexts = 12882;  // 8 texts of 160 bytes (the byte at 12881 is skipped)
constexpr size_t kInfoTextSize = 160;
constexpr size_t kElementAddresses = 14162;  // 7 bytes per element
constexpr size_t kElementAddressSize = 7;
constexpr size_t kGroupRecords = 35498;  // 255 records of 9 bytes
constexpr size_t kGroupRecordSize = 9;
constexpr size_t kGroupBase = 37793;
constexpr size_t kControlBase = 37795;
constexpr size_t kAlarmBase = 37797;
constexpr size_t kXmlLanguageIndex = 37802;
constexpr size_t kElementTexts = 37820;  // 42 bytes per element, 40 text bytes
constexpr size_t kTextRecordSize = 42;
constexpr size_t kTextSize = 40;
constexpr size_t kGroupTexts = 165836;
constexpr size_t kControlTexts = 176678;
constexpr size_t kAlarmTexts = 187388;
constexpr size_t kManualAlarmTexts = 199610;
constexpr size_t kManualAlarmNumbers = 200282;
constexpr size_t kControlLinks = 200298;  // 2000 records of 10 bytes
constexpr size_t kControlLinkSize = 10;
constexpr size_t kOutputs = 220298;  // up to 801 records of 32 bytes
constexpr size_t kOutputSize = 32;
constexpr size_t kPanelType = 245898;
constexpr size_t kInstallationName = 246135;
constexpr size_t kInstallationNameMax = 64;
}  // namespace offsets

// The element regions end where the next region begins; each holds this many elements
// (the type records' byte 0, the address records and the text records all fit 3048).
constexpr int kMaxElements = 3048;

// The image. Always kImageSize bytes: a shorter file reads as zero-filled, a longer one is
// cut at kImageSize. Readers never read outside the image (what lies beyond reads as 0).
class ProgImage {
  public:
    ProgImage();  // all zero
    // The first kImageSize bytes of `bytes`, zero-filled to kImageSize.
    static ProgImage FromBytes(std::span<const uint8_t> bytes);
    // The same, taking over the bytes read from a file instead of copying them.
    static ProgImage FromBytes(std::vector<uint8_t>&& bytes);

    uint8_t Byte(size_t offset) const;
    // Big-endian 16-bit value at offset, offset + 1.
    uint16_t Word(size_t offset) const;
    // `length` bytes from the OEM (code page 850) set as UTF-8; every byte kept, 0 included.
    std::string OemText(size_t offset, size_t length) const;
    // `length` bytes taken byte for byte as Windows-1252, as UTF-8.
    std::string RawText(size_t offset, size_t length) const;
    // Bytes from offset up to the first 0, at most `maxLength`, OEM converted.
    std::string OemTextToZero(size_t offset, size_t maxLength) const;

    std::span<const uint8_t> Bytes() const { return bytes_; }
    std::span<uint8_t> MutableBytes() { return bytes_; }

  private:
    struct NoFill {};
    explicit ProgImage(NoFill) {}
    std::vector<uint8_t> bytes_;
};

// Reads at most kImageSize bytes of the file at `path` (a longer file is not read to its
// end). Nothing when the file cannot be opened or read; `error` then says why.
std::optional<std::vector<uint8_t>> ReadProgrammingFileBytes(const std::filesystem::path& path,
                                                             std::string* error = nullptr);

}  // namespace merlux
