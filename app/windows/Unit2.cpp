/*
 * Edits one calculation file: payment kinds, each with dated lines of accrued and paid amounts,
 * and builds the report from the ticked kinds. Each show by the application reads the file into
 * Calc and keeps a copy in m_loaded. Each editing command changes Calc, then Save writes Calc and
 * the two header fields back to the file and, when asked, reloads it, so the window shows what the
 * file now holds. KindIndex and LineIndex follow the list and grid selection, and the commands
 * read them. The report command takes its end date and rule from Form3, checks the divisor and
 * overflow, and writes straight into the viewer's pieces.
 */
#include "Unit2.h"

#include "Computation.h"
#include "AppState.h"
#include "Controls.h"
#include "FileMessages.h"
#include "Overflow.h"
#include "EditorCommands.h"
#include "LCanvas.h"
#include "LDateTime.h"
#include "LHtmlPieces.h"
#include "LNumber.h"
#include "LStringList.h"
#include "TFormL.h"
#include "TLumrik.h"
#include "Unit3.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <cmath>

TForm2 *Form2 = nullptr;

namespace {
// The dialog has a fixed client size, and the constructor places every control at absolute pixel
// positions inside it.
constexpr int ClientWidth = 552;
constexpr int ClientHeight = 535;

// The shortest decimal form with the separator numbers are written with: 0, 1500, 12,5.
QString GeneralText(double x)
{
    // Up to 15 significant digits, with trailing zeros dropped, and fixed notation for ordinary
    // amounts: 12.5 gives "12.5", which becomes "12,5" when the separator is a comma. An amount
    // with more digits comes back rounded to 15.
    QString s = QString::number(x, 'g', 15);
    s.replace(QLatin1Char('.'), Lumrik->N->WritingSeparator());
    return s;
}

QString DivisorText(int divisor) { return QString::number(divisor); }
} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    TFormL::SetDialogBorder(this);
    setFixedSize(ClientWidth, ClientHeight);

    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Вид выплаты:"), 8, 8);
    CheckListBox1 = new TCheckListBox(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(8, 24, 441, 57);

    const auto button = [this](const QString &name, const QString &caption, int left, int top, int width) {
        return MakeButton(this, name, caption, left, top, width);
    };
    // These buttons show icons only: their captions stay empty and FormCreate gives them glyphs.
    BitBtn1 = button(QStringLiteral("BitBtn1"), QString(), 456, 24, 25);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QString(), 488, 24, 25);
    BitBtn3 = button(QStringLiteral("BitBtn3"), QString(), 520, 24, 25);
    BitBtn1->setToolTip(QStringLiteral("Новый вид выплаты"));
    BitBtn2->setToolTip(QStringLiteral("Переименовать вид выплаты"));
    BitBtn3->setToolTip(QStringLiteral("Удалить вид выплаты"));
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Сформировать"), 456, 56, 89);
    // As the default button, it runs the report when Enter is pressed in the dialog.
    Button1->setDefault(true);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 88, 441, 441);

    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Дата:"), 456, 88);
    MaskEdit1 = MakeDateEdit(this, QStringLiteral("MaskEdit1"), 456, 104, 89);
    LabeledEdit1 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit1"), QStringLiteral("Начислено:"), 456, 152, 89, 22);
    LabeledEdit2 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit2"), QStringLiteral("Выплачено\r\n(сумма):"), 456,
                                   208, 89, 22);
    LabeledEdit3 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit3"), QStringLiteral("Выплачено\r\n(пеня):"), 456,
                                   264, 89, 22);
    LabeledEdit4 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit4"), QStringLiteral("ID:"), 456, 304, 57, 22);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("..."), 520, 304, 25);
    LabeledEdit5 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit5"), QStringLiteral("Денежная\r\nединица:"), 456,
                                   360, 89, 22);
    MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Коэффициент:"), 456, 392);
    LabeledEdit6 = MakeLabeledEdit(this, QStringLiteral("LabeledEdit6"), QStringLiteral("1 /"), 472, 408, 73, 22,
                                   TLabelPosition::Left);
    // "|" parts the header's fields: typed here, it would move the divisor and the rule.
    for (QLineEdit *header : {LabeledEdit5, LabeledEdit6})
        header->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), header));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Добавить"), 456, 440, 89);
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Изменить"), 456, 472, 89);
    Button5 = button(QStringLiteral("Button5"), QStringLiteral("Удалить"), 456, 504, 89);

    MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("Правило:"), 166, 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(222, 3, 227, 20);
    // The items follow the order of AllRules(), so ShowCalc and ComboBox1Change turn a rule into
    // an index and back through AllRules().
    for (const TRuleId id : AllRules())
        ComboBox1->addItem(RuleName(id));
    // The names are longer than the box; the open list shows them whole.
    ComboBox1->view()->setMinimumWidth(400);
    ComboBox1->setToolTip(QStringLiteral("Правило расчета"));

    connect(BitBtn1, &QPushButton::clicked, this, [this]() { BitBtn1Click(BitBtn1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this]() { BitBtn2Click(BitBtn2); });
    connect(BitBtn3, &QPushButton::clicked, this, [this]() { BitBtn3Click(BitBtn3); });
    connect(Button1, &QPushButton::clicked, this, [this]() { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this]() { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button3Click(Button3); });
    connect(Button4, &QPushButton::clicked, this, [this]() { Button4Click(Button4); });
    connect(Button5, &QPushButton::clicked, this, [this]() { Button5Click(Button5); });
    // activated fires only when the user picks an item, not when ShowCalc sets the index, so
    // refilling the window never starts a save.
    connect(ComboBox1, &QComboBox::activated, this, [this]() { ComboBox1Change(ComboBox1); });
    // A click on the kind already chosen reloads its lines as well, as any click on the list does.
    ConnectClick(CheckListBox1, [this]() { CheckListBox1Click(CheckListBox1); }, [this]() { return m_filling; });
    ConnectClick(StringGrid1, [this]() { StringGrid1Click(StringGrid1); }, [this]() { return m_filling; });

    // FormCreate needs the buttons and the grid created above.
    FormCreate(this);
    // Last: it moves every control above under the menu bar.
    new TEditorCommands(this);
}

