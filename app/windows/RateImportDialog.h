#pragma once
// "Обновить ставки...": the central bank's table from the clipboard or a file, and the preview of
// what it changes in the rate file before anything is written.
#include "RateImport.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// The lines that will be written and the periods in which the imported table disagrees with the
// file's; for each such period the user ticks whether the imported rate replaces the file's.
class TRateImportDialog : public QDialog
{
    Q_OBJECT
public:
    TRateImportDialog(const TRateImport &import, int skipped, QWidget *parent = nullptr);

    // One entry per conflict: true when the imported rate is taken.
    QVector<bool> Take() const;
    QVector<TRateEdit> Edits() const { return m_edits; }

    QListWidget *EditList = nullptr;
    QTableWidget *ConflictGrid = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void Refresh();

    const TRateImport &m_import;
    QVector<TRateEdit> m_edits;
    QLabel *m_editsLabel = nullptr;
};

// Asks where the table comes from, reads it and shows the preview. True with the rate file's new
// lines when the user confirmed; false when they cancelled or there was nothing to add (they were told).
bool AskRateUpdate(QWidget *parent, const QStringList &rateLines, const QVector<TZV> &rates, QStringList &newLines);
