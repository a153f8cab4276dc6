/*
 * Collects the report parameters: the kind text, the end date, rounding, and under a legal rule a
 * second column with the rule's name and, for the housing rule only, how the rate is taken. The
 * caller calls SetRule before exec and afterwards reads MaskEdit1, ComboBox1, CheckBox1 and Rule()
 * directly; the dialog itself checks nothing before accepting. SetRule sets the width and which
 * controls are visible, while m_rule and m_typedKind carry the rule and the user's typed kind
 * between calls.
 */
#include "Unit3.h"

#include "Controls.h"
#include "LCanvas.h"
#include "LDateTime.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm3 *Form3 = nullptr;

namespace {
// Under a legal rule a second column shows it; the first column stays as it is.
constexpr int NarrowWidth = 145;
constexpr int WideWidth = 320;
// Both layouts share this height; only the width changes in SetRule.
constexpr int Height = 161;
} // namespace

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    Form3 = this;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Параметры"));
    TFormL::SetDialogBorder(this);
    setFixedSize(NarrowWidth, Height);

    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Расчет:"), 8, 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 24, 129, 22);
    ComboBox1->setEditable(true);
    // Typed text is not added as an item; the caller takes currentText as the report's kind.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("Пеня"), QStringLiteral("Компенсация")});
    ComboBox1->setCurrentIndex(0);

    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Дата окончания расчета:"), 8, 48);
    MaskEdit1 = MakeDateEdit(this, QStringLiteral("MaskEdit1"), 8, 64, 97);
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("..."), 112, 64, 25);

    CheckBox1 = new QCheckBox(QStringLiteral("Округление"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 96, 97, 17);
    // Rounding is on by default, and the help button beside it shows an example.
    CheckBox1->setChecked(true);

    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QString(), 112, 96, 25);
    BitBtn1->setToolTip(QStringLiteral("Округление"));

    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("OK"), 32, 128, 75);
    Button2->setDefault(true);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Правило:"), 164, 8);
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QString(), 164, 24);
    Label4->setWordWrap(true);
    // The label is resized after MakeLabel so that a long rule name wraps over several lines
    // within the column.
    Label4->setGeometry(164, 24, 148, 56);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("Ставка:"), 164, 80);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(164, 96, 148, 22);
    // These items must follow the order of TRateMode, because SetRule and Rule() cast between the
    // index and the mode.
    ComboBox2->addItems({QStringLiteral("на дату окончания"), QStringLiteral("на дату:"), QStringLiteral("по периодам")});
    MaskEdit2 = MakeDateEdit(this, QStringLiteral("MaskEdit2"), 164, 128, 115);
    Button3 = MakeButton(this, QStringLiteral("Button3"), QStringLiteral("..."), 287, 128, 25);

    connect(Button1, &QPushButton::clicked, this, [this]() { Button1Click(Button1); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button3Click(Button3); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this]() { ShowRateDay(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this]() { BitBtn1Click(BitBtn1); });
    // OK only accepts the dialog; the caller checks the end date after exec.
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(this);
    // Lays the dialog out for a default TRuleChoice before the first exec.
    SetRule(TRuleChoice());
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CentreOnShow(this);
}

void TForm3::FormCreate(QObject *)
{
    Lumrik->C->BitBtnGlyph(BitBtn1, bkHelp);
    // The end date starts as today and afterwards keeps whatever was last entered, since nothing
    // here resets it.
    MaskEdit1->setText(Lumrik->DT->Date(DateTimeNow));
}

void TForm3::Button1Click(QObject *)
{
    const TDateTime d =
        Lumrik->Form41CalendarDT(QStringLiteral("Выберите конечную дату для вычисления:"), DateTimeNow, false);
    MaskEdit1->setText(Lumrik->DT->Date(d));
}

void TForm3::Button3Click(QObject *)
{
    const TDateTime d =
        Lumrik->Form41CalendarDT(QStringLiteral("Выберите дату, ставка на которую применяется:"), DateTimeNow, false);
    MaskEdit2->setText(Lumrik->DT->Date(d));
}

void TForm3::SetRule(const TRuleChoice &rule)
{
    m_rule = rule.Id;
    const bool legal = rule.Id != TRuleId::File;
    const bool housing = rule.Id == TRuleId::Housing;
    setFixedSize(legal ? WideWidth : NarrowWidth, Height);
    Label3->setVisible(legal);
    Label4->setVisible(legal);
    Label4->setText(RuleName(rule.Id));
    for (QWidget *w : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(MaskEdit2), static_cast<QWidget *>(Button3)})
        w->setVisible(housing);
    // Wages bear compensation and money withheld interest: the box shows what the report will say.
    const QString fixedKind = RuleKindText(rule.Id, QString());
    if (!fixedKind.isEmpty()) {
        // The typed kind is saved only while the box is still editable. Switching between two
        // rules with fixed kinds therefore keeps the user's text, not the first fixed kind.
        if (ComboBox1->isEnabled())
            m_typedKind = ComboBox1->currentText();
        ComboBox1->setCurrentText(fixedKind);
        ComboBox1->setEnabled(false);
    } else if (!ComboBox1->isEnabled()) {
        ComboBox1->setCurrentText(m_typedKind);
        ComboBox1->setEnabled(true);
    }
    ComboBox2->setCurrentIndex(static_cast<int>(rule.Mode));
    // The day field keeps its old text unless the rule carries one day.
    if (rule.Mode == TRateMode::OneDay)
        MaskEdit2->setText(Lumrik->DT->Date(rule.RateDay));
    // setCurrentIndex emits no signal when the index is unchanged, so the day field's state is
    // also set directly.
    ShowRateDay();
}

TRuleChoice TForm3::Rule() const
{
    TRuleChoice r;
    r.Id = m_rule;
    // Only the housing rule has a rate mode and a day; every other rule returns with the defaults.
    if (r.Id != TRuleId::Housing)
        return r;
    r.Mode = static_cast<TRateMode>(ComboBox2->currentIndex());
    // The day is parsed without a message. RuleParams checks the same field again and reports a
    // bad date.
    if (r.Mode == TRateMode::OneDay)
        Lumrik->DT->TestDate(DateEditText(MaskEdit2), r.RateDay);
    return r;
}

void TForm3::ShowRateDay()
{
    // The day field and its calendar button are enabled only in the one-day mode.
    const bool oneDay = ComboBox2->currentIndex() == static_cast<int>(TRateMode::OneDay);
    MaskEdit2->setEnabled(oneDay);
    Button3->setEnabled(oneDay);
}

void TForm3::BitBtn1Click(QObject *)
{
    // The message sets the same amounts with and without rounding side by side, with their totals,
    // to explain the checkbox.
    Lumrik->Form01Message(QStringLiteral("Округление"),
                          QStringLiteral("С округлением\tБез округления\r\n"
                                         "47,15\t\t47,1476204\r\n"
                                         "5,31\t\t5,3054215\r\n"
                                         "18,86\t\t18,8607461\r\n"
                                         "64,07\t\t64,0694173\r\n"
                                         "31,44\t\t31,4350107\r\n"
                                         "27,94\t\t27,9364103\r\n"
                                         "-------\t\t---------------\r\n"
                                         "194,77\t\t194,75 (194,7546263)"),
                          QStringLiteral("OK"), QString(), QString(), mtCustom, QString());
}
