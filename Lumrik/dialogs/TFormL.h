#pragma once
// The form of every library dialog but the report viewer: a plain dialog with scratch fields in
// which a dialog keeps state for its event handlers.
#include <QDialog>
#include <QString>

struct TFormCoordinate {
    double X = 0, Y = 0, Z = 0;
};

class TFormL : public QDialog
{
    Q_OBJECT
public:
    explicit TFormL(QWidget *parent = nullptr) : QDialog(parent) {}

    QString s1, s2, s3;
    QChar c1, c2, c3;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0;
    double r1 = 0, r2 = 0, r3 = 0;
    bool b1 = false, b2 = false, b3 = false;
    TFormCoordinate Coord;

    // The dialog that owns a control, as the event handlers find it.
    static TFormL *OwnerOf(QObject *control)
    {
        for (QObject *o = control; o; o = o->parent())
            if (auto *f = qobject_cast<TFormL *>(o))
                return f;
        return nullptr;
    }
};