TForm2::~TForm2()
{
    // Form2 points at the newest window. It is cleared only while it still points here, so
    // destroying an older window leaves a newer one reachable.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::FormCreate(QObject *)
{
    Lumrik->C->BitBtnGlyph(BitBtn1, bkOK);
    Lumrik->C->BitBtnGlyph(BitBtn2, bkRetry);
    Lumrik->C->BitBtnGlyph(BitBtn3, bkCancel);
    SetupStringGrid(StringGrid1,
                    {QStringLiteral("ID"), QStringLiteral("Дата"), QStringLiteral("Начислено"),
                     QStringLiteral("Выплачено (сумма)"), QStringLiteral("Выплачено (пеня)")},
                    {30, 70, 90, 110, 110}, 18);
    // The grid stays in its empty two-row shape until FormShow loads a file.
    ClearGrid();
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows caused by the application reload the file. A spontaneous show from the window
    // system, such as restoring a minimized window, keeps Calc, the ticks and the selection as
    // they are.
    if (!event->spontaneous()) {
        CentreOnShow(this);
        FormShow(this);
    }
}

QString TForm2::MoneyText(bool zeroAsUnit, double x) const { return ::MoneyText(zeroAsUnit, x, Calc.Currency); }

void TForm2::FormShow(QObject *)
{
    setWindowTitle(AppState.CalcFileName);
    // The file goes into the shared AppState.CalcLines, the same list that Save later overwrites
    // with the written calculation.
    Lumrik->SL->LoadFromFile(AppState.CalcLines, AppState.CalcFileName);
    m_unreadable.clear();
    // Numbers that fail to parse come back as 0 and are listed in m_unreadable, which
    // MayOverwriteUnreadable checks before any write.
    Calc = ParseCalcLines(AppState.CalcLines, &m_unreadable);
    // m_loaded holds the file's state: a refused save falls back to it, and done() compares the
    // header fields against it.
    m_loaded = Calc;
    ShowCalc();
}

void TForm2::ShowCalc()
{
    // m_filling is raised while the list and combo are refilled. ConnectClick was given it as the
    // guard for both clickable controls.
    m_filling = true;
    // The row is read before clear() drops it and is restored after refilling. Deleting the second
    // of four kinds leaves row 1 selected, which now holds the former third kind; deleting the
    // last kind leaves nothing selected.
    KindIndex = CheckListBox1->currentRow();
    CheckListBox1->clear();
    LabeledEdit5->setText(Calc.Currency);
    LabeledEdit6->setText(DivisorText(Calc.Divisor));
    ComboBox1->setCurrentIndex(static_cast<int>(AllRules().indexOf(Calc.Rule.Id)));
    ShowRule();
    for (const TList &kind : Calc.Kinds) {
        auto *item = new QListWidgetItem(kind.Title, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every reload rebuilds the items unticked, so any Save(true) clears the user's ticks.
        item->setCheckState(Qt::Unchecked);
    }
    if (KindIndex >= 0 && KindIndex < CheckListBox1->count())
        CheckListBox1->setCurrentRow(KindIndex);
    m_filling = false;
    // Called directly once filling ends, so the grid and the fields follow the restored selection.
    CheckListBox1Click(CheckListBox1);
}

void TForm2::ClearGrid()
{
    SetGridRowCount(StringGrid1, 2);
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
        SetGridCell(StringGrid1, c, 1, QString());
    SetGridEmpty(StringGrid1, true);
}

void TForm2::ClearFields()
{
    MaskEdit1->clear();
    LabeledEdit1->clear();
    LabeledEdit2->clear();
    LabeledEdit3->clear();
    LabeledEdit4->clear();
}

void TForm2::CheckListBox1Click(QObject *)
{
    m_filling = true;
    KindIndex = CheckListBox1->currentRow();
    // With no kinds, size() - 1 is -1 and every index fails. A kind without lines also gets the
    // empty grid, not a total row of zeros.
    if (KindIndex < 0 || KindIndex > Calc.Kinds.size() - 1 || Calc.Kinds.at(KindIndex).Line.isEmpty()) {
        ClearGrid();
    } else {
        const QVector<TLine> &lines = Calc.Kinds.at(KindIndex).Line;
        const int n = lines.size();
        // Line i goes to grid row i + 1 and the totals to row n + 1, hence n + 2 rows: three lines
        // fill rows 1 to 3 and the totals sit in row 4.
        SetGridRowCount(StringGrid1, n + 2);
        double add = 0, delS = 0, delF = 0;
        for (int i = 0; i < n; ++i) {
            const TLine &l = lines.at(i);
            SetGridCell(StringGrid1, 0, i + 1, QString::number(l.ID));
            SetGridCell(StringGrid1, 1, i + 1, Lumrik->DT->Date(l.Date));
            SetGridCell(StringGrid1, 2, i + 1, MoneyText(false, l.Add));
            SetGridCell(StringGrid1, 3, i + 1, MoneyText(false, l.DelS));
            SetGridCell(StringGrid1, 4, i + 1, MoneyText(false, l.DelF));
            add += l.Add;
            delS += l.DelS;
            delF += l.DelF;
        }
        SetGridCell(StringGrid1, 0, n + 1, QString());
        SetGridCell(StringGrid1, 1, n + 1, QStringLiteral("Итого:"));
        SetGridCell(StringGrid1, 2, n + 1, MoneyText(false, add));
        SetGridCell(StringGrid1, 3, n + 1, MoneyText(false, delS));
        SetGridCell(StringGrid1, 4, n + 1, MoneyText(false, delF));
    }
    m_filling = false;
    // The edit fields then follow the grid's current row.
    StringGrid1Click(StringGrid1);
}

void TForm2::StringGrid1Click(QObject *)
{
    if (KindIndex < 0 || KindIndex > Calc.Kinds.size() - 1) {
        ClearFields();
        return;
    }
    const QVector<TLine> &lines = Calc.Kinds.at(KindIndex).Line;
    LineIndex = GridTopRow(StringGrid1) - 1;
    if (LineIndex < 0 || LineIndex > lines.size() - 1) {
        ClearFields();
        return;
    }
    const TLine &l = lines.at(LineIndex);
    MaskEdit1->setText(Lumrik->DT->Date(l.Date));
    // The fields get plain numbers, not money text with a currency unit, so ReadLineFields can
    // read them back.
    LabeledEdit1->setText(GeneralText(l.Add));
    LabeledEdit2->setText(GeneralText(l.DelS));
    LabeledEdit3->setText(GeneralText(l.DelF));
    // The "ID:" field holds FID, not the line's own ID. Button2Click fills it with the ID of a
    // chosen accrual line.
    LabeledEdit4->setText(QString::number(l.FID));
}

bool TForm2::TestKind(QString &title)
{
    // It returns the selected kind's title through title. Each editing command calls it first and
    // stops on false.
    if (KindIndex >= 0 && KindIndex <= Calc.Kinds.size() - 1) {
        title = Calc.Kinds.at(KindIndex).Title;
        return true;
    }
    Lumrik->Form01MessageError(QString(), QStringLiteral("Выберите вид выплаты!"));
    return false;
}

bool TForm2::TestLine()
{
    // KindIndex is used unchecked here, so TestLine may only follow a successful TestKind, as both
    // callers do through short-circuit evaluation.
    if (LineIndex >= 0 && LineIndex <= Calc.Kinds.at(KindIndex).Line.size() - 1)
        return true;
    Lumrik->Form01MessageError(QString(), QStringLiteral("Выберите строку из таблицы!"));
    return false;
}

bool TForm2::MayOverwriteUnreadable()
{
    if (m_unreadable.isEmpty())
        return true;
    // Only answer 1 counts as yes; any other result refuses the write.
    return Lumrik->Form01MessageConf(QString(), QStringLiteral("В файле \"%1\" есть числа, которые не удалось "
                                                               "прочитать. Если сохранить, они будут записаны как 0. "
                                                               "Сохранить?")
                                                    .arg(AppState.CalcFileName)) == 1;
}

// The header fields are compared with m_loaded as text, so typing "01500" where the file has 1500
// counts as an edit and is saved.
void TForm2::done(int r)
{
    // The header fields have no command of their own: what was typed there is kept on closing.
    if (LabeledEdit5->text() != m_loaded.Currency || LabeledEdit6->text() != DivisorText(m_loaded.Divisor))
        Save(false);
    QDialog::done(r);
}

void TForm2::Save(bool Open)
{
    // Numbers that could not be read stand as 0 in Calc; writing them would lose the user's text.
    if (!MayOverwriteUnreadable()) {
        // The refused change is also dropped from memory, so a later save does not carry it.
        Calc = m_loaded;
        if (Open)
            ShowCalc();
        return;
    }
    // The header is written from the fields' text, not from Calc.Currency and Calc.Divisor, so
    // every save, even one for a line, also stores what is typed there.
    AppState.CalcLines = CalcToLines(Calc, LabeledEdit5->text(), LabeledEdit6->text());
    // The window reloads from the file next, so a write that failed would silently undo the change.
    QString error;
    if (!Lumrik->SL->SaveToFile(AppState.CalcLines, AppState.CalcFileName, &error))
        Lumrik->Form01MessageError(QString(), SaveFailureText(AppState.CalcFileName, error));
    if (Open)
        FormShow(this);
}

void TForm2::BitBtn1Click(QObject *)
{
    const QString title =
        Lumrik->Form02InputText(QString(), QStringLiteral("Введите новый вид выплаты:"), QString(), QString());
    // An empty answer ends the command with no change and no save.
    if (title.isEmpty())
        return;
    // A new kind starts without lines and goes to the end of the list.
    TList kind;
    kind.Title = title;
    Calc.Kinds.append(kind);
    Save(true);
}

void TForm2::BitBtn2Click(QObject *)
{
    QString title;
    if (!TestKind(title))
        return;
    const QString answer =
        Lumrik->Form02InputText(QString(), QStringLiteral("Введите новый вид выплаты:"), title, QString());
    // An empty answer keeps the old title, yet the save below still runs and reloads the window.
    if (!answer.isEmpty())
        Calc.Kinds[KindIndex].Title = answer;
    Save(true);
}

void TForm2::BitBtn3Click(QObject *)
{
    QString title;
    if (!TestKind(title))
        return;
    if (Lumrik->Form01MessageConf(QString(),
                                  QStringLiteral("Вы действительно хотите удалить выплату \"%1\"?").arg(title)) != 1)
        return;
    // The kind's lines go with it; LastID is not lowered.
    Calc.Kinds.removeAt(KindIndex);
    Save(true);
}

bool TForm2::ReadLineFields(TLine &line)
{
    TDateTime date = 0;
    // An invalid date stops here with TestDateMsg's message. Nothing in line is assigned before
    // this test passes, so line is unchanged on failure.
    if (!Lumrik->DT->TestDateMsg(DateEditText(MaskEdit1), date))
        return false;
    line.Date = date;
    line.Add = Lumrik->N->StrToFloat(LabeledEdit1->text());
    line.DelS = Lumrik->N->StrToFloat(LabeledEdit2->text());
    line.DelF = Lumrik->N->StrToFloat(LabeledEdit3->text());
    line.FID = static_cast<int>(Lumrik->N->StrToInt(LabeledEdit4->text()));
    return true;
}

void TForm2::Button3Click(QObject *)
{
    QString title;
    if (!TestKind(title))
        return;
    TLine line;
    if (!ReadLineFields(line))
        return;
    // IDs come from one counter for the whole calculation, so they are unique across kinds, and
    // deleting lines in this window never lowers the counter.
    line.ID = ++Calc.LastID;
    Calc.Kinds[KindIndex].Line.append(line);
    // The reload replaces Calc with the file's contents, so KindIndex is checked again afterwards.
    // Grid row Line.size() is the last line's row: with four lines, the new one is in row 4.
    Save(true);
    // The new line goes to the end of the kind, whatever its date: show it there.
    if (KindIndex >= 0 && KindIndex < Calc.Kinds.size())
        ShowGridRow(StringGrid1, Calc.Kinds.at(KindIndex).Line.size());
}

void TForm2::Button4Click(QObject *)
{
    QString title;
    if (!TestKind(title) || !TestLine())
        return;
    // Starting from the stored line keeps its ID; only the date, the amounts and FID are replaced.
    TLine line = Calc.Kinds.at(KindIndex).Line.at(LineIndex);
    if (!ReadLineFields(line))
        return;
    Calc.Kinds[KindIndex].Line[LineIndex] = line;
    Save(true);
}

void TForm2::Button5Click(QObject *)
{
    QString title;
    if (!TestKind(title) || !TestLine())
        return;
    if (Lumrik->Form01MessageConf(QString(), QStringLiteral("Вы действительно хотите удалить данную строку?")) != 1)
        return;
    Calc.Kinds[KindIndex].Line.removeAt(LineIndex);
    Save(true);
}

void TForm2::ShowRule() { LabeledEdit6->setEnabled(Calc.Rule.Id == TRuleId::File); }

void TForm2::ComboBox1Change(QObject *)
{
    // An index outside AllRules() falls back to TRuleId::File.
    const TRuleId id = AllRules().value(ComboBox1->currentIndex(), TRuleId::File);
    if (id == Calc.Rule.Id)
        return;
    // A fresh TRuleChoice drops the previous rule's rate mode and day.
    Calc.Rule = TRuleChoice();
    Calc.Rule.Id = id;
    // Without a reload, so the ticks stay. A refused save takes the file's rule back.
    Save(false);
    // Calc.Rule still has id only if the save went ahead. m_loaded then takes the new rule, so a
    // later refused save does not bring the old rule back.
    if (Calc.Rule.Id == id)
        m_loaded.Rule = Calc.Rule;
    // The box returns to the rule actually kept, which after a refusal is the file's rule.
    ComboBox1->setCurrentIndex(static_cast<int>(AllRules().indexOf(Calc.Rule.Id)));
    ShowRule();
}

bool TForm2::RuleParams(TReportParams &params)
{
    TRuleChoice choice = Form3->Rule();
    // Form3->Rule() parses the day without a message. Here the field is checked again with a
    // message, and its value replaces the one Rule() returned.
    if (choice.Mode == TRateMode::OneDay && !Lumrik->DT->TestDateMsg(DateEditText(Form3->MaskEdit2), choice.RateDay))
        return false;
    // Only the whole-day part is compared with Calc.Rule and stored.
    choice.RateDay = std::trunc(choice.RateDay);
    // A changed choice is written at once without a reload, so the ticks that Button1Click has
    // already read stay in place.
    if (choice != Calc.Rule) {
        Calc.Rule = choice;
        Save(false);
        if (Calc.Rule == choice)
            m_loaded.Rule = choice;
    }
    // Under the file's own rule, params.Rule is left as TReportParams made it, and Button1Click
    // then checks the divisor.
    if (choice.Id == TRuleId::File)
        return true;
    // The rules lie beside the rate table.
    const QString path = QFileInfo(AppState.RateFileName).dir().filePath(RuleFileTitle());
    TRuleSet rules;
    QString error;
    // MakeRule builds the rule for params.EndDay, which the caller sets first. If either step
    // fails, its own error text is shown.
    if (!LoadRules(path, rules, error) || !MakeRule(rules, choice, params.EndDay, params.Rule, error)) {
        Lumrik->Form01MessageError(QString(), error);
        return false;
    }
    return true;
}

void TForm2::Button2Click(QObject *)
{
    QString title;
    if (!TestKind(title))
        return;
    QString list;
    // Only lines whose accrued amount gives non-empty money text are offered. Each entry begins
    // with the line's ID in angle brackets, and "|" separates the entries.
    for (const TLine &l : Calc.Kinds.at(KindIndex).Line) {
        const QString money = MoneyText(false, l.Add);
        if (!money.isEmpty())
            list += QStringLiteral("<%1> %2 начислено %3|").arg(l.ID).arg(Lumrik->DT->Date(l.Date), money);
    }
    QString s = Lumrik->Form03SelectionString(
        1, QString(), QStringLiteral("Выберите дату начисления для погашения задолженности:"), list, -1, QString(),
        QLatin1Char('|'), true);
    if (s.isEmpty())
        return;
    // Keeps the text between the first '<' and the next '>', so an entry "<7> ..." leaves "7".
    // Without '<', indexOf returns -1 and nothing is removed.
    s.remove(0, s.indexOf(QLatin1Char('<')) + 1);
    const int close = s.indexOf(QLatin1Char('>'));
    if (close >= 0)
        s.truncate(close);
    // The ID only fills the field; it reaches the file when the line is then added or changed.
    LabeledEdit4->setText(s);
}

void TForm2::Button1Click(QObject *)
{
    // Without a ticked kind the report would be a heading and a total line with nothing between.
    QVector<bool> ticked;
    // ticked is indexed like Calc.Kinds, because ShowCalc adds one item per kind in that order.
    for (int k = 0; k < CheckListBox1->count(); ++k)
        ticked.append(CheckListBox1->item(k)->checkState() == Qt::Checked);
    if (!ticked.contains(true)) {
        Lumrik->Form01MessageError(QString(),
                                   QStringLiteral("Отметьте виды выплат, которые нужно включить в расчет!"));
        return;
    }
    if (!Form3)
        return;
    // Form3 opens with the calculation's rule, so its layout and rate mode match it.
    Form3->SetRule(Calc.Rule);
    if (Form3->exec() != QDialog::Accepted)
        return;
    TDateTime end = 0;
    if (!Lumrik->DT->TestDateMsg(DateEditText(Form3->MaskEdit1), end))
        return;
    TReportParams params;
    // Only the whole day ends the calculation; RuleParams reads it from params.EndDay.
    params.EndDay = std::trunc(end);
    params.KindText = Form3->ComboBox1->currentText();
    params.Rounding = Form3->CheckBox1->isChecked();
    // The divisor is read from the field as typed, not from Calc.Divisor, so an unsaved edit is
    // used.
    params.Divisor = Lumrik->N->StrToInt(LabeledEdit6->text());
    if (!RuleParams(params))
        return;
    // 1/0 would make every period amount a division by zero; a legal rule has its own shares.
    if (params.Divisor == 0 && params.Rule.IsFile()) {
        Lumrik->Form01MessageError(QString(), DivisorZeroText());
        return;
    }
    // Numbers too large for the computation would put "inf" into the report.
    const QString overflow = OverflowText(AppState.Rates, Calc, ticked, params);
    if (!overflow.isEmpty()) {
        Lumrik->Form01MessageError(QString(), overflow);
        return;
    }
    // The report goes straight into the viewer's pieces and lives only as long as the viewer.
    auto report = std::make_shared<LHtmlPieces>();
    // WriteReport writes through sink into *report, and Finish runs before the pieces move to the
    // viewer.
    TReportPieces sink(*report);
    WriteReport(sink, AppState.Rates, Calc, ticked, params, Lumrik->Form0WebAuthorSignature());
    report->Finish();
    Lumrik->Form08WebBrowser(QString(), std::move(report), 800);
}
