// Legend, build-up and line-overview windows.
#include "app/doc/DrawnWindows.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"
#include "doc/BuildUpPage.h"
#include "doc/CoverSheet.h"
#include "doc/LoopPlan.h"

namespace merlux {

// The button row has a stretch on each side; AddButton inserts before the last stretch, so buttons
// stay centred in the order they are added.
DrawnWindow::DrawnWindow(doc::PrintContext context, const char* helpTopic, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), helpTopic_(helpTopic) {
    auto* layout = new QVBoxLayout(this);
    view_ = new DrawingView(kDrawnPage, this);
    layout->addWidget(view_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    layout->addLayout(buttons_);
    buttons_->addStretch(1);
    // Wide enough for the whole page width plus 40 pixels; the height starts at 700.
    resize(view_->Surface()->width() + 40, 700);
    // The default overwrite question is a Yes/No box; SetAskOverwrite replaces it.
    ask_ = [this](const QString& question, const QString& title) {
        return QMessageBox::question(this, title, question) == QMessageBox::Yes;
    };
}

QPushButton* DrawnWindow::AddButton(int text, const char* name) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(name);
    buttons_->insertWidget(buttons_->count() - 1, b);
    return b;
}

void DrawnWindow::SetDrawing(Drawing drawing) {
    // A copy stays here for Picture while the surface gets the original.
    drawing_ = drawing;
    view_->Surface()->SetDrawing(std::move(drawing));
}

// Always rendered at 96 dpi, whatever the real screen resolution.
QImage DrawnWindow::Picture() const { return RenderDrawing(drawing_, kDrawnPage, 96); }

void DrawnWindow::ShowMessage(const QString& text) {
    // A message sink from the host takes the text instead of a message box.
    if (message_) {
        message_(text);
    } else {
        QMessageBox::information(this, "Merlux", text);
    }
}

QString DrawnWindow::AskFileName(const QString& suggested, const QString& filter,
                                 QString* chosenFilter) {
    // The dialog is titled with text 746 and starts in the home folder with the suggested name.
    return QFileDialog::getSaveFileName(this, Text(746), QDir::home().filePath(suggested), filter,
                                        chosenFilter);
}

void DrawnWindow::keyPressEvent(QKeyEvent* event) {
    // F1 opens this window's help topic; every other key goes to QDialog, so Escape still closes.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(helpTopic_, this);
        return;
    }
    QDialog::keyPressEvent(event);
}

FrmLegende::FrmLegende(doc::PrintContext context, QWidget* parent)
    : DrawnWindow(std::move(context), "drucken.html", parent) {
    setObjectName("FrmLegende");
    setWindowTitle(Text(1215));
    // The drawing captures its own copy of the context.
    SetDrawing([c = context_](draw::Canvas& canvas) { doc::DrawSymbolLegend(canvas, c); });
    connect(AddButton(745, "OK"), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(746, "Speichern"), &QPushButton::clicked, this, [this] {
        QString filter;
        // Only the exact JPEG filter string gives 1; any other chosen filter, the bitmap included,
        // gives 2.
        const QString jpeg = "JPEG(*.jpeg)";
        const QString file =
            AskFileName(QString::fromStdString(context_.installationName) + "_Symbollegende",
                        jpeg + ";;Windows Bitmap(*.bmp)", &filter);
        if (file.isEmpty()) return;
        SaveAs(file, filter == jpeg ? 1 : 2);
    });
}

SaveResult FrmLegende::SaveAs(const QString& fileName, int filter) {
    QString written;
    SaveResult r;
    if (filter == 1) {
        // JPEG at quality 100; ask_ decides about overwriting, and written receives the name
        // actually used for the failure message.
        r = SaveJpeg(fileName, Picture(), 100, false, ask_, &written);
    } else {
        // The bitmap is saved under the name as given, after conversion to 24-bit RGB.
        written = fileName;
        r = Picture().convertToFormat(QImage::Format_RGB888).save(fileName, "BMP")
                ? SaveResult::Saved
                : SaveResult::Failed;
    }
    if (r == SaveResult::Failed) ShowMessage(Text(1240) + " " + QDir::toNativeSeparators(written));
    return r;
}

