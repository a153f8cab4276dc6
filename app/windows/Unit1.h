#pragma once
// The main window: the central bank's rate table and the menu that opens calculations.
#include <QMainWindow>

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate(QObject *Sender);
    // Rebuilds the grid and Rates from RateLines.
    void Open();
    // The rate line of the two fields, or empty when the date is not valid (the user was told).
    QString Str();
    bool TestSelection();
    void StringGrid1Click(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void Button3Click(QObject *Sender);
    void N2Click(QObject *Sender);
    void N3Click(QObject *Sender);
    // "Обновить ставки...": adds the central bank's published rates in one save.
    void N4Click(QObject *Sender);
    void N12Click(QObject *Sender);

    QTableWidget *StringGrid1 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QLineEdit *LabeledEdit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N12 = nullptr;

private:
    QString m_rateReadError; // why the rate table on disk could not be read; no save then
    bool SaveRates();
    bool m_filling = false;
};

// The line of the about window that names the data folder.
QString DataFolderNote();

// The rate in force on day x by the loaded table.
double RateOnDay(double x);

extern TForm1 *Form1;
