// The alarm-counter list (FrmMGAlarm): one row per used detector group, keyed "MG" and the
// group index, read and reset for the ticked rows; the answers fill the rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/SheetExport.h"
#include "link/PanelLink.h"
#include "model/Installation.h"

namespace merlux::service {

struct AlarmCounterRow {
    int index = 0;         // group index 1 to 255
    std::string key;       // "MG" and the index
    std::string group;     // shown group number
    std::string elements;  // element count
    std::string text;      // group text
    std::string count;     // empty until the panel answered
    bool ticked = false;
};

class AlarmCounterList : public link::LinkObserver {
  public:
    AlarmCounterList(link::PanelLink& link, const Installation& model);
    ~AlarmCounterList() override;
    AlarmCounterList(const AlarmCounterList&) = delete;
    AlarmCounterList& operator=(const AlarmCounterList&) = delete;

    const std::vector<AlarmCounterRow>& Rows() const { return rows_; }
    void SetTicked(size_t row, bool on);
    // "Alles wählen": every tick turned over.
    void InvertTicks();
    // "Aktualisieren" and "Reset": each ticked row's count emptied and its request queued.
    void Refresh() { Request(false); }
    void Reset() { Request(true); }
    // The rows for the spreadsheet export (row text and the three columns beside it).
    SheetRows ExportRows() const;

    // A row whose count changed.
    std::function<void(size_t row)> onRowChanged;

    void GroupAlarmCount(int groupIndex, long count) override;

  private:
    void Request(bool reset);

    link::PanelLink& link_;
    std::vector<AlarmCounterRow> rows_;
};

// Column captions and widths (twips) of the list.
inline constexpr int kAlarmCounterHeaders[4] = {936, 937, 938, 939};
inline constexpr int kAlarmCounterWidths[4] = {1350, 1000, 4000, 1000};

}  // namespace merlux::service