FrmZentrale::FrmZentrale(doc::PrintContext context, QWidget* parent)
    : DrawnWindow(std::move(context), "drucken.html", parent) {
    setObjectName("FrmZentrale");
    setWindowTitle(Text(744));
    SetDrawing([c = context_](draw::Canvas& canvas) {
        doc::DrawPanelBuildUp(canvas, c, doc::BuildUpStyle::Screen);
    });
    connect(AddButton(745, "OK"), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(747, "Drucken"), &QPushButton::clicked, this, &DrawnWindow::printRequested);
    connect(AddButton(746, "Speichern"), &QPushButton::clicked, this, [this] {
        const QString file =
            AskFileName(QString::fromStdString(context_.installationName) + "_" + Text(744),
                        "PNG (*.png);;JPEG (*.jpg)", nullptr);
        if (!file.isEmpty()) SaveAs(file);
    });
}

SaveResult FrmZentrale::SaveAs(const QString& fileName) {
    QString written;
    const SaveResult r = SavePicture(fileName, Picture(), &written);
    if (r == SaveResult::Failed) ShowMessage(Text(1240) + " " + QDir::toNativeSeparators(written));
    return r;
}

FrmLinie::FrmLinie(doc::PrintContext context, int line, QWidget* parent)
    : DrawnWindow(std::move(context), "drucken.html", parent) {
    setObjectName("FrmLinie");
    setWindowTitle(Text(248));
    auto* previous = AddButton(0, "Zurueck");
    // The arrows replace the button texts, since text number 0 is used for both.
    previous->setText("<");
    lineLabel_ = new QLabel(this);
    lineLabel_->setObjectName("LinieNummer");
    lineLabel_->setMinimumWidth(60);
    lineLabel_->setAlignment(Qt::AlignCenter);
    // The line label goes before the trailing stretch, so it sits between the < and > buttons.
    buttons_->insertWidget(buttons_->count() - 1, lineLabel_);
    auto* next = AddButton(0, "Weiter");
    next->setText(">");
    connect(previous, &QPushButton::clicked, this, &FrmLinie::Previous);
    connect(next, &QPushButton::clicked, this, &FrmLinie::Next);
    connect(AddButton(249, "OK"), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(250, "Drucken"), &QPushButton::clicked, this, &DrawnWindow::printRequested);
    connect(AddButton(251, "Speichern"), &QPushButton::clicked, this, [this] {
        const QString file = AskFileName(QString::fromStdString(context_.installationName) + "_" +
                                             Text(257) + QString::number(line_),
                                         "PNG (*.png);;JPEG (*.jpg)", nullptr);
        if (!file.isEmpty()) SaveAs(file);
    });
    // The requested line is passed through LoopPlanLine before the first page is shown.
    ShowLine(doc::LoopPlanLine(context_.Model(), line, 1));
}

void FrmLinie::ShowLine(int line) {
    line_ = line;
    lineLabel_->setText(Text(257) + " " + QString::number(line));
    // The line number is captured by value, so each call replaces the drawing with that line's
    // plan.
    SetDrawing([c = context_, line](draw::Canvas& canvas) {
        doc::DrawLoopPlan(canvas, c, line, doc::LoopPlanStyle::Screen);
    });
}

void FrmLinie::Next() {
    // 0 means there is no further line with elements: text 265 is shown and the current line
    // stays.
    const int n = doc::NextLineWithElements(context_.Model(), line_);
    if (n == 0) return ShowMessage(Text(265));
    ShowLine(n);
}

void FrmLinie::Previous() {
    // 0 means no earlier line with elements: text 266 is shown and the current line stays.
    const int n = doc::PreviousLineWithElements(context_.Model(), line_);
    if (n == 0) return ShowMessage(Text(266));
    ShowLine(n);
}

SaveResult FrmLinie::SaveAs(const QString& fileName) {
    QString written;
    const SaveResult r = SavePicture(fileName, Picture(), &written);
    if (r == SaveResult::Failed) ShowMessage(Text(1240) + " " + QDir::toNativeSeparators(written));
    return r;
}

}  // namespace merlux
