#pragma once
// The report viewer window behind TLumrik::Form08WebBrowser.
#include <QDialog>
#include <memory>

class LHtmlPieces;
class LReportBrowser;
class LReportPager;

class QAction;
class QMenu;
class QTextBrowser;

class TWebBrowserForm : public QDialog
{
    Q_OBJECT
  public:
    // formWidth is the window's outer width; 0 takes half the screen's work area.
    TWebBrowserForm(const QString &caption, const QString &html, int formWidth);
    TWebBrowserForm(const QString &caption, std::shared_ptr<const LHtmlPieces> report, int formWidth);
    QTextBrowser *Browser() const;
    // Puts the report's first screen into the view, the rest in steps; done by itself just after
    // the window appears.
    void Load();
    LReportPager *Pager() const;
    // The whole document as given.
    QString Text() const;
    // The place of the window's client area when its frame has the given margins: the whole
    // frame, formWidth wide (half the area when 0) and 16 pixels less high than the area, centred
    // in the area and inside it.
    static QRect ClientRect(const QRect &area, int formWidth, const QMargins &frame);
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
    void moveEvent(QMoveEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    // Selects everything, which then stands for the whole report, laid out or not.
    void SelectWholeReport();
    void FitTextWidth();
    // Sizes and places the window once its frame is known.
    void FitFrame();
    int TextWidth() const;
    LReportBrowser *browser_ = nullptr;
    QAction *printAction_ = nullptr;
    QAction *saveAction_ = nullptr;
    std::shared_ptr<const LHtmlPieces> report_;
    LReportPager *pager_ = nullptr;
    int formWidth_ = 0;
    bool loaded_ = false;
    bool frameFitted_ = false;
};
