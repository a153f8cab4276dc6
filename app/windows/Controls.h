#pragma once
// Small control helpers shared by the three windows: masked date fields, edits with a caption,
// string grids with one fixed header row.
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// A date field with fixed positions "dd.mm.yyyy": blank positions read as spaces, so an untouched
// field reads "  .  .    " and messages quote exactly what the user sees.
void SetupDateEdit(QLineEdit *edit);
QLineEdit *MakeDateEdit(QWidget *parent, const QString &name, int left, int top, int width, int height = 22);
QString DateEditText(const QLineEdit *edit);

// Centres a window's client area in its screen's work area; called as it is shown, so a window
// that is reused stands at the same place at every showing.
void CentreOnShow(QWidget *window);

// A plain button. Enter presses it while it has the focus; elsewhere in a dialog Enter presses
// the dialog's default button.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                        int height = 25);

// A list with a tick box per item. Receiving the focus selects no item: only the user does, so a
// window that shows the list with nothing chosen keeps nothing chosen.
class TCheckListBox : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

enum class TLabelPosition { Above, Left };
// An edit with its caption above it (3 pixels apart) or to its left (4 pixels apart).
QLineEdit *MakeLabeledEdit(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                           int width, int height, TLabelPosition position = TLabelPosition::Above);
QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top);

// A string grid whose grid row 0 is the fixed header: grid row r is table row r - 1.
void SetupStringGrid(QTableWidget *grid, const QStringList &headers, const QVector<int> &widths, int rowHeight);
// Row count including the header row; setting it keeps the selected row as far as it still exists.
int GridRowCount(const QTableWidget *grid);
void SetGridRowCount(QTableWidget *grid, int rows);
void SetGridCell(QTableWidget *grid, int col, int row, const QString &text);
QString GridCell(const QTableWidget *grid, int col, int row);
// The top row of the selection in grid rows (1 for the first data row, 0 when nothing is selected).
int GridTopRow(const QTableWidget *grid);
void SelectGridRow(QTableWidget *grid, int row);
// Selects a row and scrolls it into view.
void ShowGridRow(QTableWidget *grid, int row);
// A grid whose only data row is the blank one shows no selection and takes none.
void SetGridEmpty(QTableWidget *grid, bool empty);

// Runs click once for each pick of a row, by the mouse or the keys, and once for a click on the
// row already picked: a mouse pick brings both the view's current-changed and clicked signals.
// A change of the current row while quiet() is true (a window filling its view) runs nothing.
void ConnectClick(QAbstractItemView *view, std::function<void()> click, std::function<bool()> quiet);
