/*
 * Adds a menu bar to the editor window and a context menu to its grid, then carries out three bulk
 * commands: pasting spreadsheet lines, importing them from a file, and linking unlinked repayments
 * to debts. Paste and import both end in PasteLines, which parses the text against the chosen
 * kind, shows every row in a TLinesPreview and appends only on the user's answer. Linking works on
 * a copy of the form's calculation, and the copy replaces the original only when the user
 * confirms. Each command that changes data calls the form's Save once at its end, and none saves
 * when its preview is cancelled.
 */
#include "EditorCommands.h"

#include "LDateTime.h"
#include "LFile.h"
#include "LSafeFile.h"
#include "LinesPreview.h"
#include "LinkOldest.h"
#include "PastedLines.h"
#include "TLumrik.h"
#include "Unit2.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace {
const QString PasteCaption = QStringLiteral("Вставка строк");
const QString ImportCaption = QStringLiteral("Импорт строк");
const QString LinkCaption = QStringLiteral("Привязка оплат");

// Gives the text the preview cells show for a date; both PasteLines and LinkRepayments use it.
QString Date(TDateTime d) { return Lumrik->DT->Date(d); }
} // namespace

TEditorCommands::TEditorCommands(TForm2 *form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("EditorCommands"));
    // The controls keep their places in a client area under the menu, as a window's menu sits
    // above its client area.
    const QSize clientSize = form->size();
    // The client is created before the loop and skipped by it, and the menu bar is created after
    // it. So only the form's own controls move into the client, and each keeps its coordinates
    // inside a widget that starts below the menu.
    auto *client = new QWidget(form);
    client->setObjectName(QStringLiteral("ClientArea"));
    for (QWidget *w : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != client)
            w->setParent(client);

    MenuBar = new QMenuBar(form);
    MenuBar->setObjectName(QStringLiteral("MainMenu"));
    QMenu *file = MenuBar->addMenu(QStringLiteral("Файл"));
    QMenu *edit = MenuBar->addMenu(QStringLiteral("Правка"));

    ImportAction = file->addAction(QStringLiteral("Импорт строк..."), this, &TEditorCommands::ImportLines);
    ImportAction->setObjectName(QStringLiteral("ActionImportLines"));
    // Paste gets its own action, owned by the form, so that it can also be added to the grid for
    // its shortcut.
    PasteAction = new QAction(QStringLiteral("Вставить строки из буфера"), form);
    PasteAction->setObjectName(QStringLiteral("ActionPasteLines"));
    PasteAction->setShortcut(QKeySequence::Paste);
    // Ctrl+V pastes lines only in the grid; the edit fields keep their own paste.
    PasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(PasteAction, &QAction::triggered, this, &TEditorCommands::PasteFromClipboard);
    // Adding the action to the grid is what makes its widget-scoped shortcut work there; the Edit
    // menu entry offers the same action from anywhere.
    form->StringGrid1->addAction(PasteAction);
    edit->addAction(PasteAction);
    LinkAction = edit->addAction(QStringLiteral("Привязать оплаты по очереди"), this, &TEditorCommands::LinkRepayments);
    LinkAction->setObjectName(QStringLiteral("ActionLinkOldest"));

    form->StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A new menu is made for each request and deleted when it closes. It only borrows the
        // three actions, which the form and the menus own. The position arrives in viewport
        // coordinates, so it is mapped through the viewport.
        auto *menu = new QMenu(form_->StringGrid1);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(PasteAction);
        menu->addAction(ImportAction);
        menu->addSeparator();
        menu->addAction(LinkAction);
        menu->popup(form_->StringGrid1->viewport()->mapToGlobal(pos));
    });

    // Example: a 600x400 form with a 21-pixel menu becomes a fixed 600x421 window, with the menu
    // at y 0 and the 600x400 client at y 21.
    const int menuHeight = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, clientSize.width(), menuHeight);
    client->setGeometry(0, menuHeight, clientSize.width(), clientSize.height());
    form->setFixedSize(clientSize.width(), clientSize.height() + menuHeight);
}

