#pragma once
// The parameters asked before every report: kind of calculation, end date, rounding.
#include <QDialog>

class QCheckBox;
class QComboBox;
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

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *Button2 = nullptr;
};

extern TForm3 *Form3;
