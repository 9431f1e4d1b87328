/*
 * Builds the line-readout window: the user picks a line computer from 1 to 12 and a connection
 * from 1 to 4, Start asks the LineReadoutSession to begin and puts its root text at the top of the
 * tree. Progress and Element take answer telegrams from the caller; each element adds a node with
 * one child under the root, and a Finished progress hides the red notice. Save writes the
 * session's record as RTF.
 */
#include "app/service/FrmLinieAuslesen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/widgets/LangQt.h"
#include "base/Files.h"
#include "base/Rtf.h"

namespace merlux {

FrmLinieAuslesen::FrmLinieAuslesen(service::LineReadoutSession::CommandSink send,
                                   std::function<void(bool)> running,
                                   std::function<QIcon(int)> icon, QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(std::move(send), std::move(running)),
      icon_(std::move(icon)) {
    setObjectName("FrmLinieAuslesen");
    // The window deletes itself when closed, and its destructor closes the session again after
    // closeEvent did.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(905));
    auto* v = new QVBoxLayout(this);
    auto* choice = new QGroupBox(Text(906), this);
    auto* g = new QGridLayout(choice);
    g->addWidget(new QLabel(Text(907), choice), 0, 0);
    g->addWidget(new QLabel(Text(908), choice), 0, 1);
    lineComputer_ = new QComboBox(choice);
    lineComputer_->setObjectName("Linienrechner");
    for (int i = 1; i <= 12; ++i) lineComputer_->addItem(QString::number(i), i);
    connection_ = new QComboBox(choice);
    connection_->setObjectName("Anschluss");
    for (int i = 1; i <= 4; ++i) connection_->addItem(QString::number(i), i);
    g->addWidget(lineComputer_, 1, 0);
    g->addWidget(connection_, 1, 1);
    auto* start = new QPushButton(Text(910), choice);
    start->setObjectName("Start");
    start->setDefault(true);
    auto* save = new QPushButton(Text(911), choice);
    save->setObjectName("Speichern");
    g->addWidget(start, 1, 2);
    g->addWidget(save, 1, 3);
    v->addWidget(choice);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("Elements");
    tree_->setHeaderHidden(true);
    v->addWidget(tree_, 1);
    found_ = new QLabel(this);
    found_->setObjectName("Found");
    v->addWidget(found_);
    notice_ = new QLabel(Text(912), this);
    notice_->setObjectName("Notice");
    notice_->setStyleSheet("color: rgb(192,0,0); font-weight: bold;");
    notice_->hide();
    v->addWidget(notice_);
    resize(420, 560);
    connect(start, &QPushButton::clicked, this, &FrmLinieAuslesen::Start);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
}

FrmLinieAuslesen::~FrmLinieAuslesen() { session_.Close(); }

void FrmLinieAuslesen::Start() {
    // Each start clears the previous tree and makes a new root, and shows the notice until the
    // session reports Finished.
    tree_->clear();
    const QString root = QString::fromStdString(
        session_.Start(lineComputer_->currentData().toInt(), connection_->currentData().toInt()));
    root_ = new QTreeWidgetItem(tree_, {root});
    // icon_ is optional; without it the tree has no icons.
    if (icon_) root_->setIcon(0, icon_(service::kReadoutRootIcon));
    found_->setText(QString::fromStdString(session_.FoundText()));
    notice_->show();
}

void FrmLinieAuslesen::Progress(const service::LineReadoutProgressAnswer& telegram) {
    if (session_.Progress(telegram) == service::ReadoutProgress::Finished) notice_->hide();
}

void FrmLinieAuslesen::Element(const service::LineReadoutElementAnswer& telegram) {
    const service::ReadoutElement e = session_.Element(telegram);
    // An element that arrives before any Start gets an empty root to hang under.
    if (!root_) root_ = new QTreeWidgetItem(tree_, {QString()});
    auto* node = new QTreeWidgetItem(root_, {QString::fromStdString(e.text)});
    // An element icon of 0 is left without an icon.
    if (icon_ && e.icon) node->setIcon(0, icon_(e.icon));
    auto* child = new QTreeWidgetItem(node, {QString::fromStdString(e.childText)});
    if (icon_) child->setIcon(0, icon_(service::kReadoutChildIcon));
    root_->setExpanded(true);
    found_->setText(QString::fromStdString(session_.FoundText()));
    tree_->scrollToItem(node);
}

bool FrmLinieAuslesen::Save() {
    // askSaveFile lets the caller replace the file dialog; an empty path means the user cancelled
    // and returns false.
    auto ask = askSaveFile ? askSaveFile : [this](const QString& t, const QString& name) {
        return QFileDialog::getSaveFileName(this, t, name, "RTF-Text(*.RTF) (*.rtf)");
    };
    const QString path = ask(Text(905), "Linie.rtf");
    if (path.isEmpty()) return false;
    // WriteFileAtomically returns an empty string on success, which is reported as true.
    return WriteFileAtomically(path.toStdString(), RtfDocument(session_.Record())).empty();
}

void FrmLinieAuslesen::closeEvent(QCloseEvent* e) {
    // Closing ends the session before the window goes away.
    session_.Close();
    QWidget::closeEvent(e);
}

}  // namespace merlux
