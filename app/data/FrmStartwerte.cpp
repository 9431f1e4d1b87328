/*
 * Decodes the panel-wide start values from the programming file's image and shows each one
 * read-only inside a titled group box per frame number. A group box is created the first time its
 * frame appears and is placed in a grid, so the order of the fields decides the order of the
 * boxes. Each field's widget is named after its caption's text number, which Field() uses to find
 * it again.
 */
#include "app/data/FrmStartwerte.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <map>

#include "model/StartValues.h"

namespace merlux {
namespace {

// Plain text and choice fields both end up here: the text is shown as given, and it can still be
// selected but not edited.
QLineEdit* ReadOnlyField(const std::string& text, QWidget* parent) {
    auto* e = new QLineEdit(QString::fromStdString(text), parent);
    e->setReadOnly(true);
    return e;
}

// A check box that shows a value and cannot be changed.
QCheckBox* ShownBox(const QString& text, bool ticked, QWidget* parent) {
    auto* b = new QCheckBox(text, parent);
    b->setChecked(ticked);
    // Ignoring mouse events and taking no focus keeps the box from toggling by click or keyboard,
    // while its tick is still drawn normally.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

FrmStartwerte::FrmStartwerte(const Installation& m, QWidget* parent)
    : DataWindow("FrmStartwerte", parent) {
    SetCaption(1094, "Startwerte");
    // Without an image the list is empty, and the window shows only the path and the buttons.
    const std::vector<StartField> fields =
        m.image ? DecodeStartValues(m.image->Bytes()) : std::vector<StartField>{};
    auto* columns = new QGridLayout;
    std::map<int, QFormLayout*> frames;
    int frameCount = 0;
    for (const StartField& f : fields) {
        // operator[] inserts a null layout for an unseen frame, and the check below turns it into
        // a new group box.
        auto& form = frames[f.frame];
        if (!form) {
            auto* box = new QGroupBox(TextOr(f.frame), this);
            form = new QFormLayout(box);
            // Three columns of frames, filled top to bottom.
            columns->addWidget(box, frameCount % 5, frameCount / 5);
            ++frameCount;
        }
        QWidget* shown = nullptr;
        const QString caption = TextOr(f.caption);
        switch (f.kind) {
            case StartFieldKind::Text:
            case StartFieldKind::Choice:
                shown = ReadOnlyField(f.text, this);
                break;
            case StartFieldKind::CheckBox:
                shown = ShownBox({}, f.ticked, this);
                break;
            case StartFieldKind::BoxGroup: {
                shown = new QWidget(this);
                auto* row = new QHBoxLayout(shown);
                row->setContentsMargins(0, 0, 0, 0);
                for (int n = 0; n < 8; ++n) {
                    row->addWidget(
                        ShownBox(QString::number(n + 1), f.boxes[static_cast<size_t>(n)], shown));
                }
                break;
            }
            case StartFieldKind::LoopChoices: {
                shown = new QWidget(this);
                auto* row = new QHBoxLayout(shown);
                row->setContentsMargins(0, 0, 0, 0);
                for (size_t n = 0; n < f.loops.size(); ++n) {
                    // Loops are labelled by letter from their index: 0 gives A, 1 gives B.
                    row->addWidget(new QLabel(QString(QChar('A' + static_cast<int>(n))), shown));
                    row->addWidget(ReadOnlyField(f.loops[n], shown));
                }
                break;
            }
        }
        // The name carries the caption's text number, so Field(caption) can find this widget.
        shown->setObjectName(QString("field%1").arg(f.caption));
        form->addRow(caption, shown);
    }
    body_->addLayout(columns, 1);
    path_ = new QLabel(QString::fromStdString(m.path.string()), this);
    path_->setObjectName("path");
    body_->addWidget(path_);
    connect(AddButton(1092, "OK"), &QPushButton::clicked, this, &QWidget::close);
    AddPrintButton(1093, "Drucken", shell::PrintPreset::StartValues);
}

QWidget* FrmStartwerte::Field(int caption) const {
    return findChild<QWidget*>(QString("field%1").arg(caption));
}

}  // namespace merlux
