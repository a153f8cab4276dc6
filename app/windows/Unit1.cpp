/*
 * Runs the rate-table window: a grid of date and rate lines read from Zentavo.txt in the data
 * folder, a date field, a rate field, and buttons to add, change or delete a line. Every change
 * edits AppState.RateLines and saves them, then calls Open, which rebuilds AppState.Rates and the
 * grid from the lines and reselects through StringGrid1Click. A table that failed to load is never
 * saved over. The File menu creates or opens a calculation file and shows Form2 modally for it,
 * and it updates the table through AskRateUpdate.
 */
#include "Unit1.h"

#include "AppState.h"
#include "Controls.h"
#include "FileMessages.h"
#include "LSafeFile.h"
#include "LDateTime.h"
#include "LFile.h"
#include "LStringList.h"
#include "RateImportDialog.h"
#include "TLumrik.h"
#include "Unit2.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

TForm1 *Form1 = nullptr;

namespace {
constexpr int ClientWidth = 265;
constexpr int ClientHeight = 376;
} // namespace

// Reads the rates that Open last parsed into AppState.Rates.
double RateOnDay(double x) { return RateOnDay(AppState.Rates, x); }

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    // Form1 points at the live window; the destructor clears it only while it still points here.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    StringGrid1 = new QTableWidget(client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, 169, 361);

    MakeLabel(client, QStringLiteral("Label1"), QStringLiteral("Дата:"), 184, 8);
    MaskEdit1 = MakeDateEdit(client, QStringLiteral("MaskEdit1"), 184, 24, 73);
    LabeledEdit1 = MakeLabeledEdit(client, QStringLiteral("LabeledEdit1"), QStringLiteral("Ставка, %:"), 184, 72, 73, 22);

    Button1 = MakeButton(client, QStringLiteral("Button1"), QStringLiteral("Добавить"), 184, 280, 73);
    Button2 = MakeButton(client, QStringLiteral("Button2"), QStringLiteral("Изменить"), 184, 312, 73);
    Button3 = MakeButton(client, QStringLiteral("Button3"), QStringLiteral("Удалить"), 184, 344, 73);

    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    N2 = file->addAction(QStringLiteral("Создать"));
    N3 = file->addAction(QStringLiteral("Открыть..."));
    file->addSeparator();
    N4 = file->addAction(QStringLiteral("Обновить ставки..."));
    QMenu *help = menuBar()->addMenu(QStringLiteral("Справка"));
    N12 = help->addAction(QStringLiteral("О программе..."));

    connect(Button1, &QPushButton::clicked, this, [this]() { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this]() { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button3Click(Button3); });
    connect(N2, &QAction::triggered, this, [this]() { N2Click(N2); });
    connect(N3, &QAction::triggered, this, [this]() { N3Click(N3); });
    connect(N4, &QAction::triggered, this, [this]() { N4Click(N4); });
    connect(N12, &QAction::triggered, this, [this]() { N12Click(N12); });
    // While Open refills the grid, m_filling is true, so the refill runs no StringGrid1Click; Open
    // runs it once at the end.
    ConnectClick(StringGrid1, [this]() { StringGrid1Click(StringGrid1); }, [this]() { return m_filling; });

    FormCreate(this);

    // Single fixed border with a minimise button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate(QObject *)
{
    setWindowTitle(TLumrik::ApplicationTitle());
    AppState.RateFileName = Lumrik->F->DataFileName(QStringLiteral("Zentavo.txt"));
    // A table that exists but cannot be read must not be replaced by the next change's few lines.
    m_rateReadError.clear();
    // When the file is missing, the error is cleared, so the first save can create the file. When
    // the file exists but fails to load, its error stays in m_rateReadError, and SaveRates refuses
    // to save over it.
    if (!Lumrik->SL->LoadFromFile(AppState.RateLines, AppState.RateFileName, &m_rateReadError) &&
        QFileInfo::exists(AppState.RateFileName))
        Lumrik->Form01MessageError(QString(), ReadFailureText(AppState.RateFileName, m_rateReadError));
    else
        m_rateReadError.clear();
    AppState.CalcFileName.clear();
    AppState.CalcLines.clear();
    SetupStringGrid(StringGrid1, {QStringLiteral("Дата"), QStringLiteral("Ставка, %")}, {70, 70}, 18);
    Open();
}

void TForm1::Open()
{
    m_filling = true;
    // The grid has a header row and at least one data row. No lines give 2 rows, with the blank
    // row cleared and marked empty; 5 lines give 6 rows.
    const int rows = qMax(2, static_cast<int>(AppState.RateLines.size()) + 1);
    SetGridRowCount(StringGrid1, rows);
    if (rows <= 2) {
        SetGridCell(StringGrid1, 0, 1, QString());
        SetGridCell(StringGrid1, 1, 1, QString());
    }
    SetGridEmpty(StringGrid1, AppState.RateLines.isEmpty());
    // Grid row i + 1 shows rate i, matching the header offset of the grid helpers.
    AppState.Rates = ParseRateLines(AppState.RateLines);
    for (int i = 0; i < AppState.Rates.size(); ++i) {
        SetGridCell(StringGrid1, 0, i + 1, AppState.Rates.at(i).Key);
        SetGridCell(StringGrid1, 1, i + 1, AppState.Rates.at(i).Value);
    }
    m_filling = false;
    StringGrid1Click(StringGrid1);
}

