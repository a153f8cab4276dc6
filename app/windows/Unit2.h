#pragma once
// The calculation editor: payment kinds, their lines and totals, and the report command.
#include "CalcFile.h"
#include "Computation.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    void FormCreate(QObject *Sender);
    // Loads CalcFileName and refreshes the window.
    void FormShow(QObject *Sender);
    void CheckListBox1Click(QObject *Sender);
    void StringGrid1Click(QObject *Sender);
    void BitBtn1Click(QObject *Sender);
    void BitBtn2Click(QObject *Sender);
    void BitBtn3Click(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void Button3Click(QObject *Sender);
    void Button4Click(QObject *Sender);
    void Button5Click(QObject *Sender);
    // The rule chosen for the calculation: kept in the file at once.
    void ComboBox1Change(QObject *Sender);
    // Writes the file; reloads the window when Open is true. A file loaded with numbers that could
    // not be read is written only when the user agrees; otherwise the change is dropped.
    void Save(bool Open);
    // Every way of closing passes here: the header fields are saved when they were edited.
    void done(int r) override;

    bool TestKind(QString &title);
    bool TestLine();
    void ClearGrid();
    void ClearFields();
    // An amount with the loaded calculation's currency unit.
    QString MoneyText(bool zeroAsUnit, double x) const;

    // The open calculation (Kinds, LastID, Currency, Divisor) and the selection.
    TCalc Calc;
    int KindIndex = -1;
    int LineIndex = -1;

    QListWidget *CheckListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *Button1 = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QLineEdit *LabeledEdit1 = nullptr;
    QLineEdit *LabeledEdit2 = nullptr;
    QLineEdit *LabeledEdit3 = nullptr;
    QLineEdit *LabeledEdit4 = nullptr;
    QPushButton *Button2 = nullptr;
    QLineEdit *LabeledEdit5 = nullptr;
    QLineEdit *LabeledEdit6 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QComboBox *ComboBox1 = nullptr; // the rule, in the order of AllRules()

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool ReadLineFields(TLine &line);
    // Fills the window from Calc.
    void ShowCalc();
    bool MayOverwriteUnreadable();
    TCalc m_loaded;                     // Calc as the file gave it
    QVector<TUnreadable> m_unreadable;  // numbers of the file that read as 0 only because unreadable
    // Under a legal rule the "1 /" field is not used.
    void ShowRule();
    // The parameters of the chosen rule; false when the user was told why there are none.
    bool RuleParams(TReportParams &params);
    bool m_filling = false;
};

extern TForm2 *Form2;
