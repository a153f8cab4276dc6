#pragma once
// The report viewer window behind TLumrik::Form08WebBrowser.
#include <QDialog>

class QAction;
class QMenu;
class QTextBrowser;

class TWebBrowserForm : public QDialog
{
    Q_OBJECT
public:
    // formWidth is the window's outer width; 0 takes half the screen's work area.
    TWebBrowserForm(const QString &caption, const QString &html, int formWidth);
    QTextBrowser *Browser() const;
    // Puts the report into the view; done by itself just after the window appears.
    void Load();
    // The viewer's context menu: the view's own entries, then print and save.
    QMenu *ContextMenu(const QPoint &pos);
    // Saves the report in the form the name's ending asks for (.pdf, .xlsx, .odt), otherwise as a
    // UTF-8 web page.
    bool SaveTo(const QString &file, QString *error = nullptr);

public Q_SLOTS:
    void SaveReport();
    void PrintReport();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FitTextWidth();
    int TextWidth() const;
    QTextBrowser *browser_ = nullptr;
    QAction *printAction_ = nullptr;
    QAction *saveAction_ = nullptr;
    QString html_;
    QSize outer_;
    bool loaded_ = false;
};
