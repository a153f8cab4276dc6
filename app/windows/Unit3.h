#pragma once
// The parameters asked before every report: kind of calculation, end date, rounding; under a
// legal rule also the rule and, for housing, which day's rate is used.
#include "LegalRule.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    void FormCreate(QObject *Sender);
    // "...": the end date from the date picker.
    void Button1Click(QObject *Sender);
    // The rounding example.
    void BitBtn1Click(QObject *Sender);
    // "..." of the rate day: the day from the date picker.
    void Button3Click(QObject *Sender);

    // Shows the calculation's rule; the dialog is today's under the file's own.
    void SetRule(const TRuleChoice &rule);
    // The rule with the rate mode and day as the dialog shows them; the day is read by the caller.
    TRuleChoice Rule() const;

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *Label3 = nullptr;        // "Правило:"
    QLabel *Label4 = nullptr;        // the rule's name
    QLabel *Label5 = nullptr;        // "Ставка:"
    QComboBox *ComboBox2 = nullptr;  // the rate mode, in the order of TRateMode
    QLineEdit *MaskEdit2 = nullptr;  // the day whose rate is used
    QPushButton *Button3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowRateDay();
    TRuleId m_rule = TRuleId::File;
    QString m_typedKind; // "Расчет:" as the user left it, while a rule names the amount itself
};

extern TForm3 *Form3;
