#pragma once
// Reads the cell texts of one sheet of an .xlsx workbook (a zip of XML parts); no formulas are
// computed, a formula cell gives the value the file stores for it.
#include <QString>
#include <QStringList>
#include <QVector>

// Rows of the sheet with index `sheet` in workbook order: row i is the sheet's row i + 1, cell j
// its column j + 1, missing cells empty. Numbers come as the file writes them ("15.5"), numbers
// with a date format as "dd.mm.yyyy", booleans as "0"/"1". False (rows empty, error set) when the
// file is no readable workbook, has no such sheet, or is too large to be a table of rates.
bool ReadXlsxSheet(const QString &fileName, int sheet, QVector<QStringList> &rows, QString *error = nullptr);
