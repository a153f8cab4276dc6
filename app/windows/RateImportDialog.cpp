/*
 * Asks where the central bank's rate table comes from, reads it from the clipboard or a chosen
 * file, and lets the user review what it would change. AskRateUpdate turns the rows into a
 * TRateImport against the current rates and stops with a message when nothing would change.
 * Otherwise TRateImportDialog lists the edits and the conflicting periods. Each tick in the
 * conflict grid makes Refresh ask the import for its edits again, and the edits last shown are
 * what ApplyRateEdits writes into the new lines.
 */
#include "RateImportDialog.h"

#include "LDateTime.h"
#include "PastedLines.h"
#include "TLumrik.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString PeriodText(const TRateConflict &c)
{
    const QString from = Lumrik->DT->Date(c.From);
    // A one-day period shows as one date, a longer one as "from – to".
    return c.From == c.To ? from : QStringLiteral("%1 – %2").arg(from, Lumrik->DT->Date(c.To));
}

QString EditText(const TRateEdit &e)
{
    const QString line = QStringLiteral("%1  %2").arg(Lumrik->DT->Date(e.Date), RateText(e.Rate));
    // A negative Line marks an added rate; otherwise the text also names the old rate it replaces.
    return e.Line < 0 ? line : QStringLiteral("%1 (вместо %2)").arg(line, RateText(e.OldRate));
}

