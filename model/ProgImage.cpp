// The programming image and its readers. Every reader clamps to the image, so no decoder
// can read outside it whatever offsets a file asks for.
#include "model/ProgImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "base/CodePage.h"

namespace merlux {

ProgImage::ProgImage() : bytes_(kImageSize, 0) {}

ProgImage ProgImage::FromBytes(std::span<const uint8_t> bytes) {
    // Copied, then only the rest zero-filled: every file is opened through here.
    ProgImage image(NoFill{});
    image.bytes_.reserve(kImageSize);
    image.bytes_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(bytes.size(), kImageSize)));
    image.bytes_.resize(kImageSize, 0);
    return image;
}

ProgImage ProgImage::FromBytes(std::vector<uint8_t>&& bytes) {
    ProgImage image(NoFill{});
    image.bytes_ = std::move(bytes);
    image.bytes_.resize(kImageSize, 0);
    return image;
}

uint8_t ProgImage::Byte(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

uint16_t ProgImage::Word(size_t offset) const {
    return static_cast<uint16_t>(Byte(offset) << 8 | Byte(offset + 1));
}

namespace {

// Every OEM byte's UTF-8 form, built once: the loader converts some 200 kB of texts.
struct Utf8Form {
    char bytes[4];
    uint8_t size;
};

const std::array<Utf8Form, 256>& OemForms() {
    static const std::array<Utf8Form, 256> forms = [] {
        std::array<Utf8Form, 256> f{};
        for (int b = 0; b < 256; ++b) {
            std::string u;
            AppendUtf8(u, Cp850ToUnicode(static_cast<uint8_t>(b)));
            std::copy(u.begin(), u.end(), f[b].bytes);
            f[b].size = static_cast<uint8_t>(u.size());
        }
        return f;
    }();
    return forms;
}

// `field` (OEM bytes) and `zeros` more 0 bytes as UTF-8. Eight ASCII bytes (the common
// case) are copied at once; any other byte's form is stored as four bytes at once (a form's
// unused bytes are 0, and the last one's fall into the zeros or the spare byte).
std::string OemFieldToUtf8(std::string_view field, size_t zeros) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const auto& forms = OemForms();
    std::string out(3 * field.size() + zeros + 1, '\0');
    char* p = out.data();
    const char* in = field.data();
    const char* const end = in + field.size();
    while (in < end) {
        if (end - in >= 8) {
            uint64_t eight;
            std::memcpy(&eight, in, 8);
            if ((eight & kHighBits) == 0) {
                std::memcpy(p, &eight, 8);
                p += 8;
                in += 8;
                continue;
            }
        }
        const Utf8Form& f = forms[static_cast<uint8_t>(*in++)];
        std::memcpy(p, f.bytes, sizeof f.bytes);
        p += f.size;
    }
    out.resize(static_cast<size_t>(p - out.data()) + zeros);  // the zeros are already there
    return out;
}

std::string_view Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
    if (offset >= bytes.size()) return {};
    length = std::min(length, bytes.size() - offset);
    return {reinterpret_cast<const char*>(bytes.data()) + offset, length};
}

}  // namespace

std::string ProgImage::OemText(size_t offset, size_t length) const {
    const std::string_view field = Slice(bytes_, offset, length);
    // A field reaching past the image reads as zeros.
    return OemFieldToUtf8(field, length - field.size());
}

std::string ProgImage::RawText(size_t offset, size_t length) const {
    std::string text(Slice(bytes_, offset, length));
    text.resize(length, '\0');
    return Cp1252ToUtf8(text);
}

std::string ProgImage::OemTextToZero(size_t offset, size_t maxLength) const {
    const std::string_view field = Slice(bytes_, offset, maxLength);
    return OemFieldToUtf8(field.substr(0, field.find('\0')), 0);
}

std::optional<std::vector<uint8_t>> ReadProgrammingFileBytes(const std::filesystem::path& path,
                                                             std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "keine lesbare Datei: " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + " kann nicht geöffnet werden";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(kImageSize);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(kImageSize));
    if (in.bad()) {
        if (error) *error = "Lesefehler in " + path.string();
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace merlux
