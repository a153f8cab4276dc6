#pragma once
// The library facade: one global object through which the program reaches every helper and dialog.
#include "LTypes.h"

#include <memory>

class LHtmlPieces;

class LCanvas;
class LDateTime;
class LFile;
class LNumber;
class LString;
class LStringList;
class QColor;

// Program information shown by the about window; the entry point fills the dates.
extern QString ProgramVersion;
extern QString ProgramDateCreate;
extern QString ProgramDateChange;

// The two messages a core operation may show by itself.
enum class TCoreMessage { DateError, ConvertError };
// Shows a core message to the user and returns when it was seen. The window side installs one
// that opens the dialogs; without it the text goes to standard error.
using TCoreMessageHook = std::function<void(TCoreMessage kind, const QString &caption, const QString &text)>;

class TLumrik
{
public:
    TLumrik();
    ~TLumrik();
    TLumrik(const TLumrik &) = delete;
    TLumrik &operator=(const TLumrik &) = delete;

    std::unique_ptr<LCanvas> C;
    std::unique_ptr<LDateTime> DT;
    std::unique_ptr<LFile> F;
    std::unique_ptr<LNumber> N;
    std::unique_ptr<LString> S;
    std::unique_ptr<LStringList> SL;

    // --- Messages raised by core operations ---
    TCoreMessageHook CoreMessageHook;
    void CoreMessage(TCoreMessage kind, const QString &caption, const QString &text) const;
    // How many conversion errors have been raised so far: a reader compares it before and after a
    // field to learn that the field read as 0 only because it could not be read.
    int ConvertErrorCount() const { return m_convertErrors; }

    // The application title: every window and message that shows the title shows this text.
    static QString ApplicationTitle();

    // --- Registry helpers (per-user settings store) ---
    int RegistryReadI(const QString &Key, const QString &Name, int Value) const;
    QString RegistryReadS(const QString &Key, const QString &Name, const QString &Value) const;
    void RegistryWrite(const QString &Key, const QString &Name, int Value) const;
    int RegistryProgReadI(const QString &Name, int Value) const;
    void RegistryProgWrite(const QString &Name, int Value) const;
    // The program's own key: the program file's name without folder and extension.
    QString RegistryProgKey() const;

    // --- Report signature (plain text, needs no window) ---
    QString Form0WebAuthorSignature() const;

    // --- Dialog toolkit (defined in the widgets library) ---
    QString Form0Caption(const QString &Caption) const;

    std::uint8_t Form01Message(const QString &Caption, const QString &SMS, const QString &Button1Caption,
                               const QString &Button2Caption, const QString &Button3Caption, TMsgDlgType DlgType,
                               const QString &CheckBoxCaption);
    std::uint8_t Form01MessageConf(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption = QString());
    std::uint8_t Form01MessageError(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption = QString());
    std::uint8_t Form01MessageInfo(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption = QString());
    void Form01Button(std::uint8_t Value);
    std::uint8_t Form01ButtonValue();
    void MessageBoxS(const QString &zagolowok, const QString &soobschenie);
    void MessageBoxS(const QString &soobschenie);

    void Form02Input(const QString &Caption, const QStringList &SMS, const QStringList &MEditText,
                     const QStringList &MEditMask, const QVector<QChar> &MPasswordChar, const QStringList &ButtonCaption,
                     const QVector<TNotifyEvent> &ButtonClick, QStringList &slInput, std::uint8_t i1);
    void Form02Input(const QString &Caption, const QStringList &SMS, const QStringList &MEditText,
                     const QStringList &MEditMask, const QVector<QChar> &MPasswordChar, QStringList &slInput);
    QString Form02InputText(const QString &Caption, const QString &SMS, const QString &EditText, const QString &EditMask,
                            QChar PasswordChar = QChar());

    void Form03Selection(std::uint8_t Types, const QString &Caption, const QString &SMS, const QStringList &sl,
                         int &Index, QString &Text, bool Count1);
    void Form03Selection(std::uint8_t Types, const QString &Caption, const QString &SMS, const QString &List,
                         int &Index, QString &Text, QChar Sep, bool Count1);
    int Form03SelectionIndex(std::uint8_t Types, const QString &Caption, const QString &SMS, const QString &List,
                             int Index, const QString &Text, QChar Sep, bool Count1);
    QString Form03SelectionString(std::uint8_t Types, const QString &Caption, const QString &SMS, const QString &List,
                                  int Index, const QString &Text, QChar Sep, bool Count1);

    QString Form05FileListBox(const QString &Caption, const QString &SMS, bool TypeDir, const QString &Directory,
                              const QString &Mask, const QString &SMS0, bool Review);

    void Form08WebBrowser(const QString &Caption, const QString &TextHTML, int FormWidth);
    // The same for a long report kept in pieces; the viewer holds it only while it is open.
    void Form08WebBrowser(const QString &Caption, std::shared_ptr<const LHtmlPieces> Report, int FormWidth);

    void Form23ProgramInfo(const QString &AppTitle, const QString &Note, const QString &Version,
                           const QString &DateCreate, const QString &DateChange, const TNotifyEvent &QR);
    void Form23ProgramInfo(const TNotifyEvent &QR = TNotifyEvent());

    void Form41Calendar(const QString &SMS, std::uint16_t &Year, std::uint16_t &Month, std::uint16_t &Day,
                        TDateTime &Time, bool DateTimeVis, bool JDVis, const QStringList &LabelCaption,
                        const QVector<TColor> &LabelFontColor, const QVector<int> &LabelFontSize);
    TDateTime Form41CalendarDT(const QString &SMS, TDateTime DateTime, bool DateTimeVis);
    TDateTime Form41CalendarDT(const QString &SMS, TDateTime DateTime, bool DateTimeVis,
                               const QStringList &LabelCaption, const QVector<TColor> &LabelFontColor,
                               const QVector<int> &LabelFontSize);

private:
    mutable int m_convertErrors = 0;
};

// The one facade object; valid between LumrikStartup and LumrikShutdown.
extern TLumrik *Lumrik;

void LumrikStartup();
void LumrikShutdown();