QString ChooseRateFile(QWidget *parent)
{
    // Starts in the downloads folder, or in the home folder when that folder is missing.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    QFileDialog dlg(parent, QStringLiteral("Таблица ключевой ставки"), dir);
    dlg.setObjectName(QStringLiteral("RateFileDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Таблицы ставок (*.xlsx *.csv *.txt)"), QStringLiteral("Все файлы (*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString SkippedText(int skipped) { return QStringLiteral("Не прочитано строк: %1.").arg(skipped); }
} // namespace

TRateImportDialog::TRateImportDialog(const TRateImport &import, int skipped, QWidget *parent)
    : QDialog(parent), m_import(import)
{
    setObjectName(QStringLiteral("RateImportDialog"));
    setWindowTitle(QStringLiteral("Обновление ставок"));
    auto *layout = new QVBoxLayout(this);

    m_editsLabel = new QLabel(this);
    m_editsLabel->setObjectName(QStringLiteral("EditsLabel"));
    layout->addWidget(m_editsLabel);
    EditList = new QListWidget(this);
    EditList->setObjectName(QStringLiteral("EditList"));
    EditList->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(EditList);

    const QVector<TRateConflict> &conflicts = import.Conflicts();
    // The grid is created even with no conflicts and is then hidden. With zero rows, Take()
    // returns an empty vector, so Refresh works the same either way.
    ConflictGrid = new QTableWidget(static_cast<int>(conflicts.size()), 3, this);
    ConflictGrid->setObjectName(QStringLiteral("ConflictGrid"));
    if (!conflicts.isEmpty()) {
        auto *label = new QLabel(QStringLiteral("В эти периоды загруженная ставка расходится с таблицей ставок. "
                                                "Отметьте периоды, в которых взять загруженную ставку; без отметки "
                                                "остается ставка таблицы:"),
                                 this);
        label->setObjectName(QStringLiteral("ConflictsLabel"));
        label->setWordWrap(true);
        layout->addWidget(label);
        ConflictGrid->setHorizontalHeaderLabels(
            {QStringLiteral("Период"), QStringLiteral("В таблице, %"), QStringLiteral("Загружено, %")});
        ConflictGrid->verticalHeader()->hide();
        ConflictGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ConflictGrid->setSelectionMode(QAbstractItemView::NoSelection);
        for (int i = 0; i < conflicts.size(); ++i) {
            const TRateConflict &c = conflicts.at(i);
            auto *period = new QTableWidgetItem(PeriodText(c));
            // Only the period cell can be ticked; without a selectable flag or editing, the grid
            // takes no other input.
            period->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            period->setCheckState(Qt::Unchecked);
            ConflictGrid->setItem(i, 0, period);
            ConflictGrid->setItem(i, 1, new QTableWidgetItem(RateText(c.TableRate)));
            ConflictGrid->setItem(i, 2, new QTableWidgetItem(RateText(c.ImportRate)));
        }
        ConflictGrid->resizeColumnsToContents();
        ConflictGrid->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(ConflictGrid);
        // Connected after the cells are filled, so the setItem and setCheckState calls above do
        // not run Refresh; ticks are the only changes that matter.
        connect(ConflictGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            if (item->column() == 0)
                Refresh();
        });
    } else {
        ConflictGrid->hide();
    }

    if (skipped > 0) {
        auto *label = new QLabel(SkippedText(skipped), this);
        label->setObjectName(QStringLiteral("SkippedLabel"));
        layout->addWidget(label);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    resize(420, conflicts.isEmpty() ? 320 : 480);
    Refresh();
}

QVector<bool> TRateImportDialog::Take() const
{
    QVector<bool> take;
    for (int i = 0; i < ConflictGrid->rowCount(); ++i)
        take.append(ConflictGrid->item(i, 0)->checkState() == Qt::Checked);
    return take;
}

void TRateImportDialog::Refresh()
{
    m_edits = m_import.Edits(Take());
    EditList->clear();
    for (const TRateEdit &e : m_edits)
        EditList->addItem(EditText(e));
    m_editsLabel->setText(m_edits.isEmpty() ? QStringLiteral("Таблица ставок не изменится.")
                                            : QStringLiteral("В таблицу ставок будет записано:"));
    // With no edits to write, for example every conflict unticked and no plain edits, OK stays
    // disabled.
    OkButton->setEnabled(!m_edits.isEmpty());
}

bool AskRateUpdate(QWidget *parent, const QStringList &rateLines, const QVector<TZV> &rates, QStringList &newLines)
{
    const std::uint8_t source = Lumrik->Form01Message(
        QString(), QStringLiteral("Откуда взять таблицу ключевой ставки Банка России?"),
        QStringLiteral("Из буфера обмена"), QStringLiteral("Из файла..."), QStringLiteral("Отмена"), mtConfirmation,
        QString());
    QVector<QStringList> rows;
    // 1 reads the clipboard and 2 a chosen file; any other answer returns false with nothing read.
    if (source == 1) {
        rows = SplitTable(QGuiApplication::clipboard()->text());
    } else if (source == 2) {
        const QString file = ChooseRateFile(parent);
        // An empty name means the file dialog was cancelled, so no message follows.
        if (file.isEmpty())
            return false;
        if (!ReadRateTableFile(file, rows)) {
            Lumrik->Form01MessageError(
                QString(), QStringLiteral("Не удалось прочитать файл \"%1\"!").arg(QDir::toNativeSeparators(file)));
            return false;
        }
    } else {
        return false;
    }

    const TRateRows read = ReadRateRows(rows);
    if (read.Days.isEmpty()) {
        Lumrik->Form01MessageError(QString(), QStringLiteral("Не найдено ни одной строки с датой и ставкой."));
        return false;
    }
    const TRateImport import(rates, read.Days);
    // With neither edits nor conflicts, nothing would change; the count of skipped rows is still
    // reported.
    if (import.Edits().isEmpty() && import.Conflicts().isEmpty()) {
        QString text = QStringLiteral("Все ставки этой таблицы уже есть в таблице ставок.");
        if (read.Skipped > 0)
            text += QStringLiteral("\r\n") + SkippedText(read.Skipped);
        Lumrik->Form01MessageInfo(QString(), text);
        return false;
    }
    TRateImportDialog dlg(import, read.Skipped, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Uses the edits from the last Refresh, which reflect the ticks at the moment OK was pressed;
    // rateLines itself stays unchanged.
    newLines = ApplyRateEdits(rateLines, dlg.Edits());
    return true;
}
