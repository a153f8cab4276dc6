#include "Controls.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScreen>

void SetupDateEdit(QLineEdit *edit)
{
    edit->setInputMask(QStringLiteral("99.99.9999;_"));
    edit->setMaxLength(10);
}

QLineEdit *MakeDateEdit(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, height);
    SetupDateEdit(edit);
    return edit;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                        int height)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left, top, width, height);
    b->setAutoDefault(true);
    return b;
}

void TCheckListBox::focusInEvent(QFocusEvent *event)
{
    // Qt makes the first item current when a view gains the focus by keyboard or window
    // activation, but not by a mouse press; a mouse press picks its item itself.
    QFocusEvent byMouse(event->type(), Qt::MouseFocusReason);
    QListWidget::focusInEvent(&byMouse);
}

QString DateEditText(const QLineEdit *edit)
{
    QString s = edit->displayText();
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return s;
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit *MakeLabeledEdit(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                           int width, int height, TLabelPosition position)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, height);
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto *label = new QLabel(text, parent);
    label->setObjectName(name + QStringLiteral("Label"));
    label->adjustSize();
    label->setBuddy(edit);
    if (position == TLabelPosition::Above)
        label->move(left, top - label->height() - 3);
    else
        label->move(left - label->width() - 4, top + (height - label->height()) / 2);
    return edit;
}

void SetupStringGrid(QTableWidget *grid, const QStringList &headers, const QVector<int> &widths, int rowHeight)
{
    grid->setColumnCount(headers.size());
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < widths.size() && c < headers.size(); ++c)
        grid->setColumnWidth(c, widths.at(c));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setFixedHeight(rowHeight + 2);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);
}

int GridRowCount(const QTableWidget *grid) { return grid->rowCount() + 1; }

void SetGridRowCount(QTableWidget *grid, int rows)
{
    const int keep = grid->currentRow();
    grid->setRowCount(qMax(0, rows - 1));
    SetGridEmpty(grid, false);
    // As a string grid does, the selection stays on its row, or on the last row when that is gone;
    // there is always a selected data row.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(qBound(0, keep, grid->rowCount() - 1), 0);
}

void SetGridCell(QTableWidget *grid, int col, int row, const QString &text)
{
    if (row < 1 || row > grid->rowCount() || col < 0 || col >= grid->columnCount())
        return;
    QTableWidgetItem *item = grid->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row - 1, col, item);
    }
    item->setText(text);
}

QString GridCell(const QTableWidget *grid, int col, int row)
{
    if (row < 1)
        return grid->horizontalHeaderItem(col) ? grid->horizontalHeaderItem(col)->text() : QString();
    const QTableWidgetItem *item = grid->item(row - 1, col);
    return item ? item->text() : QString();
}

int GridTopRow(const QTableWidget *grid)
{
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty())
        return ranges.first().topRow() + 1;
    return grid->currentRow() + 1;
}

void SelectGridRow(QTableWidget *grid, int row)
{
    if (row >= 1 && row <= grid->rowCount())
        grid->setCurrentCell(row - 1, 0);
}

void ShowGridRow(QTableWidget *grid, int row)
{
    SelectGridRow(grid, row);
    if (QTableWidgetItem *item = grid->item(row - 1, 0))
        grid->scrollToItem(item);
}

void SetGridEmpty(QTableWidget *grid, bool empty)
{
    if (empty) {
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setCurrentCell(-1, -1);
        grid->clearSelection();
    } else {
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    }
}

void CentreOnShow(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // The client area, not the frame: the frame is known only after the first showing, so a frame
    // centred then would stand elsewhere at the next one. setGeometry places the client area alike
    // before and after the window first appears, where move() places the frame once it is known.
    QRect client(QPoint(0, 0), window->size());
    client.moveCenter(screen->availableGeometry().center());
    window->setGeometry(client);
}

namespace {
class TClickOnce : public QObject
{
public:
    TClickOnce(QAbstractItemView *view, std::function<void()> click, std::function<bool()> quiet)
        : QObject(view), click_(std::move(click)), quiet_(std::move(quiet))
    {
        view->viewport()->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this]() {
            if (pressing_)
                changedByPress_ = true;
            else if (!quiet_())
                click_();
        });
        connect(view, &QAbstractItemView::clicked, this, [this]() {
            if (!ranOnRelease_)
                click_();
            ranOnRelease_ = false;
        });
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            pressing_ = true;
            changedByPress_ = false;
            ranOnRelease_ = false;
        } else if (e->type() == QEvent::MouseButtonRelease && pressing_) {
            pressing_ = false;
            // A press that picked a new row (and a drag to another one) counts as its one click,
            // even when the release lands on a row other than the pressed one.
            if (changedByPress_) {
                ranOnRelease_ = true;
                click_();
            }
        }
        return false;
    }

private:
    std::function<void()> click_;
    std::function<bool()> quiet_;
    bool pressing_ = false;
    bool changedByPress_ = false;
    bool ranOnRelease_ = false;
};
} // namespace

void ConnectClick(QAbstractItemView *view, std::function<void()> click, std::function<bool()> quiet)
{
    new TClickOnce(view, std::move(click), std::move(quiet));
}
