#pragma once
#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QString>
#include <functional>

class QMenu;
class QAction;

// Pictures as the program stores them: JPEG bytes, kept in memory only.
namespace Picture {

constexpr qint64 kMaxFileSize = 20 * 1024 * 1024;

// JPEG at quality 100.
QByteArray jpeg(const QImage &image);

struct Read {
    QByteArray bytes; // empty when refused
    QString error;    // the clerk's message when refused
};
// A picture file as it is to be stored: a JPEG file byte for byte, any other picture format
// turned into a JPEG. Refused with a Turkish message: a file that cannot be read, is larger
// than 20 MB or is not a picture.
Read fromFile(const QString &path);

} // namespace Picture

// The picture of a record, scaled into the area with its proportions kept, or a hint when
// there is none. Right-click offers the picture editor's commands: cut, copy, paste, delete,
// load from a file and save to a file. The commands that change the picture first ask the
// change guard (the screen starts editing there, or refuses).
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    void setPicture(const QByteArray &bytes); // shown as it is; empty: no picture
    QByteArray picture() const { return m_bytes; }
    bool hasPicture() const { return !m_bytes.isEmpty(); }
    QImage image() const { return m_image; }
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }

    // Asked before each command that changes the picture; false leaves it as it is.
    void setChangeGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    // Whether the changing commands are offered at all (e.g. the user's rights).
    void setChangesOffered(bool offered);

    // The commands; each returns whether it changed or wrote anything.
    bool cut();
    bool copy();
    bool paste();
    bool remove();
    bool loadFile(const QString &path);
    bool saveFile(const QString &path);
    bool load(); // asks for the file
    bool save(); // asks for the file

    QMenu *menu() const { return m_menu; }

    // The file dialogs, replaced by tests; an empty function keeps the real dialog.
    struct FileDialogs {
        std::function<QString(QWidget *)> open;
        std::function<QString(QWidget *)> save;
    };
    static void setFileDialogs(FileDialogs dialogs);

signals:
    void changed(); // by one of the commands

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool mayChange();
    void change(const QByteArray &bytes);
    void updateActions();

    QByteArray m_bytes;
    QImage m_image;
    QString m_hint;
    std::function<bool()> m_guard;
    bool m_changesOffered = true;
    QMenu *m_menu;
    QAction *m_cut, *m_copy, *m_paste, *m_delete, *m_load, *m_save;
};