void TEditorCommands::PasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // With no clipboard the empty text reaches PasteLines, which reports that there are no lines.
    PasteLines(clipboard ? clipboard->text() : QString(), PasteCaption);
}

void TEditorCommands::ImportLines()
{
    QString title;
    // Checked before the file dialog so that no file is asked for when TestKind refuses;
    // PasteLines checks again because the clipboard path also reaches it.
    if (!form_->TestKind(title))
        return;
    QFileDialog dlg(form_, ImportCaption, Lumrik->F->DataDirName());
    dlg.setObjectName(QStringLiteral("ImportDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Таблицы (*.csv *.txt)"), QStringLiteral("Все файлы (*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ImportFile(dlg.selectedFiles().first());
}

void TEditorCommands::ImportFile(const QString &fileName)
{
    // A FIFO or a device is refused, as is a file too big to be a table of lines.
    QByteArray bytes;
    QString reason;
    if (!LSafeFile::Read(fileName, bytes, &reason)) {
        Lumrik->Form01MessageError(QString(), QStringLiteral("Не удается прочитать файл \"%1\": %2.")
                                                  .arg(QDir::toNativeSeparators(fileName), reason));
        return;
    }
    // After DecodeImportedText the file's text follows the same path as pasted text, with the
    // import caption in the preview title.
    PasteLines(DecodeImportedText(bytes), ImportCaption);
}

void TEditorCommands::PasteLines(const QString &text, const QString &caption)
{
    QString title;
    if (!form_->TestKind(title))
        return;
    // The kind index is read once, so the parsing and AppendPastedRows refer to the same kind.
    const int k = form_->KindIndex;
    const TPastedRows rows = ReadPastedRows(text, form_->Calc.Kinds.at(k));
    if (rows.Rows.isEmpty()) {
        Lumrik->Form01MessageError(QString(),
                                   QStringLiteral("Нет строк для добавления. Ожидаются столбцы: дата, начислено, "
                                                  "выплачено (сумма), выплачено (пеня) и, если нужно, дата или ID "
                                                  "начисления, через табуляцию или точку с запятой."));
        return;
    }

    const int lastID = form_->Calc.LastID;
    QVector<QStringList> cells;
    QVector<bool> bad;
    cells.reserve(rows.Rows.size());
    for (int i = 0; i < rows.Rows.size(); ++i) {
        const TPastedRow &r = rows.Rows.at(i);
        // Column 0 holds the source line number for every row. Good rows fill the other columns
        // with their parsed values and a blank error, and a link of 0 shows as blank. Bad rows
        // fill the same columns with their first five raw cells and put the error last, where
        // TLinesPreview takes it for the tooltip.
        QStringList row{QString::number(r.Source)};
        if (r.Ok()) {
            const int link = rows.LinkID(i, lastID);
            row << QString::number(rows.NewID(i, lastID)) << Date(r.Line.Date) << form_->MoneyText(false, r.Line.Add)
                << form_->MoneyText(false, r.Line.DelS) << form_->MoneyText(false, r.Line.DelF)
                << (link ? QString::number(link) : QString()) << QString();
        } else {
            row << QString() << r.Cells.value(0) << r.Cells.value(1) << r.Cells.value(2) << r.Cells.value(3)
                << r.Cells.value(4) << r.Error;
        }
        cells.append(row);
        bad.append(!r.Ok());
    }

    QString summary = QStringLiteral("Вид выплаты \"%1\": строк к добавлению - %2.").arg(title).arg(rows.GoodCount());
    if (rows.HeadingSkipped)
        summary += QStringLiteral(" Первая строка - заголовок таблицы, она пропущена.");
    if (rows.BadCount() > 0)
        summary += QStringLiteral("\nСтрок с ошибками - %1 (выделены цветом): исправьте их в источнике или "
                                  "добавьте только строки без ошибок.")
                       .arg(rows.BadCount());

    TLinesPreview preview(caption, summary,
                          {QStringLiteral("Строка"), QStringLiteral("ID"), QStringLiteral("Дата"),
                           QStringLiteral("Начислено"), QStringLiteral("Выплачено (сумма)"),
                           QStringLiteral("Выплачено (пеня)"), QStringLiteral("ID начисления"), QStringLiteral("Ошибка")},
                          cells, bad);
    // Example: 3 rows with 1 bad disable "Добавить" and offer "Добавить без ошибочных"; with only
    // bad rows, just Cancel is usable. Because mrOk is enabled only when no row is bad, both
    // answers can reach the same AppendPastedRows call.
    preview.AddChoice(QStringLiteral("Добавить"), mrOk, rows.BadCount() == 0);
    if (rows.BadCount() > 0 && rows.GoodCount() > 0)
        preview.AddChoice(QStringLiteral("Добавить без ошибочных"), mrRetry);
    preview.AddChoice(QStringLiteral("Отмена"), mrCancel);
    const int answer = preview.ShowModal();
    if (answer != mrOk && answer != mrRetry)
        return;
    AppendPastedRows(form_->Calc, k, rows);
    form_->Save(true);
}

void TEditorCommands::LinkRepayments()
{
    // The copy leaves form_->Calc untouched if the preview is cancelled.
    TCalc linked = form_->Calc;
    const QVector<TLinkStep> steps = LinkOldest(linked);
    const int count = LinkedCount(steps);
    // An empty step list gets the "all linked" message; steps whose LinkedCount is zero get the
    // "no debt left" message.
    if (count == 0) {
        Lumrik->Form01MessageInfo(QString(), steps.isEmpty()
                                                 ? QStringLiteral("Все оплаты уже привязаны к начислениям.")
                                                 : QStringLiteral("Непривязанным оплатам нечего погашать: у "
                                                                  "начислений на их даты не осталось долга."));
        return;
    }

    QVector<QStringList> cells;
    QVector<bool> unlinked;
    int parts = 0;
    for (const TLinkStep &s : steps) {
        // Split steps are marked as new and counted in parts. Steps with FID 0 show a note in
        // place of an accrual, show no remaining debt and are flagged for colouring.
        const QString id = s.Split ? QStringLiteral("%1 (новая)").arg(s.ID) : QString::number(s.ID);
        const QString accrual = s.FID ? QStringLiteral("%1 от %2").arg(s.FID).arg(Date(s.AccrualDate))
                                      : QStringLiteral("не привязана: нет долга на эту дату");
        cells.append({linked.Kinds.at(s.Kind).Title, id, Date(s.Date), form_->MoneyText(false, s.Amount), accrual,
                      s.FID ? form_->MoneyText(true, s.Left) : QString()});
        unlinked.append(s.FID == 0);
        parts += s.Split ? 1 : 0;
    }
    QString summary = QStringLiteral("Оплат к привязке - %1, из них новых строк от разделения оплат - %2.")
                          .arg(count)
                          .arg(parts);
    const int rest = static_cast<int>(unlinked.count(true));
    if (rest > 0)
        summary += QStringLiteral("\nОстанутся без привязки (выделены цветом) - %1: на их даты долга нет.").arg(rest);

    TLinesPreview preview(LinkCaption, summary,
                          {QStringLiteral("Вид выплаты"), QStringLiteral("ID"), QStringLiteral("Дата оплаты"),
                           QStringLiteral("Сумма"), QStringLiteral("Начисление"), QStringLiteral("Остаток долга")},
                          cells, unlinked);
    preview.AddChoice(QStringLiteral("Привязать"), mrOk);
    preview.AddChoice(QStringLiteral("Отмена"), mrCancel);
    if (preview.ShowModal() != mrOk)
        return;
    form_->Calc = linked;
    form_->Save(true);
}
