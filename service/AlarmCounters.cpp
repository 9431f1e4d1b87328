// The alarm-counter list.
#include "service/AlarmCounters.h"

namespace merlux::service {

// Keeps one row for each model group row except index 0, rows that are not Used() and rows with an
// empty first column. Columns 0, 1 and 9 give the group, element count and text; index 7 gives the
// key "MG7", unpadded. Subscribing routes the panel's GroupAlarmCount answers here until the
// destructor unsubscribes.
AlarmCounterList::AlarmCounterList(link::PanelLink& link, const Installation& model) : link_(link) {
    for (const GroupRow& g : model.groups) {
        if (g.index == 0 || !g.Used() || g.columns[0].empty()) continue;
        AlarmCounterRow r;
        r.index = g.index;
        r.key = "MG" + std::to_string(g.index);
        r.group = g.columns[0];
        r.elements = g.columns[1];
        r.text = g.columns[9];
        rows_.push_back(std::move(r));
    }
    link_.Subscribe(this);
}

AlarmCounterList::~AlarmCounterList() { link_.Unsubscribe(this); }

// A row number past the end is ignored.
void AlarmCounterList::SetTicked(size_t row, bool on) {
    if (row < rows_.size()) rows_[row].ticked = on;
}

void AlarmCounterList::InvertTicks() {
    for (AlarmCounterRow& r : rows_) r.ticked = !r.ticked;
}

// Each ticked row's count is emptied and reported before its request is sent, so the view shows a
// blank until the answer arrives.
void AlarmCounterList::Request(bool reset) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].ticked) continue;
        rows_[i].count.clear();
        if (onRowChanged) onRowChanged(i);
        link_.Send(link::AlarmCounter(rows_[i].index, reset));
    }
}

SheetRows AlarmCounterList::ExportRows() const {
    SheetRows out;
    for (const AlarmCounterRow& r : rows_) out.push_back({r.group, r.elements, r.text, r.count});
    return out;
}

// Every row with this index takes the count as decimal text; an index no row holds changes
// nothing.
void AlarmCounterList::GroupAlarmCount(int groupIndex, long count) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].index != groupIndex) continue;
        rows_[i].count = std::to_string(count);
        if (onRowChanged) onRowChanged(i);
    }
}

}  // namespace merlux::service
