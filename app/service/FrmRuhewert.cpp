/*
 * Builds the trend window around a service::QuiescentPoll, which runs the request cycle. The
 * constructor opens the poll for the given group and element as its last step. Each Answer goes
 * through the poll and is turned into a chart value, tooltip and label, which are then shown. Both
 * closeEvent and the destructor close the poll.
 */
#include "app/service/FrmRuhewert.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/Diagramm.h"
#include "app/widgets/LangQt.h"
#include "base/LangText.h"

namespace merlux {

FrmRuhewert::FrmRuhewert(const QString& nodeText, const QString& childText, const QIcon& icon,
                         int groupIndex, int element, service::QuiescentPoll::CommandSink send,
                         std::function<void(bool)> wanted, QWidget* parent)
    : QWidget(parent, Qt::Window), poll_(std::move(send), std::move(wanted)) {
    setObjectName("FrmRuhewert");
    // The window deletes itself when closed, so closeEvent and then the destructor both run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(1122));
    auto* v = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* picture = new QLabel(this);
    if (!icon.isNull()) picture->setPixmap(icon.pixmap(32, 32));
    head->addWidget(picture);
    auto* element_ = new QLabel(nodeText + "\n" + childText, this);
    element_->setObjectName("Element");
    head->addWidget(element_, 1);
    v->addLayout(head);
    // The chart size is given in twips; the minimum size uses the same division by 15 to get
    // pixels at 96 dpi.
    chart_ = new Diagramm(service::kTrendInnerWidth, service::kTrendInnerHeight, this);
    chart_->setObjectName("Diagramm");
    chart_->SetBackColor(0x000000);
    chart_->SetGridColor(0x0000FF);
    chart_->setMinimumSize(static_cast<int>(service::kTrendInnerWidth / 15),
                           static_cast<int>(service::kTrendInnerHeight / 15));
    v->addWidget(chart_, 1);
    auto* foot = new QHBoxLayout;
    value_ = new QLabel(this);
    value_->setObjectName("Value");
    foot->addWidget(value_, 1);
    auto* ok = new QPushButton(Text(1123), this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    foot->addWidget(ok);
    v->addLayout(foot);
    // The poll is opened only after chart_ and value_ exist, since answers write to both.
    poll_.Open(groupIndex, element);
}

FrmRuhewert::~FrmRuhewert() { poll_.Close(); }

void FrmRuhewert::Answer(const service::QuiescentAnswer& answer) {
    // Answers that arrive after the poll was closed are ignored.
    if (!poll_.IsOpen()) return;
    const service::QuiescentAnswer a = poll_.Answer(answer);
    const service::TrendTexts t = service::TrendTextsFor(a.value, a.kind, LangText(1126));
    // For a value with no known text, the chart, tooltip and label all keep their previous
    // content.
    if (!t.known) return;
    chart_->setValue(t.chartValue);
    chart_->setToolTip(QString::fromStdString(t.tooltip));
    value_->setText(QString::fromStdString(t.label));
}

void FrmRuhewert::closeEvent(QCloseEvent* e) {
    poll_.Close();
    QWidget::closeEvent(e);
}

}  // namespace merlux
