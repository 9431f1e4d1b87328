/*
 * Builds the command bar from shell::RibbonLayout(). It has an application button whose menu holds
 * the exit action, then one tab page per ribbon tab, with a framed grid per group and a tool
 * button per command. Every button and menu action emits commandTriggered with its command id, and
 * captioned groups also get a drop-down QMenu that repeats their commands. Captions are kept as
 * "captionText" properties rather than set once, so ApplyTexts can resolve them again through
 * Text() after a language change. Arrange lays each page out again on every resize and whenever
 * SetLastFile shows or hides the last-file button.
 */
#include "app/main/RibbonBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/LangQt.h"
#include "base/LangText.h"
#include "shell/Ribbon.h"

namespace merlux {

namespace {
// The tallest a group's grid may grow; Arrange stops at this many rows even when the page still
// does not fit.
constexpr int kMaxRows = 3;
// The last file's path is shortened in the middle beyond this width (the tooltip has it
// whole), so that a deep folder does not push the other commands off the bar.
constexpr int kLastFileWidth = 320;
}  // namespace

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    appButton_ = new QToolButton(this);
    appButton_->setText("Merlux");
    appButton_->setPopupMode(QToolButton::InstantPopup);
    appButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* appMenu = new QMenu(appButton_);
    QAction* exit = appMenu->addAction(Text(13));
    exit->setData(shell::cmd::kExit);
    connect(exit, &QAction::triggered, this, [this] { emit commandTriggered(shell::cmd::kExit); });
    appButton_->setMenu(appMenu);
    outer->addWidget(appButton_, 0, Qt::AlignTop);

    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    // Expanding across but fixed in height: the tabs take the spare width, and the bar does not
    // grow taller with the window.
    tabs_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    outer->addWidget(tabs_, 1);

    for (const shell::RibbonTab& tab : shell::RibbonLayout()) {
        auto* page = new QWidget(tabs_);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        // This page's groups in order; pages_ is pushed in the same pass as addTab, so Arrange can
        // take pages_[p] and tabs_->widget(p) as the same tab.
        std::vector<GroupButtons> groups;
        for (const shell::RibbonGroup& group : tab.groups) {
            auto* frame = new QGroupBox(page);
            auto* buttons = new QGridLayout(frame);
            buttons->setContentsMargins(4, 2, 4, 2);
            buttons->setHorizontalSpacing(2);
            buttons->setVerticalSpacing(0);
            groups.push_back({frame, {}});
            QMenu* menu = nullptr;
            // Only groups with a caption text other than 0 get a title and a drop-down menu,
            // because ApplyTexts titles only the frames in groupFrames_.
            if (group.captionText != 0) {
                groupFrames_.push_back({frame, group.captionText});
                menu = new QMenu(this);
                // If two groups share a caption, the map keeps the later group's menu.
                groupMenus_[group.captionText] = menu;
            }
            for (const shell::RibbonCommand& c : group.commands) {
                auto* b = new QToolButton(frame);
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
                b->setAutoRaise(true);
                b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                // The button stays without text here; ApplyTexts reads this caption property back
                // to label it.
                b->setProperty("commandId", c.id);
                b->setProperty("captionText", c.captionText);
                connect(b, &QToolButton::clicked, this,
                        [this, id = c.id] { emit commandTriggered(id); });
                groups.back().buttons.push_back(b);
                // Keyed by command id; a repeated id keeps the last button made for it.
                buttons_[c.id] = b;
                if (menu) {
                    // The action's text is filled in by ApplyTexts from its caption property.
                    QAction* a = menu->addAction(QString());
                    a->setProperty("captionText", c.captionText);
                    connect(a, &QAction::triggered, this,
                            [this, id = c.id] { emit commandTriggered(id); });
                }
            }
            row->addWidget(frame);
        }
        row->addStretch(1);
        pages_.push_back(std::move(groups));
        tabs_->addTab(page, QString());
        // The tab's caption is kept on its page widget, because ApplyTexts looks it up there by
        // tab index.
        tabs_->widget(tabs_->count() - 1)->setProperty("captionText", tab.captionText);
    }
    // An empty path hides the last-file button before the first layout.
    SetLastFile(QString());
    ApplyTexts();
    // arrangedWidth_ is still QWIDGETSIZE_MAX here, so every page fits in one row until the first
    // resizeEvent supplies a real width.
    Arrange(arrangedWidth_);
}

void RibbonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The tabs' width counts, not the whole bar's, since the application button takes part of it;
    // it is kept so SetLastFile can arrange again at the same width.
    arrangedWidth_ = tabs_->width();
    Arrange(arrangedWidth_);
}

// Tries 1, 2 and 3 rows per page and keeps the first count whose minimum width fits. Buttons fill
// column by column: a button at index i goes to row i % rows, column i / rows. For example, 5
// visible buttons in 2 rows take cells (0,0), (1,0), (0,1), (1,1), (0,2), so 3 columns instead of
// 5.
void RibbonBar::Arrange(int width) {
    for (size_t p = 0; p < pages_.size(); ++p) {
        QWidget* page = tabs_->widget(static_cast<int>(p));
        for (int rows = 1; rows <= kMaxRows; ++rows) {
            for (GroupButtons& g : pages_[p]) {
                auto* grid = static_cast<QGridLayout*>(g.frame->layout());
                int shown = 0;
                for (QToolButton* b : g.buttons) {
                    // Taken out first so that each button holds only its new cell in the grid.
                    grid->removeWidget(b);
                    // A hidden button (no last file) takes no cell.
                    const int at = b->isVisibleTo(g.frame) ? shown++ : shown;
                    grid->addWidget(b, at % rows, at / rows, Qt::AlignLeft);
                }
                // The grids and page layout are activated so that minimumSizeHint reflects the new
                // placement before the width check.
                grid->activate();
            }
            page->layout()->activate();
            if (page->minimumSizeHint().width() <= width) break;
        }
    }
}

// Resolves every stored caption through Text() again. The last-file button is skipped because its
// text is the shortened path set by SetLastFile. Every action of the application menu gets caption
// 13; the constructor puts only the exit action there.
void RibbonBar::ApplyTexts() {
    for (int i = 0; i < tabs_->count(); ++i) {
        tabs_->setTabText(i, Text(tabs_->widget(i)->property("captionText").toInt()));
    }
    for (auto& [frame, caption] : groupFrames_) {
        static_cast<QGroupBox*>(frame)->setTitle(Text(caption));
    }
    for (auto& [id, b] : buttons_) {
        const int caption = b->property("captionText").toInt();
        if (id != shell::cmd::kLastFile) b->setText(Text(caption));
    }
    for (auto& [caption, menu] : groupMenus_) {
        for (QAction* a : menu->actions()) a->setText(Text(a->property("captionText").toInt()));
    }
    for (QAction* a : appButton_->menu()->actions()) a->setText(Text(13));
}

// Shortens the path in the middle to kLastFileWidth pixels in the button's font and puts the full
// path in the tooltip. An empty path hides the button. The page is arranged again because the
// number of visible buttons changed. Without a last-file command in the layout, only lastFile_ is
// stored.
void RibbonBar::SetLastFile(const QString& path) {
    lastFile_ = path;
    if (QToolButton* b = CommandButton(shell::cmd::kLastFile)) {
        b->setText(b->fontMetrics().elidedText(path, Qt::ElideMiddle, kLastFileWidth));
        b->setToolTip(path);
        b->setVisible(!path.isEmpty());
        Arrange(arrangedWidth_);
    }
}

// nullptr for a caption without a menu, which includes every group whose caption text is 0.
QMenu* RibbonBar::GroupMenu(int groupCaptionText) {
    auto it = groupMenus_.find(groupCaptionText);
    return it == groupMenus_.end() ? nullptr : it->second;
}

// nullptr for a command id that no button was made for.
QToolButton* RibbonBar::CommandButton(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

}  // namespace merlux
