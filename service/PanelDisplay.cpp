/*
 * Keeps a row-and-cell model of the panel's display, fed by its text and fill telegrams, and turns
 * rows into UTF-8 text. Telegrams addressed to the display of the other access state are ignored.
 * Text telegrams are written according to their kind; a double-size row is shifted into the
 * panel's half-width columns and blanks the row beneath it. After every text write the model
 * checks row 0 for the error page, and ErrorListingLines reads rows 2 to 13 of that page.
 */
#include "service/PanelDisplay.h"

#include "base/CodePage.h"

namespace merlux::service {
namespace {

// Put relies on this check, so coordinates from a telegram that fall outside the model are
// dropped.
bool InModel(int row, int cell) {
    return row >= 0 && row < kDisplayRows && cell >= 0 && cell < kDisplayCells;
}

uint8_t Destination(AccessState a) {
    return a == AccessState::Unlocked ? kDisplayUnlocked : kDisplayLocked;
}

// The DOS screen font's pictures of the control codes.
constexpr char32_t kLowGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

}  // namespace

// Codes below 0x20 take the screen font's control pictures (0x03 becomes U+2665), 0x7F becomes
// U+2302, and every other code goes through code page 850.
std::string DisplayGlyph(uint8_t code) {
    std::string s;
    if (code < 0x20) {
        AppendUtf8(s, kLowGlyphs[code]);
    } else if (code == 0x7F) {
        AppendUtf8(s, U'\u2302');
    } else {
        AppendUtf8(s, Cp850ToUnicode(code));
    }
    return s;
}

// For example, start 23 becomes column 12; a start not listed is returned unchanged.
int DoubleSizeColumn(int start) {
    // The panel addresses a double-size row in its own half-width columns.
    switch (start) {
        case 7:
            return 4;
        case 9:
            return 5;
        case 23:
            return 12;
        case 25:
        case 26:
            return 13;
        case 27:
            return 14;
        case 29:
            return 15;
        case 31:
            return 16;
        default:
            return start;
    }
}

void PanelDisplay::Put(int row, int cell, uint8_t code, CellAttribute a) {
    if (!InModel(row, cell)) return;
    DisplayCell& c = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)];
    c.code = code;
    c.written = true;
    c.attribute = a;
}

void PanelDisplay::WriteText(const DisplayTextAnswer& t) {
    const int b8 = t.column, b9 = t.row;
    const uint8_t kind = t.kind;
    const bool dbl = t.doubleSize;
    const bool inv = t.inverse;
    const int count = t.count;
    int start = b8;
    const int row = b9;
    // Column 24 with double size becomes 23 here and then column 12 further down.
    if (dbl && start > 1) --start;
    // The row below is blanked for rows 0 and 1 and for odd rows, only when such a row exists, and
    // only across the shown cells.
    if (dbl && (row == 0 || row == 1 || row % 2 == 1) && row + 1 < kDisplayRows) {
        // A double-size row covers the row below it.
        DisplayRow& below = rows_[static_cast<size_t>(row + 1)];
        for (int c = 0; c < kShownCells; ++c) {
            below.cells[static_cast<size_t>(c)].code = 0x20;
            below.cells[static_cast<size_t>(c)].written = true;
        }
    }
    if (dbl) start = DoubleSizeColumn(start);
    // Page-end and text-render telegrams at column and row 0,0 or 0xFF,0xFF leave the row's
    // double-size and inverse flags as they were.
    const bool keepFlags = (kind == kKindPageEnd && b8 == 0 && b9 == 0) ||
                           (kind == kKindTextRender && b8 == 0 && b9 == 0) ||
                           (kind == kKindTextRender && b8 == 0xFF && b9 == 0xFF) ||
                           (kind == kKindPageEnd && b8 == 0xFF && b9 == 0xFF);
    if (row >= 0 && row < kDisplayRows) {
        DisplayRow& r = rows_[static_cast<size_t>(row)];
        if (!keepFlags) {
            r.doubleSize = dbl ? 1 : 0;
            r.inverse = inv ? 1 : 0;
        }
        r.count = count;
        const CellAttribute a = inv ? CellAttribute::Inverse : CellAttribute::Normal;
        // A count beyond the codes the telegram holds writes what it holds.
        for (int i = 0; i < count && i < static_cast<int>(t.codes.size()); ++i) {
            // Codes that would land past the last cell are cut off.
            if (start + i > kDisplayCells - 1) break;
            Put(row, start + i, t.codes[static_cast<size_t>(i)], a);
        }
    }
    const DisplayRow& r0 = rows_[0];
    // The error-page flag is recomputed after every text write, from the codes 0x45, 0x72 and 0x72
    // in cells 13 to 15 of row 0.
    errorPage_ =
        r0.cells[13].code == 0x45 && r0.cells[14].code == 0x72 && r0.cells[15].code == 0x72;
}

