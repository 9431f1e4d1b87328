#include "app/WindowRegistry.h"

#include <QKeyEvent>

#include "app/widgets/Help.h"

namespace merlux {
namespace {

// F1 anywhere in the window that nothing inside took: the window's help topic.
class HelpKey : public QObject {
  public:
    HelpKey(QWidget* window, QString topic) : QObject(window), topic_(std::move(topic)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
            return false;
        }
        ShowHelpTopic(topic_, static_cast<QWidget*>(watched));
        return true;
    }

  private:
    QString topic_;
};

}  // namespace

bool WindowRegistry::Register(WindowEntry entry) {
    if (!entry.make || entries_.contains(entry.command)) {
        qWarning("merlux: window for command %d not registered (%s)", entry.command,
                 entry.make ? "registered twice" : "no factory");
        return false;
    }
    const int command = entry.command;
    entries_.emplace(command, std::move(entry));
    return true;
}

const WindowEntry* WindowRegistry::Find(int command) const {
    auto it = entries_.find(command);
    return it == entries_.end() ? nullptr : &it->second;
}

QWidget* WindowRegistry::Window(int command) const {
    auto it = open_.find(command);
    return it == open_.end() ? nullptr : it->second.data();
}

QWidget* WindowRegistry::Open(int command, const WindowContext& context) {
    const WindowEntry* entry = Find(command);
    if (!entry) return nullptr;
    if (QWidget* open = Window(command)) {
        // A window built for an earlier selection goes first; one that stays (it keeps
        // unsaved work) is raised instead.
        if (!entry->rebuild || !open->close()) {
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    QWidget* w = entry->make(context);
    if (!w) return nullptr;
    // Closing a window ends it: a command chosen again builds it afresh from the file and
    // the link as they are then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!entry->helpTopic.isEmpty()) new HelpKey(w, entry->helpTopic);
    open_[command] = w;
    w->show();
    return w;
}

void WindowRegistry::CloseOnlineWindows(bool evenIfKept) {
    for (auto& [command, window] : open_) {
        const WindowEntry* entry = Find(command);
        if (!window || !entry || !entry->online) continue;
        window->close();
        // Deleted at once, not later: its destructor must still find the link.
        if (evenIfKept && window) delete window.data();
    }
}

void WindowRegistry::CloseFileWindows() {
    for (auto& [command, window] : open_) {
        const WindowEntry* entry = Find(command);
        if (window && entry && entry->fileData) window->close();
    }
}

void WindowRegistry::DeleteAll() {
    for (auto& [command, window] : open_) delete window.data();
    open_.clear();
}

std::vector<int> WindowRegistry::Commands() const {
    std::vector<int> ids;
    for (const auto& [command, entry] : entries_) ids.push_back(command);
    return ids;
}

}  // namespace merlux
