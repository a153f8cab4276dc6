#pragma once
// The editor's commands for many lines at once: lines pasted from a spreadsheet or imported from
// a .csv/.txt file into the chosen kind, and repayments linked to the oldest debts. Each shows
// its preview first and saves once.
#include <QObject>

class QAction;
class QMenuBar;
class TForm2;

class TEditorCommands : public QObject
{
    Q_OBJECT
public:
    // Gives the editor its menu bar (the controls move under it, keeping their places) and the
    // grid its context menu and Ctrl+V.
    explicit TEditorCommands(TForm2 *form);

    // Adds the lines of a spreadsheet's text to the chosen kind after the preview; caption names
    // the command in the preview's title.
    void PasteLines(const QString &text, const QString &caption);
    // "Вставить строки из буфера": the clipboard's text.
    void PasteFromClipboard();
    // "Импорт строк...": a .csv or .txt file the user chooses.
    void ImportLines();
    // Adds the lines of a .csv/.txt file; a file that cannot be read is named in a message.
    void ImportFile(const QString &fileName);
    // "Привязать оплаты по очереди".
    void LinkRepayments();

    QMenuBar *MenuBar = nullptr;
    QAction *PasteAction = nullptr;
    QAction *ImportAction = nullptr;
    QAction *LinkAction = nullptr;

private:
    TForm2 *form_;
};