DisplayEffect PanelDisplay::ApplyText(const DisplayTextAnswer& t, AccessState access) {
    DisplayEffect e;
    if (t.access != Destination(access)) return e;
    const bool unlocked = access == AccessState::Unlocked;
    switch (t.kind) {
        case kKindText:
        case kKindText70:
            WriteText(t);
            e.applied = true;
            break;
        case kKindTextRender:
            // While locked, only a telegram at column and row 0,0 is written, but a render is
            // still requested.
            if (unlocked || (t.column == 0 && t.row == 0)) WriteText(t);
            e.applied = e.render = true;
            break;
        case kKindPageEnd:
            // While locked, a page end writes nothing, yet the view still renders and the page-end
            // handling still runs.
            if (unlocked) WriteText(t);
            e.applied = e.render = e.pageEnd = true;
            break;
        default:
            break;
    }
    return e;
}

DisplayEffect PanelDisplay::ApplyFill(const DisplayFillAnswer& f, AccessState access) {
    DisplayEffect e;
    if (f.access != Destination(access)) return e;
    if (f.kind != kKindText && f.kind != kKindText70 && f.kind != kKindTextRender) return e;
    // A fill code of 0 is written as a space.
    const uint8_t code = f.code == 0 ? 0x20 : f.code;
    const CellAttribute a = f.inverse ? CellAttribute::Inverse : CellAttribute::Normal;
    for (const DisplayRun& run : f.runs) {
        // Columns are clipped at kDisplayCells here; the row is checked by Put.
        for (int c = run.column; c <= run.column + run.count && c < kDisplayCells; ++c) {
            Put(run.row, c, code, a);
        }
    }
    e.applied = true;
    return e;
}

DisplayEffect PanelDisplay::ApplyText(std::span<const uint8_t> t, AccessState access) {
    const auto a = DecodeDisplayText(t);
    // A telegram that does not decode gives an effect with every flag false.
    return a ? ApplyText(*a, access) : DisplayEffect{};
}

DisplayEffect PanelDisplay::ApplyFill(std::span<const uint8_t> t, AccessState access) {
    const auto f = DecodeDisplayFill(t);
    return f ? ApplyFill(*f, access) : DisplayEffect{};
}

std::string PanelDisplay::RowText(int r) const {
    std::string out;
    for (int c = 0; c < kShownCells; ++c) {
        const DisplayCell& cell = Cell(r, c);
        // Unwritten cells and code 0 each become one space, so a row always yields kShownCells
        // glyphs.
        if (cell.written && cell.code != 0) {
            out += DisplayGlyph(cell.code);
        } else {
            out += ' ';
        }
    }
    return out;
}

std::string PanelDisplay::ErrorListingLines() const {
    std::string out;
    // Twelve lines, rows 2 to 13, each ending in a newline.
    for (int r = 2; r <= 13; ++r) out += RowText(r) + "\n";
    return out;
}

}  // namespace merlux::service
