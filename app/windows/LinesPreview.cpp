/*
 * Builds a read-only table of the given rows under the headers, tints the rows flagged bad, and
 * puts the caller's buttons below it. Each AddChoice button closes the dialog with its own modal
 * result, which the caller reads back from ShowModal.
 */
#include "LinesPreview.h"

#include "TLumrik.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QColor BadBackground(255, 220, 220);
}

TLinesPreview::TLinesPreview(const QString &caption, const QString &summary, const QStringList &headers,
                             const QVector<QStringList> &rows, const QVector<bool> &bad)
{
    setObjectName(QStringLiteral("LinesPreview"));
    setWindowTitle(Lumrik->Form0Caption(caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(summary, this);
    label->setObjectName(QStringLiteral("Summary"));
    label->setWordWrap(true);
    layout->addWidget(label);

    grid_ = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()), this);
    grid_->setObjectName(QStringLiteral("PreviewGrid"));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setWordWrap(false);
    // Painting is held off while the cells are filled and is turned back on once the columns are
    // sized.
    grid_->setUpdatesEnabled(false);
    for (int r = 0; r < rows.size(); ++r) {
        // When bad is shorter than rows, the remaining rows stay unmarked; a short row gives empty
        // cells through value().
        const bool isBad = r < bad.size() && bad.at(r);
        for (int c = 0; c < headers.size(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            if (isBad) {
                item->setBackground(BadBackground);
                item->setToolTip(rows.at(r).value(headers.size() - 1)); // the reason, however narrow its column
            }
            grid_->setItem(r, c, item);
        }
    }
    // Sized to the texts of the first rows: measuring a thousand rows would make the user wait.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Only the first 50 rows are measured for column widths, and the last column then stretches to
    // the window's width.
    grid_->horizontalHeader()->setResizeContentsPrecision(50);
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setUpdatesEnabled(true);
    layout->addWidget(grid_, 1);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    layout->addLayout(buttons_);
    resize(820, 480);
}

QPushButton *TLinesPreview::AddChoice(const QString &caption, int modalResult, bool enabled)
{
    // Before the first choice, buttons_ holds only the stretch, so count() is 1 and that button
    // alone becomes the default. The stretch also keeps the buttons at the right.
    QPushButton *b = AddButton(caption, modalResult, TNotifyEvent(), buttons_->count() == 1);
    b->setEnabled(enabled);
    buttons_->addWidget(b);
    return b;
}
