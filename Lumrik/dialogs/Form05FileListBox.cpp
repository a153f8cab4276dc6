// The file list dialog: one file (or folder) of a folder, with its icon, and a way to go elsewhere.
#include "LDialogKit.h"
#include "LFile.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QListWidget>
#include <QPushButton>

namespace {

// Patterns are separated by ';' and empty parts are dropped: "*.txt;;*.csv" gives two patterns.
QStringList Patterns(const QString &mask) { return mask.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

QString WithSlash(QString dir)
{
    // Separators become '/' and a trailing '/' is added, so that Directory plus an entry name
    // forms a path.
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// A folder's entries matching a pattern, each with the platform's icon for it.
class TFileListBox : public TChoiceListBox
{
public:
    TFileListBox(QWidget *parent, bool typeDir) : TChoiceListBox(parent), typeDir_(typeDir)
    {
        // This object name is the one SelectionCheckClick and FileListBrowseClick look up.
        setObjectName(QStringLiteral("FileListBox"));
        setIconSize(QSize(16, 16));
    }
    QString Directory, Mask;

    void Fill()
    {
        clear();
        QDir dir(Directory);
        // Folder mode lists subfolders without "." and ".."; file mode lists files only. Names are
        // sorted ignoring case.
        const QDir::Filters kind = typeDir_ ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
        const QFileInfoList entries = dir.entryInfoList(Patterns(Mask), kind, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : entries)
            addItem(fi.fileName());
        FileListBoxObjects();
    }

    // Icons for every entry; an icon the platform cannot give leaves an empty 16 x 16 glyph.
    void FileListBoxObjects()
    {
        QFileIconProvider icons;
        for (int i = count() - 1; i >= 0; --i) {
            QListWidgetItem *it = item(i);
            // The path is Directory plus the item text, which relies on the trailing '/' added by
            // WithSlash.
            QIcon icon = icons.icon(QFileInfo(Directory + it->text()));
            if (icon.isNull()) {
                QPixmap empty(16, 16);
                empty.fill(Qt::transparent);
                icon = QIcon(empty);
            }
            it->setIcon(icon);
        }
    }

    void SelectName(const QString &name)
    {
        // Only an exact name is selected; with no match the current item stays as it was.
        const QList<QListWidgetItem *> found = findItems(name, Qt::MatchExactly);
        if (!found.isEmpty()) {
            setCurrentItem(found.first());
            scrollToItem(found.first());
        }
    }

private:
    bool typeDir_;
};

void FileListBrowseClick(QObject *Sender)
{
    TFormL *form = TFormL::OwnerOf(Sender);
    auto *list = form ? form->findChild<TFileListBox *>(QStringLiteral("FileListBox")) : nullptr;
    if (!list)
        return;
    QFileDialog dlg(form);
    dlg.setObjectName(QStringLiteral("BrowseDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // "Фильтр файлов (%s)|%s": the description already names the patterns the way Qt reads them.
    QString filter = QStringLiteral("Фильтр файлов (%1)").arg(list->Mask);
    // With several patterns, a second parenthesis repeats them separated by spaces, because a Qt
    // name filter reads patterns separated by spaces. For "*.txt;*.csv" it adds " (*.txt *.csv)".
    if (list->Mask.contains(QLatin1Char(';')))
        filter += QStringLiteral(" (%1)").arg(Patterns(list->Mask).join(QLatin1Char(' ')));
    dlg.setNameFilter(filter);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dlg.selectedFiles().first());
    list->Directory = WithSlash(chosen.absolutePath());
    // A chosen file the mask would hide becomes the mask itself, so that it shows in the refilled
    // list and can be selected.
    if (!QDir::match(Patterns(list->Mask), chosen.fileName()))
        list->Mask = chosen.fileName();
    list->Fill();
    list->SelectName(chosen.fileName());
}

} // namespace

QString TLumrik::Form05FileListBox(const QString &Caption, const QString &SMS, bool TypeDir, const QString &Directory,
                                   const QString &Mask, const QString &SMS0, bool Review)
{
    const QString caption =
        Form0Caption(!Caption.isEmpty() ? Caption : TypeDir ? QStringLiteral("+выбор папки") : QStringLiteral("+выбор файла"));
    const QString prompt =
        !SMS.isEmpty() ? SMS : TypeDir ? QStringLiteral("Выберите папку:") : QStringLiteral("Выберите файл:");

    TFormL form;
    form.setWindowTitle(caption);
    // 5000 makes SelectionCheckClick check the FileListBox.
    form.i1 = 5000;
    form.b2 = TypeDir;
    TWrapLabel *label = LSelection::AddPrompt(&form, prompt);
    const int w = std::max(400, label->width());
    const int clientWidth = w + 16;

    auto *list = new TFileListBox(&form, TypeDir);
    // An empty Directory falls back to ProgramDirName's result.
    list->Directory = WithSlash(Directory.isEmpty() ? F->ProgramDirName() : Directory);
    list->Mask = Mask.isEmpty() ? QStringLiteral("*") : Mask;
    list->Fill();
    // Rows are at least the icon's height + 1, or taller when the text needs it.
    const int rowHeight = std::max(list->iconSize().height() + 1, LSelection::RowHeight(list));
    list->setGeometry(8, label->y() + label->height() + 8, w, LSelection::ListHeight(list->count(), rowHeight));
    list->setFocus();

    const int y = list->y() + list->height() + 8;
    // Browse is offered only for files, and only when Review is set.
    if (Review && !TypeDir) {
        QPushButton *browse = form.AddButton(QStringLiteral("Обзор..."), mrNone, FileListBrowseClick, false,
                                             QStringLiteral("ButtonBrowse"));
        browse->setAutoDefault(false);
        browse->move(8, y);
    }
    QPushButton *ok = form.AddButton(QStringLiteral("OK"), mrOk, LSelection::SelectionCheckClick, true,
                                     QStringLiteral("ButtonOK"));
    QPushButton *cancel =
        form.AddButton(QStringLiteral("Отмена"), mrCancel, TNotifyEvent(), false, QStringLiteral("ButtonCancel"));
    // Both are placed from OK's width, so they share it.
    const QSize pair = ok->size().expandedTo(cancel->size());
    ok->resize(pair);
    cancel->resize(pair);
    ok->move(clientWidth - 2 * ok->width() - 16, y);
    cancel->move(clientWidth - cancel->width() - 8, y);
    form.SetClientSize(clientWidth, cancel->y() + cancel->height() + 8);

    form.b1 = false;
    // With SMS0 given and nothing to list, only a message appears and an empty path is returned.
    if (!SMS0.isEmpty() && list->count() == 0) {
        Form01MessageInfo(caption, SMS0);
        return QString();
    }
    const int result = form.ShowModal();
    // Either OK or a double-click (b1) accepts the choice.
    if (result != mrOk && !form.b1)
        return QString();
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    if (chosen.isEmpty())
        return QString();
    QString path = list->Directory + chosen.first()->text();
    // A folder path ends with a separator.
    if (TypeDir)
        path += QLatin1Char('/');
    // As the system writes it: a caller's full-name check knows only the system's own separator.
    return QDir::toNativeSeparators(path);
}