void TForm1::StringGrid1Click(QObject *)
{
    // GridTopRow is 1 for the first line, so RateIndex indexes RateLines; it is -1 when nothing is
    // selected.
    AppState.RateIndex = GridTopRow(StringGrid1) - 1;
    const TZV zv = ParseRateLine(Lumrik->SL->StringsRead(AppState.RateLines, AppState.RateIndex));
    MaskEdit1->setText(zv.Key);
    LabeledEdit1->setText(zv.Value);
}

QString TForm1::Str()
{
    // An empty result means the date was refused; the rate text is not checked here.
    const QString date = DateEditText(MaskEdit1);
    if (!Lumrik->DT->TestDateMsg(date))
        return QString();
    return QStringLiteral("%1 %2").arg(date, LabeledEdit1->text());
}

bool TForm1::TestSelection()
{
    AppState.RateIndex = GridTopRow(StringGrid1) - 1;
    // Fails when nothing is selected or the index lies past the last line.
    if (AppState.RateIndex >= 0 && AppState.RateIndex < AppState.RateLines.size())
        return true;
    Lumrik->Form01MessageError(QString(), QStringLiteral("Выберите строку!"));
    return false;
}

bool TForm1::SaveRates()
{
    // The table is rebuilt from the file's lines in any case; the user must learn the file kept the old ones.
    QString error = m_rateReadError.isEmpty() ? QString() : ReadFailureText(AppState.RateFileName, m_rateReadError);
    // With a recorded read error, no save is tried, and the message names the read failure as the
    // reason.
    if (error.isEmpty() && Lumrik->SL->SaveToFile(AppState.RateLines, AppState.RateFileName, &error))
        return true;
    Lumrik->Form01MessageError(QString(), SaveFailureText(AppState.RateFileName, error));
    return false;
}

void TForm1::Button1Click(QObject *)
{
    const QString s = Str();
    if (s.isEmpty())
        return;
    AppState.RateLines.append(s);
    SaveRates();
    Open();
    // The new line goes to the end, whatever its date: show it there.
    ShowGridRow(StringGrid1, AppState.RateLines.size());
}

void TForm1::Button2Click(QObject *)
{
    // The date is checked before the selection, so a bad date is reported first.
    const QString s = Str();
    if (s.isEmpty())
        return;
    if (!TestSelection())
        return;
    Lumrik->SL->StringsWrite(AppState.RateLines, AppState.RateIndex, s);
    SaveRates();
    Open();
}

void TForm1::Button3Click(QObject *)
{
    if (!TestSelection())
        return;
    if (Lumrik->Form01MessageConf(QString(), QStringLiteral("Вы действительно хотите удалить данную строку?")) != 1)
        return;
    Lumrik->SL->Delete(AppState.RateLines, AppState.RateIndex);
    SaveRates();
    Open();
}

void TForm1::N2Click(QObject *)
{
    AppState.CalcFileName = Lumrik->Form02InputText(
        QString(), QStringLiteral("Введите название для расчета задолженности:"), QString(), QString());
    if (AppState.CalcFileName.isEmpty())
        return;
    // After the save dialog, N3Click opens the chosen name without showing the file list, since
    // CalcFileName is now set.
    AppState.CalcFileName = Lumrik->F->SaveDialog(AppState.CalcFileName, QStringLiteral("zv.txt"));
    N3Click(N3);
}

void TForm1::N3Click(QObject *)
{
    if (AppState.CalcFileName.isEmpty())
        AppState.CalcFileName = Lumrik->Form05FileListBox(QString(), QString(), false, Lumrik->F->DataDirName(),
                                                          QStringLiteral("*zv.txt"), QString(), true);
    if (AppState.CalcFileName.isEmpty())
        return;
    AppState.CalcFileName = Lumrik->F->DataFileName(AppState.CalcFileName);
    // A file that exists but cannot be read (a FIFO, a device, a huge file) is not opened: the
    // editor would show it empty and its first save would replace it.
    QString error;
    if (QFileInfo::exists(AppState.CalcFileName) && !LSafeFile::Readable(AppState.CalcFileName, &error)) {
        Lumrik->Form01MessageError(QString(), ReadFailureText(AppState.CalcFileName, error));
        AppState.CalcFileName.clear();
        return;
    }
    if (Form2)
        Form2->exec();
    // Clearing the name after Form2 closes makes the next Open show the file list again.
    AppState.CalcFileName.clear();
}

void TForm1::N4Click(QObject *)
{
    QStringList lines;
    if (!AskRateUpdate(this, AppState.RateLines, AppState.Rates, lines))
        return;
    // All new rates go in one save, and the table keeps none of them when the save fails.
    const QStringList before = AppState.RateLines;
    AppState.RateLines = lines;
    if (!SaveRates())
        AppState.RateLines = before;
    // Open rebuilds the grid either way, from the new lines or from the restored ones.
    Open();
}

void TForm1::N12Click(QObject *)
{
    // The user who looks for the rate table and the calculations learns where they are.
    Lumrik->Form23ProgramInfo(TLumrik::ApplicationTitle(), DataFolderNote(), ProgramVersion, ProgramDateCreate,
                              ProgramDateChange, TNotifyEvent());
}

QString DataFolderNote()
{
    return QStringLiteral("Папка данных: %1").arg(Lumrik->F->DataDirName());
}
