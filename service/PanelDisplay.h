// The mirrored character display of the panel's operating panel: 16 rows of 42 cells, of
// which 40 are shown. The panel paints it with fill telegrams (0xF7: one character into
// runs of cells) and text telegrams (0xF8: a string into one row); some text kinds end a
// page. Only the telegrams addressed to the PC's access state are applied (0x81 while
// unlocked, 0x80 while locked). No drawing here: the renderer reads the cells.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "service/ServiceAnswers.h"

namespace merlux::service {

inline constexpr int kDisplayRows = 16;
inline constexpr int kDisplayCells = 42;  // 40 and 41 may be written, never drawn
inline constexpr int kShownCells = 40;

// F8 kinds.
inline constexpr uint8_t kKindText = 0x01;
inline constexpr uint8_t kKindText70 = 0x70;
inline constexpr uint8_t kKindTextRender = 0xFF;
inline constexpr uint8_t kKindPageEnd = 0xFA;

enum class AccessState { Locked, Unlocked };

// A cell's inverse attribute: never set (the cell draws nothing), normal or inverse.
enum class CellAttribute : int8_t { Unset = -1, Normal = 0, Inverse = 1 };

struct DisplayCell {
    uint8_t code = 0;
    bool written = false;
    CellAttribute attribute = CellAttribute::Unset;
    bool Drawn() const { return attribute != CellAttribute::Unset; }
};

struct DisplayRow {
    std::array<DisplayCell, kDisplayCells> cells{};
    int8_t doubleSize = -1;  // -1: never set; such a row keeps the double-size pitch
    int8_t inverse = -1;
    int count = 0;  // characters of the last text write (kept, not drawn)
    bool DoublePitch() const { return doubleSize != 0; }
};

// What a display telegram asks of the window after it was applied.
struct DisplayEffect {
    bool applied = false;  // the telegram was for this access state and of a kind that acts
    bool render = false;
    bool pageEnd = false;
};

class PanelDisplay {
  public:
    // 0xF8 and 0xF7 as ServiceLink delivers them.
    DisplayEffect ApplyText(const DisplayTextAnswer& t, AccessState access);
    DisplayEffect ApplyFill(const DisplayFillAnswer& f, AccessState access);
    // The same from a whole telegram (byte 1 = length), decoded first.
    DisplayEffect ApplyText(std::span<const uint8_t> t, AccessState access);
    DisplayEffect ApplyFill(std::span<const uint8_t> t, AccessState access);

    const DisplayRow& Row(int r) const { return rows_[static_cast<size_t>(r)]; }
    const DisplayCell& Cell(int r, int c) const { return Row(r).cells[static_cast<size_t>(c)]; }
    // True while row 0 reads "Err" at cells 13 to 15 (the panel's error-listing page).
    bool ErrorPage() const { return errorPage_; }
    // Cells 0..39 of a row as UTF-8, each code as its DOS glyph; an unwritten cell or code 0
    // is a space.
    std::string RowText(int r) const;
    // Rows 2 to 13, each with a line feed: what the error-listing capture takes of a page.
    std::string ErrorListingLines() const;
    void Clear() { *this = PanelDisplay(); }

  private:
    void WriteText(const DisplayTextAnswer& t);
    void Put(int row, int cell, uint8_t code, CellAttribute a);

    std::array<DisplayRow, kDisplayRows> rows_{};
    bool errorPage_ = false;
};

// The glyph a code shows in the DOS character set as UTF-8: code page 850, with the
// graphic symbols of 01h..1Fh and 7Fh the DOS screen font draws there.
std::string DisplayGlyph(uint8_t code);

// The column map of double-size writes (after the start was moved one left).
int DoubleSizeColumn(int start);

}  // namespace merlux::service
