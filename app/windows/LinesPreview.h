#pragma once
// The preview of lines about to change the calculation (pasted, imported or linked): a table the
// user checks before anything is saved, bad rows marked, and the buttons that decide.
#include "TFormL.h"

class QTableWidget;

class TLinesPreview : public TFormL
{
    Q_OBJECT
public:
    // rows are the table's cells under headers; bad[i] marks row i as one that cannot be taken.
    TLinesPreview(const QString &caption, const QString &summary, const QStringList &headers,
                  const QVector<QStringList> &rows, const QVector<bool> &bad);
    // A button closing the dialog with modalResult; the first one added is the default.
    QPushButton *AddChoice(const QString &caption, int modalResult, bool enabled = true);

    QTableWidget *Grid() const { return grid_; }

private:
    QTableWidget *grid_ = nullptr;
    class QHBoxLayout *buttons_ = nullptr;
};
